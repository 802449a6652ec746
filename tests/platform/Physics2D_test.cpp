// 2D point queries and trigger contacts, with the Box2D subsystem and with the plain shape tests
// that answer when no physics subsystem runs: both must pick the same collider.
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/World.h"
#include "platform/backends/box2d/Box2DPhysics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Runs each TEST_P twice: with true the world has its default subsystems, Box2D among them, and
// with false queries fall back to the plain shape tests. The expected names are the same for both,
// which is how the two are kept in agreement.
class PhysicsQuery : public ::testing::TestWithParam<bool> {
protected:
    PhysicsQuery() : world(Def()) {}
    // Static because it runs in the member initialiser, before the world exists. GetParam is
    // static too, so the parameter can be read here.
    static WorldDef Def() {
        WorldDef d;
        d.defaultSubsystems = GetParam();
        return d;
    }

    // A part: a box collider of the given size with a sprite renderer at a sorting order.
    SceneObject* Part(const std::string& name, Vector2 size, int order, Transform* parent = nullptr,
                      Vector3 position = {}) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->transform()->SetParent(parent);
        // The parents passed to Part in these tests stand at the origin, unrotated and unscaled,
        // so the position means the same in world and parent space.
        o->transform()->SetPosition(position);
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // The zero direction turns the ray into a point query, so the result depends on the point and
    // the mask alone. A miss returns "none", so no test object may have that name.
    static std::string HitName(Vector2 p, int mask = Physics2D::DefaultRaycastLayers) {
        RaycastHit2D hit = Physics2D::Raycast(p, {0, 0}, Physics2D::Infinity, mask);
        return hit ? hit.collider->gameObject()->name : "none";
    }

    World world;
};

// Without this check both parameter values could run the same backend and the other tests would
// not notice.
TEST_P(PhysicsQuery, UsesTheBox2DBackendOnlyWhenItRuns) {
    EXPECT_EQ(world.GetSubsystem<Box2DPhysics>() != nullptr, GetParam());
}

struct OverlapCase {
    int firstOrder, secondOrder;
    const char* expected;
};

TEST_P(PhysicsQuery, OverlappingPartsGiveTheOneDrawnOnTop) {
    const OverlapCase cases[] = {
        {5, 3, "first"}, // higher sorting order wins
        {3, 5, "second"},
        {4, 4, "second"}, // equal order: the later sibling is drawn on top
        {-1, -2, "first"},
    };
    for (const auto& c : cases) {
        SceneObject* parts = SceneObject::Create("Parts");
        SceneObject* a = Part("first", {2, 2}, c.firstOrder, parts->transform());
        // The first part spans x from -1 to 1 and the second from 0 to 2. So 0.5 lies in both,
        // -0.5 only in the first and 1.8 only in the second.
        SceneObject* b = Part("second", {2, 2}, c.secondOrder, parts->transform(), {1, 0, 0});
        EXPECT_EQ(HitName({0.5f, 0}), c.expected) << c.firstOrder << " vs " << c.secondOrder;
        EXPECT_EQ(HitName({-0.5f, 0}), "first"); // only the first lies there
        EXPECT_EQ(HitName({1.8f, 0}), "second");
        EXPECT_EQ(HitName({5, 5}), "none");
        // Destroy takes effect in the Step after it. Without that step, the parts of this case
        // would still answer the queries of the next one.
        Destroy(parts);
        world.Step(1 / 60.f);
        (void)a, (void)b;
    }
}

TEST_P(PhysicsQuery, LaterSiblingWinsAcrossSubtrees) {
    // Equal orders under different parents: hierarchy order, not creation order, decides.
    SceneObject* rootA = SceneObject::Create("rootA");
    SceneObject* rootB = SceneObject::Create("rootB");
    // Created before inA although its root comes second, so creation order and hierarchy order
    // give different winners.
    Part("inB", {2, 2}, 0, rootB->transform());
    Part("inA", {2, 2}, 0, rootA->transform());
    EXPECT_EQ(HitName({0, 0}), "inB");
}

TEST_P(PhysicsQuery, RotatedAndScaledPartsFollowTheirTransform) {
    SceneObject* bar = Part("bar", {4, 0.5f}, 0);
    // The quarter turn makes the 4 by 0.5 bar span y from -2 to 2 and x from -0.25 to 0.25. The
    // two queries below would give the opposite results for an unrotated bar.
    bar->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_EQ(HitName({0, 1.8f}), "bar");
    EXPECT_EQ(HitName({1.8f, 0}), "none");

    SceneObject* tri = SceneObject::Create("triangle");
    tri->transform()->SetPosition({10, 0, 0});
    tri->transform()->SetLocalScale({2, 2, 1});
    tri->transform()->SetEulerAngles({0, 0, 180});
    // With this transform a local point (x, y) lands at (10 - 2x, -2y), so the corners go to (10,
    // 0), (8, 0) and (10, -2). The query at (9.5, -0.5) is the local point (0.25, 0.25).
    tri->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {0, 1}};
    // Rotated half a turn and doubled: the triangle now spans (8..10, -2..0).
    EXPECT_EQ(HitName({9.5f, -0.5f}), "triangle");
    EXPECT_EQ(HitName({10.5f, 0.5f}), "none");
    // In local space this is (0.8, 0.7). The sum 1.5 is over 1, so it is inside the bounding box
    // but outside the triangle.
    EXPECT_EQ(HitName({8.4f, -1.4f}), "none"); // beyond the hypotenuse
}

TEST_P(PhysicsQuery, ConcavePolygonLeavesItsNotchEmpty) {
    SceneObject* l = SceneObject::Create("L");
    // Both arms are one unit thick, and the notch is where x and y are both above 1. Box2D polygon
    // shapes are convex, so this outline cannot be a single one there.
    l->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    EXPECT_EQ(HitName({2.5f, 0.5f}), "L");
    EXPECT_EQ(HitName({0.5f, 2.5f}), "L");
    EXPECT_EQ(HitName({2, 2}), "none");
}

TEST_P(PhysicsQuery, IgnoreRaycastLayerIsSkippedByTheDefaultMask) {
    Part("below", {2, 2}, 1);
    // Order 9 would beat order 1, so the first query can only return the lower part if the layer
    // is really skipped.
    SceneObject* above = Part("above", {2, 2}, 9);
    above->layer = World::IgnoreRaycastLayer();
    EXPECT_EQ(HitName({0, 0}), "below");
    // A mask of -1 has every bit set, so it includes the layer that the default mask leaves out.
    EXPECT_EQ(HitName({0, 0}, -1), "above"); // every layer

    // Stands apart from the other two, so skipping it leaves nothing to find, rather than a part
    // underneath.
    SceneObject* alone = Part("alone", {1, 1}, 0, nullptr, {5, 0, 0});
    alone->layer = World::IgnoreRaycastLayer();
    EXPECT_EQ(HitName({5, 0}), "none");
}

// No frame is stepped in this test, so each change must be seen by the very next query.
TEST_P(PhysicsQuery, DisabledAndInactiveCollidersAreNotFound) {
    SceneObject* a = Part("a", {2, 2}, 0);
    EXPECT_EQ(HitName({0, 0}), "a");
    a->GetComponent<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(HitName({0, 0}), "none");
    // Enabled again first, so that the next miss is caused by the inactive object alone.
    a->GetComponent<BoxCollider2D>()->enabled = true;
    a->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "none");
    a->SetActive(true);
    a->transform()->SetPosition({20, 0, 0}); // moved in the same frame: found at its new place
    EXPECT_EQ(HitName({20, 0}), "a");
    EXPECT_EQ(HitName({0, 0}), "none");
}

TEST_P(PhysicsQuery, SpriteColliderFollowsTheSpritesAlpha) {
    // 4x2 pixels at 1 pixel per unit, pivot in the centre; the left half is transparent.
    auto tex = std::make_shared<Texture>();
    tex->width = 4, tex->height = 2;
    // Four bytes per pixel, 32 in all, starting as opaque white. The loop then clears the fourth
    // byte, alpha, of columns 0 and 1: for x = 1, y = 1 that is byte (4 + 1) * 4 + 3 = 23.
    tex->pixels.assign(4 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex->pixels[(y * 4 + x) * 4 + 3] = 0;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 4, 2};
    sprite->pixelsPerUnit = 1;

    // Has the same 4 by 2 extent at a lower order, so it shows wherever the sprite lets a query
    // through.
    SceneObject* below = Part("below", {4, 2}, 0);
    SceneObject* part = SceneObject::Create("part");
    auto* sr = part->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = 3;
    part->AddComponent<SpriteCollider2D>();
    EXPECT_EQ(HitName({1, 0}), "part");
    EXPECT_EQ(HitName({-1, 0}), "below"); // a transparent pixel lets the query through
    Vector2 mn, mx;
    // Asserted because mn and mx are read next. The opaque columns 2 and 3 of a centred four-unit
    // sprite cover x from 0 to 2, over the full height from -1 to 1.
    ASSERT_TRUE(part->GetComponent<SpriteCollider2D>()->OpaqueBounds(mn, mx));
    EXPECT_EQ(mn, (Vector2{0, -1}));
    EXPECT_EQ(mx, (Vector2{2, 1}));

    // Repainted fully transparent: the part is gone from queries and has no bounds.
    for (std::size_t i = 3; i < tex->pixels.size(); i += 4) tex->pixels[i] = 0;
    // The pixels were changed in place, so the texture pointer and size are the same as before.
    // The raised version is what marks the content as new.
    ++tex->version;
    EXPECT_EQ(HitName({1, 0}), "below");
    EXPECT_FALSE(part->GetComponent<SpriteCollider2D>()->OpaqueBounds(mn, mx));
    (void)below;
}

// A change made after quiet frames. The point nowInside must miss before it and hit after it;
// oldPlaceEmpty tells whether (0.2, 0.2) is left uncovered. The change is a plain function
// pointer, so the lambdas cannot capture and get what they need as arguments.
struct LaterChangeCase {
    const char* what;
    void (*change)(SceneObject* parent, SceneObject* part);
    Vector2 nowInside;
    bool oldPlaceEmpty;
};

// Frames at rest pass the bodies over; a change after them, however it is made, is still synced.
TEST_P(PhysicsQuery, AChangeAfterQuietFramesIsFound) {
    const LaterChangeCase cases[] = {
        {"parent moved",
         [](SceneObject* p, SceneObject*) {
             p->transform()->SetPosition({10, 0, 0});
         },
         {10.2f, 0.2f},
         true},
        {"parent rotated",
         [](SceneObject* p, SceneObject*) {
             // Half a turn about the parent's origin moves the unit square from 0..1 to -1..0 on
             // both axes.
             p->transform()->SetEulerAngles({0, 0, 180});
         },
         {-0.8f, -0.8f},
         true},
        {"parent scaled",
         [](SceneObject* p, SceneObject*) {
             // The square grows to 0..3 and still covers the old point, hence the false in this
             // row.
             p->transform()->SetLocalScale({3, 3, 1});
         },
         {2.5f, 2.5f},
         false},
        {"points edited in place",
         [](SceneObject*, SceneObject* part) {
             // Writes straight into the vector without calling the collider, so the change can
             // only be found by looking at the points themselves.
             for (Vector2& v : part->GetComponent<PolygonCollider2D>()->points) v.x += 10;
         },
         {10.2f, 0.2f},
         true},
        {"a point added",
         [](SceneObject*, SceneObject* part) {
             auto& pts = part->GetComponent<PolygonCollider2D>()->points;
             // Inserted between (1, 0) and (1, 1), the new corner makes a spike that is concave at
             // (1, 1). At y = 1.5 the spike covers x from 1.5 to 2, so 1.8 is inside.
             pts.insert(pts.begin() + 2, Vector2{3, 3});
         },
         {1.8f, 1.5f},
         false},
        {"offset",
         [](SceneObject*, SceneObject* part) {
             part->GetComponent<PolygonCollider2D>()->offset = {0, 10};
         },
         {0.2f, 10.2f},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* part = SceneObject::Create("part");
        part->transform()->SetParent(parent->transform());
        part->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Three frames at rest let the bodies settle into being passed over; changing the part at
        // once would not test that path.
        for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
        EXPECT_EQ(HitName({0.2f, 0.2f}), "part");
        // Shows that the point really was outside, so the hit after the change can only come from
        // the change.
        EXPECT_EQ(HitName(c.nowInside), "none");
        c.change(parent, part);
        // Asked before any Step, so the query itself has to bring the moved or reshaped collider
        // up to date.
        EXPECT_EQ(HitName(c.nowInside), "part");
        EXPECT_EQ(HitName({0.2f, 0.2f}), c.oldPlaceEmpty ? "none" : "part");
        world.Step(1 / 60.f); // and after a frame's own sync
        EXPECT_EQ(HitName(c.nowInside), "part");
        // Takes the child with it once the next frame runs; a leftover square would answer for the
        // part of the next case.
        Destroy(parent);
        world.Step(1 / 60.f);
    }
}

// Like the case above, but the change also gets the world, because one row has to run frames in
// the middle of it.
struct SwitchCase {
    const char* what;
    void (*change)(World& w, SceneObject* part);
    Vector2 at;
    const char* expected;
};

// Colliders at rest are synced from a list found when the world's structure last changed: a
// collider switched off or on, or a sprite collider's renderer given another sprite, moves nothing
// in that structure and is still found.
TEST_P(PhysicsQuery, ASwitchAfterQuietFramesIsFound) {
    const SwitchCase cases[] = {
        {"disabled",
         [](World&, SceneObject* p) { p->GetComponent<SpriteCollider2D>()->enabled = false; },
         {0.5f, 0.5f},
         "none"},
        {"disabled, then enabled again",
         [](World& w, SceneObject* p) {
             p->GetComponent<SpriteCollider2D>()->enabled = false;
             // Gives the collider enough frames to be dropped while it is off, so enabling it must
             // bring it back rather than merely cancel a pending removal.
             for (int i = 0; i < 3; ++i) w.Step(1 / 60.f);
             p->GetComponent<SpriteCollider2D>()->enabled = true;
         },
         {0.5f, 0.5f},
         "part"},
        {"a larger sprite",
         [](World&, SceneObject* p) {
             // Copies the sprite, so the renderer ends up with a different pointer and the sprite
             // it had before is not edited.
             auto sprite = std::make_shared<Sprite>(*p->GetComponent<SpriteRenderer>()->sprite);
             // At 0.25 pixels per unit the 2 pixels span 8 units, from -4 to 4, so (3.5, 3.5) is
             // inside. At 1 pixel per unit the sprite only reached from -1 to 1.
             sprite->pixelsPerUnit = 0.25f;
             p->GetComponent<SpriteRenderer>()->sprite = sprite;
         },
         {3.5f, 3.5f},
         "part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tex = std::make_shared<Texture>();
        tex->width = tex->height = 2;
        // 2 * 2 pixels of 4 bytes, all opaque, so alpha plays no part in these cases.
        tex->pixels.assign(16, 255);
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = tex;
        sprite->rect = {0, 0, 2, 2};
        sprite->pixelsPerUnit = 1;
        SceneObject* part = SceneObject::Create("part");
        part->AddComponent<SpriteRenderer>()->sprite = sprite;
        part->AddComponent<SpriteCollider2D>();
        for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
        EXPECT_EQ(HitName({0.5f, 0.5f}), "part");
        EXPECT_EQ(HitName({3.5f, 3.5f}), "none");
        c.change(world, part);
        EXPECT_EQ(HitName(c.at), c.expected);
        world.Step(1 / 60.f); // and after a frame's own sync
        EXPECT_EQ(HitName(c.at), c.expected);
        Destroy(part);
        world.Step(1 / 60.f);
    }
}

// The second argument puts the backend into each test's name, so a failure tells which of the two
// disagreed. GoogleTest wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PhysicsQuery, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Box2D" : "ShapeTests"; });

// ---- trigger contacts ---------------------------------------------------------------------------

class ContactLog : public Component {
    ENGINE_COMPONENT(ContactLog)
public:
    // Null until Body sets it; Add drops events that arrive before then.
    std::vector<std::string>* events = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override { Add("enter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Add("stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("exit", other); }

private:
    void Add(const char* what, Collider2D* other) {
        // An entry reads receiver, event, other. A contact between two logging objects therefore
        // gives two entries, one from each side.
        if (events) events->push_back(gameObject()->name + " " + what + " " + other->gameObject()->name);
    }
};
ENGINE_REFLECT(ContactLog, t) {}

// Uses a world with its default subsystems, so the contacts come from Box2D. The events of the
// objects made by Body go into one shared list, which lets the tests check their order across
// objects.
class Triggers : public ::testing::Test {
protected:
    SceneObject* Body(const std::string& name, Vector3 at, bool trigger, bool rigidbody) {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = trigger;
        // Kinematic bodies are not pulled by gravity, so they stay where a test puts them over any
        // number of frames.
        if (rigidbody) o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        o->AddComponent<ContactLog>()->events = &events;
        return o;
    }
    // Clears the list first and returns a copy, so the result holds just this frame's events.
    // Anything logged between two calls is lost unless the test reads events directly.
    std::vector<std::string> Frame() {
        events.clear();
        world.Step(1 / 60.f);
        return events;
    }
    using Events = std::vector<std::string>;

    Events events; // outlives the world, whose teardown still runs hooks
    // Members are destroyed in reverse order of declaration, so this must stay below events, which
    // the components point to.
    World world;
};

TEST_F(Triggers, EnterStayExitOverFrames) {
    SceneObject* button = Body("button", {0, 0, 0}, true, false);
    SceneObject* player = Body("player", {5, 0, 0}, false, true);
    EXPECT_EQ(Frame(), Events{});
    player->transform()->SetPosition({0.5f, 0, 0});
    // The frame in which contact begins reports enter on both sides and then stay on both sides;
    // it does not wait a frame for the first stay.
    EXPECT_EQ(Frame(), (Events{"button enter player", "player enter button", "button stay player",
                               "player stay button"}));
    EXPECT_EQ(Frame(), (Events{"button stay player", "player stay button"}));
    EXPECT_EQ(Frame(), (Events{"button stay player", "player stay button"}));
    player->transform()->SetPosition({5, 0, 0});
    // The frame of the separation has exit alone, with no stay before it.
    EXPECT_EQ(Frame(), (Events{"button exit player", "player exit button"}));
    EXPECT_EQ(Frame(), Events{});
    (void)button;
}

// Contacts need one trigger and one Rigidbody2D in the pair. The first pair overlaps with bodies
// but no trigger, the second with a trigger but no body. They are 20 units apart, so neither can
// meet the other.
TEST_F(Triggers, NeedATriggerAndABody) {
    Body("solidA", {0, 0, 0}, false, true);
    Body("solidB", {0.2f, 0, 0}, false, true); // no trigger among them
    Body("staticTrigger", {20, 0, 0}, true, false);
    Body("staticSolid", {20.2f, 0, 0}, false, false); // no Rigidbody2D on either
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(Triggers, RotatedTriggerMeetsOnlyWhereItReaches) {
    SceneObject* bar = Body("bar", {0, 0, 0}, true, true);
    // Lying flat, the bar only reaches 0.1 up and misses the probe at y = 2.5. Upright it reaches
    // y = 3 and meets it, although their centres have not moved.
    bar->GetComponent<BoxCollider2D>()->size = {6, 0.2f};
    SceneObject* probe = Body("probe", {0, 2.5f, 0}, false, false);
    EXPECT_EQ(Frame(), Events{});
    bar->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Frame().front(), "bar enter probe");
    (void)probe;
}

TEST_F(Triggers, DeactivatingOrDestroyingEndsTheContactAtOnce) {
    Body("button", {0, 0, 0}, true, false);
    SceneObject* player = Body("player", {0, 0, 0}, false, true);
    SceneObject* box = Body("box", {0.1f, 0, 0}, false, true);
    Frame();
    // Drops the enter and stay events of the first frame, so the check below sees only what
    // SetActive causes, without a Step.
    events.clear();
    player->SetActive(false); // both sides are told now, with readable colliders
    EXPECT_EQ(events, (Events{"button exit player", "player exit button"}));
    // The box keeps its contact with the button. It had none with the player, as neither of the
    // two is a trigger.
    EXPECT_EQ(Frame(), (Events{"button stay box", "box stay button"}));

    Destroy(box); // still in contact until the end of the frame
    // A destroyed object still takes part in the frame that removes it, so its stay events come
    // before its exit events. Compare SetActive above, which ends the contact without any stay.
    EXPECT_EQ(Frame(), (Events{"button stay box", "box stay button", "button exit box", "box exit button"}));
    EXPECT_EQ(Frame(), Events{});
    EXPECT_EQ(world.GetSubsystem<Box2DPhysics>()->ContactCount(), 0u);
}

TEST_F(Triggers, DisabledComponentsHearNothing) {
    Body("button", {0, 0, 0}, true, false);
    SceneObject* player = Body("player", {0, 0, 0}, false, true);
    // Switches off the listener, not the collider. The contact goes on and the button still hears
    // both events; only the player's side is silent.
    player->GetComponent<ContactLog>()->enabled = false;
    EXPECT_EQ(Frame(), (Events{"button enter player", "button stay player"}));
}

// Contacts follow what changed behind quiet frames: a trigger made, switched off and on, a body
// made dynamic (then it falls out of the trigger).
TEST_F(Triggers, AChangeAfterQuietFramesChangesTheContacts) {
    // The expected events are those of the single frame run after the change. Anything logged
    // while the change itself steps the world is cleared when that frame starts.
    struct Case {
        const char* what;
        bool trigger; // the button's, before the change
        void (*change)(World& w, SceneObject* button, SceneObject* player);
        Events expected; // over the frame after the change
    };
    const Case cases[] = {
        {"made a trigger",
         false,
         [](World&, SceneObject* button, SceneObject*) {
             // The two boxes already overlap without a trigger, so the contact has to begin
             // although nothing moves.
             button->GetComponent<BoxCollider2D>()->isTrigger = true;
         },
         {"button enter player", "player enter button", "button stay player", "player stay button"}},
        {"trigger disabled",
         true,
         [](World&, SceneObject* button, SceneObject*) {
             button->GetComponent<BoxCollider2D>()->enabled = false;
         },
         {"button exit player", "player exit button"}},
        {"trigger disabled, then enabled again",
         true,
         [](World& w, SceneObject* button, SceneObject*) {
             button->GetComponent<BoxCollider2D>()->enabled = false;
             // The exit events fall into these frames and are not in the expected list, which
             // starts with a new enter.
             for (int i = 0; i < 3; ++i) w.Step(1 / 60.f);
             button->GetComponent<BoxCollider2D>()->enabled = true;
         },
         {"button enter player", "player enter button", "button stay player", "player stay button"}},
        {"made dynamic",
         true,
         [](World& w, SceneObject*, SceneObject* player) {
             player->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Dynamic;
             // One second of falling takes the player out of the button. The exit comes during
             // these steps, so the frame checked afterwards is empty.
             for (int i = 0; i < 60; ++i) w.Step(1 / 60.f);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* button = Body("button", {0, 0, 0}, c.trigger, false);
        SceneObject* player = Body("player", {0.5f, 0, 0}, false, true);
        // Uses up the enter events, so the frame after the change shows only what the change
        // brought about.
        for (int i = 0; i < 3; ++i) Frame();
        c.change(world, button, player);
        EXPECT_EQ(Frame(), c.expected);
        Destroy(button);
        Destroy(player);
        // Carries out both removals and flushes their exit events before the next case creates
        // objects with the same names.
        Frame();
    }
}

TEST_F(Triggers, DynamicBodiesFallUnderGravity) {
    SceneObject* ball = SceneObject::Create("ball");
    ball->AddComponent<CircleCollider2D>();
    ball->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Dynamic;
    // Thirty steps are half a second, in which a body falls about g / 8 units. Passing -0.5
    // therefore takes a downward gravity of about 4 or more, and the exact figure does not matter.
    for (int i = 0; i < 30; ++i) world.Step(1 / 60.f);
    EXPECT_LT(ball->transform()->position().y, -0.5f);
}

} // namespace
