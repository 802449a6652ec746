// Camera::main: the first active, enabled camera whose object is tagged "MainCamera", in scene
// order; whatever it remembers between calls must follow every change that makes another camera
// the first, or none.
#include "platform/Rendering.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace {

// "rig" > "first" (camera), then "second" (camera) at the root: first comes first.
struct Scene {
    Scene() {
        // Creation order and parenting together fix the scene order the tests rely on: rig is made
        // first and first moves under it, so a walk of the scene meets rig, first, second. The rig
        // has neither tag nor camera, so first wins although it sits deeper than second.
        rig = SceneObject::Create("rig");
        first = Tagged(SceneObject::Create("first"));
        first->transform()->SetParent(rig->transform());
        second = Tagged(SceneObject::Create("second"));
        world.Step(1 / 60.f);
    }
    static SceneObject* Tagged(SceneObject* o) {
        o->tag = "MainCamera";
        o->AddComponent<Camera>();
        return o;
    }
    static Camera* Cam(SceneObject* o) { return o->GetComponent<Camera>(); }

    // Built before the constructor body runs, so the objects created there already have a world to
    // live in. The raw pointers below are only valid while their objects are; a test that destroys
    // one must not use it after the next step.
    World world;
    SceneObject *rig, *first, *second;
};

// One way to lose the first camera. With endFrame set, the test also demands that the old answer
// still holds right after the change. An empty undo tests false as a std::function, and the way
// back is then skipped.
struct LossCase {
    const char* name;
    std::function<void(Scene&)> lose;
    bool endFrame;                    // the change takes effect at the end of the frame
    std::function<void(Scene&)> undo; // empty: for good
};

class CameraMainLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(CameraMainLoss, TheNextCameraTakesOver) {
    const LossCase& c = GetParam();
    Scene s;
    // Asked before the change on purpose: an answer remembered here would be stale after lose,
    // which is what the later checks would catch.
    ASSERT_EQ(Camera::main(), Scene::Cam(s.first));
    c.lose(s);
    if (c.endFrame) {
        EXPECT_EQ(Camera::main(), Scene::Cam(s.first)) << "until the end of the frame";
        s.world.Step(1 / 60.f);
    }
    EXPECT_EQ(Camera::main(), Scene::Cam(s.second));
    if (c.undo) {
        c.undo(s);
        EXPECT_EQ(Camera::main(), Scene::Cam(s.first)) << "back";
    }
}

// The last lambda turns each name into part of the test's name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMainLoss,
    ::testing::Values(LossCase{"Destroyed", [](Scene& s) { Destroy(s.first); }, true, {}},
                      LossCase{"CameraDestroyed", [](Scene& s) { Destroy(Scene::Cam(s.first)); }, true, {}},
                      LossCase{"Deactivated", [](Scene& s) { s.first->SetActive(false); }, false,
                               [](Scene& s) { s.first->SetActive(true); }},
                      LossCase{"ParentDeactivated", [](Scene& s) { s.rig->SetActive(false); }, false,
                               [](Scene& s) { s.rig->SetActive(true); }},
                      LossCase{"Disabled", [](Scene& s) { Scene::Cam(s.first)->enabled = false; }, false,
                               [](Scene& s) { Scene::Cam(s.first)->enabled = true; }},
                      LossCase{"Retagged", [](Scene& s) { s.first->tag = "Untagged"; }, false,
                               [](Scene& s) { s.first->tag = "MainCamera"; }},
                      LossCase{"ReorderedBehind",
                               [](Scene& s) {
                                   // The reordering takes two steps. Second joins the rig behind
                                   // first, which must leave the answer alone, and the check in
                                   // between also gives a cache the chance to fill again. Only
                                   // index 0 then puts second in front. The undo moves first back
                                   // to index 0, while second stays under the rig.
                                   s.second->transform()->SetParent(s.rig->transform());
                                   ASSERT_EQ(Camera::main(), Scene::Cam(s.first));
                                   s.second->transform()->SetSiblingIndex(0);
                               },
                               false, [](Scene& s) { s.first->transform()->SetSiblingIndex(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, ACameraAddedEarlierInTheSceneTakesOver) {
    Scene s;
    ASSERT_EQ(Camera::main(), Scene::Cam(s.first));
    // The rig comes before its own child in scene order, so tagging it must displace an answer
    // already given.
    Scene::Tagged(s.rig);
    EXPECT_EQ(Camera::main(), Scene::Cam(s.rig));
}

TEST(CameraMain, ACopyIsFoundOnceTheOriginalsGo) {
    Scene s;
    ASSERT_EQ(Camera::main(), Scene::Cam(s.first));
    SceneObject* copy = Instantiate(s.second);
    // Destroying the rig takes its child first along, and second goes too, so after the step the
    // copy holds the only tagged camera left.
    Destroy(s.rig);
    Destroy(s.second);
    s.world.Step(1 / 60.f);
    EXPECT_EQ(Camera::main(), Scene::Cam(copy));
}

TEST(CameraMain, OnlyTheObjectsFirstCameraAndNeverATemplate) {
    World world;
    SceneObject* o = Scene::Tagged(SceneObject::Create("two cameras"));
    o->AddComponent<Camera>();
    Scene::Cam(o)->enabled = false;
    // The object keeps its tag and an enabled second camera, yet the answer is null: the disabled
    // first camera decides for the whole object.
    EXPECT_EQ(Camera::main(), nullptr) << "its second camera does not count";
    Scene::Cam(o)->enabled = true;
    ASSERT_EQ(Camera::main(), Scene::Cam(o));

    SceneObject* shelf = world.CreateObject("template", true);
    Scene::Tagged(world.CreateObject("template camera", true))->transform()->SetParent(shelf->transform());
    Destroy(o);
    world.Step(1 / 60.f);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraMain, EachWorldFindsItsOwn) {
    // Serves only for the check inside the block; it dangles once that world is gone. If b reuses
    // the address, an answer remembered by world address alone would bring this pointer back.
    Camera* old = nullptr;
    {
        World a;
        old = Scene::Cam(Scene::Tagged(SceneObject::Create("a")));
        ASSERT_EQ(Camera::main(), old);
    }
    World b; // may well sit where the first one was
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = Scene::Cam(Scene::Tagged(SceneObject::Create("b")));
    EXPECT_EQ(Camera::main(), cam);
}

} // namespace
