// The immediate-mode GUI on Dear ImGui, driven headless by injected input: a movable window with a
// close button and a scroll view, as the debug log window draws it.
#include "platform/Application.h"
#include "platform/GUI.h"
#include "platform/Reflect.h"
#include "platform/World.h"
#include "platform/backends/imgui/ImGuiLayer.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Keeps the state that the immediate-mode calls need between frames: the window rectangle and the
// scroll offset go in and their new values are stored back. Without storing them, a drag or a
// scroll would be lost by the next frame.
class LogWindow : public Component {
    ENGINE_COMPONENT(LogWindow)
public:
    Rect position{100, 100, 300, 200};
    Vector2 scroll;
    int closeClicks = 0;
    std::string text = "line";

    void OnGUI() override {
        position = GUI::Window(
            100, position, [this](int) { Contents(); }, "");
    }

private:
    // Rectangles are relative to the window: 20 pixels for the button row and 180 for the view
    // fill its height of 200. DragWindow comes last, after the items, and gives no rectangle, so a
    // press anywhere the button does not take can move the window.
    void Contents() {
        if (GUI::Button({0, 0, 40, 20}, "X")) ++closeClicks;
        scroll = GUI::BeginScrollView({0, 20, 300, 180}, scroll, {0, 0, 600, 900});
        GUI::Label({0, 0, 600, 900}, text);
        GUI::EndScrollView();
        GUI::DragWindow();
    }
};
ENGINE_REFLECT(LogWindow, t) {}

class Gui : public ::testing::Test {
protected:
    Gui() {
        Screen::width = 800, Screen::height = 600;
        window = SceneObject::Create("debug")->AddComponent<LogWindow>();
        Frame(700, 550); // the window exists before the first press
    }
    // One frame with the pointer at (x, y) in GUI pixels (y from the top).
    void Frame(float x, float y, int press = 0, float wheel = 0) {
        InputEvents& in = world.NextInput();
        in.hasMouse = true;
        // Injected positions count y from the bottom, so GUI y 110 on the 600-pixel screen is sent
        // as 490.
        in.mousePosition = {x, static_cast<float>(Screen::height) - y, 0};
        // A press of 1 queues button 0 going down and -1 queues it going up. With 0 no event is
        // sent, so a button pressed earlier stays held through the frames between, which is what
        // makes a drag.
        if (press != 0) in.buttons.push_back({0, press > 0});
        in.wheel = wheel;
        world.Step(1 / 60.f);
    }
    static constexpr int Down = 1, Up = -1;

    World world;
    LogWindow* window = nullptr;
};

TEST_F(Gui, DraggingAnywhereOffTheItemsMovesTheWindow) {
    struct Case {
        const char* where;
        float x, y; // press point, relative to the window
    };
    const Case cases[] = {{"beside the close button", 100, 10}, {"over the scroll view's label", 50, 120}};
    for (const auto& c : cases) {
        // Read again for each case because the window has moved: the first drag takes it from
        // (100, 100) to (150, 90), and the second starts there.
        Rect start = window->position;
        Frame(start.x + c.x, start.y + c.y, Down);
        Frame(start.x + c.x + 30, start.y + c.y + 20);
        // The pointer is now (+50, -10) from the press point. The window must have moved by just
        // that, whatever the detour through (+30, +20).
        Frame(start.x + c.x + 50, start.y + c.y - 10);
        EXPECT_EQ(window->position, (Rect{start.x + 50, start.y - 10, 300, 200})) << c.where;
        Frame(start.x + c.x + 50, start.y + c.y - 10, Up);
        Frame(start.x + c.x + 200, start.y + c.y + 100); // released: the window stays
        EXPECT_EQ(window->position, (Rect{start.x + 50, start.y - 10, 300, 200})) << c.where;
    }
    EXPECT_EQ(window->closeClicks, 0);
}

TEST_F(Gui, CloseButtonClicksAndDoesNotDrag) {
    Rect start = window->position;
    Frame(start.x + 20, start.y + 10, Down);
    // Still within the 40 by 20 button, so the release counts as a click, and the small movement
    // must not shift the window.
    Frame(start.x + 25, start.y + 12);
    Frame(start.x + 25, start.y + 12, Up);
    EXPECT_EQ(window->closeClicks, 1);
    EXPECT_EQ(window->position, start);

    // Pressed on the button, released elsewhere: no click.
    Frame(start.x + 20, start.y + 10, Down);
    Frame(start.x + 150, start.y + 150, Up);
    EXPECT_EQ(window->closeClicks, 1);
}

TEST_F(Gui, WheelScrollsTheViewAndTheCallerCanSetIt) {
    Rect start = window->position;
    Frame(start.x + 100, start.y + 100, 0, -1);
    Frame(start.x + 100, start.y + 100);
    EXPECT_GT(window->scroll.y, 0);
    // Within the scrollable range, as 900 pixels of content in a 180-pixel view leave 720. It is
    // checked over two frames so that a value accepted once and then overwritten by the view's own
    // offset would show.
    window->scroll = {0, 300};
    Frame(start.x + 100, start.y + 100);
    EXPECT_EQ(window->scroll, (Vector2{0, 300}));
    Frame(start.x + 100, start.y + 100);
    EXPECT_EQ(window->scroll, (Vector2{0, 300}));
}

TEST_F(Gui, HiddenWindowTakesNoInput) {
    window->enabled = false; // no OnGUI: nothing is drawn, nothing is clicked
    Rect start = window->position;
    // The press lands where the close button would be, so a click or a claim on the pointer could
    // only come from a window still treated as present.
    Frame(start.x + 20, start.y + 10, Down);
    Frame(start.x + 20, start.y + 10, Up);
    EXPECT_EQ(window->closeClicks, 0);
    EXPECT_FALSE(ImGuiLayer::WantsPointer());
}

TEST_F(Gui, OutsideTheGuiPassCallsReturnTheirInput) {
    Rect r{1, 2, 3, 4};
    // No OnGUI is running here. The window hands back its rectangle and the null content function
    // is not called; the scroll view likewise hands back its offset.
    EXPECT_EQ(GUI::Window(7, r, nullptr, "t"), r);
    EXPECT_FALSE(GUI::Button(r, "b"));
    EXPECT_EQ(GUI::BeginScrollView(r, {5, 6}, r), (Vector2{5, 6}));
    GUI::EndScrollView();
}

TEST(GuiText, MeasuresWithTheGuiFont) {
    World world;
    GUIStyle style;
    float mn, mx;
    style.CalcMinMaxWidth("ab abcdef", mn, mx);
    float wordMin, wordMax;
    style.CalcMinMaxWidth("abcdef", wordMin, wordMax);
    // With word wrap the minimum is the width of the longest word, so it equals "abcdef" measured
    // on one line. The maximum is the whole text unbroken.
    EXPECT_FLOAT_EQ(mn, wordMax); // the widest word
    EXPECT_GT(mx, mn);
    style.wordWrap = false;
    style.CalcMinMaxWidth("ab abcdef", mn, mx);
    // Without wrapping the text cannot be broken at its space, so both widths are the same.
    EXPECT_FLOAT_EQ(mn, mx);

    GUIStyle wrapped;
    float line = wrapped.CalcHeight("ab", 500);
    EXPECT_GT(line, 0);
    EXPECT_FLOAT_EQ(wrapped.CalcHeight("ab\ncd\nef", 500), 3 * line);
    // One pixel more than "abcdef" needs leaves no room for "ab" beside it, so the text has to
    // wrap well past two lines.
    EXPECT_GT(wrapped.CalcHeight("ab abcdef ab abcdef", wordMax + 1), 2 * line);
    wrapped.fontSize = 26;
    // Height grows in proportion to the font size: doubling at 26 means the default measures like
    // 13.
    EXPECT_FLOAT_EQ(wrapped.CalcHeight("ab", 500), 2 * line);
}

TEST(GuiScreen, DrawsIntoTheHeadlessScreen) {
    World world;
    if (!Sdl::CreateHeadless(world, 320, 240)) GTEST_SKIP() << "no SDL screen";
    auto* w = SceneObject::Create("debug")->AddComponent<LogWindow>();
    w->position = {10, 10, 200, 150};
    world.Step(1 / 60.f);
    std::vector<std::uint8_t> before;
    int width = 0, height = 0;
    ASSERT_TRUE(Sdl::ReadScreen(before, width, height));
    w->enabled = false;
    world.Step(1 / 60.f);
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(Sdl::ReadScreen(after, width, height));
    // Pixels are stored row by row, four bytes each, and the fourth is left out of the comparison.
    // At width 320, (150, 120) starts at byte (120 * 320 + 150) * 4 = 154200.
    auto pixel = [&](const std::vector<std::uint8_t>& px, int x, int y) {
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{px[i], px[i + 1], px[i + 2]};
    };
    // The window covers x 10 to 210 and y 10 to 160, so the first point lies inside it and the
    // second outside.
    EXPECT_NE(pixel(before, 150, 120), pixel(after, 150, 120)); // inside the window
    EXPECT_EQ(pixel(before, 300, 220), pixel(after, 300, 220)); // outside it
}

// Frames with no GUI hook draw no GUI frame at all; a GUI that comes later still draws in its first
// frame, and once it is gone the screen is as it was.
TEST(GuiScreen, AGuiThatComesAndGoesDrawsOnlyWhileThere) {
    World world;
    if (!Sdl::CreateHeadless(world, 320, 240)) GTEST_SKIP() << "no SDL screen";
    std::vector<std::uint8_t> bare, shown, gone;
    int width = 0, height = 0;
    for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
    ASSERT_TRUE(Sdl::ReadScreen(bare, width, height));
    auto* w = SceneObject::Create("debug")->AddComponent<LogWindow>();
    w->position = {10, 10, 200, 150};
    // A single step, so the GUI has to appear in the very first frame that has a hook.
    world.Step(1 / 60.f);
    ASSERT_TRUE(Sdl::ReadScreen(shown, width, height));
    EXPECT_NE(shown, bare);
    Destroy(w->gameObject());
    // The object goes at the end of the first of these frames; the later ones are drawn without
    // it.
    for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
    ASSERT_TRUE(Sdl::ReadScreen(gone, width, height));
    EXPECT_TRUE(gone == bare);
}

} // namespace
