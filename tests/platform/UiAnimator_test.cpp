// Animator effects: bool and trigger parameters driving a pulse, a show and hide tween and a flash,
// and a hidden element taking no pointer events.
#include "UiTestHelpers.h"
#include "platform/ui/AnimatorEffects.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTest;

namespace {

// Builds animators from plain AnimatorEffect values, steps a world at 60 frames per second and
// checks the scale and alpha the effects leave behind. A test names the parameters, assigns the
// effects that listen to them, then sets a bool or a trigger and counts out enough frames for the
// effect's duration. Screen size and input state are global, so the fixture puts them back after
// each test. The last test also steps resting animators by hand, to check that passing over them
// loses nothing.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    World world;
    // The default duration of 0.25 s takes 15 frames at the rate Steps uses; 0.1 s takes 6. The
    // frame counts in the tests are chosen around these numbers.
    static AnimatorEffect Effect(const std::string& parameter, const std::string& kind, float amount = 0.1f,
                                 float duration = 0.25f) {
        AnimatorEffect e;
        e.parameter = parameter;
        e.kind = kind;
        e.amount = amount;
        e.duration = duration;
        return e;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60);
    }
};

// The scale starts at 2 so that multiplying and adding give different peaks: 2 * 1.2 is 2.4, while
// 2 + 0.2 would stay under the required 2.3.
TEST_F(AnimatorTest, PulseSwingsWhileOnAndRestoresTheScale) {
    SceneObject* o = SceneObject::Create("Tool");
    o->transform()->SetLocalScale({2, 2, 1});
    auto* an = o->AddComponent<Animator>();
    an->parameters = {"RunScale"};
    an->effects = {Effect("RunScale", "pulse", 0.2f, 0.25f)};
    Steps(3);
    EXPECT_EQ(o->transform()->localScale(), (Vector3{2, 2, 1})) << "nothing moves while off";
    an->SetBool("RunScale", true);
    float biggest = 0;
    // Thirty frames are 0.5 s, twice the effect's duration. The scale is sampled once per frame,
    // so the peak is checked against 2.3 and not against exactly 2.4.
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        biggest = std::max(biggest, o->transform()->localScale().x);
        EXPECT_LE(o->transform()->localScale().x, 2 * 1.2f + 1e-4f);
    }
    EXPECT_GT(biggest, 2.3f);
    an->SetBool("RunScale", false);
    Steps(1);
    EXPECT_EQ(o->transform()->localScale(), (Vector3{2, 2, 1}));
    // At rest the scale is free for other code.
    o->transform()->SetLocalScale({3, 3, 1});
    // If a resting pulse still wrote back its remembered scale, these two frames would return the
    // object to 2.
    Steps(2);
    EXPECT_EQ(o->transform()->localScale(), (Vector3{3, 3, 1}));
}

// The button's centre is also the dialog's: the dialog's lower left corner is at (250, 200), and
// (150, 100) from there is (400, 300). The same click therefore hits the same point each time, and
// only the dialog's visibility decides whether it counts.
TEST_F(AnimatorTest, ShowAndHideTweenAndAHiddenDialogTakesNoClicks) {
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* dialog = MakeBox("TrashConfirmDialog", canvas->transform(), {400, 300}, {300, 200});
    auto* an = dialog->gameObject()->AddComponent<Animator>();
    an->parameters = {"On", "Off"};
    an->effects = {Effect("On", "show"), Effect("Off", "hide")};
    an->startVisible = false;
    RectTransform* yes = MakeBox("Yes", dialog, {150, 100}, {100, 50});
    int clicks = 0;
    yes->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Pointer p{world};

    Steps(1);
    EXPECT_EQ(dialog->localScale(), (Vector3{0, 0, 0}));
    p.Click({400, 300});
    EXPECT_EQ(clicks, 0);

    an->SetBool("Off", false);
    an->SetTrigger("On");
    // Two of the 15 frames have passed, so the alpha must lie strictly between its ends.
    Steps(2);
    EXPECT_GT(an->alpha, 0);
    EXPECT_LT(an->alpha, 1) << "fading in";
    Steps(20);
    EXPECT_EQ(dialog->localScale(), (Vector3{1, 1, 1}));
    // Asked on the button, which has no animator of its own, so the value has to come from the
    // dialog above it.
    EXPECT_FLOAT_EQ(Animator::AlphaInHierarchy(yes->gameObject()), 1);
    EXPECT_FALSE(an->GetBool("On")) << "the trigger was consumed";
    p.Click({400, 300});
    EXPECT_EQ(clicks, 1);

    an->SetBool("On", false);
    an->SetTrigger("Off");
    Steps(20);
    EXPECT_EQ(dialog->localScale(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(Animator::AlphaInHierarchy(yes->gameObject()), 0);
    p.Click({400, 300});
    EXPECT_EQ(clicks, 1);
}

// Both effects drive the alpha of one animator: "visible" sets the level that lasts, and "flash"
// dips from it and returns.
TEST_F(AnimatorTest, VisibleFollowsABoolAndFlashDipsOnce) {
    SceneObject* area = SceneObject::Create("whiteArea");
    auto* an = area->AddComponent<Animator>();
    an->parameters = {"Running", "Run"};
    an->startVisible = false;
    an->effects = {Effect("Running", "visible", 0, 0.1f), Effect("Run", "flash", 0.5f, 0.2f)};
    Steps(1);
    EXPECT_FLOAT_EQ(an->alpha, 0);
    // SetTrigger on the parameter of a "visible" effect works like setting the bool to true, and
    // it stays true until SetBool clears it.
    an->SetTrigger("Running");
    Steps(10);
    EXPECT_FLOAT_EQ(an->alpha, 1);
    EXPECT_TRUE(an->GetBool("Running")) << "a bool-driven effect does not consume";
    an->SetTrigger("Run");
    // Six frames are 0.1 s, half of the 0.2 s flash. The 12 frames after that run past its end.
    Steps(6);
    EXPECT_LT(an->alpha, 0.9f);
    Steps(12);
    EXPECT_FLOAT_EQ(an->alpha, 1);
    an->SetBool("Running", false);
    Steps(10);
    EXPECT_FLOAT_EQ(an->alpha, 0);
    // A name that is not in the parameters list is ignored, and reading it gives false.
    an->SetTrigger("Undeclared");
    EXPECT_FALSE(an->GetBool("Undeclared"));
}

// The frame's step passes over a resting animator: at every frame of a session that sets each kind
// of parameter, stepping a resting one anyway must change nothing of what it drives.
TEST_F(AnimatorTest, AnAnimatorPassedOverIsOneWhoseStepChangesNothing) {
    SceneObject* tool = SceneObject::Create("Tool");
    tool->transform()->SetLocalScale({2, 2, 1});
    auto* pulse = tool->AddComponent<Animator>();
    pulse->parameters = {"RunScale"};
    pulse->effects = {Effect("RunScale", "pulse", 0.2f, 0.1f)};
    SceneObject* dialog = SceneObject::Create("Dialog");
    auto* tween = dialog->AddComponent<Animator>();
    tween->parameters = {"On", "Off"};
    tween->effects = {Effect("On", "show", 0, 0.1f), Effect("Off", "hide", 0, 0.1f)};
    SceneObject* area = SceneObject::Create("whiteArea");
    auto* flash = area->AddComponent<Animator>();
    flash->parameters = {"Running", "Run"};
    flash->effects = {Effect("Running", "visible", 0, 0.1f), Effect("Run", "flash", 0.5f, 0.1f)};
    std::vector<Animator*> all{pulse, tween, flash};
    // Compared exactly, without a tolerance, so even a tiny drift counts as a change. It covers
    // all three animators, so a step of one that disturbed another would show too.
    struct Seen {
        std::vector<Vector3> scales;
        std::vector<float> alphas;
        bool operator==(const Seen&) const = default;
    };
    auto look = [&] {
        Seen s;
        for (Animator* a : all) {
            s.scales.push_back(a->gameObject()->transform()->localScale());
            s.alphas.push_back(a->alpha);
        }
        return s;
    };
    // Frame -> what is set before it.
    const std::vector<std::pair<int, std::function<void()>>> script = {
        {5, [&] { pulse->SetBool("RunScale", true); }},
        {20, [&] { pulse->SetBool("RunScale", false); }},
        {22, [&] { tween->SetTrigger("Off"); }},
        {35,
         [&] {
             // The hide set off at frame 22 needs six frames and is long finished, so this write
             // meets an animator that has nothing left to tween. The frame's own step must still
             // bring the scale back to 0.
             dialog->transform()->SetLocalScale({1, 1, 1});
         }}, // a hidden target stays held at 0
        {40, [&] { tween->SetTrigger("On"); }},
        {42, [&] { flash->SetTrigger("Run"); }},
        {60, [&] { flash->SetBool("Running", false); }},
        {75, [&] { flash->SetBool("Running", true); }},
        {80, [&] { pulse->SetBool("RunScale", true); }},
        {81, [&] { pulse->SetBool("RunScale", false); }},
        {90,
         [&] {
             tool->transform()->SetLocalScale({3, 3, 1});
         }},
    };
    int rested = 0;
    for (int frame = 0; frame < 110; ++frame) {
        for (const auto& [at, act] : script)
            if (at == frame) act();
        Steps(1);
        if (frame == 35) {
            EXPECT_EQ(dialog->transform()->localScale(), (Vector3{0, 0, 0}));
        }
        for (Animator* a : all) {
            if (!a->Resting()) continue;
            ++rested;
            Seen before = look();
            // Called directly, since the world's own step would pass over the animator. A
            // difference here means Resting reported rest too early.
            AnimatorEffects::Step(*a, 1.f / 60);
            EXPECT_EQ(look(), before) << a->gameObject()->name << " at rest after frame " << frame;
        }
    }
    // Keeps the loop from passing without checking anything, as it would if Resting returned false
    // throughout. Three animators over 110 frames give 330 chances.
    EXPECT_GT(rested, 100) << "the animators come to rest between the changes";
    EXPECT_EQ(tool->transform()->localScale(), (Vector3{3, 3, 1})) << "a resting pulse leaves the scale free";
    // "Running" is still true here, so rest means that nothing is changing, not that all
    // parameters are off.
    EXPECT_TRUE(flash->Resting());
}

} // namespace
