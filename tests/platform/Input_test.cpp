// The per-frame input state: edges that last one frame, touches with phases, touch driving mouse 0.
#include "platform/Input.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct InputTest : ::testing::Test {
    // A world without the default subsystems, so the tests step little more than the input. The
    // lambda is called on the spot because the definition needs a field changed before the world
    // is built.
    World world{[] {
        WorldDef d;
        d.defaultSubsystems = false;
        return d;
    }()};
    // Events queued here take effect in the next Step and are then used up. Stepping again without
    // queuing gives a frame with no new input.
    InputEvents& Next() { return world.NextInput(); }
    void Step() { world.Step(1 / 60.f); }
};

TEST_F(InputTest, ButtonEdgesLastOneFrameAndHoldingLastsUntilRelease) {
    Next().buttons.push_back({0, true});
    Next().hasMouse = true;
    Next().mousePosition = {10, 20, -10};
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, -10})) << "z as reported";
    // With no new events the down edge is cleared, while the held state and the position carry on
    // until something changes them.
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, -10})) << "the position stays without a new one";
    Next().buttons.push_back({0, false});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// One step of a button sequence: what is queued before the frame and what must be read after it.
// Down and up can both be true, when a release and a new press fall in the same frame.
struct ButtonFrame {
    std::vector<InputEvents::Button> events;
    bool down, held, up; // button 0 as read this frame
};

// A release in the frame of its press waits for the next frame, so the press is held for one frame;
// what followed it for the same button waits with it, in order.
TEST_F(InputTest, AReleaseInThePressFrameComesInTheNext) {
    using B = InputEvents::Button;
    // Two clicks in one frame spread over three. Frame 1 takes the first press, and everything
    // from its release on waits. Frame 2 takes that release and the second press, whose own
    // release waits again. Frame 3 takes the last release, and frame 4 is quiet.
    const std::vector<std::vector<ButtonFrame>> cases = {
        {{{B{0, true}, B{0, false}}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}},
        // two clicks in one frame: the second press comes with the first release
        {{{B{0, true}, B{0, false}, B{0, true}, B{0, false}}, true, true, false},
         {{}, true, true, true},
         {{}, false, false, true},
         {{}, false, false, false}},
        // the release of an earlier press is not held over
        {{{B{0, true}}, true, true, false},
         {{B{0, false}, B{0, true}}, true, true, true},
         {{}, false, true, false}},
        // a held-over release comes before the next frame's own events
        {{{B{0, true}, B{0, false}}, true, true, false},
         {{B{0, true}}, true, true, true},
         {{}, false, true, false}},
        // another button is not held up by it
        {{{B{0, true}, B{0, false}, B{1, true}, B{1, false}}, true, true, false}, {{}, false, false, true}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // The world is shared by all the cases, and some end with button 0 still held. Without the
        // reset, the next case's press would not start from an unpressed button.
        Input::Reset();
        for (std::size_t i = 0; i < cases[c].size(); ++i) {
            const ButtonFrame& f = cases[c][i];
            // Replaces the queue with this frame's events. An empty list is a frame in which only
            // held-over events can arrive.
            Next().buttons = f.events;
            Step();
            SCOPED_TRACE("case " + std::to_string(c) + " frame " + std::to_string(i));
            EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
            EXPECT_EQ(Input::GetMouseButton(0), f.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        }
    }
}

// Covers a release whose press was never seen. It must give no edge for a button and no touch for
// a finger.
TEST_F(InputTest, AnUpWithoutADownIsNoRelease) {
    struct Case {
        const char* name;
        std::vector<InputEvents::Button> buttons;
        std::vector<InputEvents::Finger> fingers;
    };
    const Case cases[] = {
        {"mouse button 0", {{0, false}}, {}},
        {"mouse button 1", {{1, false}}, {}},
        {"a touch lifted that never began", {}, {{3, {10, 10}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        Next().buttons = c.buttons;
        Next().fingers = c.fingers;
        Step();
        // All three buttons are checked for every case, because a finger can show up as mouse
        // button 0 and a stray release must not surface on another button either.
        for (int b = 0; b < 3; ++b) {
            EXPECT_FALSE(Input::GetMouseButtonUp(b)) << "button " << b;
            EXPECT_FALSE(Input::GetMouseButtonDown(b)) << "button " << b;
            EXPECT_FALSE(Input::GetMouseButton(b)) << "button " << b;
        }
        EXPECT_EQ(Input::touchCount(), 0);
        // A real press afterwards still reads as one.
        Next().buttons.push_back({0, true});
        // A full press and release after the stray one shows that it left nothing behind that
        // would swallow or delay the next real edges.
        Step();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        Next().buttons.push_back({0, false});
        Step();
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
}

TEST_F(InputTest, KeysHaveEdgesByCode) {
    Next().keys.push_back({KeyCode::RightArrow, true});
    Next().keys.push_back({KeyCode::Escape, true});
    // The press and release of Escape share a frame, so the release waits for the next one, as it
    // does for mouse buttons. RightArrow has no release here and simply stays held.
    Next().keys.push_back({KeyCode::Escape, false});
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "a tap within one frame is held for it";
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Next().keys.push_back({KeyCode::RightArrow, true}); // a repeat while held is no new press
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    Next().keys.push_back({KeyCode::RightArrow, false});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    // Pins the numeric values, so renumbering the enum fails here and not in code that relies on
    // the numbers.
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int>(KeyCode::Menu), 319);
}

TEST_F(InputTest, WheelIsTheScrollAxisForOneFrame) {
    Next().wheel = -0.5f;
    Step();
    // An exact comparison works because the value is passed through unscaled and -0.5 has an exact
    // float form.
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // The wheel is a movement and not a state, so a frame without a new value reads 0 again.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
}

// One frame of finger events and what must be read after it. The length of phases is also the
// expected touch count.
struct TouchFrame {
    std::vector<InputEvents::Finger> fingers;
    std::vector<TouchPhase> phases; // of touches 0.. this frame
    bool mouseDown, mouseHeld, mouseUp;
};

TEST_F(InputTest, TouchPhasesAndTheFirstTouchDrivesMouseButtonZero) {
    // Finger 7 comes first and drives mouse button 0. A finger with no event stays down as
    // Stationary. In the fifth frame finger 7 lifts at a new position, which reads as Ended and
    // not Moved, and the mouse goes up. Finger 8 then becomes touch 0 but does not take over the
    // button. An ended touch is gone one frame later.
    const std::vector<TouchFrame> frames = {
        {{{7, {10, 10}, true}}, {TouchPhase::Began}, true, true, false},
        {{}, {TouchPhase::Stationary}, false, true, false},
        {{{7, {15, 10}, true}}, {TouchPhase::Moved}, false, true, false},
        {{{8, {50, 50}, true}}, {TouchPhase::Stationary, TouchPhase::Began}, false, true, false},
        {{{7, {16, 10}, false}, {8, {51, 50}, true}},
         {TouchPhase::Ended, TouchPhase::Moved},
         false,
         false,
         true},
        {{}, {TouchPhase::Stationary}, false, false, false}, // the second touch does not press the mouse
        {{{8, {51, 50}, false}}, {TouchPhase::Ended}, false, false, false},
        {{}, {}, false, false, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TouchFrame& f = frames[i];
        Next().fingers = f.fingers;
        Step();
        SCOPED_TRACE("frame " + std::to_string(i));
        // Stops the test on a wrong count, since the loop below reads touches by index and would
        // compare the wrong ones.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(f.phases.size()));
        for (std::size_t t = 0; t < f.phases.size(); ++t)
            EXPECT_EQ(Input::GetTouch(static_cast<int>(t)).phase, f.phases[t]) << "touch " << t;
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.mouseDown);
        EXPECT_EQ(Input::GetMouseButton(0), f.mouseHeld);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.mouseUp);
    }
}

TEST_F(InputTest, TouchPositionAndDelta) {
    Next().fingers = {{0, {10, 20}, true}};
    Step();
    // A touch also sets the mouse position, with z at 0.
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
    Next().fingers = {{0, {13, 24}, true}};
    Step();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, (Vector2{13, 24}));
    // The delta is measured from the previous frame's position: (13 - 10, 24 - 20) = (3, 4).
    EXPECT_EQ(t.deltaPosition, (Vector2{3, 4}));
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "an index out of range reads a blank touch";
}

// A tap within one frame begins there and ends in the next, at the point it lifted; another finger
// moving meanwhile is not held back.
TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsInTheNext) {
    // Finger 8 goes down first, so it is touch 0 in the next frame and the tapping finger is touch
    // 1.
    Next().fingers = {{8, {50, 50}, true}};
    Step();
    // Finger 0 begins, moves and lifts in one frame. The begin and the move are applied together,
    // so it reads as Began at (11, 20), and the lift to (13, 24) waits. Finger 8 comes after that
    // lift in the queue but still moves now.
    Next().fingers = {{0, {10, 20}, true}, {0, {11, 20}, true}, {0, {13, 24}, false}, {8, {52, 50}, true}};
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{11, 20}));
    // Drops finger 8 and the waiting lift, so the second half starts with finger 0 as the first
    // touch, the one that drives the mouse button.
    Input::Reset();
    Next().fingers = {{0, {10, 20}, true}, {0, {13, 24}, false}};
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Nothing is queued, so this frame applies only the waiting lift. The delta runs from the
    // begin at (10, 20) to the lift at (13, 24).
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{13, 24}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{3, 4}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptedSourceIsPolledEveryFrame) {
    struct Source : InputSource {
        int polls = 0;
        void Poll(InputEvents& out) override {
            ++polls;
            // The key comes only with the second poll, so the test can tell which step called the
            // source.
            if (polls == 2) out.keys.push_back({KeyCode::Menu, true});
        }
    } source;
    world.SetInputSource(&source);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Menu));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Menu));
    EXPECT_EQ(source.polls, 2);
    // The source is a local that dies at the end of this test, while the world belongs to the
    // fixture and outlives it. The pointer has to be cleared first.
    world.SetInputSource(nullptr);
}

TEST(InputWorld, ANewWorldStartsWithNoInput) {
    {
        World world;
        world.NextInput().buttons.push_back({0, true});
        world.Step(0.1f);
        // Makes sure there is a held button to lose. Without this the check on the second world
        // would prove nothing.
        ASSERT_TRUE(Input::GetMouseButton(0));
    }
    World world;
    // No step has run yet, so the state must already be clear once the first world is gone and the
    // new one is built.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

} // namespace
