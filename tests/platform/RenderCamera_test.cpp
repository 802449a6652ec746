// Cameras: screen-to-world and world-to-screen round trips for orthographic and perspective
// cameras, moved, rotated, with a partial viewport and with a target texture.
#include "CaseName.h"
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Converts points between screen and world through a camera and checks that each trip back ends
// where it began, then checks one orthographic view against numbers worked out by hand. The round
// trips alone would pass if both directions shared the same mistake, which is why the second test
// exists. Both tests set the global Screen size that the cameras read, and put it back to 1280 x
// 720 afterwards.
struct CameraCase {
    const char* name;
    Vector3 position;
    float rollDeg;
    bool orthographic;
    // In fractions of the target: {0.5, 0, 0.5, 1} is the right half at full height.
    Rect viewport;
    int targetW, targetH; // 0: the screen
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {
protected:
    // Runs even when an ASSERT ends the test early, so the changed size cannot leak into later
    // tests.
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
    const CameraCase& c = GetParam();
    World world;
    Screen::width = 800;
    Screen::height = 600;
    SceneObject* o = SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->SetPosition(c.position);
    o->transform()->SetEulerAngles({0, 0, c.rollDeg});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 5;
    cam->rect = c.viewport;
    // Without a target the camera uses the 800 x 600 screen. With the 200 x 100 target, points
    // such as (400, 300) lie outside the picture and must still convert back.
    if (c.targetW > 0) cam->targetTexture = std::make_shared<RenderTexture>(c.targetW, c.targetH);
    ASSERT_EQ(Camera::main(), cam);

    // z is the distance in front of the camera, not a world z: 10 from a camera at z = -10 lands
    // on world z = 0.
    for (Vector3 s :
         {Vector3{0, 0, 10}, Vector3{400, 300, 10}, Vector3{123.5f, 456.25f, 10}, Vector3{799, 1, 25}}) {
        Vector3 w = cam->ScreenToWorldPoint(s);
        Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, s.y, 1e-2f) << c.name;
        EXPECT_NEAR(back.z, s.z, 1e-3f) << c.name;
    }
    for (Vector3 w : {Vector3{1, 2, 0}, Vector3{-3.5f, 0.25f, 4}}) {
        Vector3 s = cam->WorldToScreenPoint(w);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, w.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, w.y, 1e-3f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(CameraCase{"plain", {0, 0, -10}, 0, true, {0, 0, 1, 1}, 0, 0},
                      CameraCase{"moved", {3, -2, -10}, 0, true, {0, 0, 1, 1}, 0, 0},
                      CameraCase{"rolled", {1, 1, -10}, 30, true, {0, 0, 1, 1}, 0, 0},
                      CameraCase{"right half", {0, 0, -10}, 0, true, {0.5f, 0, 0.5f, 1}, 0, 0},
                      CameraCase{"target texture", {2, 0, -10}, 0, true, {0, 0, 1, 1}, 200, 100},
                      CameraCase{"perspective", {0, 0, -10}, 10, false, {0, 0, 1, 1}, 0, 0}),
    CaseNames::ByField(&CameraCase::name));

TEST(Camera, OrthographicViewMatchesHandComputedCorners) {
    World world;
    Screen::width = 800;
    Screen::height = 600;
    SceneObject* o = SceneObject::Create("cam");
    o->transform()->SetPosition({3, -2, -10});
    // orthographic is left at its default, which the corner values below rely on.
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 5;
    EXPECT_FLOAT_EQ(cam->aspect(), 800.f / 600);
    // Screen y runs from the bottom: (0, 0) is the lower-left corner of the view.
    Vector3 ll = cam->ScreenToWorldPoint({0, 0, 10});
    // Half the height is 5 and half the width 5 * 800 / 600 = 6.67, so the lower-left corner lies
    // at (3 - 6.67, -2 - 5) = (-3.67, -7).
    EXPECT_NEAR(ll.x, 3 - 5 * 800.f / 600, 1e-4f);
    EXPECT_NEAR(ll.y, -2 - 5, 1e-4f);
    EXPECT_NEAR(ll.z, 0, 1e-4f);
    Vector3 centre = cam->WorldToScreenPoint({3, -2, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    // No fixture here, so the test restores the size itself; it uses only EXPECT, so a failed
    // check still reaches these lines.
    Screen::width = 1280;
    Screen::height = 720;
}

} // namespace
