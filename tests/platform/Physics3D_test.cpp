// 3D rays from a camera through screen points against planes and boxes.
#include "platform/Application.h"
#include "platform/Physics.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Casts rays with Physics::Raycast, some built by the camera from screen points and some written
// out by hand, and checks the collider, point and distance returned. The fixture puts the camera
// at z = -10 and a plane collider at the origin, which the tests then tilt, move or hide. The
// World member is constructed before the constructor body, so it exists when the objects are
// created.
class Rays : public ::testing::Test {
protected:
    Rays() {
        Screen::width = 800, Screen::height = 600;
        SceneObject* c = SceneObject::Create("MainCamera");
        c->tag = "MainCamera";
        c->transform()->SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        camera->orthographicSize = 5;
        ground = SceneObject::Create("ground");
        ground->AddComponent<PlaneCollider>();
    }
    World world;
    Camera* camera = nullptr;
    SceneObject* ground = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(Rays, ScreenPointRayHitsThePlaneUnderThePointer) {
    struct Case {
        bool orthographic;
        Vector3 screen, expected;
    };
    // An orthographicSize of 5 is half the view height, so the top edge is y = 5 and the right
    // edge 5 * 800 / 600 = 6.67.
    const Case cases[] = {
        {true, {400, 300, 0}, {0, 0, 0}},
        {true, {800, 600, 0}, {5 * 800.f / 600, 5, 0}}, // top-right corner of the view
        {false, {400, 300, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        camera->orthographic = c.orthographic;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(c.screen), hit));
        EXPECT_EQ(hit.collider, ground->GetComponent<PlaneCollider>());
        ExpectNear(hit.point, c.expected);
    }
}

TEST_F(Rays, TiltedPlaneAndNearestCollider) {
    ground->transform()->SetPosition({0, 0, 2});
    ground->transform()->SetEulerAngles({45, 0, 0}); // z grows with y along the plane
    RaycastHit hit;
    // The tilted plane is z = 2 + y, so at y = 1 the ray meets it at z = 3, 13 from its start.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, -10}, {0, 0, 1}}, hit));
    ExpectNear(hit.point, {0, 1, 3});
    EXPECT_NEAR(hit.distance, 13, 1e-3f);

    SceneObject* box = SceneObject::Create("box");
    box->transform()->SetPosition({0, 1, 0});
    box->AddComponent<BoxCollider>();
    // The box's front face at z = -0.5 is 9.5 away, nearer than the plane at 13.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    ExpectNear(hit.point, {0, 1, -0.5f});
}

TEST_F(Rays, MissesWhenParallelBehindOrBeyondReach) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {1, 0, 0}}, hit));    // parallel to the plane
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, -1}}, hit));   // plane behind the ray
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit, 5)); // too short
    // Without a reach limit this ray would hit at 10, so only the layer makes it miss.
    ground->layer = World::IgnoreRaycastLayer();
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit));
}

} // namespace
