// The per-frame input state: edges that last one frame, touches with phases, touch driving mouse 0.
#include "platform/Input.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct InputTest : ::testing::Test {
    World world{[] {
        WorldDef d;
        d.defaultSubsystems = false;
        return d;
    }()};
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

TEST_F(InputTest, ButtonCanGoDownAndUpInOneFrame) {
    Next().buttons.push_back({0, true});
    Next().buttons.push_back({0, false});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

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
        for (int b = 0; b < 3; ++b) {
            EXPECT_FALSE(Input::GetMouseButtonUp(b)) << "button " << b;
            EXPECT_FALSE(Input::GetMouseButtonDown(b)) << "button " << b;
            EXPECT_FALSE(Input::GetMouseButton(b)) << "button " << b;
        }
        EXPECT_EQ(Input::touchCount(), 0);
        // A real press afterwards still reads as one.
        Next().buttons.push_back({0, true});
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
    Next().keys.push_back({KeyCode::Escape, false});
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Next().keys.push_back({KeyCode::RightArrow, true}); // a repeat while held is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    Next().keys.push_back({KeyCode::RightArrow, false});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int>(KeyCode::Menu), 319);
}

TEST_F(InputTest, WheelIsTheScrollAxisForOneFrame) {
    Next().wheel = -0.5f;
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
}

struct TouchFrame {
    std::vector<InputEvents::Finger> fingers;
    std::vector<TouchPhase> phases; // of touches 0.. this frame
    bool mouseDown, mouseHeld, mouseUp;
};

TEST_F(InputTest, TouchPhasesAndTheFirstTouchDrivesMouseButtonZero) {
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
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
    Next().fingers = {{0, {13, 24}, true}};
    Step();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, (Vector2{13, 24}));
    EXPECT_EQ(t.deltaPosition, (Vector2{3, 4}));
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "an index out of range reads a blank touch";
}

TEST_F(InputTest, TapWithinOneFrameStillPressesAndReleasesMouseZero) {
    Next().fingers = {{0, {10, 20}, true}, {0, {10, 20}, false}};
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ScriptedSourceIsPolledEveryFrame) {
    struct Source : InputSource {
        int polls = 0;
        void Poll(InputEvents& out) override {
            ++polls;
            if (polls == 2) out.keys.push_back({KeyCode::Menu, true});
        }
    } source;
    world.SetInputSource(&source);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Menu));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Menu));
    EXPECT_EQ(source.polls, 2);
    world.SetInputSource(nullptr);
}

TEST(InputWorld, ANewWorldStartsWithNoInput) {
    {
        World world;
        world.NextInput().buttons.push_back({0, true});
        world.Step(0.1f);
        ASSERT_TRUE(Input::GetMouseButton(0));
    }
    World world;
    EXPECT_FALSE(Input::GetMouseButton(0));
}

} // namespace
