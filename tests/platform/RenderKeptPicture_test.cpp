// A kept picture mended in place gives the pixels of drawing its commands from scratch: a small
// scene of commands (an opaque clear, a clipped panel, small quads under and over a quad so large
// that the software geometry cuts it into tiles, a mesh) changes frame by frame, and every frame's
// kept picture is compared pixel for pixel with the same list drawn whole (mending, and the layers
// kept under a change that repeats, are kept across the frames of a case). Each case also says on
// which frames the picture is mended rather than redrawn, so a fallback that hid a fault, or a
// mending that should not have happened, shows.
#include "platform/backends/sdl/KeptPicture.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Sdl::DrawCommand;
using Engine::Sdl::KeptPicture;
using Engine::Sdl::RenderStore;

constexpr int kW = 320, kH = 180, kTex = 64;
const SDL_Rect kClip{8, 6, 300, 168};

struct Scene {
    SDL_Color clear{30, 40, 50, 255};
    SDL_Rect panel{40, 30, 90, 60};
    SDL_FRect small[3] = {{20.3f, 15.6f, 24, 18}, {250.5f, 120.2f, 30.4f, 30}, {150, 100.5f, 20, 20}};
    SDL_Color smallColor[3] = {{255, 200, 0, 255}, {0, 120, 255, 200}, {200, 50, 90, 160}};
    float meshX = 180.2f;
    bool extra = false; // a quad on top of everything
    SDL_Color extraColor{255, 255, 255, 255};
    bool secondMesh = false; // a mesh after the first, under that quad
    bool snap = false;       // textured quads are snapped as the software renderer draws them
    int underQuads = 0;      // small quads under the others (a panel of buttons)
    bool heavy = false;      // a mesh of thousands of triangles under the others (strokes)
    int topQuads = 0;        // small quads over everything (a toolbar over the picture)
};

struct Harness {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* kept = nullptr;
    SDL_Texture* whole = nullptr;
    RenderStore::LineView mesh, second, heavy;
    std::vector<int> heavyIndices;
    std::vector<int> meshIndices{0, 1, 2, 1, 3, 2};

    Harness() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        r = SDL_CreateSoftwareRenderer(surface);
        std::vector<Uint32> px(kTex * kTex);
        for (int i = 0; i < kTex * kTex; ++i)
            px[static_cast<std::size_t>(i)] = 0x40000000u * static_cast<Uint32>(1 + i % 3) |
                                              static_cast<Uint32>(i * 2654435761u & 0xffffffu);
        texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
        SDL_UpdateTexture(texture, nullptr, px.data(), kTex * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        kept = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
        whole = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    }
    ~Harness() {
        SDL_DestroyTexture(texture);
        SDL_DestroyTexture(kept);
        SDL_DestroyTexture(whole);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }

    static DrawCommand Quad(SDL_FRect q, SDL_Color c, SDL_Texture* tex) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Quad;
        d.quad[0] = {{q.x, q.y + q.h}, c, {0, 1}};
        d.quad[1] = {{q.x, q.y}, c, {0, 0}};
        d.quad[2] = {{q.x + q.w, q.y}, c, {1, 0}};
        d.quad[3] = {{q.x + q.w, q.y + q.h}, c, {1, 1}};
        d.texture = tex;
        d.textureId = tex ? 1 : 0;
        return d;
    }

    std::vector<DrawCommand> Record(const Scene& s) {
        std::vector<DrawCommand> list;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clear;
        c.color = s.clear;
        list.push_back(c);
        c = {};
        c.kind = DrawCommand::Kind::Clip;
        c.clipped = true;
        c.rect = kClip;
        list.push_back(c);
        c = {};
        c.kind = DrawCommand::Kind::Blend;
        c.blend = SDL_BLENDMODE_BLEND;
        list.push_back(c);
        c = {};
        c.kind = DrawCommand::Kind::Fill;
        c.rect = s.panel;
        c.color = {90, 200, 90, 255};
        list.push_back(c);
        for (int i = 0; i < s.underQuads; ++i)
            list.push_back(
                Quad({12.f + static_cast<float>(i % 20) * 15, 10.f + static_cast<float>(i / 20) * 15, 9, 9},
                     {40, 40, 200, 180}, nullptr));
        if (s.heavy) {
            if (heavy.vertices.empty()) {
                SDL_Color m{230, 120, 20, 140};
                for (int t = 0; t < 5000; ++t) {
                    float x = 10.f + static_cast<float>(t % 140) * 2,
                          y = 20.f + static_cast<float>(t / 140 % 60) * 2;
                    for (SDL_FPoint p :
                         {SDL_FPoint{x, y}, SDL_FPoint{x + 2.5f, y}, SDL_FPoint{x, y + 2.5f}}) {
                        heavyIndices.push_back(static_cast<int>(heavy.vertices.size()));
                        heavy.vertices.push_back({p, m, {0, 0}});
                    }
                }
                heavy.left = 10;
                heavy.top = 20;
                heavy.right = 292.5f;
                heavy.bottom = 142.5f;
                heavy.version = 1;
            }
            DrawCommand h = Mesh(heavy);
            h.indices = heavyIndices.data();
            h.indexCount = static_cast<int>(heavyIndices.size());
            list.push_back(h);
        }
        list.push_back(Quad(s.small[0], s.smallColor[0], texture));
        // Thousands of pixels across: drawn in tiles laid over the clip.
        list.push_back(Quad({-2000.5f, -1200.25f, 4300, 2500}, {255, 255, 255, 120}, texture));
        list.push_back(Quad(s.small[1], s.smallColor[1], texture));
        if (s.snap) list.back().Snap(kTex, kTex, SDL_BLENDMODE_BLEND);
        list.push_back(Quad(s.small[2], s.smallColor[2], nullptr));
        // The mesh: a slanted band, its vertices rebuilt when it moves.
        float x = s.meshX;
        if (mesh.vertices.empty() || mesh.vertices[0].position.x != x) {
            SDL_Color m{20, 20, 20, 230};
            mesh.vertices = {{{x, 40.5f}, m, {0, 0}},
                             {{x + 6, 38}, m, {0, 0}},
                             {{x + 30.7f, 90}, m, {0, 0}},
                             {{x + 36, 88.2f}, m, {0, 0}}};
            mesh.left = x;
            mesh.top = 38;
            mesh.right = x + 36;
            mesh.bottom = 90;
            ++mesh.version;
        }
        list.push_back(Mesh(mesh));
        if (s.secondMesh) {
            if (second.vertices.empty()) {
                SDL_Color m{200, 30, 160, 255};
                second.vertices = {{{90.4f, 70}, m, {0, 0}},
                                   {{140, 64.5f}, m, {0, 0}},
                                   {{96, 120}, m, {0, 0}},
                                   {{150, 110}, m, {0, 0}}};
                second.left = 90.4f;
                second.top = 64.5f;
                second.right = 150;
                second.bottom = 120;
                second.version = 1;
            }
            list.push_back(Mesh(second));
        }
        if (s.extra) list.push_back(Quad({100, 60, 50, 40}, s.extraColor, texture));
        for (int i = 0; i < s.topQuads; ++i)
            list.push_back(
                Quad({20.f + static_cast<float>(i) * 12, 150, 9, 9}, {240, 240, 40, 200}, nullptr));
        c = {};
        c.kind = DrawCommand::Kind::Clip;
        list.push_back(c);
        return list;
    }

    DrawCommand Mesh(const RenderStore::LineView& v) const {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Mesh;
        c.view = &v;
        c.viewVersion = v.version;
        c.indices = meshIndices.data();
        c.indexCount = static_cast<int>(meshIndices.size());
        c.meshBounds[0] = v.left;
        c.meshBounds[1] = v.top;
        c.meshBounds[2] = v.right;
        c.meshBounds[3] = v.bottom;
        return c;
    }

    std::vector<Uint32> Read(SDL_Texture* t) {
        std::vector<Uint32> px(kW * kH);
        SDL_SetRenderTarget(r, t);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4);
        return px;
    }
};

struct MendCase {
    const char* name;
    // Changes the scene before frame `frame` (1..); frame 0 is drawn whole.
    std::function<void(Scene&, int frame)> change;
    const char* mended; // per frame: 'M' mended in place, '-' redrawn (or kept)
    // The target is drawn blended elsewhere (a camera's texture on the screen): its copies must
    // still be taken pixel for pixel, alpha below 255 included.
    bool blendedTarget = false;
};

class KeptPictureMending : public ::testing::TestWithParam<MendCase> {};

TEST_P(KeptPictureMending, GivesTheFullRedrawsPixels) {
    const MendCase& c = GetParam();
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    KeptPicture picture, reference;
    if (c.blendedTarget) SDL_SetTextureBlendMode(h.kept, SDL_BLENDMODE_BLEND);
    std::string mended;
    int frames = static_cast<int>(std::strlen(c.mended));
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 0) c.change(scene, frame);
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        mended += picture.LastMended().empty() ? '-' : 'M';
        std::vector<Uint32> a = h.Read(h.kept), b = h.Read(h.whole);
        int differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "pixels differ from the full redraw";
    }
    EXPECT_EQ(mended, c.mended);
    picture.Release();
    reference.Release();
}

// The software renderer draws a quad from its corners truncated to whole pixels: a snapped quad
// that moves within them keeps the picture (nothing drawn, yet it moved), one that crosses a pixel
// is mended; both give the full redraw's pixels.
TEST(KeptPictureSnapping, AQuadMovingWithinItsPixelsKeepsThePictureButMoves) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    scene.snap = true;
    KeptPicture picture, reference;
    struct Step {
        float dx, dy;
        bool drawn, moved;
    };
    // small[1] spans x 250.5..280.9 and y 120.2..150.2.
    const Step steps[] = {{0, 0, true, true},
                          {0.05f, 0.3f, false, true},
                          {0, 0, false, false},
                          {1, 0, true, true},
                          {0, -0.9f, true, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        scene.small[1].x += steps[i].dx;
        scene.small[1].y += steps[i].dy;
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        EXPECT_EQ(picture.LastDrawn() > 0, steps[i].drawn);
        EXPECT_EQ(picture.LastMoved(), steps[i].moved);
        EXPECT_EQ(h.Read(h.kept), h.Read(h.whole)) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
}

// The pulse of a small textured quad is mended by the pixel blitter (not left to the renderer), with
// the full redraw's pixels; the full redraw never blits.
TEST(KeptPictureBlitting, APulsingTexturedQuadIsBlittedWithTheFullRedrawsPixels) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    KeptPicture picture, reference;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        scene.smallColor[1].a = static_cast<Uint8>(200 - 30 * frame);
        scene.small[1].w = 30.4f + 1.3f * static_cast<float>(frame);
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        EXPECT_EQ(reference.LastBlitted(), 0u);
        if (frame > 0) {
            EXPECT_GT(picture.LastBlitted(), 0u) << "the pulse was left to the renderer";
        }
        EXPECT_EQ(h.Read(h.kept), h.Read(h.whole)) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
}

// A pulse repeats its pictures: a mended rectangle drawn over the same layer from the same commands
// is copied from the pixels kept of it, which are those the blitter gives; another colour, or a
// change under the layer (which takes the layer away), draws anew.
TEST(KeptPictureBlitting, APulseRepeatingItsPicturesIsCopiedFromThoseKept) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    scene.snap = true;
    KeptPicture picture, reference;
    // Per frame: the pulse's width, its alpha, the clear colour's red; and how the picture came:
    // 'W' drawn whole, 'B' mended with the blitter, 'C' mended from kept pixels alone.
    struct Step {
        float width;
        Uint8 alpha, clearRed;
        char how;
    };
    const Step steps[] = {{30.4f, 200, 30, 'W'}, {33.4f, 200, 30, 'B'}, {30.4f, 200, 30, 'B'},
                          {33.4f, 200, 30, 'C'}, {30.4f, 200, 30, 'C'}, {33.4f, 150, 30, 'B'},
                          {30.4f, 150, 30, 'B'}, {33.4f, 150, 30, 'C'}, {30.4f, 150, 60, 'W'},
                          {33.4f, 150, 60, 'B'}, {30.4f, 150, 60, 'B'}, {33.4f, 150, 60, 'C'}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        scene.small[1].w = steps[i].width;
        scene.smallColor[1].a = steps[i].alpha;
        scene.clear.r = steps[i].clearRed;
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        char how = picture.LastMended().empty() ? 'W' : (picture.LastBlitted() > 0 ? 'B' : 'C');
        EXPECT_EQ(how, steps[i].how);
        if (how == 'C') {
            EXPECT_GT(picture.LastCopied(), 0u);
        }
        EXPECT_EQ(h.Read(h.kept), h.Read(h.whole)) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
}

// A quad showing a render target (a camera's texture) whose picture changes is mended with the
// blitter from the target's new texels, not from those it read the frame before.
TEST(KeptPictureBlitting, AQuadShowingARenderTargetIsBlittedFromItsNewPicture) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    SDL_Texture* shown = SDL_CreateTexture(h.r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 24, 24);
    ASSERT_NE(shown, nullptr);
    SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_BLEND);
    Scene scene;
    KeptPicture picture, reference;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        SDL_SetRenderTarget(h.r, shown);
        SDL_SetRenderDrawBlendMode(h.r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(h.r, static_cast<Uint8>(60 * frame), 200, 90,
                               static_cast<Uint8>(250 - 40 * frame));
        SDL_RenderClear(h.r);
        SDL_Rect spot{3 * frame, 5, 7, 9};
        SDL_SetRenderDrawColor(h.r, 250, 20, static_cast<Uint8>(70 * frame), 255);
        SDL_RenderFillRect(h.r, &spot);
        std::vector<DrawCommand> kept = h.Record(scene);
        DrawCommand q = Harness::Quad({60.3f, 40.7f, 37.5f, 31.2f}, {255, 255, 255, 230}, shown);
        q.textureId = 2;
        q.renderTarget = true;
        q.content = static_cast<std::uint64_t>(frame) + 1; // its picture's version
        kept.insert(kept.end() - 1, q);
        std::vector<DrawCommand> whole = kept;
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        if (frame > 0) {
            EXPECT_FALSE(picture.LastMended().empty());
            EXPECT_GT(picture.LastBlitted(), 0u) << "the target's quad was left to the renderer";
        }
        EXPECT_EQ(h.Read(h.kept), h.Read(h.whole)) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
    SDL_DestroyTexture(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPictureMending,
    ::testing::Values(MendCase{"a quad under the tiled quad pulses",
                               [](Scene& s, int f) { s.smallColor[0].a = static_cast<Uint8>(255 - 40 * f); },
                               "-MMM"},
                      MendCase{"a quad over it moves by fractions of a pixel",
                               [](Scene& s, int f) {
                                   s.small[1].x -= 2.7f * f;
                                   s.small[1].y += 0.4f;
                               },
                               "-MMM"},
                      MendCase{"two far apart change at once",
                               [](Scene& s, int f) {
                                   s.smallColor[0].r = static_cast<Uint8>(20 * f);
                                   s.small[1].x -= 3;
                               },
                               "-MM"},
                      MendCase{"a quad leaves the target", [](Scene& s, int) { s.small[1].x += 60; }, "-MM"},
                      MendCase{"the mesh moves", [](Scene& s, int f) { s.meshX += 1.5f * f; }, "-MM"},
                      MendCase{"a change under the kept copy, then back to it",
                               [](Scene& s, int f) {
                                   if (f == 1) s.extra = true;          // redrawn; a copy is kept under it
                                   if (f == 2) s.smallColor[2].g = 250; // under the copy: both mended
                                   if (f == 3) s.extra = false;         // put back from the mended copy
                               },
                               "--M-"},
                      MendCase{"a change under the kept copy of a target drawn blended, then back to it",
                               [](Scene& s, int f) {
                                   if (f == 1) s.extra = true;
                                   if (f == 2) s.smallColor[2].g = 250;
                                   if (f == 3) s.extra = false;
                               },
                               "--M-", true},
                      MendCase{"a pulse, a change under it, the pulse again",
                               [](Scene& s, int f) {
                                   s.smallColor[2].a = static_cast<Uint8>(100 + 30 * f);
                                   if (f == 3)
                                       s.panel = {130, 90, 40, 40}; // under the pulsing quad's kept layer
                               },
                               "-MMMM"},
                      MendCase{"the clear colour changes", [](Scene& s, int) { s.clear.g = 90; }, "--"},
                      MendCase{"drawn whole, then a quad over many quads moves",
                               [](Scene& s, int f) {
                                   s.clear.g = 90;
                                   s.underQuads = 80; // frame 1 drawn whole, no copy kept under the quad
                                   if (f >= 2) s.small[1].x -= 3; // mended: the quads under it cost little
                               },
                               "--MM"},
                      MendCase{"drawn whole, then a quad over thousands of triangles moves",
                               [](Scene& s, int f) {
                                   s.clear.g = 90;
                                   s.heavy = true;
                                   if (f >= 2) s.small[1].x -= 3; // composed once from it, then mended
                               },
                               "---M"},
                      MendCase{"the panel grows over most of the target",
                               [](Scene& s, int) {
                                   s.panel = {0, 0, 300, 170};
                               },
                               "--"},
                      MendCase{"a command is added", [](Scene& s, int) { s.extra = true; }, "--"}),
    CaseNames::ByField(&MendCase::name));

// A new mesh (a stroke) comes in after the last one, under what is drawn over the meshes (the
// picture's outline): the copy kept by the picture's first draw, and by a change above those
// commands, lies under them, so the new mesh draws only from there.
TEST(KeptPictureCopy, ANewMeshUnderTheCommandsOverTheMeshesStartsFromTheKeptCopy) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    scene.extra = true;
    KeptPicture picture, reference;
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Step steps[] = {
        {"the first draw", [](Scene&) {}},
        {"a mesh added under the quad over the meshes", [](Scene& s) { s.secondMesh = true; }},
        {"and taken away", [](Scene& s) { s.secondMesh = false; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(scene);
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        std::size_t size = kept.size();
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        if (&step != &steps[0]) {
            // From the copy: the new mesh (when there is one), the quad over it and the unclip.
            EXPECT_TRUE(picture.LastMended().empty());
            EXPECT_EQ(picture.LastDrawn(), scene.secondMesh ? 3u : 2u) << "of " << size;
        }
        std::vector<Uint32> a = h.Read(h.kept), b = h.Read(h.whole);
        int differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
}

// A change far over the meshes (the toolbar) keeps its copy up there, and the copy over the meshes
// it started from stays too: the next stroke, and taking it away again, draw only from that one
// rather than everything from nothing; a change between the two mends the upper copy from it.
TEST(KeptPictureCopy, TheCopyOverTheMeshesStaysWhenAChangeAboveKeepsOneHigherUp) {
    Harness h;
    ASSERT_NE(h.r, nullptr);
    Scene scene;
    scene.extra = true;
    KeptPicture picture, reference;
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
        bool mends = false;
    };
    const Step steps[] = {
        {"the first draw", [](Scene&) {}},
        {"a toolbar over everything", [](Scene& s) { s.topQuads = 6; }},
        {"a button added at its end, far over the meshes", [](Scene& s) { s.topQuads = 7; }},
        {"the quad over the meshes changes", [](Scene& s) { s.extraColor.g = 90; }, true},
        {"a mesh added under the quad over the meshes", [](Scene& s) { s.secondMesh = true; }},
        {"and taken away", [](Scene& s) { s.secondMesh = false; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(scene);
        std::vector<DrawCommand> kept = h.Record(scene), whole = kept;
        std::size_t overMesh = 0;
        while (overMesh < kept.size() && kept[overMesh].view != &h.mesh) ++overMesh;
        ASSERT_LT(overMesh++, kept.size());
        picture.Compose(h.r, h.kept, kW, kH, kept, true);
        reference.Compose(h.r, h.whole, kW, kH, whole, false);
        if (step.mends) {
            EXPECT_FALSE(picture.LastMended().empty());
        } else if (&step != &steps[0]) {
            EXPECT_TRUE(picture.LastMended().empty());
            EXPECT_EQ(picture.LastDrawn(), kept.size() - overMesh) << "not drawn from the copy over the mesh";
        }
        std::vector<Uint32> a = h.Read(h.kept), b = h.Read(h.whole);
        int differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0) << "pixels differ from the full redraw";
    }
    picture.Release();
    reference.Release();
}

} // namespace
