// A quad drawn clipped to where its picture's opaque texels land gives the pixels of the plain,
// unclipped draw: a picture with a wide transparent margin is drawn over a busy background under a
// table of transforms (moved by fractions of a pixel, scaled up and down, flipped, turned, partly
// off the target, inside a narrower clip), both ways, and the targets are compared byte for byte.
#include "platform/backends/sdl/KeptPicture.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Sdl::DrawCommand;

constexpr int kW = 200, kH = 150, kTex = 60;
// The opaque part of the picture: texels [18, 41) x [22, 37); the rest has alpha 0 but colour.
constexpr int kBox[4] = {18, 22, 41, 37};

struct Transform {
    std::string name;
    float cx, cy, sx, sy, degrees;
    bool flipX = false, flipY = false, clipped = false;
};

class OpaqueClip : public ::testing::TestWithParam<Transform> {};

DrawCommand QuadFor(const Transform& t) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Quad;
    float hw = kTex * t.sx / 2, hh = kTex * t.sy / 2;
    float c = std::cos(t.degrees * 3.14159265f / 180), s = std::sin(t.degrees * 3.14159265f / 180);
    const float local[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, -hh}, {hw, hh}};
    float u0 = t.flipX ? 1.f : 0.f, u1 = 1 - u0, vt = t.flipY ? 1.f : 0.f, vb = 1 - vt;
    const float uv[4][2] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
    for (int i = 0; i < 4; ++i) {
        float x = t.cx + local[i][0] * c - local[i][1] * s, y = t.cy + local[i][0] * s + local[i][1] * c;
        d.quad[i] = {{x, y}, {255, 230, 200, 220}, {uv[i][0], uv[i][1]}};
    }
    return d;
}

std::vector<Uint8> Draw(const Transform& t, bool clipToOpaque) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    std::vector<Uint32> px(kTex * kTex);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            bool in = x >= kBox[0] && x < kBox[2] && y >= kBox[1] && y < kBox[3];
            Uint32 alpha = in ? static_cast<Uint32>(40 + (x * 7 + y * 13) % 216) : 0;
            if (in && (x + y) % 5 == 0) alpha = 0; // holes inside the box
            px[static_cast<std::size_t>(y * kTex + x)] =
                alpha << 24 | (static_cast<Uint32>(x * y) * 2654435761u & 0xffffffu);
        }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
    SDL_UpdateTexture(tex, nullptr, px.data(), kTex * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // A background that differs from pixel to pixel, so that any pixel touched shows.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(x * 5), static_cast<Uint8>(y * 3),
                                   static_cast<Uint8>(x ^ y), static_cast<Uint8>(100 + x % 100));
            SDL_RenderDrawPoint(r, x, y);
        }
    SDL_Rect clip{30, 20, 120, 90};
    if (t.clipped) SDL_RenderSetClipRect(r, &clip);
    DrawCommand q = QuadFor(t);
    q.texture = tex;
    if (clipToOpaque) {
        q.ClipToOpaque(kTex, kTex, kBox[0], kBox[1], kBox[2], kBox[3]);
        EXPECT_TRUE(q.opaqueClipped);
    }
    q.Run(r);
    // The clip in force is given back as it was.
    SDL_Rect after{};
    SDL_RenderGetClipRect(r, &after);
    EXPECT_EQ(SDL_RenderIsClipEnabled(r) == SDL_TRUE, t.clipped);
    if (t.clipped) {
        EXPECT_TRUE(SDL_RectEquals(&after, &clip));
    }
    SDL_RenderFlush(r);
    const auto* p = static_cast<const Uint8*>(surface->pixels);
    std::vector<Uint8> out(p, p + static_cast<std::size_t>(surface->pitch) * kH);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

TEST_P(OpaqueClip, GivesThePlainDrawsPixels) {
    std::vector<Uint8> plain = Draw(GetParam(), false), clipped = Draw(GetParam(), true);
    ASSERT_EQ(plain.size(), clipped.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) differ += plain[i] != clipped[i];
    EXPECT_EQ(differ, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, OpaqueClip,
    ::testing::Values(Transform{"Identity", 100, 75, 1, 1, 0},
                      Transform{"FractionalOffset", 100.37f, 74.61f, 1, 1, 0},
                      Transform{"ScaledUp", 101.3f, 76.2f, 3.3f, 2.7f, 0},
                      Transform{"ScaledDown", 60.5f, 50.25f, 0.45f, 0.6f, 0},
                      Transform{"FlippedX", 99.5f, 75.5f, 1.5f, 1.5f, 0, true},
                      Transform{"FlippedY", 99.5f, 75.5f, 1.5f, 1.2f, 0, false, true},
                      Transform{"FlippedBoth", 98.2f, 77.1f, 2.1f, 1.3f, 0, true, true},
                      Transform{"Turned30", 100, 75, 1.6f, 1.6f, 30},
                      Transform{"Turned90", 100.5f, 75.5f, 1.2f, 1.8f, 90},
                      Transform{"TurnedFlipped", 97.3f, 72.9f, 2, 1.4f, -125, true},
                      Transform{"PartlyOff", 5.5f, 140.3f, 3, 3, 0},
                      Transform{"InsideClip", 60.2f, 40.7f, 2.5f, 2.5f, 10, false, false, true},
                      Transform{"OpaqueOutsideClip", 170.f, 130.f, 1, 1, 0, false, false, true}),
    [](const auto& info) { return info.param.name; });

// A picture with no opaque texel at all draws nothing; a quad whose uv is degenerate is left unclipped.
TEST(OpaqueClipEdges, EmptyBoxDrawsNothingDegenerateUvFallsBack) {
    DrawCommand q = QuadFor({"Identity", 100, 75, 1, 1, 0});
    q.ClipToOpaque(kTex, kTex, 0, 0, 0, 0);
    EXPECT_TRUE(q.opaqueClipped);
    EXPECT_EQ(q.opaqueRect.w * q.opaqueRect.h, 0);
    for (SDL_Vertex& v : q.quad) v.tex_coord = {0.5f, 0.5f};
    q.ClipToOpaque(kTex, kTex, kBox[0], kBox[1], kBox[2], kBox[3]);
    EXPECT_FALSE(q.opaqueClipped);
    DrawCommand full = QuadFor({"Identity", 100, 75, 1, 1, 0});
    full.ClipToOpaque(kTex, kTex, 0, 0, kTex, kTex);
    EXPECT_FALSE(full.opaqueClipped); // nothing to skip
}

} // namespace
