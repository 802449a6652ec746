#include "extras/VimbacontrollerRope2.h"

#include "CaseName.h"
#include "platform/Debug.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Frames of a quarter second: every step moves a quarter unit.
constexpr float kDt = 0.25f;

// One button: the rope rests at the origin and is pressed at (2, 0, 0); the button rests at
// (0, 5, 0) and is pressed at (0, 4, 0). The points start as children of what they move, so that
// the set-up's unparenting shows.
template <class Controller> struct Rig {
    Controller* ctrl = nullptr;
    SceneObject* rope = nullptr;
    SceneObject* button = nullptr;
    Slider* slider = nullptr;

    explicit Rig(const std::string& name, float yOffset = 0) {
        rope = SceneObject::Create(name + " rope");
        rope->transform()->SetPosition({0, yOffset, 0});
        button = SceneObject::Create(name + " button");
        button->transform()->SetPosition({0, 5 + yOffset, 0});
        ctrl = SceneObject::Create(name)->AddComponent<Controller>();
        ctrl->Rope = rope;
        ctrl->nutbam = button;
        ctrl->pos1 = Point("pos1", rope, {0, yOffset, 0});
        ctrl->pos2 = Point("pos2", rope, {2, yOffset, 0});
        ctrl->pos1nut = Point("pos1nut", button, {0, 5 + yOffset, 0});
        ctrl->pos2nut = Point("pos2nut", button, {0, 4 + yOffset, 0});
    }
    static Transform* Point(const std::string& name, SceneObject* parent, Vector3 at) {
        Transform* t = SceneObject::Create(name)->transform();
        t->SetParent(parent->transform());
        t->SetPosition(at);
        return t;
    }
    void WithCountdown(float timeOpen) {
        slider = SceneObject::Create("Countdown")->AddComponent<Slider>();
        ctrl->timeSlider = slider;
        ctrl->timeOpen = timeOpen;
        ctrl->deNut = SceneObject::Create("deNut");
    }
    float RopeX() const { return rope->transform()->position().x; }
    float ButtonY() const { return button->transform()->position().y; }
};

class RopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::echoToStderr = false;
        VimbaControllRope3::down = VimbaControllRope3::down1 = VimbaControllRope3::down2 =
            VimbaControllRope3::down3 = false;
    }
    void TearDown() override { Debug::echoToStderr = true; }

    Collider2D* Body(const std::string& tag) {
        SceneObject* o = SceneObject::Create("Body " + tag);
        o->tag = tag;
        return o->AddComponent<BoxCollider2D>();
    }
    void Step() { world.Step(kDt); }

    World world;
};

TEST_F(RopeTest, PressedRopeAndButtonWalkToTheirPointsAndBackAtOneUnitPerSecond) {
    Rig<VimbacontrollerRope2> rig("Button");
    Collider2D* player = Body("Player");
    Step(); // set-up
    for (int i = 1; i <= 10; ++i) {
        rig.ctrl->OnTriggerStay2D(player);
        Step();
        EXPECT_FLOAT_EQ(rig.RopeX(), std::min(2.f, 0.25f * static_cast<float>(i))) << "frame " << i;
        EXPECT_FLOAT_EQ(rig.ButtonY(), std::max(4.f, 5 - 0.25f * static_cast<float>(i))) << "frame " << i;
    }
    // The points stayed put although what they were children of moved.
    EXPECT_EQ(rig.ctrl->pos2->parent(), nullptr);
    EXPECT_EQ(rig.ctrl->pos2->position(), (Vector3{2, 0, 0}));

    rig.ctrl->OnTriggerExit2D(player);
    for (int i = 1; i <= 10; ++i) {
        Step();
        EXPECT_FLOAT_EQ(rig.RopeX(), std::max(0.f, 2 - 0.25f * static_cast<float>(i))) << "frame " << i;
        EXPECT_FLOAT_EQ(rig.ButtonY(), std::min(5.f, 4 + 0.25f * static_cast<float>(i))) << "frame " << i;
    }
}

struct TagCase {
    const char* tag;
    bool presses;
};

class RopeTagTest : public RopeTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(RopeTagTest, OnlyTheThreeTagsPressInBothTwins) {
    Rig<VimbacontrollerRope2> rig2("Two");
    Rig<VimbaControllRope3> rig3("Three", 10);
    Collider2D* body = Body(GetParam().tag);
    Step();
    rig2.ctrl->OnTriggerStay2D(body);
    rig3.ctrl->OnTriggerStay2D(body);
    Step();
    const float moved = GetParam().presses ? 0.25f : 0.f;
    EXPECT_FLOAT_EQ(rig2.RopeX(), moved);
    EXPECT_FLOAT_EQ(rig3.RopeX(), moved);
}

INSTANTIATE_TEST_SUITE_P(Tags, RopeTagTest,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"PlayerIce", true},
                                           TagCase{"box", true}, TagCase{"player", false},
                                           TagCase{"playerice", false}, TagCase{"Box", false},
                                           TagCase{"Enemy", false}, TagCase{"", false}),
                         [](const auto& info) { return CaseNames::Verbatim(info.param.tag); });

TEST_F(RopeTest, StaysPressedUntilEveryTaggedBodyHasLeft) {
    Rig<VimbacontrollerRope2> rig("Button");
    Collider2D* player = Body("Player");
    Collider2D* box = Body("box");
    Step();
    rig.ctrl->OnTriggerStay2D(player);
    rig.ctrl->OnTriggerStay2D(box);
    Step();
    rig.ctrl->OnTriggerExit2D(player);
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0.5f);
    rig.ctrl->OnTriggerExit2D(box);
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0.25f);
}

TEST_F(RopeTest, CountdownHoldsTheRopeAfterReleaseWhileTheButtonReturns) {
    Rig<VimbacontrollerRope2> rig("Button");
    rig.WithCountdown(3);
    Collider2D* player = Body("Player");
    Step();
    rig.ctrl->OnTriggerStay2D(player);
    for (int i = 0; i < 8; ++i) Step();
    ASSERT_FLOAT_EQ(rig.RopeX(), 2);
    EXPECT_FLOAT_EQ(rig.slider->maxValue, 3);
    EXPECT_FLOAT_EQ(rig.slider->value, 3);

    rig.ctrl->OnTriggerExit2D(player);
    // One run starts on each released frame and takes off one frame's time on a later frame: the
    // count reaches 0 on the 13th released frame and goes below it on the 14th.
    for (int frame = 1; frame <= 13; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(rig.slider->value, 3 - kDt * static_cast<float>(frame - 1)) << "frame " << frame;
        EXPECT_FLOAT_EQ(rig.RopeX(), 2) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(rig.ButtonY(), 5); // it started back at once
    for (int frame = 14; frame <= 16; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(rig.slider->value, 0) << "frame " << frame;
        EXPECT_FLOAT_EQ(rig.RopeX(), 2 - kDt * static_cast<float>(frame - 13)) << "frame " << frame;
    }

    // Pressing again refills the count; the runs still pending from the last released frame take
    // their share in that first pressed frame, and none is left after it.
    rig.ctrl->OnTriggerStay2D(player);
    Step();
    EXPECT_FLOAT_EQ(rig.slider->value, 3 - kDt);
    Step();
    EXPECT_FLOAT_EQ(rig.slider->value, 3);
}

TEST_F(RopeTest, CountdownOfZeroLetsTheRopeGoOnTheFrameAfterRelease) {
    Rig<VimbacontrollerRope2> rig("Button");
    rig.WithCountdown(0);
    Collider2D* box = Body("box");
    Step();
    rig.ctrl->OnTriggerStay2D(box);
    // The set-up frame counts as released, and its run pulls the rope back once in the first
    // pressed frame; two more frames bring it to the pressed point.
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_FLOAT_EQ(rig.RopeX(), 2);
    rig.ctrl->OnTriggerExit2D(box);
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 2);
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 1.75f);
    EXPECT_FLOAT_EQ(rig.slider->value, 0);
}

TEST_F(RopeTest, WithoutCountdownTheSliderIsNeverTouched) {
    Rig<VimbacontrollerRope2> rig("Button");
    Slider* slider = SceneObject::Create("Countdown")->AddComponent<Slider>();
    slider->value = 0.5f;
    rig.ctrl->timeSlider = slider;
    rig.ctrl->timeOpen = 3;
    Collider2D* player = Body("Player");
    Step();
    rig.ctrl->OnTriggerStay2D(player);
    Step();
    rig.ctrl->OnTriggerExit2D(player);
    Step();
    Step();
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_FLOAT_EQ(slider->maxValue, 1);
}

TEST_F(RopeTest, MissingObjectsLeaveTheirStepsUndone) {
    Rig<VimbacontrollerRope2> rig("Button");
    rig.WithCountdown(0);
    rig.ctrl->timeSlider.Reset();
    rig.ctrl->pos2.Reset();
    Destroy(rig.button);
    Collider2D* player = Body("Player");
    Step();
    rig.ctrl->OnTriggerStay2D(player);
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0);
    rig.ctrl->OnTriggerExit2D(player);
    Step();
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0);
}

TEST_F(RopeTest, Rope3FlagsAreSharedByEveryInstance) {
    Rig<VimbaControllRope3> a("A");
    Rig<VimbaControllRope3> b("B", 10);
    Collider2D* box = Body("box");
    Step();
    a.ctrl->OnTriggerStay2D(box);
    Step();
    EXPECT_FLOAT_EQ(a.RopeX(), 0.25f);
    EXPECT_FLOAT_EQ(b.RopeX(), 0.25f);
    EXPECT_FLOAT_EQ(b.ButtonY(), 14.75f);

    // A contact ending on the other instance releases both; its rope starts back at once.
    b.ctrl->OnTriggerExit2D(box);
    Step();
    EXPECT_FLOAT_EQ(a.RopeX(), 0);
    EXPECT_FLOAT_EQ(b.RopeX(), 0);
}

TEST_F(RopeTest, Rope3SetUpOfAnyInstanceClearsTheFlagsOfAll) {
    Rig<VimbaControllRope3> a("A");
    Collider2D* player = Body("Player");
    Step();
    a.ctrl->OnTriggerStay2D(player);
    EXPECT_TRUE(VimbaControllRope3::down1);
    Rig<VimbaControllRope3> b("B", 10);
    Step(); // b's set-up runs before the updates
    EXPECT_FALSE(VimbaControllRope3::down1);
    EXPECT_FALSE(VimbaControllRope3::down);
    EXPECT_FLOAT_EQ(a.RopeX(), 0);
}

// Through the physics subsystem: the contact is reported on every frame while the body stays on the
// button's trigger, and its end once the body has moved off.
TEST_F(RopeTest, ABodyStandingOnTheTriggerPressesTheButton) {
    Rig<VimbacontrollerRope2> rig("Button");
    rig.ctrl->transform()->SetPosition({0, -10, 0});
    rig.ctrl->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
    Collider2D* player = Body("Player");
    player->gameObject()->AddComponent<Rigidbody2D>();
    player->transform()->SetPosition({0, -10, 0});
    // The first frame only begins the contact; it stays from the second on.
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0.75f);
    player->transform()->SetPosition({30, -10, 0});
    Step();
    Step();
    EXPECT_FLOAT_EQ(rig.RopeX(), 0.25f);
}

} // namespace
