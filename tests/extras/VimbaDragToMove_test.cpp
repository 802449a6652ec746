#include "extras/VimbaDragToMove.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Frames of 1/64 s keep game time exact; a 0.1 s wait then ends on the 7th frame after it began.
constexpr float kDt = 1.f / 64;
constexpr int kFramesPerSample = 7;

// Screen-to-world conversion goes through the viewport, so points match to rounding only.
void ExpectPath(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-3f) << "point " << i;
    }
}

class DragToMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedW = Screen::width;
        savedH = Screen::height;
        Screen::width = 800;
        Screen::height = 600;
        Debug::echoToStderr = false;
        // An orthographic camera looking along +z where one screen pixel is one world unit,
        // centred on the origin, over a plane at z = 0.
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 300;
        ground = SceneObject::Create("Ground");
        ground->AddComponent<PlaneCollider>();

        cube = SceneObject::Create("Cube")->transform();
        cube->SetPosition({1, 2, 3});
        mover = SceneObject::Create("Mover")->AddComponent<VimbaDragToMove>();
        mover->cubes = {cube};
    }
    void TearDown() override {
        Input::touchDrivesMouse = true;
        Debug::echoToStderr = true;
        Screen::width = savedW;
        Screen::height = savedH;
    }
    void Mouse(float x, float y, std::optional<bool> button = std::nullopt) {
        auto& in = world.NextInput();
        in.hasMouse = true;
        in.mousePosition = {x, y, 0};
        if (button) in.buttons.push_back({0, *button});
    }
    void Step(float dt = kDt) { world.Step(dt); }

    World world;
    SceneObject* ground = nullptr;
    Transform* cube = nullptr;
    VimbaDragToMove* mover = nullptr;
    int savedW = 0, savedH = 0;
};

TEST_F(DragToMoveTest, SamplesTheRayHitEveryTenthOfASecondWhileHeld) {
    Step();
    Mouse(400, 300, true);
    Step();
    const int held = 3 * kFramesPerSample;
    for (int f = 1; f <= held; ++f) {
        Mouse(400.f + static_cast<float>(f), 300);
        Step();
    }
    Mouse(400.f + static_cast<float>(held + 1), 300, false);
    for (int f = 0; f < kFramesPerSample; ++f) Step();
    // The routine wakes on the frames 7, 14 and 21 after the press, and once more after the release.
    ExpectPath(mover->PositionsQueue, {{7, 0, 0}, {14, 0, 0}, {21, 0, 0}, {22, 0, 0}});
}

TEST_F(DragToMoveTest, ATapStillRecordsOneSampleAfterATenthOfASecond) {
    Step();
    Mouse(450, 320, true);
    Step();
    Mouse(460, 330, false);
    Step();
    EXPECT_TRUE(mover->PositionsQueue.empty());
    for (int f = 0; f < kFramesPerSample; ++f) Step();
    ExpectPath(mover->PositionsQueue, {{60, 30, 0}});
}

TEST_F(DragToMoveTest, RaysThatHitNothingLeaveThePathEmptyAndTheObjectsStill) {
    Destroy(ground);
    Step();
    Mouse(450, 320, true);
    Step();
    Mouse(450, 320, false);
    for (int f = 0; f < 3 * kFramesPerSample; ++f) Step();
    EXPECT_TRUE(mover->PositionsQueue.empty());
    EXPECT_EQ(cube->position(), (Vector3{1, 2, 3}));
}

TEST_F(DragToMoveTest, ATouchRecordsAndIsSampledWhileItLasts) {
    Input::touchDrivesMouse = false;
    Step();
    Mouse(0, 0);
    world.NextInput().fingers.push_back({0, {500, 400}, true});
    Step();
    for (int f = 0; f < kFramesPerSample; ++f) Step();
    world.NextInput().fingers.push_back({0, {500, 400}, false});
    for (int f = 0; f < 2 * kFramesPerSample; ++f) Step();
    // The first sample reads the touch; the one after the lift reads the mouse.
    ExpectPath(mover->PositionsQueue, {{100, 100, 0}, {-400, -300, 0}});
}

TEST_F(DragToMoveTest, ANewPressDiscardsThePath) {
    mover->PositionsQueue = {{5, 5, 0}, {6, 6, 0}};
    Step();
    Mouse(400, 300, true);
    Step();
    EXPECT_TRUE(mover->PositionsQueue.empty());
}

TEST_F(DragToMoveTest, PlaysTheLoopSegmentBySegmentOffsetByTheStartPosition) {
    mover->speed = 4; // frames of 1/8 s: half a segment per frame
    mover->PositionsQueue = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}};
    const Vector3 s{1, 2, 3};
    // Point 0 is approached from the last point; after the last point the loop goes on to point 0.
    const std::vector<Vector3> expected{
        s + Vector3{5, 10, 0},  s + Vector3{0, 0, 0},   s + Vector3{0, 0, 0},   // segment into point 0
        s + Vector3{5, 0, 0},   s + Vector3{10, 0, 0},  s + Vector3{10, 0, 0},  // into point 1
        s + Vector3{10, 10, 0}, s + Vector3{10, 20, 0}, s + Vector3{10, 20, 0}, // into point 2
        s + Vector3{5, 10, 0},                                                  // into point 0 again
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Step(0.125f);
        EXPECT_EQ(cube->position(), expected[i]) << "frame " << i;
    }
}

TEST_F(DragToMoveTest, WithOnePointTheObjectsStayAtStartPlusThatPoint) {
    mover->PositionsQueue = {{2, 2, 2}};
    for (int i = 0; i < 5; ++i) {
        Step(0.1f);
        EXPECT_EQ(cube->position(), (Vector3{3, 4, 5}));
    }
}

TEST_F(DragToMoveTest, UnsetCubesAreSkipped) {
    SceneObject* gone = SceneObject::Create("Gone");
    mover->cubes = {nullptr, gone->transform(), cube};
    Destroy(gone);
    mover->PositionsQueue = {{2, 2, 2}};
    Step();
    Step();
    EXPECT_EQ(cube->position(), (Vector3{3, 4, 5}));
}

TEST_F(DragToMoveTest, RecordsAgainAfterItsObjectWasDeactivatedMidRecording) {
    Step();
    Mouse(400, 300, true);
    Step();
    mover->gameObject()->SetActive(false);
    Mouse(400, 300, false);
    Step();
    mover->gameObject()->SetActive(true);
    Step();
    Mouse(410, 300, true);
    Step();
    Mouse(410, 300, false);
    for (int f = 0; f < kFramesPerSample; ++f) Step();
    ExpectPath(mover->PositionsQueue, {{10, 0, 0}});
}

} // namespace
