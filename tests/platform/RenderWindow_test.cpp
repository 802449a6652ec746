// The window path under SDL's dummy video driver (no display needed): the window opens with the
// software renderer, its input source feeds the frame, and closing it ends the run.
#include "RenderTestScenes.h"
#include "platform/GUI.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Engine;
using namespace RenderTest;

namespace {

// A small GUI window over the top-left of the screen, while enabled.
class OverlayPanel : public Component {
    ENGINE_COMPONENT(OverlayPanel)
public:
    void OnGUI() override {
        GUI::Window(
            7, {10, 10, 70, 40},
            [](int) {
                GUI::Label({0, 0, 70, 20}, "panel");
            },
            "");
    }
};
ENGINE_REFLECT(OverlayPanel, t) {}

// The window surface's pixels, as RGB rows from the top.
std::vector<std::uint8_t> WindowPixels() {
    std::vector<std::uint8_t> rgb;
    SDL_Surface* s = SDL_GetWindowSurface(Sdl::Window());
    if (!s || s->format->BytesPerPixel != 4) return rgb;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 c[3];
            SDL_GetRGB(v, s->format, &c[0], &c[1], &c[2]);
            rgb.insert(rgb.end(), c, c + 3);
        }
    SDL_UnlockSurface(s);
    return rgb;
}

// Bytes that differ between two pictures of one size (-1: not of one size).
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class RenderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "dummy")
            GTEST_SKIP() << "runs under SDL_VIDEODRIVER=dummy only";
    }
    // A 160x120 window on the software renderer, not paced by vsync.
    static Sdl::WindowDef SmallWindow() {
        Sdl::WindowDef def;
        def.width = 160;
        def.height = 120;
        def.vsync = false;
        def.softwareRenderer = true;
        return def;
    }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
};

TEST(WindowPlacement, FitsTheUsableAreaAtTheDisplaysShape) {
    struct Case {
        Sdl::WindowRect area;
        int width, height;
        Sdl::WindowRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, 0, 0, {36, 0, 1848, 1040}},        // landscape with a taskbar: 16:9
        {{0, 0, 720, 1280}, 0, 0, {0, 0, 720, 1280}},           // upright: 9:16, not 1280x720 at x = -280
        {{0, 40, 1080, 1880}, 0, 0, {11, 40, 1057, 1880}},      // upright with a top bar
        {{100, 0, 1920, 1080}, 900, 700, {610, 190, 900, 700}}, // a size that fits is kept, centred
        {{0, 0, 720, 1280}, 1280, 720, {0, 437, 720, 405}}, // a size that does not fit shrinks, same shape
    };
    for (const Case& c : cases) {
        Sdl::WindowRect r = Sdl::PlaceWindow(c.area, c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height) << c.area.width << "x" << c.area.height << " " << c.width;
    }
}

TEST_F(RenderWindow, RunsUntilClosedAndPointerPressesReachButtons) {
    World world;
    ASSERT_TRUE(Sdl::CreateWindowed(world, SmallWindow()));
    EXPECT_TRUE(Sdl::IsWindowed());
    EXPECT_EQ(Screen::width, 160);
    std::vector<Button*> buttons = ButtonGridScene();
    int clicks = 0;
    buttons[0]->onClick.AddListener([&] {
        ++clicks;
        Application::Quit();
    });
    // A click on the first cell (window y runs top-down): press and release, then the handler quits.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 32;
    e.button.y = 41;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    EXPECT_TRUE(Sdl::RunWindowed(world));
    EXPECT_EQ(clicks, 1);
    Picture p = Capture();
    ASSERT_EQ(p.width, 160);
    EXPECT_NEAR(p.At(32, 41).b, 1, 0.02f);
}

TEST_F(RenderWindow, ResizeLaysOutAndDrawsAtTheNewSize) {
    World world;
    ASSERT_TRUE(Sdl::CreateWindowed(world, SmallWindow()));
    MainCamera({0, 0, 1, 1});
    SceneObject* canvasObj = SceneObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    SceneObject* fill = SceneObject::Create("Fill");
    auto* rt = fill->AddComponent<RectTransform>();
    rt->SetParent(canvasObj->transform(), false);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    fill->AddComponent<Image>()->color = {1, 0, 0, 1};
    world.Step(1 / 60.f);
    ASSERT_EQ(Capture().width, 160);

    // The frame stays drawn into a screen texture between frames; the new size must still be seen.
    SDL_SetWindowSize(Sdl::Window(), 200, 90);
    world.Step(1 / 60.f);
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 90);
    EXPECT_FLOAT_EQ(rt->rect().width, 200);
    Picture p = Capture();
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 90);
    EXPECT_NEAR(p.At(195, 85).r, 1, 0.02f); // the canvas fills the grown width
}

TEST_F(RenderWindow, CloseEventQuits) {
    World world;
    Sdl::WindowDef def;
    def.width = 64;
    def.height = 48;
    def.softwareRenderer = true;
    ASSERT_TRUE(Sdl::CreateWindowed(world, def));
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_TRUE(Sdl::RunWindowed(world));
    EXPECT_TRUE(world.QuitRequested());
}

// A window whose picture does not change neither presents it again nor spins: it sleeps until
// the world's next timed work (here a delayed destruction) and lets that time pass in the game.
TEST_F(RenderWindow, AnIdleWindowSleepsUntilTheWorldsNextWork) {
    World world;
    ASSERT_TRUE(Sdl::CreateWindowed(world, SmallWindow()));
    MainCamera({0, 0, 1, 1});
    SpriteRenderer* sprite = AddSprite("leaving", {1, 0, 0, 1}, {0, 0, 0}, 0);
    Ref<SceneObject> leaving(sprite->gameObject());
    Destroy(sprite->gameObject(), 0.5f);
    // A run of a second at 60 frames a second: the first picture, a sleep until the destruction
    // is due, the picture without the sprite, a sleep to the end.
    EXPECT_TRUE(Sdl::RunWindowed(world, 60));
    EXPECT_FALSE(leaving) << "destroyed once due";
    EXPECT_GE(Time::time, 0.5f);
    EXPECT_EQ(Sdl::SdlRenderSubsystem::Current()->Presents(), 2) << "one present per picture";
    EXPECT_LT(Time::frameCount, 20) << "frames ran only when there was something to do";
}

// What the window shows, frame by frame, is what the full redraw shows: a sprite moving more than a
// pixel a frame is mended and sent to the window rectangle by rectangle from the picture (the
// screen read back only now and then), under a GUI window for a few frames, and once the window
// asks for the whole picture again.
TEST_F(RenderWindow, ShowsWhatTheFullRedrawShows) {
    struct Seen {
        std::vector<std::vector<std::uint8_t>> window, screen;
        int mendedOnly = 0;
    };
    auto play = [&](bool full) {
        Seen seen;
        Sdl::SetFullRedraw(full);
        World world;
        if (!Sdl::CreateWindowed(world, SmallWindow())) return seen;
        MainCamera();
        AddSprite("still", {0, 1, 0, 1}, {2, 0, 0}, 0);
        SpriteRenderer* moving = AddSprite("moving", {1, 0, 0, 0.6f}, {-5, 3, 0}, 1);
        auto* panel = SceneObject::Create("panel")->AddComponent<OverlayPanel>();
        auto* sub = Sdl::SdlRenderSubsystem::Current();
        bool panelBefore = false;
        for (int f = 0; f < 45; ++f) {
            float t = static_cast<float>(f);
            moving->transform()->SetPosition({-5 + 0.23f * t, 3 - 0.11f * t, 0});
            panel->enabled = f >= 12 && f < 19; // over the sprite's way
            if (f == 30) sub->RequestPresent(); // as when the window is exposed
            world.Step(1 / 60.f);
            if (!sub->LastScreenMended().empty() && !panel->enabled && !panelBefore) ++seen.mendedOnly;
            panelBefore = panel->enabled;
            seen.window.push_back(WindowPixels());
            if (f % 5 == 4) seen.screen.push_back(Capture().rgba);
        }
        Sdl::SetFullRedraw(false);
        return seen;
    };
    Seen full = play(true), kept = play(false);
    ASSERT_EQ(full.window.size(), 45u);
    ASSERT_EQ(kept.window.size(), 45u);
    ASSERT_FALSE(full.window[0].empty());
    for (std::size_t f = 0; f < full.window.size(); ++f)
        EXPECT_EQ(Differing(kept.window[f], full.window[f]), 0) << "window, frame " << f;
    ASSERT_EQ(kept.screen.size(), full.screen.size());
    for (std::size_t i = 0; i < full.screen.size(); ++i)
        EXPECT_EQ(Differing(kept.screen[i], full.screen[i]), 0) << "screen, frame " << i * 5 + 4;
    EXPECT_GT(kept.mendedOnly, 25) << "the moves were mended, not drawn whole";
    EXPECT_EQ(full.mendedOnly, 0);
}

} // namespace
