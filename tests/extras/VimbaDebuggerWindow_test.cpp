/*
 * Runs the debugger window against a fake GUI that records what is drawn and plays back a close
 * click, a drag or a scroll. Tests log messages or queue keys, step the world once, and then read
 * the fake's fields, because the step is what runs the GUI pass. The fixture fixes the screen size
 * before any window exists and restores the global GUI, screen and log settings afterwards.
 * Measurements in the fake follow simple formulas, so the expected rectangles can be worked out by
 * hand.
 */
#include "extras/VimbaDebuggerWindow.h"

#include "platform/Application.h"
#include "platform/SceneFile.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Stands in for the GUI backend: records what the window draws and plays back the user's actions.
class FakeGUI : public GUI::Backend {
public:
    // What the user does during the next GUI pass.
    bool clickClose = false;
    Vector2 drag;
    Vector2 scroll;

    // What the last pass drew.
    int windowCalls = 0;
    int windowId = -1;
    Rect windowRect;
    std::string windowTitle;
    Rect closeRect;
    Rect scrollRect, viewRect;
    Vector2 scrollIn;
    std::string label;
    std::vector<std::string> labels; // every label drawn, across passes
    Rect labelRect;
    int labelFontSize = 0;
    int widthFontSize = 0;
    float heightWidth = 0;
    int heightFontSize = 0;
    bool dragged = false;

    // Records the rectangle as passed in, runs the contents at once and returns the rectangle
    // moved by the pending drag. The drag is then cleared, so it counts once, and its effect shows
    // in windowRect on the next pass.
    Rect Window(int id, Rect rect, const GUI::WindowFunction& contents, const std::string& title) override {
        ++windowCalls;
        windowId = id;
        windowRect = rect;
        windowTitle = title;
        contents(id);
        Rect moved{rect.x + drag.x, rect.y + drag.y, rect.width, rect.height};
        drag = {};
        return moved;
    }
    void DragWindow() override { dragged = true; }
    bool Button(Rect rect, const std::string& text) override {
        if (text != "X") return false;
        closeRect = rect;
        // The exchange uses up the click, so one request closes the window in one pass and later
        // passes see no click.
        return std::exchange(clickClose, false);
    }
    void Label(Rect rect, const std::string& text, const GUIStyle& style) override {
        labelRect = rect;
        label = text;
        labels.push_back(text);
        labelFontSize = style.fontSize;
    }
    // scrollIn keeps the position the window handed in, before the pending scroll is added. A test
    // therefore needs a second pass to see whether the window kept the result.
    Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect view) override {
        scrollRect = position;
        viewRect = view;
        scrollIn = scrollPosition;
        Vector2 out = scrollPosition + scroll;
        scroll = {};
        return out;
    }
    void EndScrollView() override {}
    // Ten pixels per character of the longest line at font size 10; twenty pixels per line.
    void CalcMinMaxWidth(const GUIStyle& s, const std::string& text, float& mn, float& mx) override {
        widthFontSize = s.fontSize;
        std::size_t longest = 0, cur = 0;
        for (char c : text) {
            // A line break starts the run again at zero, so the width follows the longest line and
            // not the whole text.
            cur = c == '\n' ? 0 : cur + 1;
            longest = std::max(longest, cur);
        }
        mn = mx = static_cast<float>(longest) * static_cast<float>(s.fontSize);
    }
    float CalcHeight(const GUIStyle& s, const std::string& text, float width) override {
        heightWidth = width;
        heightFontSize = s.fontSize;
        // Counts line breaks, not lines, which comes to the same thing for a log whose messages
        // each end with a break.
        return 20.f * static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    }
};

// The engine's GUI pass, for a world without the GUI backend's subsystem.
class GUIPass : public Subsystem {
public:
    // Calls OnGUI on the enabled components of active objects, once per world step, so windowCalls
    // equals the number of passes in which a window was shown.
    void GUI() override {
        for (Component* c : World::Current().FindObjectsOfType<Component>())
            if (c->isActiveAndEnabled()) c->OnGUI();
    }
};

class DebuggerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSkin = GUI::skin();
        savedW = Screen::width;
        savedH = Screen::height;
        // Both sizes are odd, so halving them shows the integer division: 801 / 2 = 400 and 601 /
        // 2 = 300.
        Screen::width = 801;
        Screen::height = 601;
        Debug::echoToStderr = false;
        GUI::backend = &gui;
        WorldDef def;
        // Without the default subsystems, the pass added below is the one that draws, and it draws
        // into the fake.
        def.defaultSubsystems = false;
        world = std::make_unique<World>(def);
        world->AddSubsystem(std::make_unique<GUIPass>());
    }
    void TearDown() override {
        // The world goes first, so its components end while the backend and the skin are still in
        // place.
        world.reset();
        GUI::backend = nullptr;
        GUI::skin() = savedSkin;
        Debug::echoToStderr = true;
        Screen::width = savedW;
        Screen::height = savedH;
    }
    VimbaDebuggerWindow* MakeWindow(bool autoShow = true) {
        auto* w = SceneObject::Create("Debugger")->AddComponent<VimbaDebuggerWindow>();
        // Set after the component is added but before the first step, so the first GUI pass
        // already sees the test's choice.
        w->AutoShow = autoShow;
        return w;
    }
    void Step() { world->Step(1 / 60.f); }
    void PressKey(KeyCode k) { world->NextInput().keys.push_back({k, true}); }
    void ReleaseKey(KeyCode k) { world->NextInput().keys.push_back({k, false}); }

    FakeGUI gui;
    std::unique_ptr<World> world;
    int savedW = 0, savedH = 0;
    GUISkin savedSkin;
};

TEST_F(DebuggerWindowTest, RectanglesComeFromTheScreenSizeAtCreation) {
    auto* w = MakeWindow();
    w->ShowWindow = true;
    Screen::width = 100; // later changes of the screen are not followed
    Step();
    ASSERT_EQ(gui.windowCalls, 1);
    EXPECT_EQ(gui.windowId, 100);
    EXPECT_EQ(gui.windowTitle, "");
    // The corner is half the screen size, 400 and 300. The width is 801 - 10 = 791 and the height
    // 300.
    EXPECT_EQ(gui.windowRect, (Rect{400, 300, 791, 300}));
    // The close button takes a tenth of the window's width, 79.1, and a strip 30 high. The scroll
    // area starts under that strip and gets the remaining 300 - 30 = 270.
    EXPECT_EQ(gui.closeRect, (Rect{0, 0, 79.1f, 30}));
    EXPECT_EQ(gui.scrollRect, (Rect{0, 30, 791, 270}));
    EXPECT_EQ(gui.viewRect, (Rect{0, 0, 791, 270}));
    EXPECT_EQ(gui.labelRect, gui.viewRect);
    EXPECT_EQ(gui.scrollIn, (Vector2{0, 0}));
    EXPECT_TRUE(gui.dragged);
}

struct ShowCase {
    const char* name;
    bool autoShow;
    int messages;
    bool openKey;
    bool shown;
};

class DebuggerWindowShowTest : public DebuggerWindowTest, public ::testing::WithParamInterface<ShowCase> {};

// The first step runs with nothing logged and no key pressed, so the window stays hidden in it.
// That leaves the second step as the one pass that can draw, hence a call count of 1 or 0.
TEST_P(DebuggerWindowShowTest, ShowsOnMessageOrOpenKey) {
    const ShowCase& c = GetParam();
    auto* w = MakeWindow(c.autoShow);
    Step();
    for (int i = 0; i < c.messages; ++i) Debug::Log("line " + std::to_string(i));
    if (c.openKey) PressKey(KeyCode::Menu);
    Step();
    EXPECT_EQ(w->ShowWindow, c.shown);
    EXPECT_EQ(gui.windowCalls, c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, DebuggerWindowShowTest,
                         ::testing::Values(ShowCase{"NothingHappens", true, 0, false, false},
                                           ShowCase{"AutoShowMessage", true, 1, false, true},
                                           ShowCase{"NoAutoShowManyMessages", false, 5, false, false},
                                           ShowCase{"NoAutoShowOpenKey", false, 5, true, true},
                                           ShowCase{"OpenKeyWithoutMessages", true, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebuggerWindowTest, OnlyTheConfiguredOpenKeyShows) {
    auto* w = MakeWindow(false);
    w->OpenKey = KeyCode::F1;
    Step();
    PressKey(KeyCode::Menu);
    Step();
    EXPECT_FALSE(w->ShowWindow);
    PressKey(KeyCode::F1);
    Step();
    EXPECT_TRUE(w->ShowWindow);
}

TEST_F(DebuggerWindowTest, OpenKeyWhileShownChangesNothing) {
    auto* w = MakeWindow();
    // Logged before the first step, so the window must already be collecting messages once it has
    // been created.
    Debug::Log("one");
    gui.drag = {5, 7};
    Step();
    // The start corner (400, 300) plus the drag (5, 7). A key press that set the window up again
    // would bring back the old corner or lose the text.
    const Rect moved = {405, 307, 791, 300};
    PressKey(KeyCode::Menu);
    Step();
    EXPECT_TRUE(w->ShowWindow);
    EXPECT_EQ(gui.label, "one\n");
    EXPECT_EQ(gui.windowRect, moved);
}

TEST_F(DebuggerWindowTest, CollectsEveryMessageEachEndingWithOneLineBreak) {
    MakeWindow();
    Step();
    Debug::Log("first\nsecond");
    Debug::LogWarning("warned");
    Debug::LogError("failed");
    Step();
    // A break inside a message is kept as it is, and one more is added at the end of each message.
    EXPECT_EQ(gui.label, "first\nsecond\nwarned\nfailed\n");
}

// Width is measured in the window's TextStyle at size 20, and height in the skin's label style at
// size 13, using the width just found. Drawing then uses TextStyle again. Fifty characters at 20
// pixels make the 1000 expected below.
TEST_F(DebuggerWindowTest, TextIsMeasuredInItsStyleAndHeightInTheLabelStyle) {
    auto* w = MakeWindow();
    w->TextStyle.fontSize = 20;
    GUI::skin().label.fontSize = 13;
    Step();
    Debug::Log(std::string(50, 'a'));
    Step();
    EXPECT_EQ(gui.widthFontSize, 20);
    EXPECT_EQ(gui.heightFontSize, 13);
    EXPECT_FLOAT_EQ(gui.heightWidth, 1000);
    EXPECT_EQ(gui.labelFontSize, 20);
    EXPECT_FLOAT_EQ(gui.viewRect.width, 1000); // wider than the 791 it started with
}

TEST_F(DebuggerWindowTest, CloseEmptiesTheLogAndTheContentRectangleNeverShrinks) {
    auto* w = MakeWindow();
    w->TextStyle.fontSize = 10;
    Step();
    for (int i = 0; i < 30; ++i) Debug::Log("message " + std::to_string(i));
    Debug::Log(std::string(120, 'x'));
    Step();
    // The longest line has 120 characters at 10 pixels, which is 1200, and 31 messages at 20
    // pixels are 620 high. Both exceed the starting 791 by 270.
    const Rect grown{0, 0, 1200, 31 * 20};
    EXPECT_EQ(gui.viewRect, grown);

    gui.clickClose = true;
    Step();
    EXPECT_FALSE(w->ShowWindow);
    // The click is handled inside a pass, so the window is still drawn in that step. Together with
    // the pass before it, that makes two.
    EXPECT_EQ(gui.windowCalls, 2);

    Debug::Log("again");
    Step();
    EXPECT_TRUE(w->ShowWindow);
    EXPECT_EQ(gui.label, "again\n");
    // One short line would need far less room, yet the size reached earlier stays, because closing
    // clears the text and not the rectangle.
    EXPECT_EQ(gui.viewRect, grown);
}

TEST_F(DebuggerWindowTest, KeepsTheDraggedPositionAndTheScrollPosition) {
    auto* w = MakeWindow();
    w->ShowWindow = true;
    gui.drag = {-300, 10};
    gui.scroll = {0, 40};
    Step();
    Step();
    // The second pass starts where the first drag ended: 400 - 300 = 100 and 300 + 10 = 310.
    EXPECT_EQ(gui.windowRect, (Rect{100, 310, 791, 300}));
    EXPECT_EQ(gui.scrollIn, (Vector2{0, 40}));
}

TEST_F(DebuggerWindowTest, EachWindowCollectsEachLineOnceAndStopsWhenDestroyed) {
    auto* first = MakeWindow();
    auto* second = MakeWindow();
    Step();
    Debug::Log("shared");
    gui.labels.clear();
    Step();
    // Two equal entries mean one label from each window, holding the line once. A line collected
    // twice would read "shared\nshared\n".
    EXPECT_EQ(gui.labels, (std::vector<std::string>{"shared\n", "shared\n"}));
    Destroy(first->gameObject());
    Destroy(second->gameObject());
    // Destruction is carried out during a step, so this one has to run before the next message is
    // logged.
    Step();
    // No handler may reach the destroyed windows.
    gui.windowCalls = 0;
    Debug::Log("after");
    Step();
    EXPECT_EQ(gui.windowCalls, 0);
}

TEST_F(DebuggerWindowTest, ReadsItsSettingsFromTheScene) {
    const char* scene = R"({"objects": [{"id": 1, "name": "Debugger", "components": [
        {"type": "VimbaDebuggerWindow", "OpenKey": 282, "AutoShow": false, "ShowWindow": true,
         "TextStyle": {"fontSize": 18, "wordWrap": false}}]}]})";
    auto roots = SceneFile::LoadSceneText(*world, scene, "debugger.json");
    ASSERT_EQ(roots.size(), 1u);
    world->RunCreateHooks(roots[0]);
    auto* w = roots[0]->GetComponent<VimbaDebuggerWindow>();
    ASSERT_NE(w, nullptr);
    // The scene stores the key as its number, and 282 is read as F1. Running the create hooks must
    // leave the loaded settings alone.
    EXPECT_EQ(w->OpenKey, KeyCode::F1);
    EXPECT_FALSE(w->AutoShow);
    EXPECT_TRUE(w->ShowWindow);
    EXPECT_EQ(w->TextStyle.fontSize, 18);
    EXPECT_FALSE(w->TextStyle.wordWrap);
}

} // namespace
