// Headless drawing with the software renderer: sorting order, cameras (clear colour, culling,
// target textures shown by raw images), strokes, buttons, text, read-back, PNG, base64 and the
// image decoder.
#include "PlatformTestLog.h"
#include "RenderTestScenes.h"
#include "platform/ScreenCapture.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Engine;
using namespace RenderTest;

namespace {

void ExpectColor(Color actual, Color expected, float eps = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
}

// World (x, y) of the 10-pixels-per-unit main camera to the picture's column and row.
Color AtWorld(const Picture& p, float x, float y) {
    return p.At(static_cast<int>((x + 8) * 10), static_cast<int>((6 - y) * 10));
}

class RenderHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        ASSERT_TRUE(Sdl::CreateHeadless(world, 160, 120));
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    World world;
};

TEST_F(RenderHeadless, SpritesDrawBySortingOrderThenHierarchy) {
    EXPECT_EQ(Screen::width, 160);
    EXPECT_EQ(Screen::height, 120);
    SpritesScene();
    world.Step(1.f / 60);
    Picture p = Capture();
    ASSERT_EQ(p.width, 160);
    ExpectColor(AtWorld(p, -0.5f, 0), {1, 0, 0});             // red (2) over green (0)
    ExpectColor(AtWorld(p, 1, 0.5f), {0, 0, 1});              // blue (1) over green (0)
    ExpectColor(AtWorld(p, 0.5f, -3), {1, 0, 1});             // tie: the later magenta on top
    ExpectColor(AtWorld(p, 1, -1.25f), {0, 1, 0});            // green where nothing covers it
    ExpectColor(AtWorld(p, -7.5f, 5.5f), {0.2f, 0.2f, 0.2f}); // background
}

TEST_F(RenderHeadless, SpriteTintRotationAndCulling) {
    Camera* cam = MainCamera({0, 0, 0, 1});
    SpriteRenderer* s = AddSprite("white", {1, 1, 1, 1}, {0, 0, 0}, 0);
    s->color = {1, 0.5f, 0, 1};
    s->transform()->SetEulerAngles({0, 0, 45});
    world.Step(1.f / 60);
    Picture p = Capture();
    ExpectColor(AtWorld(p, 0, 2.5f), {1, 0.5f, 0}); // a diamond reaches 2.83 up
    ExpectColor(AtWorld(p, 1.8f, 1.8f), {0, 0, 0}); // its corner region is empty

    s->gameObject()->layer = 5;
    cam->cullingMask = ~(1 << 5);
    world.Step(1.f / 60);
    ExpectColor(AtWorld(Capture(), 0, 0), {0, 0, 0});
}

TEST(RenderStroke, IsGradientColouredWithRoundCaps) {
    for (int caps : {6, 0}) {
        SCOPED_TRACE(caps);
        World w;
        ASSERT_TRUE(Sdl::CreateHeadless(w, 160, 120));
        StrokeScene(caps);
        w.Step(1.f / 60);
        Picture p = Capture();
        Color start = AtWorld(p, -4.8f, -2.7f), end = AtWorld(p, 4.8f, -2.7f);
        EXPECT_GT(start.r, 0.8f);
        EXPECT_LT(start.b, 0.2f);
        EXPECT_GT(end.b, 0.8f);
        EXPECT_LT(end.r, 0.2f);
        // Beyond the start point, along the line: only a round cap covers it.
        Color beyond = AtWorld(p, -5.5f, -3.6f);
        EXPECT_EQ(beyond.r > 0.5f, caps > 0);
    }
}

TEST_F(RenderHeadless, DisabledButtonIsDimmedAndShadowsFall) {
    std::vector<Button*> buttons = ButtonGridScene();
    world.Step(1.f / 60);
    Picture p = Capture();
    // Cells: 40 x 30 from x = 12, rows from y = 26 (top-down), 48 and 38 apart.
    ExpectColor(p.At(32, 41), {0.2f, 0.6f, 1});
    Color dim = p.At(80, 79);
    EXPECT_GT(dim.r, 0.4f) << "dimmed towards the white background";
    EXPECT_LT(dim.b, 0.95f);
    Color shadow = p.At(12 + 41, 26 + 31); // just below-right of cell 1
    EXPECT_LT(shadow.r, 0.8f);
    ExpectColor(p.At(5, 5), {1, 1, 1}); // outside the grid
    buttons[4]->interactable = true;
    world.Step(1.f / 60);
    ExpectColor(Capture().At(80, 79), {0.2f, 0.6f, 1});
}

TEST_F(RenderHeadless, CameraTargetTextureShownByARawImage) {
    MainCamera({0, 0, 0, 1});
    // The magnifier camera sees a red sprite far away from the main view.
    SceneObject* mag = SceneObject::Create("MiddleCamera");
    mag->transform()->SetPosition({100, 0, -10});
    auto* magCam = mag->AddComponent<Camera>();
    magCam->orthographicSize = 1;
    magCam->depth = -1;
    magCam->targetTexture = std::make_shared<RenderTexture>(32, 32);
    magCam->backgroundColor = {0, 1, 0, 1};
    AddSprite("far", {1, 0, 0, 1}, {100, 0, 0}, 0)->sprite->pixelsPerUnit = 8; // 1 x 1 unit
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* out = SceneObject::Create("CursorZoomOutput");
    auto* rt = out->AddComponent<RectTransform>();
    rt->SetParent(canvasObj->transform(), false);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {40, 40};
    out->AddComponent<RawImage>()->sourceCamera = magCam;
    world.Step(1.f / 60);
    Picture p = Capture();
    ExpectColor(p.At(20, 100), {1, 0, 0}); // centre of the raw image: the sprite
    ExpectColor(p.At(2, 118), {0, 1, 0});  // its corner: the magnifier's background
    ExpectColor(p.At(100, 60), {0, 0, 0}); // the main view elsewhere
}

// A magnifier (orthographic, unrotated, clearing to a colour) draws the world into a layer anchored
// to the world and shows the part under its view: wherever it moves, what it shows lies where its
// own projection puts it, to a texel, with its background past the layer's edge. Content too wide
// for a layer is drawn straight into the target; the layer goes with the camera.
TEST_F(RenderHeadless, AMagnifierShowsItsLayerUnderItsView) {
    MainCamera({0, 0, 0, 1});
    SceneObject* mag = SceneObject::Create("Magnifier");
    auto* magCam = mag->AddComponent<Camera>();
    magCam->orthographicSize = 1; // 16 texels per unit on its 32 x 32 target
    magCam->depth = -1;
    magCam->targetTexture = std::make_shared<RenderTexture>(32, 32);
    magCam->backgroundColor = {0, 1, 0, 1};
    AddSprite("red", {1, 0, 0, 1}, {100, 0, 0}, 0)->sprite->pixelsPerUnit = 8; // 1 x 1 unit
    SpriteRenderer* far = AddSprite("far", {0, 0, 1, 1}, {2000, 0, 0}, 0);
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* out = SceneObject::Create("CursorZoomOutput");
    auto* rt = out->AddComponent<RectTransform>();
    rt->SetParent(canvasObj->transform(), false);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {32, 32}; // the target texel for texel, at the screen's bottom-left
    out->AddComponent<RawImage>()->sourceCamera = magCam;
    auto* sub = Sdl::SdlRenderSubsystem::Current();
    ASSERT_NE(sub, nullptr);

    struct Case {
        const char* name;
        float x, y;
        bool farShown, layered;
    };
    const Case cases[] = {
        {"centred", 100, 0, false, true},
        {"a third of a texel right", 100.02f, 0, false, true},
        {"up and left", 99.7f, 0.4f, false, true},
        {"the sprite cut by the view", 100.9f, -0.6f, false, true},
        {"past the layer's edge", 103.5f, 0, false, true},
        {"content too wide for a layer", 100.3f, 0.2f, true, false},
        {"back to a layer", 99.9f, -0.1f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mag->transform()->SetPosition({c.x, c.y, -10});
        far->enabled = c.farShown;
        world.Step(1.f / 60);
        EXPECT_EQ(sub->LastLayeredCameras(), c.layered ? 1 : 0);
        EXPECT_EQ(sub->LayerTexels() > 0, c.layered);
        EXPECT_LE(sub->LayerTexels(), 16u * 32 * 32);
        Picture p = Capture();
        // The sprite's texels in the target by the camera's own projection (rows top-down).
        float left = 16 + (99.5f - c.x) * 16, right = left + 16;
        float top = 16 - (0.5f - c.y) * 16, bottom = top + 16;
        int wrong = 0;
        for (int row = 0; row < 32; ++row)
            for (int col = 0; col < 32; ++col) {
                float x = static_cast<float>(col) + 0.5f, y = static_cast<float>(row) + 0.5f;
                bool inside = x > left + 1 && x < right - 1 && y > top + 1 && y < bottom - 1;
                bool outside = x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1;
                Color at = p.At(col, 88 + row);
                bool red = at.r > 0.5f && at.g<0.5f, green = at.g> 0.5f && at.r < 0.5f;
                wrong += (inside && !red) || (outside && !green);
            }
        EXPECT_EQ(wrong, 0);
    }
    Destroy(mag);
    world.Step(1.f / 60);
    EXPECT_GT(sub->LayerTexels(), 0u) << "kept a while, as every camera's target";
    for (int i = 0; i < 180; ++i) world.Step(1.f / 60);
    EXPECT_EQ(sub->LayerTexels(), 0u) << "the layer is freed once its camera is gone";
}

// The renderer tells whether a frame's picture changed, so a window need not present (or even
// draw) the same picture again: each change below shows in the next frame only, and a frame that
// draws what the last one drew reads unchanged.
TEST_F(RenderHeadless, KnowsWhetherTheLastFramesPictureChanged) {
    MainCamera({0, 0, 0, 1});
    SpriteRenderer* near = AddSprite("near", {1, 1, 1, 1}, {0, 0, 0}, 0);
    SceneObject* mag = SceneObject::Create("MiddleCamera");
    mag->transform()->SetPosition({100, 0, -10});
    auto* magCam = mag->AddComponent<Camera>();
    magCam->orthographicSize = 1;
    magCam->depth = -1;
    magCam->targetTexture = std::make_shared<RenderTexture>(32, 32);
    SpriteRenderer* far = AddSprite("far", {1, 0, 0, 1}, {100, 0, 0}, 0); // only the magnifier sees it
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* out = SceneObject::Create("CursorZoomOutput");
    auto* rt = out->AddComponent<RectTransform>();
    rt->SetParent(canvasObj->transform(), false);
    rt->sizeDelta = {40, 40};
    out->AddComponent<RawImage>()->sourceCamera = magCam;
    auto* sub = Sdl::SdlRenderSubsystem::Current();
    ASSERT_NE(sub, nullptr);
    world.Step(1.f / 60);
    EXPECT_TRUE(sub->LastFramePictureChanged()) << "the first frame";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a sprite's colour",
         [&] {
             near->color = {0, 1, 0, 1};
         }},
        {"a sprite moved",
         [&] {
             near->transform()->SetPosition({0.3f, 0, 0});
         }},
        {"a sprite hidden", [&] { near->enabled = false; }},
        {"what a camera draws into a texture",
         [&] {
             far->color = {0, 0, 1, 1};
         }},
        {"a texture's pixels",
         [&] {
             auto& tex = *far->sprite->texture;
             std::fill(tex.pixels.begin(), tex.pixels.end(), std::uint8_t{200});
             ++tex.version;
         }},
        {"a camera's background",
         [&] {
             magCam->backgroundColor = {1, 1, 0, 1};
         }},
        {"a UI element's rect",
         [&] {
             rt->sizeDelta = {50, 40};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        world.Step(1.f / 60);
        EXPECT_FALSE(sub->LastFramePictureChanged()) << "nothing changed";
        c.apply();
        world.Step(1.f / 60);
        EXPECT_TRUE(sub->LastFramePictureChanged());
    }

    // Less than a pixel: the software renderer draws the same pixels, yet the frame moved (a pulse
    // between two whole pixels is still under way, so a window keeps its pace).
    near->enabled = true;
    world.Step(1.f / 60);
    world.Step(1.f / 60);
    EXPECT_FALSE(sub->LastFrameMoved()) << "nothing changed";
    near->transform()->SetPosition(near->transform()->position() + Vector3{1e-4f, 0, 0});
    world.Step(1.f / 60);
    EXPECT_FALSE(sub->LastFramePictureChanged()) << "the same pixels";
    EXPECT_TRUE(sub->LastFrameMoved());
}

TEST_F(RenderHeadless, TextDrawsInItsRect) {
    MainCamera({0, 0, 0, 1});
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* label = SceneObject::Create("ShapeOrder");
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetParent(canvasObj->transform(), false);
    rt->sizeDelta = {120, 40};
    auto* text = label->AddComponent<Text>();
    text->text = "3/12";
    text->fontSize = 24;
    text->color = {1, 1, 0, 1};
    world.Step(1.f / 60);
    Picture p = Capture();
    int lit = 0, outside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            bool on = p.At(x, y).r > 0.5f;
            bool inRect = x >= 20 && x < 140 && y >= 40 && y < 80;
            (inRect ? lit : outside) += on;
        }
    EXPECT_GT(lit, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderHeadless, ReadBackPngAndTheCaptureHook) {
    MainCamera({1, 0, 0, 1});
    world.Step(1.f / 60);
    std::vector<std::uint8_t> png = Sdl::ReadScreenPng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::string path = (std::filesystem::path(BRUSHWIX_BINARY_DIR) / "render-readback.png").string();
    ASSERT_TRUE(Sdl::SaveScreenshot(path));
    Texture decoded;
    ASSERT_TRUE(Sdl::DecodeImage(decoded, path, 0, 0));
    EXPECT_EQ(decoded.width, 160);
    EXPECT_EQ(decoded.height, 120);
    EXPECT_EQ(decoded.pixels[0], 255);
    EXPECT_EQ(decoded.pixels[1], 0);
    EXPECT_EQ(decoded.pixels[3], 255);
    std::remove(path.c_str());

    // The platform's capture reads the same frame, bottom-left rectangles included.
    Texture t = ScreenCapture::ReadScreen(160, 120);
    EXPECT_EQ(t.pixels[0], 255);
    EXPECT_EQ(t.pixels[3], 255);
}

TEST(RenderCodec, Base64IsStandardAndPadded) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"}};
    for (auto& [in, out] : cases)
        EXPECT_EQ(Sdl::Base64(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), out) << out;
}

TEST(RenderCodec, PngRoundTripsPixels) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 3 * 2; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 40), 7, 200, std::uint8_t(255 - i)});
    std::vector<std::uint8_t> png = Sdl::EncodePng(rgba.data(), 3, 2);
    std::string path = (std::filesystem::path(BRUSHWIX_BINARY_DIR) / "render-roundtrip.png").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Texture t;
    ASSERT_TRUE(Sdl::DecodeImage(t, path, 0, 0));
    EXPECT_EQ(t.pixels, rgba);
    std::remove(path.c_str());
    EXPECT_TRUE(Sdl::EncodePng(nullptr, 3, 2).empty());
}

TEST(RenderCodec, AssetsDecodeSvgToRealPixels) {
    World world;
    Assets::ClearCache();
    auto tex = Assets::LoadTexture("art/ui/home.svg", 64, 64);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 64);
    EXPECT_EQ(tex->height, 64);
    ASSERT_EQ(tex->pixels.size(), 64u * 64 * 4);
    int opaque = 0, clear = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float a = tex->AlphaAt(x, y);
            opaque += a > 0.9f;
            clear += a < 0.1f;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
}

TEST(RenderCodec, BrokenImageIsReportedByName) {
    std::string path = (std::filesystem::path(BRUSHWIX_BINARY_DIR) / "render-broken.png").string();
    std::ofstream(path) << "not a picture";
    PlatformTestLog log;
    Texture t;
    EXPECT_FALSE(Sdl::DecodeImage(t, path, 0, 0));
    EXPECT_EQ(log.Matching(LogType::Error, {"render-broken.png"}), 1);
    EXPECT_TRUE(t.pixels.empty());
    std::remove(path.c_str());
}

TEST(RenderCodec, OneScreenAtATime) {
    World a;
    ASSERT_TRUE(Sdl::CreateHeadless(a, 16, 16));
    PlatformTestLog log;
    EXPECT_FALSE(Sdl::CreateHeadless(a, 16, 16));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_FALSE(Sdl::CreateHeadless(a, 0, 16));
    EXPECT_FALSE(Sdl::RunWindowed(a)) << "headless has no window to run";
    Screen::width = 1280;
    Screen::height = 720;
}

} // namespace
