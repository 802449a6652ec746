// Textured quads on SDL's software renderer sample the right texels however large they are drawn
// and however far they reach past the target: a checker texture stretched over the target is
// compared pixel by pixel with where each pixel's centre falls on it.
#include "platform/backends/sdl/SoftwareGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Engine::Sdl::SoftwareGeometry;

namespace {

constexpr int kTex = 768, kSquare = 64; // the size of a picture's outline texture
constexpr int kW = 320, kH = 180;

struct QuadCase {
    const char* name;
    float x0, y0, x1, y1; // target pixels, y down
    SDL_Rect clip;
};

TEST(RenderSoftwareGeometry, LargeQuadsSampleTheRightTexels) {
    const QuadCase cases[] = {
        {"inside the target", 20.3f, 10.6f, 290.2f, 170.9f, {0, 0, kW, kH}},
        {"twice the target, centred", -160.5f, -90.25f, 480.5f, 270.75f, {0, 0, kW, kH}},
        {"zoomed far in, off the left", -2210.4f, -1400.7f, 1790.2f, 2600.1f, {0, 0, kW, kH}},
        {"many thousand pixels, clipped", -15000, -9000.5f, 9000, 15000, {40, 20, 200, 120}},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    std::vector<Uint32> checker(kTex * kTex);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x)
            checker[static_cast<std::size_t>(y * kTex + x)] =
                ((x / kSquare + y / kSquare) % 2) ? 0xff000000u : 0xffffffffu;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
    SDL_UpdateTexture(tex, nullptr, checker.data(), kTex * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderSetClipRect(r, &c.clip);
        SDL_Color white{255, 255, 255, 255};
        SDL_Vertex v[4] = {{{c.x0, c.y1}, white, {0, 1}},
                           {{c.x0, c.y0}, white, {0, 0}},
                           {{c.x1, c.y0}, white, {1, 0}},
                           {{c.x1, c.y1}, white, {1, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(SoftwareGeometry::Submit(r, tex, v, 4, idx, 6)) << SDL_GetError();
        std::vector<Uint32> px(kW * kH);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4), 0);
        int wrong = 0, checked = 0;
        // Texels the drawing may round either way: a texel from a square's edge, plus the pixel
        // snapping of the corners.
        float texelsPerPixel = kTex / (c.x1 - c.x0), slack = 1.5f + 1.5f * texelsPerPixel;
        for (int y = c.clip.y; y < c.clip.y + c.clip.h; ++y)
            for (int x = c.clip.x; x < c.clip.x + c.clip.w; ++x) {
                float u = (static_cast<float>(x) + 0.5f - c.x0) / (c.x1 - c.x0) * kTex;
                float w = (static_cast<float>(y) + 0.5f - c.y0) / (c.y1 - c.y0) * kTex;
                bool inside = u >= slack && w >= slack && u <= kTex - slack && w <= kTex - slack;
                auto nearEdge = [&](float t) {
                    float m = std::fmod(t, static_cast<float>(kSquare));
                    return m < slack || m > kSquare - slack;
                };
                if (!inside || nearEdge(u) || nearEdge(w)) continue;
                bool black = (static_cast<int>(u) / kSquare + static_cast<int>(w) / kSquare) % 2 != 0;
                Uint32 expected = black ? 0xff000000u : 0xffffffffu;
                ++checked;
                wrong += px[static_cast<std::size_t>(y * kW + x)] != expected;
            }
        EXPECT_GT(checked, c.clip.w * c.clip.h / 3);
        EXPECT_EQ(wrong, 0) << "of " << checked;
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

} // namespace
