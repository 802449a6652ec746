/*
 * Checks that a zoom camera component moves its own object toward the point, relative to the
 * middle camera, that matches the cursor's offset scaled by the ratio of the two orthographic
 * sizes. The fixture builds a world with named objects for the cursor and both cameras plus the
 * follower. Tests set the speed, step the world by a chosen frame time and read the follower's
 * position back. Speed and frame time together decide how much of the gap one step closes.
 */
#include "core/VimbaQorviCursorZoomCamera.h"

#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaQorviCursorZoomCamera;

namespace {

class VimbaQorviCursorZoomCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        cursor = SceneObject::Create("Cursor");
        SceneObject* middle = SceneObject::Create("MiddleCamera");
        middleCam = middle->AddComponent<Camera>();
        SceneObject* main = SceneObject::Create("MainCamera");
        mainCam = main->AddComponent<Camera>();
        follower = SceneObject::Create("Magnifier");
        zoom = follower->AddComponent<VimbaQorviCursorZoomCamera>();

        // Sizes 2 and 8 turn one cursor unit into a quarter unit of follower movement.
        middle->transform()->SetPosition({100, 0, -10});
        middleCam->orthographicSize = 2;
        main->transform()->SetPosition({50, 50, -10}); // the main camera's place does not enter
        mainCam->orthographicSize = 8;
        cursor->transform()->SetPosition({4, -8, 0});
    }

    World world;
    SceneObject* cursor = nullptr;
    SceneObject* follower = nullptr;
    Camera* middleCam = nullptr;
    Camera* mainCam = nullptr;
    VimbaQorviCursorZoomCamera* zoom = nullptr;
};

struct FollowCase {
    const char* name;
    float speed;
    float dt;
    float fraction; // of the remaining distance covered per frame
};

} // namespace

TEST_F(VimbaQorviCursorZoomCameraTest, FollowsTheMatchingPointOfTheMiddleCamera) {
    const Vector3 target{101, -2, 0}; // 100 + 4 * 2 / 8, 0 + -8 * 2 / 8
    // The fraction is speed * dt capped at 1: 10 / 60 gives 1/6, 10 * 0.1 gives 1, and 10 * 0.5 =
    // 5 is capped to 1.
    const FollowCase cases[] = {
        {"one sixth per 1/60 s frame at speed 10", 10, 1 / 60.f, 1 / 6.f},
        {"a frame of 0.1 s reaches the target", 10, 0.1f, 1},
        {"a longer frame is clamped onto the target", 10, 0.5f, 1},
        {"speed 0 stays put", 0, 1 / 60.f, 0},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the follower back so that the cases do not build on each other; z 7 differs from
        // the cursor and camera depths, so a copied z would show.
        follower->transform()->SetPosition({0, 0, 7});
        zoom->speed = c.speed;
        Vector3 expected{0, 0, 7};
        for (int frame = 0; frame < 4; ++frame) {
            world.Step(c.dt);
            // At one sixth per frame x goes 0, 16.83, 30.86: the step shrinks with the remaining
            // gap.
            expected.x += (target.x - expected.x) * c.fraction;
            expected.y += (target.y - expected.y) * c.fraction;
            Vector3 at = follower->transform()->position();
            EXPECT_NEAR(at.x, expected.x, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(at.y, expected.y, 1e-3f) << "frame " << frame;
            EXPECT_FLOAT_EQ(at.z, 7) << "z never changes";
        }
    }
}

TEST_F(VimbaQorviCursorZoomCameraTest, TracksTheCursorAsItMoves) {
    zoom->speed = 10;
    world.Step(0.1f);
    cursor->transform()->SetPosition({-8, 4, 0});
    world.Step(0.1f);
    Vector3 at = follower->transform()->position();
    // Speed 10 over 0.1 s closes the whole gap, so the second step lands on 100 - 8 * 2 / 8 = 98
    // and 4 * 2 / 8 = 1.
    EXPECT_NEAR(at.x, 98, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
}

TEST(VimbaQorviCursorZoomCamera, MissingSceneObjectsLeaveItStill) {
    World world;
    SceneObject* follower = SceneObject::Create("Magnifier");
    follower->transform()->SetPosition({3, 4, 5});
    follower->AddComponent<VimbaQorviCursorZoomCamera>();
    // The cursor alone is not enough: without the two cameras there is no target, and the position
    // must stay exactly as set.
    SceneObject::Create("Cursor");
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(follower->transform()->position(), (Vector3{3, 4, 5}));
}
