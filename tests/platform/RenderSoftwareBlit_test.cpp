// The pixel blitter gives exactly the pixels SDL's software renderer gives for the same textured
// quads drawn with SDL_RenderGeometry into a target texture: random quads of every kind (scaled up
// and down, fractional corners, part of the texture, mirrored, rotated, clipped, off the target,
// colour and alpha modulated, blended or copied) over a random picture, compared byte for byte.
// The quads the blitter refuses are left out on both sides; each case must draw most of its quads.
#include "platform/backends/sdl/SoftwareBlit.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using Engine::Sdl::SoftwareBlit;

namespace {

constexpr int kW = 113, kH = 71;

struct BlitCase {
    const char* name;
    int texW, texH;
    float sizeFrom, sizeTo; // the quad's width and height, target pixels
    float partOfTexture;    // 1: all of it; less: a random part of that size (in uv)
    bool mirrored;          // uv ends swapped at random (either axis)
    bool rotated;           // turned by a random angle
    bool modulated;         // a colour and alpha (random, white, black, opaque or not), else opaque white
    SDL_BlendMode blend;
    Uint32 textureFormat;
    SDL_Rect clip; // w = 0: none
    float spill;   // how far past the target's edges a quad may start
};

class RenderSoftwareBlit : public testing::TestWithParam<BlitCase> {};

TEST_P(RenderSoftwareBlit, DrawsThePixelsOfTheSoftwareRenderer) {
    const BlitCase& c = GetParam();
    std::mt19937 rng(20261231u);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return static_cast<Uint8>(rng() & 0xff); };

    // Texels with every kind of alpha: clear, opaque and between.
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(c.texW * c.texH * 4));
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        for (int k = 0; k < 3; ++k) texels[i + k] = byte();
        Uint32 kind = rng() % 3;
        texels[i + 3] = kind == 0 ? 0 : (kind == 1 ? 255 : byte());
    }
    std::vector<std::uint8_t> picture(kW * kH * 4);
    for (auto& p : picture) p = byte();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(r, c.textureFormat, SDL_TEXTUREACCESS_STATIC, c.texW, c.texH);
    ASSERT_NE(texture, nullptr);
    {
        // The texels in the texture's own format.
        std::vector<std::uint8_t> native(texels.size());
        ASSERT_EQ(SDL_ConvertPixels(c.texW, c.texH, SDL_PIXELFORMAT_RGBA32, texels.data(), c.texW * 4,
                                    c.textureFormat, native.data(), c.texW * 4),
                  0);
        SDL_UpdateTexture(texture, nullptr, native.data(), c.texW * 4);
    }
    SDL_SetTextureBlendMode(texture, c.blend);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    ASSERT_NE(target, nullptr);
    SDL_UpdateTexture(target, nullptr, picture.data(), kW * 4);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);

    const SDL_Rect all{0, 0, kW, kH};
    const SDL_Rect clip = c.clip.w > 0 ? c.clip : all;
    const SoftwareBlit::Texels source{texels.data(), c.texW * 4, c.texW, c.texH};
    std::vector<std::uint8_t> blitted = picture;
    static const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    int tried = 0, drawn = 0;
    while (tried < 400) {
        ++tried;
        float w = uniform(c.sizeFrom, c.sizeTo), h = uniform(c.sizeFrom, c.sizeTo);
        float x = uniform(-c.spill, kW + c.spill - w), y = uniform(-c.spill, kH + c.spill - h);
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (c.partOfTexture < 1) {
            u0 = uniform(0, 1 - c.partOfTexture);
            v0 = uniform(0, 1 - c.partOfTexture);
            u1 = u0 + c.partOfTexture;
            v1 = v0 + c.partOfTexture;
        }
        if (c.mirrored && rng() % 2) std::swap(u0, u1);
        if (c.mirrored && rng() % 2) std::swap(v0, v1);
        // Mirrored on screen too: bottom above top, or right left of left.
        float left = x, right = x + w, top = y, bottom = y + h;
        if (c.mirrored && rng() % 3 == 0) std::swap(top, bottom);
        if (c.mirrored && rng() % 3 == 0) std::swap(left, right);
        SDL_Color col{255, 255, 255, 255};
        if (c.modulated) {
            // Random, white see-through, black (a shadow), black opaque, opaque tinted.
            Uint32 kind = rng() % 5;
            Uint8 a = kind == 3 || kind == 4 ? Uint8{255} : byte();
            col = kind == 0 || kind == 4 ? SDL_Color{byte(), byte(), byte(), a}
                                         : (kind == 1 ? SDL_Color{255, 255, 255, a} : SDL_Color{0, 0, 0, a});
        }
        SDL_Vertex q[4] = {{{left, bottom}, col, {u0, v1}},
                           {{left, top}, col, {u0, v0}},
                           {{right, top}, col, {u1, v0}},
                           {{right, bottom}, col, {u1, v1}}};
        if (c.rotated) {
            float a = uniform(0, 6.2832f), cx = x + w / 2, cy = y + h / 2;
            for (SDL_Vertex& v : q) {
                float dx = v.position.x - cx, dy = v.position.y - cy;
                v.position = {cx + dx * std::cos(a) - dy * std::sin(a),
                              cy + dx * std::sin(a) + dy * std::cos(a)};
            }
        }
        if (!SoftwareBlit::Drawable(q, c.texW, c.texH, c.blend)) continue;
        ++drawn;
        ASSERT_EQ(SDL_RenderGeometry(r, texture, q, 4, quadIndices, 6), 0);
        SoftwareBlit::Draw(blitted.data(), kW * 4, all, kW, kH, clip, source, c.blend, q);
    }
    std::vector<std::uint8_t> expected(picture.size());
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kW * 4), 0);
    SDL_DestroyTexture(texture);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    int changed = 0, wrong = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        bool moved = false;
        for (int k = 0; k < 4; ++k) {
            moved = moved || expected[i + k] != picture[i + k];
            wrong += blitted[i + k] != expected[i + k];
        }
        changed += moved;
    }
    EXPECT_GT(drawn, tried / (c.mirrored ? 3 : 2)) << "the blitter refused most quads";
    EXPECT_GT(changed, kW * kH / 10) << "the renderer drew almost nothing: the case proves little";
    EXPECT_EQ(wrong, 0) << "bytes that differ from the renderer's";
}

constexpr SDL_BlendMode kBlend = SDL_BLENDMODE_BLEND;
constexpr Uint32 kRgba = SDL_PIXELFORMAT_RGBA32;

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSoftwareBlit,
    testing::Values(
        BlitCase{"ScaledUp", 9, 7, 12, 60, 1, false, false, false, kBlend, kRgba, {}, 5},
        BlitCase{"ScaledDown", 64, 48, 3, 30, 1, false, false, false, kBlend, kRgba, {}, 5},
        BlitCase{"TexelForPixel", 24, 24, 24, 24, 1, false, false, false, kBlend, kRgba, {}, 5},
        BlitCase{"PartOfTheTexture", 40, 30, 8, 50, 0.37f, false, false, false, kBlend, kRgba, {}, 5},
        BlitCase{"Mirrored", 17, 23, 8, 50, 1, true, false, false, kBlend, kRgba, {}, 5},
        BlitCase{"Rotated", 20, 16, 8, 60, 0.8f, true, true, false, kBlend, kRgba, {}, 5},
        BlitCase{"ColourAndAlphaModulated", 16, 16, 8, 50, 1, false, false, true, kBlend, kRgba, {}, 5},
        BlitCase{"Copied", 16, 12, 8, 50, 0.6f, true, false, true, SDL_BLENDMODE_NONE, kRgba, {}, 5},
        BlitCase{"ArgbTexture", 21, 9, 8, 50, 1, false, false, true, kBlend, SDL_PIXELFORMAT_ARGB8888, {}, 5},
        BlitCase{"Clipped", 16, 16, 10, 70, 1, true, true, true, kBlend, kRgba, {13, 9, 61, 37}, 5},
        BlitCase{"OffTheTarget", 16, 16, 30, 150, 1, false, false, true, kBlend, kRgba, {}, 80}),
    CaseNames::ByField(&BlitCase::name));

} // namespace
