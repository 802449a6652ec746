// The world's lists of active components: they hold what a walk of the active
// objects finds, in scene order, through every lifecycle change; a visit sees
// the list as it was when it began; type ids and bases agree with the class
// tree.
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

// Notes its updates in a shared journal; derived from a concrete component on
// purpose.
class ListsProbe : public Component {
    ENGINE_COMPONENT(ListsProbe)
public:
    static inline std::vector<const ListsProbe*> updated;
    void OnUpdate() override { updated.push_back(this); }
};
ENGINE_REFLECT(ListsProbe, t) {}

class ListsProbeChild : public ListsProbe {
    ENGINE_COMPONENT(ListsProbeChild)
};
ENGINE_REFLECT(ListsProbeChild, t) {}

// Deactivates, reactivates or destroys other objects from its update.
class ListsMeddler : public Component {
    ENGINE_COMPONENT(ListsMeddler)
public:
    std::vector<Ref<SceneObject>> toggle;  // off and on again in the same update
    std::vector<Ref<SceneObject>> disable; // off
    std::vector<Ref<SceneObject>> enable;  // on
    void OnUpdate() override {
        for (auto& o : toggle) o->SetActive(false), o->SetActive(true);
        for (auto& o : disable) o->SetActive(false);
        for (auto& o : enable) o->SetActive(true);
        toggle.clear(), disable.clear(), enable.clear();
    }
};
ENGINE_REFLECT(ListsMeddler, t) {}

namespace {

// What the lists must hold: a depth-first walk of the active objects, by cast.
template <class T> std::vector<T*> Walked(World& w) {
    std::vector<T*> out;
    w.ForEachActive([&](SceneObject* o) {
        for (auto& c : o->Components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

template <class T> std::vector<T*> Listed(World& w) {
    std::vector<T*> out;
    for (T* c : w.Active<T>()) out.push_back(c);
    return out;
}

std::vector<const ListsProbe*> UpdatesOf(World& w) {
    ListsProbe::updated.clear();
    w.Step(1.f / 60);
    return ListsProbe::updated;
}

std::vector<const ListsProbe*> WalkedUpdaters(World& w) {
    std::vector<const ListsProbe*> out;
    for (ListsProbe* p : Walked<ListsProbe>(w))
        if (p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

} // namespace

// Random edits of a small world, each checked against a walk: creation,
// components, activation, reparenting, sibling order, copies, templates and
// destruction.
TEST(ActiveLists, FollowEveryLifecycleChangeInSceneOrder) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        World world;
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        SceneObject* stash = world.CreateObject("Template", true);
        stash->AddComponent<SpriteRenderer>();
        stash->AddComponent<ListsProbe>();
        std::vector<Ref<SceneObject>> objects;
        for (int step = 0; step < 120; ++step) {
            std::vector<SceneObject*> alive;
            for (auto& r : objects)
                if (r && !r->IsPendingDestroy()) alive.push_back(r.Get());
            SceneObject* a = alive.empty()
                                 ? nullptr
                                 : alive[static_cast<std::size_t>(pick(static_cast<int>(alive.size())))];
            SceneObject* b = alive.empty()
                                 ? nullptr
                                 : alive[static_cast<std::size_t>(pick(static_cast<int>(alive.size())))];
            switch (alive.empty() ? 0 : pick(9)) {
            case 0:
                objects.emplace_back(SceneObject::Create("o" + std::to_string(step)));
                break;
            case 1:
                if (pick(2))
                    a->AddComponent<LineRenderer>();
                else
                    a->AddComponent<ListsProbeChild>();
                break;
            case 2:
                a->SetActive(!a->activeSelf());
                break;
            case 3:
                a->transform()->SetParent(a == b ? nullptr : b->transform());
                break;
            case 4:
                if (a->transform()->parent()) a->transform()->SetSiblingIndex(pick(3));
                break;
            case 5:
                objects.emplace_back(Engine::Instantiate(pick(2) ? stash : a, b->transform()));
                break;
            case 6:
                Engine::Destroy(a);
                break;
            case 7:
                world.Step(1.f / 60); // destruction happens here
                break;
            case 8:
                a->AddComponent<Image>();
                break;
            }
            ASSERT_EQ(Listed<Renderer>(world), Walked<Renderer>(world))
                << "seed " << seed << " step " << step;
            ASSERT_EQ(Listed<LineRenderer>(world), Walked<LineRenderer>(world)) << "seed " << seed;
            ASSERT_EQ(Listed<Graphic>(world), Walked<Graphic>(world)) << "seed " << seed;
            ASSERT_EQ(Listed<ListsProbe>(world), Walked<ListsProbe>(world)) << "seed " << seed;
        }
        world.Step(1.f / 60); // every probe has started and every destruction is done
        std::vector<const ListsProbe*> updates = UpdatesOf(world);
        EXPECT_EQ(updates, WalkedUpdaters(world)) << "seed " << seed;
    }
}

TEST(ActiveLists, UpdatesFollowSiblingOrder) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    std::vector<ListsProbe*> probes;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = SceneObject::Create("c" + std::to_string(i));
        o->transform()->SetParent(parent->transform());
        probes.push_back(o->AddComponent<ListsProbe>());
    }
    world.Step(1.f / 60); // start
    probes[2]->transform()->SetAsFirstSibling();
    EXPECT_EQ(UpdatesOf(world), (std::vector<const ListsProbe*>{probes[2], probes[0], probes[1]}));
}

// A pass visits what was listed when it began: an object switched off and on
// again before its turn keeps its place, one switched off is skipped, one
// switched on waits for the next frame.
TEST(ActiveLists, AVisitSeesTheListAsItBegan) {
    World world;
    auto* meddler = SceneObject::Create("meddler")->AddComponent<ListsMeddler>();
    std::vector<ListsProbe*> p;
    for (int i = 0; i < 4; ++i)
        p.push_back(SceneObject::Create("p" + std::to_string(i))->AddComponent<ListsProbe>());
    p[3]->gameObject()->SetActive(false);
    world.Step(1.f / 60);
    meddler->toggle = {Ref<SceneObject>(p[0]->gameObject())};
    meddler->disable = {Ref<SceneObject>(p[1]->gameObject())};
    meddler->enable = {Ref<SceneObject>(p[3]->gameObject())};
    EXPECT_EQ(UpdatesOf(world), (std::vector<const ListsProbe*>{p[0], p[2]}));
    EXPECT_EQ(Listed<ListsProbe>(world), (std::vector<ListsProbe*>{p[0], p[2], p[3]}));
    EXPECT_EQ(UpdatesOf(world), (std::vector<const ListsProbe*>{p[0], p[2], p[3]}));
}

TEST(ActiveLists, ALeaverDuringAVisitLeavesABlankClosedAfterIt) {
    World world;
    std::vector<SpriteRenderer*> r;
    for (int i = 0; i < 4; ++i) r.push_back(SceneObject::Create("r")->AddComponent<SpriteRenderer>());
    std::vector<SpriteRenderer*> seen;
    for (SpriteRenderer* s : world.Active<SpriteRenderer>()) {
        seen.push_back(s);
        if (s == r[0])
            r[1]->gameObject()->SetActive(false), SceneObject::Create("late")->AddComponent<SpriteRenderer>();
    }
    EXPECT_EQ(seen, (std::vector<SpriteRenderer*>{r[0], r[2], r[3]}));
    EXPECT_EQ(Listed<SpriteRenderer>(world).size(), 4u);
    EXPECT_EQ(Listed<SpriteRenderer>(world), Walked<SpriteRenderer>(world));
}

// Every registered type's id, base and hooks agree with the C++ classes.
TEST(ActiveLists, TypeIdsAndBasesMatchTheClassTree) {
    std::vector<int> ids;
    for (const TypeInfo* t : TypeRegistry::All()) {
        EXPECT_GT(t->id, 0) << t->name;
        ids.push_back(t->id);
        if (!t->create) continue;
        auto instance = t->create();
        for (const TypeInfo* other : TypeRegistry::All())
            EXPECT_EQ(instance->GetType().IsA(*other), other->isInstance(*instance))
                << t->name << " against " << other->name;
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
    EXPECT_EQ(ListsProbeChild::StaticType().base, &ListsProbe::StaticType());
    EXPECT_EQ(SpriteRenderer::StaticType().base, &Renderer::StaticType());
    EXPECT_EQ(RectTransform::StaticType().base, &Transform::StaticType());
    EXPECT_EQ(ListsProbeChild::StaticType().hooks, std::uint32_t{HookUpdate});
    EXPECT_EQ(SpriteRenderer::StaticType().hooks, 0u);
}
