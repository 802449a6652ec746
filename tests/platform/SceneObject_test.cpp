// Scene objects: components by type on active and inactive objects, parents, layers and activation.
#include "platform/Reflect.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

// An empty component that gives the parent lookup a type to search for.
class SceneObjectHub : public Component {
    ENGINE_COMPONENT(SceneObjectHub)
};
ENGINE_REFLECT(SceneObjectHub, t) {}

// Counts its activation hooks, so a test can tell a hook that ran twice from one that ran once.
class SceneObjectPart : public Component {
    ENGINE_COMPONENT(SceneObjectPart)
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
ENGINE_REFLECT(SceneObjectPart, t) {}

namespace {

TEST(SceneObject, GetComponentInParentFindsTheNearestSelfOrAncestor) {
    World world;
    SceneObject* top = SceneObject::Create("Canvas");
    auto* hub = top->AddComponent<SceneObjectHub>();
    SceneObject* mid = SceneObject::Create("Panel");
    mid->transform()->SetParent(top->transform());
    SceneObject* leaf = SceneObject::Create("Button");
    leaf->transform()->SetParent(mid->transform());
    EXPECT_EQ(leaf->GetComponentInParent<SceneObjectHub>(), hub);
    // A second hub nearer to the leaf must win: the search goes upwards from the leaf and stops at
    // the first match.
    auto* near = mid->AddComponent<SceneObjectHub>();
    EXPECT_EQ(leaf->GetComponentInParent<SceneObjectHub>(), near);
    EXPECT_EQ(top->GetComponentInParent<SceneObjectPart>(), nullptr);
}

TEST(SceneObject, GetComponentsInChildrenHonoursInactive) {
    World world;
    SceneObject* root = SceneObject::Create("Palette");
    for (int i = 0; i < 3; ++i) {
        SceneObject* c = SceneObject::Create("Element");
        c->transform()->SetParent(root->transform());
        c->AddComponent<SceneObjectPart>();
        // The middle element is off, so the default search finds elements 0 and 2, and passing
        // true adds element 1 back.
        if (i == 1) c->SetActive(false);
    }
    EXPECT_EQ(root->GetComponentsInChildren<SceneObjectPart>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<SceneObjectPart>(true).size(), 3u);
}

TEST(SceneObject, SetActiveTwiceRunsHooksOnce) {
    World world;
    SceneObject* obj = SceneObject::Create("Dialog");
    auto* p = obj->AddComponent<SceneObjectPart>();
    obj->SetActive(false);
    obj->SetActive(false);
    obj->SetActive(true);
    obj->SetActive(true);
    // Adding the component to an active object counts the first enable and switching back on the
    // second; the repeated calls find the flag already set and run no hook.
    EXPECT_EQ(p->enables, 2);
    EXPECT_EQ(p->disables, 1);
}

TEST(SceneObject, ReparentingUnderAnInactiveParentDisables) {
    World world;
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    SceneObject* obj = SceneObject::Create("Part");
    auto* p = obj->AddComponent<SceneObjectPart>();
    obj->transform()->SetParent(hidden->transform());
    // The part's own flag stays on, but its new parent is inactive, so the move alone runs
    // OnDisable. Going back to the root enables it again, on top of the enable from adding it.
    EXPECT_EQ(p->disables, 1);
    EXPECT_FALSE(obj->activeInHierarchy());
    EXPECT_TRUE(obj->activeSelf());
    obj->transform()->SetParent(nullptr);
    EXPECT_EQ(p->enables, 2);
}

TEST(SceneObject, LayersByName) {
    EXPECT_EQ(World::NameToLayer("Default"), 0);
    EXPECT_GE(World::NameToLayer("MiddleCamera"), 0);
    EXPECT_GE(World::NameToLayer("UI"), 0);
    // Lookup is case-sensitive, and an unknown name gives -1 rather than a layer.
    EXPECT_EQ(World::NameToLayer("middlecamera"), -1);
    EXPECT_EQ(World::LayerToName(World::NameToLayer("MiddleCamera")), "MiddleCamera");
    EXPECT_EQ(World::LayerToName(99), "");
}

TEST(SceneObject, NewObjectIsAnActiveRootWithATransform) {
    World world;
    SceneObject* obj = SceneObject::Create("one shot audio");
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_NE(obj->transform(), nullptr);
    EXPECT_EQ(obj->tag, "Untagged");
    ASSERT_FALSE(world.Roots().empty());
    // A new object joins the end of the root list.
    EXPECT_EQ(world.Roots().back(), obj);
}

} // namespace
