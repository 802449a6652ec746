/*
 * Checks the two ways the script removes its object: a counted trigger contact, which also leaves
 * a copy of the effect, and a delay that starts once the partner is missing. Most tests call the
 * contact methods directly and step the world, since destruction takes effect during a step; the
 * last one lets the physics subsystem report the contact. The default step of 0.25 seconds is
 * exact in floating point, so due times fall on whole frames.
 */
#include "extras/VimbaDestroyMe.h"

#include "CaseName.h"
#include "platform/Debug.h"
#include "platform/Physics.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

class DestroyMeTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::echoToStderr = false; }
    void TearDown() override { Debug::echoToStderr = true; }

    // An object with the script, a live partner unless told otherwise, and an effect template.
    VimbaDestroyMe* Make(bool partner, float aliveTime) {
        SceneObject* obj = SceneObject::Create("Target");
        obj->transform()->SetPosition({3, 4, 0});
        obj->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
        auto* me = obj->AddComponent<VimbaDestroyMe>();
        me->aliveTime = aliveTime;
        // Without a partner, the delay starts in the first frame, so tests about contacts give one
        // or set a long aliveTime.
        if (partner) me->bongBong = SceneObject::Create("Partner");
        effect = world.CreateObject("Sparks", true);
        me->Effect = effect;
        return me;
    }
    // Gives a new trigger collider whose object carries the tag, which is what the script's
    // decision depends on.
    Collider2D* Body(const std::string& tag) {
        SceneObject* o = SceneObject::Create("Body");
        o->tag = tag;
        auto* c = o->AddComponent<BoxCollider2D>();
        c->isTrigger = true;
        return c;
    }
    void Step(float dt = 0.25f) { world.Step(dt); }

    World world;
    SceneObject* effect = nullptr;
};

struct ContactCase {
    const char* tag;
    bool partner;
    bool counts;
};

class DestroyMeContactTest : public DestroyMeTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(DestroyMeContactTest, TaggedContactDestroysAndLeavesTheEffect) {
    const ContactCase& c = GetParam();
    auto* me = Make(c.partner, 100); // long enough that only the contact can remove it
    // The reference turns false once the object is destroyed, so it can be tested afterwards where
    // a plain pointer would dangle.
    Ref<SceneObject> target = me->gameObject();
    Step();
    me->OnTriggerEnter2D(Body(c.tag));
    Step();
    EXPECT_EQ(static_cast<bool>(target), !c.counts);
    SceneObject* copy = SceneObject::Find("Sparks(Clone)");
    ASSERT_EQ(copy != nullptr, c.counts);
    if (copy) {
        EXPECT_EQ(copy->transform()->position(), (Vector3{3, 4, 0}));
        EXPECT_EQ(copy->transform()->rotation(), Quaternion::Euler(0, 0, 30));
        // The copy has no parent, so it does not go away together with the object it came from.
        EXPECT_EQ(copy->transform()->parent(), nullptr);
    }
}

// Three tags count with or without a partner, while "box" needs one. Matching is exact and
// case-sensitive, so "player" and "Box" do nothing even with a partner.
INSTANTIATE_TEST_SUITE_P(
    Tags, DestroyMeContactTest,
    ::testing::Values(ContactCase{"pos", false, true}, ContactCase{"Player", false, true},
                      ContactCase{"PlayerIce", false, true}, ContactCase{"box", true, true},
                      ContactCase{"box", false, false}, ContactCase{"player", true, false},
                      ContactCase{"Box", true, false}, ContactCase{"Untagged", true, false},
                      ContactCase{"", true, false}),
    [](const auto& info) {
        return CaseNames::Verbatim(info.param.tag) + (info.param.partner ? "_WithPartner" : "_Alone");
    });

TEST_F(DestroyMeTest, ContactsThatStayOrEndDoNothing) {
    // The partner is alive, so an aliveTime of 0 starts no delay, and a removal could come from
    // the contacts alone.
    auto* me = Make(true, 0);
    Ref<SceneObject> target = me->gameObject();
    Step();
    me->OnTriggerStay2D(Body("Player"));
    me->OnTriggerExit2D(Body("Player"));
    Step();
    EXPECT_TRUE(target);
}

TEST_F(DestroyMeTest, CountedContactWithoutEffectStillDestroys) {
    auto* me = Make(true, 0);
    // With no effect set there is nothing to copy, and the removal must go ahead all the same.
    me->Effect.Reset();
    Ref<SceneObject> target = me->gameObject();
    Step();
    me->OnTriggerEnter2D(Body("pos"));
    Step();
    EXPECT_FALSE(target);
}

TEST_F(DestroyMeTest, WithoutPartnerAndDefaultTimeItGoesInItsFirstFrame) {
    auto* me = Make(false, 0);
    Ref<SceneObject> target = me->gameObject();
    Step();
    EXPECT_FALSE(target);
}

TEST_F(DestroyMeTest, WithoutPartnerItGoesAliveTimeAfterItsFirstFrame) {
    auto* me = Make(false, 0.5f);
    Ref<SceneObject> target = me->gameObject();
    Step(); // first frame at 0.25: due at 0.75, later requests do not push it back
    Step();
    EXPECT_TRUE(target);
    Step();
    EXPECT_FALSE(target);
}

TEST_F(DestroyMeTest, LosingThePartnerStartsTheDelayAndBoxContactsNoLongerCount) {
    auto* me = Make(true, 1);
    Ref<SceneObject> target = me->gameObject();
    Step();
    // Game time is 0.25 here. The partner goes at 0.5, its absence is first seen at 0.75, and the
    // object is due at 1.75. The three steps in the loop end at 1.5, and one more reaches the due
    // time.
    Destroy(me->bongBong.Get());
    Step(); // the partner is gone at the end of this frame
    Step(); // first frame that sees it missing: due one second later
    // This contact would have removed the object at once while the partner was alive, and the
    // checks below show that it now waits for the delay.
    me->OnTriggerEnter2D(Body("box"));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(target);
    Step();
    EXPECT_FALSE(target);
}

// Through the physics subsystem: a body that moves onto the trigger begins a contact.
TEST_F(DestroyMeTest, ABodyMovingOntoItsTriggerCounts) {
    auto* me = Make(true, 100);
    me->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
    Ref<SceneObject> target = me->gameObject();
    Collider2D* stranger = Body("Untagged");
    Collider2D* player = Body("Player");
    for (Collider2D* c : {stranger, player}) {
        c->gameObject()->AddComponent<Rigidbody2D>();
        // Both bodies start away from the trigger at (3, 4, 0), so the first step begins no
        // contact and the later moves do.
        c->transform()->SetPosition({20, 0, 0});
    }
    Step();
    stranger->transform()->SetPosition({3, 4, 0});
    Step();
    EXPECT_TRUE(target);
    // The stranger still lies on the trigger, so the player's arrival has to be reported as a
    // contact of its own.
    player->transform()->SetPosition({3, 4, 0});
    Step();
    EXPECT_FALSE(target);
    EXPECT_NE(SceneObject::Find("Sparks(Clone)"), nullptr);
}

} // namespace
