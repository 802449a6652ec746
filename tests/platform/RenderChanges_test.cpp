// Renderers tell when a drawing setting changes (watched fields) and go on one list, once each;
// a frame trusts that list for every renderer it does not look at, so what is missing from it shows
// as a stale picture. Each test starts by emptying the list.
#include "platform/Rendering.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Engine;

namespace {

const int kTaker = 0; // this test's identity as the one taking the list

RenderChanges::Taken Take() {
    return RenderChanges::Take(&kTaker);
}

int Listed(const RenderChanges::Taken& t, const Component* c) {
    return static_cast<int>(std::count(t.items.begin(), t.items.end(), c));
}

struct Write {
    const char* name;
    std::function<void(LineRenderer&)> apply;
    bool listed;
};

TEST(RenderChanges, AWriteThatChangesASettingListsTheRendererOnce) {
    const Write writes[] = {
        {"width", [](LineRenderer& l) { l.startWidth = 2; }, true},
        {"width twice and the points",
         [](LineRenderer& l) {
             l.endWidth = 2;
             l.endWidth = 3;
             l.SetPositions({{0, 0, 0}, {2, 0, 0}});
         },
         true},
        {"the same width", [](LineRenderer& l) { l.startWidth = 1; }, false},
        {"the same points",
         [](LineRenderer& l) {
             l.SetPositions({{0, 0, 0}, {1, 0, 0}});
         },
         false},
        {"a gradient key in place", [](LineRenderer& l) { l.colorGradient.Edit().colorKeys[0].time = 0.2f; },
         true},
        {"the same gradient", [](LineRenderer& l) { l.colorGradient = Gradient{}; }, false},
        {"sorting order", [](LineRenderer& l) { l.sortingOrder += 1; }, true},
        {"material", [](LineRenderer& l) { l.material = std::make_shared<Material>(); }, true},
        {"disabled", [](LineRenderer& l) { l.enabled = false; }, true},
        {"enabled as it was", [](LineRenderer& l) { l.enabled = true; }, false},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        World world;
        auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        l->SetPositions({{0, 0, 0}, {1, 0, 0}});
        Take();
        w.apply(*l);
        RenderChanges::Taken t = Take();
        EXPECT_FALSE(t.all);
        EXPECT_EQ(Listed(t, l), w.listed ? 1 : 0);
    }
}

TEST(RenderChanges, ACopyTellsItsOwnChangesAndADestroyedRendererLeavesABlank) {
    World world;
    auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    SceneObject* copyObject = world.Instantiate(l->gameObject());
    auto* copy = copyObject->GetComponent<LineRenderer>();
    Take();
    copy->startWidth = 5;
    RenderChanges::Taken t = Take();
    EXPECT_EQ(Listed(t, copy), 1);
    EXPECT_EQ(Listed(t, l), 0);
    EXPECT_EQ(l->startWidth, 1.f);

    copy->startWidth = 6;
    world.Destroy(copyObject);
    world.Step(1.f / 60); // destroyed at the end of the frame
    t = Take();
    EXPECT_EQ(Listed(t, copy), 0);
    EXPECT_EQ(Listed(t, nullptr), 1);
}

TEST(RenderChanges, WhatCannotBeTracedToAFewRenderersMarksEverything) {
    World world;
    auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    Take();
    l->gameObject()->layer = 5;
    EXPECT_TRUE(Take().all);

    // Another taker emptied the list since: this one cannot know what it missed.
    l->startWidth = 3;
    const int other = 0;
    RenderChanges::Take(&other);
    EXPECT_TRUE(Take().all);

    // A component that draws nothing is not listed.
    auto* camera = l->gameObject()->AddComponent<Camera>();
    Take();
    camera->enabled = false;
    RenderChanges::Taken t = Take();
    EXPECT_FALSE(t.all);
    EXPECT_TRUE(t.items.empty());
}

} // namespace
