#include "shell/VimbaQorviConfirmDialog.h"

#include "platform/World.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using SVimba::Zorrin::Logic::VimbaQorviConfirmDialog;

namespace {

using Params = std::map<std::string, bool>;

Params Read(const Engine::Animator* a, std::initializer_list<const char*> names) {
    Params p;
    for (const char* n : names) p[n] = a->GetBool(n);
    return p;
}

class ConfirmDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* white = Engine::SceneObject::Create("whiteArea");
        backdrop = white->AddComponent<Engine::Animator>();
        auto* dialogObject = Engine::SceneObject::Create("TrashConfirmDialog");
        own = dialogObject->AddComponent<Engine::Animator>();
        dialog = dialogObject->AddComponent<VimbaQorviConfirmDialog>();
        world.Step(0.1f);
    }
    Engine::World world;
    Engine::Animator* backdrop = nullptr;
    Engine::Animator* own = nullptr;
    VimbaQorviConfirmDialog* dialog = nullptr;
};

TEST_F(ConfirmDialogTest, StartFindsItsOwnAnimatorAndTheWhiteArea) {
    EXPECT_EQ(dialog->animator.Get(), own);
    EXPECT_EQ(dialog->whiteAreaAnimator.Get(), backdrop);
}

TEST_F(ConfirmDialogTest, ShowAndHideDriveOnlyTheAnimators) {
    struct Step {
        bool show;
        bool visible;
        Params dialogParams, backdropParams;
    };
    const Step steps[] = {
        {false, false, {{"On", false}, {"Off", true}}, {{"Running", false}}}, // hide without a show
        {true, true, {{"On", true}, {"Off", false}}, {{"Running", true}}},
        {true, true, {{"On", true}, {"Off", false}}, {{"Running", true}}},
        {false, false, {{"On", false}, {"Off", true}}, {{"Running", false}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.show ? "Show" : "Hide");
        if (s.show)
            dialog->Show();
        else
            dialog->Hide();
        EXPECT_EQ(dialog->visible, s.visible);
        EXPECT_EQ(Read(own, {"On", "Off"}), s.dialogParams);
        EXPECT_EQ(Read(backdrop, {"Running"}), s.backdropParams);
        EXPECT_TRUE(dialog->gameObject()->activeSelf()) << "the dialog stays findable by name";
    }
}

TEST_F(ConfirmDialogTest, UnsetAnimatorsAreSkipped) {
    dialog->whiteAreaAnimator = {};
    dialog->Show();
    EXPECT_TRUE(own->GetBool("On"));
    EXPECT_FALSE(backdrop->GetBool("Running"));

    Engine::Destroy(own->gameObject());
    world.Step(0.1f); // the dialog's animator is gone with its object
    auto* lone = Engine::SceneObject::Create("Lone")->AddComponent<VimbaQorviConfirmDialog>();
    lone->whiteAreaAnimator = backdrop;
    world.Step(0.1f);
    EXPECT_FALSE(lone->animator);
    lone->Show();
    EXPECT_TRUE(lone->visible);
    EXPECT_TRUE(backdrop->GetBool("Running"));
    lone->Hide();
    EXPECT_FALSE(backdrop->GetBool("Running"));
}

TEST(ConfirmDialogStart, WithoutAnActiveWhiteAreaTheBackdropStaysUnsetAndSettingsAreKept) {
    Engine::World world;
    auto* white = Engine::SceneObject::Create("whiteArea");
    white->AddComponent<Engine::Animator>();
    white->SetActive(false);
    auto* other = Engine::SceneObject::Create("OtherAnimator")->AddComponent<Engine::Animator>();
    auto* o = Engine::SceneObject::Create("Dialog");
    o->AddComponent<Engine::Animator>();
    auto* d = o->AddComponent<VimbaQorviConfirmDialog>();
    d->animator = other;
    world.Step(0.1f);
    EXPECT_FALSE(d->whiteAreaAnimator);
    EXPECT_EQ(d->animator.Get(), other);
}

} // namespace
