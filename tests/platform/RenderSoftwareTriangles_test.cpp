// The pixel filler gives exactly the pixels SDL's software renderer gives for the same untextured
// triangles drawn blended into a target texture: random triangles of every kind over a random
// picture (random alpha too), compared byte for byte.
#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/backends/sdl/SoftwareTriangles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using Engine::Sdl::SoftwareGeometry;
using Engine::Sdl::SoftwareTriangles;

namespace {

constexpr int kW = 97, kH = 61;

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
    std::mt19937 rng(20261231u);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return static_cast<Uint8>(rng() & 0xff); };
    auto alpha = [&] { return c.alphas == 1 ? static_cast<Uint8>(rng() % 2 ? 255 : 0) : byte(); };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    while (indices.size() < 3 * 1500) {
        SDL_Vertex v[3];
        SDL_Color one{byte(), byte(), byte(), alpha()};
        for (int k = 0; k < 3; ++k) {
            float x = uniform(c.from, c.to), y = uniform(c.from * kH / kW, c.to * kH / kW);
            if (c.size > 0 && k > 0)
                x = v[0].position.x + uniform(-c.size, c.size),
                y = v[0].position.y + uniform(-c.size, c.size);
            v[k] = {{x, y}, c.cornerColors ? SDL_Color{byte(), byte(), byte(), alpha()} : one, {0, 0}};
        }
        if (!SoftwareGeometry::Safe(v[0], v[1], v[2], 0, 0)) continue;
        for (const SDL_Vertex& k : v) {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(k);
        }
    }
    std::vector<std::uint8_t> picture(kW * kH * 4);
    for (auto& p : picture) p = byte();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_NE(target, nullptr);
    SDL_UpdateTexture(target, nullptr, picture.data(), kW * 4);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), static_cast<int>(indices.size())),
              0);
    std::vector<std::uint8_t> expected(picture.size());
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kW * 4), 0);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    std::vector<std::uint8_t> filled = picture;
    SDL_Rect all{0, 0, kW, kH};
    SoftwareTriangles::Fill(filled.data(), kW * 4, all, kW, kH, c.clip.w > 0 ? c.clip : all, vertices.data(),
                            indices.data(), static_cast<int>(indices.size()));
    int changed = 0, wrong = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        changed += expected[i] != picture[i] || expected[i + 3] != picture[i + 3];
        for (int k = 0; k < 4; ++k) wrong += filled[i + k] != expected[i + k];
    }
    EXPECT_GT(changed, kW * kH / 20) << "the renderer drew almost nothing: the case proves little";
    EXPECT_EQ(wrong, 0) << "bytes that differ from the renderer's";
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderSoftwareTriangles,
                         testing::Values(TriangleCase{"OneColourEach", -5, 102, 14, false, 0, {}},
                                         TriangleCase{"AColourPerCorner", -5, 102, 14, true, 0, {}},
                                         TriangleCase{"OpaqueOrClear", -5, 102, 14, true, 1, {}},
                                         TriangleCase{"LargeAcrossTheTarget", -60, 160, 0, true, 0, {}},
                                         TriangleCase{"SliversAndSpecks", 0, 97, 2.5f, false, 0, {}},
                                         TriangleCase{"Clipped", -20, 120, 30, true, 0, {11, 7, 53, 31}}),
                         [](const testing::TestParamInfo<TriangleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
