// The window path under SDL's dummy video driver (no display needed): the window opens with the
// software renderer, its input source feeds the frame, and closing it ends the run.
#include "RenderTestScenes.h"
#include "platform/Time.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using namespace RenderTest;

namespace {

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

} // namespace
