// Pointer capture: a press taken by something drawn over the game (the test-mode interstitial, a GUI
// window) reaches neither the UI dispatch nor game code, with its drag and release; the pointer still
// moves, and the next press after the capture behaves normally.
#include "UiTestHelpers.h"
#include "platform/GUI.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/services/TestModeAds.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTest;

namespace {

// What game code sees of the pointer, as the game manager reads it in its update.
class PressWatcher : public Component {
    ENGINE_COMPONENT(PressWatcher)
public:
    // Each counter counts frames in which a query was true, not events. A press, one held frame
    // and a release that all get through read as downs 1, heldFrames 2, ups 1.
    int downs = 0, heldFrames = 0, ups = 0, touchFrames = 0, keys = 0, wheels = 0;
    Vector3 mouse;
    void OnUpdate() override {
        keys += Input::GetKeyDown(KeyCode::RightArrow) ? 1 : 0;
        wheels += Input::GetAxis("Mouse ScrollWheel") != 0 ? 1 : 0;
        downs += Input::GetMouseButtonDown(0) ? 1 : 0;
        heldFrames += Input::GetMouseButton(0) ? 1 : 0;
        ups += Input::GetMouseButtonUp(0) ? 1 : 0;
        touchFrames += Input::touchCount() > 0 ? 1 : 0;
        // Overwritten on each update rather than counted, so a test can check that the position
        // keeps changing while presses are withheld.
        mouse = Input::mousePosition();
    }
};
ENGINE_REFLECT(PressWatcher, t) {}

// A debug window in GUI pixels (y from the top) with a close button, as the debug log draws it.
class DebugWindow : public Component {
    ENGINE_COMPONENT(DebugWindow)
public:
    // On the 600-pixel-high screen, y 250..350 from the top is also pointer y 250..350 from the
    // bottom. The window therefore starts fully over the UI button, covering x 300..500 of its
    // 200..600.
    Rect position{300, 250, 200, 100};
    int closeClicks = 0;
    void OnGUI() override {
        // The returned rect is stored back, so a drag carries over to the next frame's draw.
        // Without the assignment the window would be drawn at its old place again.
        position = GUI::Window(
            7, position,
            [this](int) {
                if (GUI::Button({0, 0, 40, 20}, "X")) ++closeClicks;
                // Runs after the button, so the button gets a press on the X before the drag
                // handling looks at it.
                GUI::DragWindow();
            },
            "");
    }
};
ENGINE_REFLECT(DebugWindow, t) {}

// The way the pointer is fed in. The whole suite runs once with each value, so every InputCapture
// test must hold for both.
enum class Via { Mouse, Touch };

// An 800x600 screen with a button spanning x 200..600, y 200..400 and a component reading the input.
class InputCapture : public ::testing::TestWithParam<Via> {
protected:
    // Input, the ad service and the screen size are global, so they are set up anew for each test.
    // The world is a member and already exists when this body starts creating scene objects.
    InputCapture() {
        Input::Reset();
        AdService::Set(&ads);
        Canvas* canvas = MakeCanvas(800, 600);
        auto* button = MakeBox("button", canvas->transform(), {400, 300}, {400, 200})
                           ->gameObject()
                           ->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        watcher = SceneObject::Create("game")->AddComponent<PressWatcher>();
        // One frame runs before the test body, so the button has been laid out by the time the
        // first press is aimed at it.
        Step();
    }
    ~InputCapture() override {
        // The service pointer refers to the ads member, which is destroyed right after this body,
        // so it has to be dropped here.
        AdService::Set(nullptr);
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    void Step(float dt = 1 / 60.f) { world.Step(dt); }
    // One frame with the pointer at p: press > 0, release < 0, else held or hovering.
    void Frame(Vector2 p, int press = 0, float dt = 1 / 60.f) {
        InputEvents& in = world.NextInput();
        // The mouse reports its position in every frame and a button event only on an edge. A
        // finger is reported only while it is down and in the frame it lifts, so hovering by touch
        // sends nothing.
        if (GetParam() == Via::Mouse) {
            in.hasMouse = true;
            in.mousePosition = {p.x, p.y, 0};
            if (press != 0) in.buttons.push_back({0, press > 0});
        } else if (press != 0 || touching) {
            // A held frame (press 0) repeats the finger as down, and a release passes false at the
            // lift point. The flag is cleared there, so later hover frames stay silent.
            in.fingers.push_back({1, p, press >= 0});
            touching = press >= 0;
        }
        Step(dt);
    }
    // A press at `from`, dragged to `to` and released there.
    void Drag(Vector2 from, Vector2 to) {
        // Takes four frames: press, halfway, end point, release. From (400, 300) to (250, 220) the
        // halfway point is (325, 260).
        Frame(from, Down);
        Frame((from + to) * 0.5f);
        Frame(to);
        Frame(to, Up);
    }
    static constexpr int Down = 1, Up = -1;
    void ExpectGameSawNothing(const char* what) {
        // The counters run from the start of the test and are never cleared, so this can only hold
        // until the first press that is meant to get through.
        EXPECT_EQ(clicks, 0) << what;
        EXPECT_EQ(watcher->downs, 0) << what;
        EXPECT_EQ(watcher->heldFrames, 0) << what;
        EXPECT_EQ(watcher->ups, 0) << what;
        EXPECT_EQ(watcher->touchFrames, 0) << what;
    }

    World world;
    TestModeAdService ads;
    PressWatcher* watcher = nullptr;
    int clicks = 0;
    // Whether finger 1 is down. Only the touch path of Frame uses it.
    bool touching = false;
    // Both points lie on the UI button, but (250, 220) is left of the debug window's starting
    // place, so a press there belongs to the button.
    const Vector2 onButton{400, 300}, elsewhereOnButton{250, 220};
};

TEST_P(InputCapture, APressOnTheInterstitialIsConsumedAndClosesItOnRelease) {
    ads.ShowInterstitial();
    // Lets a frame pass with the interstitial up, so the press that follows starts on it.
    Step();
    Frame(onButton, Down);
    Frame(onButton + Vector2{60, 40});
    EXPECT_EQ(watcher->mouse, (Vector3{460, 340, 0})) << "the pointer still moves";
    EXPECT_TRUE(ads.interstitialVisible()) << "shown until the press is released";
    Frame(onButton + Vector2{60, 40}, Up);
    EXPECT_FALSE(ads.interstitialVisible());
    ExpectGameSawNothing("press and drag on the interstitial");

    // The same point that was swallowed before now clicks the button. Totals of exactly 1 also
    // show that nothing of the earlier press arrived late.
    Frame(onButton, Down);
    Frame(onButton, Up);
    EXPECT_EQ(clicks, 1) << "a press after it closed";
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
}

TEST_P(InputCapture, KeysAndTheWheelDoNotReachTheGameUnderTheInterstitial) {
    ads.ShowInterstitial();
    Step();
    world.NextInput().keys.push_back({KeyCode::RightArrow, true});
    world.NextInput().wheel = 0.1f;
    Step();
    // The key has to be released here. Otherwise the press after the interstitial closes would be
    // a repeat of a held key, which gives no new down edge.
    world.NextInput().keys.push_back({KeyCode::RightArrow, false});
    Step();
    EXPECT_EQ(watcher->keys, 0);
    EXPECT_EQ(watcher->wheels, 0);

    // A single long frame uses up the whole display time, so the interstitial closes without a
    // press.
    Step(TestModeAdService::interstitialSeconds);
    world.NextInput().keys.push_back({KeyCode::RightArrow, true});
    world.NextInput().wheel = 0.1f;
    Step();
    EXPECT_EQ(watcher->keys, 1) << "after it closed";
    EXPECT_EQ(watcher->wheels, 1);
}

TEST_P(InputCapture, AfterTheTimeoutPressesWorkAgain) {
    ads.ShowInterstitial();
    Step();
    Step(TestModeAdService::interstitialSeconds);
    EXPECT_FALSE(ads.interstitialVisible());
    ExpectGameSawNothing("no press yet");
    Frame(onButton, Down);
    Frame(onButton, Up);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);
}

TEST_P(InputCapture, APressHeldWhenTheInterstitialOpensEndsThereWithoutAClick) {
    Frame(onButton, Down);
    ads.ShowInterstitial();
    // The pointer is still down, but the interstitial now takes the press. The game reads an up
    // edge here although nothing was lifted.
    Frame(onButton);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1) << "the game sees the press end rather than hang";
    // Taken as a baseline, because the frame of the press itself was rightly counted before the
    // interstitial opened.
    int held = watcher->heldFrames;
    // The real release must add neither a click nor a second up edge, since the game has already
    // seen this press end.
    Frame(onButton, Up);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(watcher->ups, 1);
    EXPECT_EQ(watcher->heldFrames, held);
    EXPECT_TRUE(ads.interstitialVisible()) << "that press was not a press on it";

    // A fresh press and release does close the interstitial, and it is consumed as well, so the
    // button under it stays unclicked.
    Frame(onButton, Down);
    Frame(onButton, Up);
    EXPECT_FALSE(ads.interstitialVisible());
    EXPECT_EQ(clicks, 0);
}

TEST_P(InputCapture, APressOnAGuiWindowStaysInTheGui) {
    auto* window = SceneObject::Create("debug")->AddComponent<DebugWindow>();
    Frame({700, 500});                   // drawn once before the first press
    Drag({400, 300}, elsewhereOnButton); // on the window, released off it over the button
    ExpectGameSawNothing("a drag begun on the window");
    // The pointer moved by (-150, -80). GUI y runs downwards, so y grows: 300 - 150 = 150 and 250
    // + 80 = 330.
    EXPECT_EQ(window->position, (Rect{150, 330, 200, 100})) << "the window itself was dragged";

    // Where the drag left it, the window covers pointer x 150..350 and y 170..270, which includes
    // (250, 220). It is put back so that the later press there lands beside it.
    window->position = {300, 250, 200, 100};
    Frame({700, 500});
    // Pointer y 340 is GUI y 260, so this is (20, 10) inside the window, the middle of the 40 x 20
    // button. The UI button lies under the same point and must not react.
    Frame({320, 340}, Down); // the window's close button
    Frame({320, 340}, Up);
    EXPECT_EQ(window->closeClicks, 1);
    ExpectGameSawNothing("the window's button");

    Frame(elsewhereOnButton, Down); // beside the window
    Frame(elsewhereOnButton, Up);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);

    window->enabled = false;
    // A frame without the window passes before the press, so nothing drawn earlier can still claim
    // that spot.
    Frame({700, 500});
    Frame({400, 300}, Down); // where the window was
    Frame({400, 300}, Up);
    EXPECT_EQ(clicks, 2);
}

INSTANTIATE_TEST_SUITE_P(Pointer, InputCapture, ::testing::Values(Via::Mouse, Via::Touch),
                         [](const auto& info) { return info.param == Via::Mouse ? "Mouse" : "Touch"; });

// The capture itself, on the input state alone.
class CaptureState : public ::testing::Test {
protected:
    // These tests use no World. The input state is global, so it is cleared before and after each
    // of them.
    CaptureState() { Input::Reset(); }
    ~CaptureState() override { Input::Reset(); }
    static void Frame(std::vector<InputEvents::Button> buttons,
                      std::vector<InputEvents::Finger> fingers = {}) {
        // Builds one frame's events and hands them straight to the input state. Empty lists mean
        // that nothing changed: a button pressed earlier stays held.
        InputEvents e;
        e.buttons = std::move(buttons);
        e.fingers = std::move(fingers);
        Input::BeginFrame(e);
    }
    // Only the addresses matter, as two distinct identities for the capture. The values are not
    // read.
    const char owner = 0, other = 0;
};

TEST_F(CaptureState, LastsToTheEndOfTheFrameThePressEndsInAndBelongsToOneOwner) {
    Frame({{0, true}});
    EXPECT_TRUE(Input::Capture(&owner));
    EXPECT_TRUE(Input::Capture(&owner)) << "again by the same owner";
    // While one owner holds the capture, another owner and null are both refused, and the refusal
    // leaves the first owner in place.
    EXPECT_FALSE(Input::Capture(&other));
    EXPECT_FALSE(Input::Capture(nullptr));
    // The capture works at once, in the frame it is taken: the ordinary queries go quiet while the
    // raw ones still report the press.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::RawMouseButtonDown(0));
    Frame({});
    EXPECT_EQ(Input::capturedBy(), &owner);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::RawMouseButton(0));
    Frame({{0, false}});
    EXPECT_EQ(Input::capturedBy(), &owner) << "the release is consumed too";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::RawMouseButtonUp(0));
    // The capture is dropped when the frame after the release begins, so a press arriving in that
    // very frame is already visible.
    Frame({{0, true}});
    EXPECT_EQ(Input::capturedBy(), nullptr);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the next press is everyone's";
}

TEST_F(CaptureState, WithoutAPressItLastsOneFrame) {
    Frame({});
    // No button is down, so there is no release to wait for and the capture ends as the next frame
    // begins, even though that frame brings a press.
    EXPECT_TRUE(Input::Capture(&owner));
    Frame({{0, true}});
    EXPECT_EQ(Input::capturedBy(), nullptr);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(CaptureState, TouchesSeenBeforeReadAsCanceledAndNewOnesAreHidden) {
    Frame({}, {{1, {10, 10}, true}});
    // Finger 1 began a frame earlier and has been visible, while finger 2 begins in the frame of
    // the capture. That difference decides how each of them reads below.
    Frame({}, {{1, {12, 10}, true}, {2, {50, 50}, true}});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::Capture(&owner));
    ASSERT_EQ(Input::touchCount(), 1) << "the touch that began this frame is never seen";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the first touch's press ends for everyone else";
    EXPECT_EQ(Input::RawTouchCount(), 2);
    // Canceled is reported for one frame. After that both fingers are gone for ordinary readers,
    // although they are still down.
    Frame({}, {{1, {14, 10}, true}, {2, {50, 50}, true}});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The frame in which the last fingers lift still belongs to the capture, so no Ended phase
    // shows. Finger 3 in the next frame is the first one seen again.
    Frame({}, {{1, {14, 10}, false}, {2, {50, 50}, false}});
    EXPECT_EQ(Input::touchCount(), 0);
    Frame({}, {{3, {20, 20}, true}});
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

} // namespace
