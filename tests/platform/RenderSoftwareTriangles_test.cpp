// The pixel filler gives exactly the pixels SDL's software renderer gives for the same untextured
// triangles drawn blended into a target texture: random triangles of every kind over a random
// picture (random alpha too), compared byte for byte.
#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using Engine::Sdl::SoftwareGeometry;
using Engine::Sdl::SoftwareTriangles;

namespace {

// Builds random lists of coloured triangles, draws each through SDL_RenderGeometry into a target
// texture and reads it back, then has SoftwareTriangles::Fill draw the same list over a copy of
// the same starting picture. SDL's result is the reference, and one differing byte counts as an
// error. The first suite uses loose triangles; the second uses quads of two triangles and also
// checks the answer of DrawnAsTriangles against what SDL really does.
constexpr int kW = 97, kH = 61;

// The range from..to applies to x; y uses it scaled by kH / kW, so -5..102 becomes about
// -3.1..64.1 and overshoots the target in the same proportion on both axes.
struct TriangleCase {
    const char* name;
    float from, to;    // corner coordinates, target pixels
    float size;        // how far a triangle's corners lie from its first (0: anywhere)
    bool cornerColors; // a colour per corner, else one per triangle
    int alphas;        // 0: any alpha, 1: only 0 and 255
    SDL_Rect clip;     // w = 0: none
};

class RenderSoftwareTriangles : public testing::TestWithParam<TriangleCase> {};

TEST_P(RenderSoftwareTriangles, FillsThePixelsOfTheSoftwareRenderer) {
    const TriangleCase& c = GetParam();
    // The seed is fixed, so a failing case fails again on the next run with the same standard
    // library. Adding or removing a call that draws from rng changes all the geometry after it.
    std::mt19937 rng(20261231u);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return static_cast<Uint8>(rng() & 0xff); };
    auto alpha = [&] { return c.alphas == 1 ? static_cast<Uint8>(rng() % 2 ? 255 : 0) : byte(); };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Counts accepted triangles only: the loop ends at 4500 indices, which is 1500 triangles.
    while (indices.size() < 3 * 1500) {
        SDL_Vertex v[3];
        SDL_Color one{byte(), byte(), byte(), alpha()};
        for (int k = 0; k < 3; ++k) {
            float x = uniform(c.from, c.to), y = uniform(c.from * kH / kW, c.to * kH / kW);
            // The first corner may lie anywhere in the range; the other two replace their own
            // position with an offset of at most size from it on each axis, which keeps the
            // triangle small.
            if (c.size > 0 && k > 0)
                x = v[0].position.x + uniform(-c.size, c.size),
                y = v[0].position.y + uniform(-c.size, c.size);
            v[k] = {{x, y}, c.cornerColors ? SDL_Color{byte(), byte(), byte(), alpha()} : one, {0, 0}};
        }
        // A refused triangle is dropped before either side sees the list, so both still draw the
        // same geometry.
        if (!SoftwareGeometry::Safe(v[0], v[1], v[2], 0, 0)) continue;
        for (const SDL_Vertex& k : v) {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(k);
        }
    }
    // All four channels are random, so blending onto a partly transparent target is compared too.
    std::vector<std::uint8_t> picture(kW * kH * 4);
    for (auto& p : picture) p = byte();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_NE(target, nullptr);
    SDL_UpdateTexture(target, nullptr, picture.data(), kW * 4);
    // The target is set before the clip because SDL keeps the clip with the render target: a clip
    // set earlier would not apply to this texture.
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
    // Geometry without a texture takes the renderer's draw blend mode, which is no blending by
    // default; without this line the triangles would overwrite the picture.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), static_cast<int>(indices.size())),
              0);
    std::vector<std::uint8_t> expected(picture.size());
    // Reading back makes SDL run its queued drawing first, and it reads the current target, so
    // this has to come before the texture is destroyed.
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kW * 4), 0);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    // Fill starts from the untouched picture, as the target texture did; triangles overlap and
    // blend, so a different start or order would change the bytes.
    std::vector<std::uint8_t> filled = picture;
    SDL_Rect all{0, 0, kW, kH};
    SoftwareTriangles::Fill(filled.data(), kW * 4, all, kW, kH, c.clip.w > 0 ? c.clip : all, vertices.data(),
                            indices.data(), static_cast<int>(indices.size()));
    // changed counts pixels whose red or alpha moved, and wrong counts single bytes. At least 296
    // of the 5917 pixels must change, or two nearly untouched pictures would agree without proving
    // anything.
    int changed = 0, wrong = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        changed += expected[i] != picture[i] || expected[i + 3] != picture[i + 3];
        for (int k = 0; k < 4; ++k) wrong += filled[i + k] != expected[i + k];
    }
    EXPECT_GT(changed, kW * kH / 20) << "the renderer drew almost nothing: the case proves little";
    EXPECT_EQ(wrong, 0) << "bytes that differ from the renderer's";
}

// Between them the cases cover corners off every side, triangles larger than the target, ones only
// a pixel or two across, and a clip of x 11 to 63 and y 7 to 37.
INSTANTIATE_TEST_SUITE_P(Cases, RenderSoftwareTriangles,
                         testing::Values(TriangleCase{"OneColourEach", -5, 102, 14, false, 0, {}},
                                         TriangleCase{"AColourPerCorner", -5, 102, 14, true, 0, {}},
                                         TriangleCase{"OpaqueOrClear", -5, 102, 14, true, 1, {}},
                                         TriangleCase{"LargeAcrossTheTarget", -60, 160, 0, true, 0, {}},
                                         TriangleCase{"SliversAndSpecks", 0, 97, 2.5f, false, 0, {}},
                                         TriangleCase{"Clipped", -20, 120, 30, true, 0, {11, 7, 53, 31}}),
                         [](const testing::TestParamInfo<TriangleCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Quads as a line's mesh makes them (two triangles sharing a diagonal): the renderer takes an
// axis-aligned one of one colour for a rectangle and fills it its own way, so the filler must be
// told off those; every other list it must fill exactly as the renderer.
struct QuadCase {
    const char* name;
    // slanted shifts the bottom edge sideways, colourPerEnd gives the right end its own colour,
    // and wholePixels floors the corners. Either of the first two keeps a quad from being a
    // rectangle of one colour.
    bool slanted, colourPerEnd, wholePixels;
    int rectangleAt; // -1: none; else this quad alone is axis-aligned and of one colour
    bool drawnAsTriangles;
};

class RenderSoftwareQuads : public testing::TestWithParam<QuadCase> {};

TEST_P(RenderSoftwareQuads, TellsWhichTheRendererDrawsAsRectangles) {
    const QuadCase& c = GetParam();
    std::mt19937 rng(20261231u);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return static_cast<Uint8>(rng() & 0xff); };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int q = 0; q < 200; ++q) {
        // With rectangleAt at -1 this is never true; at 137 that one quad ignores both slant and
        // second colour.
        bool odd = q == c.rectangleAt; // axis-aligned and of one colour among the others
        float x0 = uniform(-5, 90), y0 = uniform(-5, 55), x1 = x0 + uniform(1, 12), y1 = y0 + uniform(1, 9);
        // Both sides are at least 1 long before flooring, so they are still at least 1 after it:
        // 3.2 to 4.2 becomes 3 to 4, and no quad collapses.
        if (c.wholePixels) x0 = std::floor(x0), y0 = std::floor(y0), x1 = std::floor(x1), y1 = std::floor(y1);
        // Both bottom corners move by the same lean, so the quad becomes a parallelogram whose top
        // and bottom stay level.
        float lean = c.slanted && !odd ? uniform(0.3f, 3) : 0;
        SDL_Color a{byte(), byte(), byte(), byte()};
        SDL_Color b = c.colourPerEnd && !odd ? SDL_Color{byte(), byte(), byte(), byte()} : a;
        int first = static_cast<int>(vertices.size());
        vertices.push_back({{x0, y0}, a, {0, 0}});
        vertices.push_back({{x0 + lean, y1}, a, {0, 1}});
        vertices.push_back({{x1, y0}, b, {1, 0}});
        vertices.push_back({{x1 + lean, y1}, b, {1, 1}});
        // The corners go in as top left, bottom left, top right, bottom right; the two triangles
        // share the diagonal from top left to bottom right.
        indices.insert(indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
    }
    int count = static_cast<int>(indices.size());
    // One answer holds for the whole list, so a single rectangle among 200 quads must turn it to
    // false.
    EXPECT_EQ(SoftwareTriangles::DrawnAsTriangles(vertices.data(), indices.data(), count),
              c.drawnAsTriangles);

    std::vector<std::uint8_t> picture(kW * kH * 4);
    for (auto& p : picture) p = byte();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    SDL_UpdateTexture(target, nullptr, picture.data(), kW * 4);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), count),
              0);
    std::vector<std::uint8_t> expected(picture.size());
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kW * 4), 0);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    std::vector<std::uint8_t> filled = picture;
    SDL_Rect all{0, 0, kW, kH};
    // Fill also runs on the lists it is told off, to show that it really would give other pixels
    // there.
    SoftwareTriangles::Fill(filled.data(), kW * 4, all, kW, kH, all, vertices.data(), indices.data(), count);
    int wrong = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) wrong += filled[i] != expected[i];
    // A refused list must differ somewhere; if it matched, refusing it would be needless. An
    // accepted one must match in every byte.
    if (c.drawnAsTriangles)
        EXPECT_EQ(wrong, 0) << "bytes that differ from the renderer's";
    else
        EXPECT_GT(wrong, 0) << "the renderer drew the rectangles as triangles after all";
}

// The second case is upright but has two colours and still counts as triangles, so the shape alone
// does not decide.
INSTANTIATE_TEST_SUITE_P(Cases, RenderSoftwareQuads,
                         testing::Values(QuadCase{"Slanted", true, false, false, -1, true},
                                         QuadCase{"AxisAlignedAColourPerEnd", false, true, false, -1, true},
                                         QuadCase{"AxisAlignedOneColour", false, false, false, -1, false},
                                         QuadCase{"AxisAlignedOnWholePixels", false, false, true, -1, false},
                                         QuadCase{"OneRectangleAmongSlanted", true, true, false, 137, false}),
                         [](const testing::TestParamInfo<QuadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
