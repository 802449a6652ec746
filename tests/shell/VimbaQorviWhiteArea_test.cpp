/*
 * Tests the single animator record that all VimbaQorviWhiteArea instances share, and how Show,
 * Hide and enabling an area act on it. The record is static, so the fixture empties it before and
 * after each test.
 */
#include "shell/VimbaQorviWhiteArea.h"

#include "platform/World.h"

#include <gtest/gtest.h>

namespace SVimba::Zorrin::Logic {
struct VimbaQorviWhiteAreaTestAccess {
    // Returns a reference, so the fixture can clear the record as well as read it.
    static Engine::Ref<Engine::Animator>& Recorded() { return VimbaQorviWhiteArea::WhiteAreaAnimator; }
};
} // namespace SVimba::Zorrin::Logic

namespace {

using SVimba::Zorrin::Logic::VimbaQorviWhiteArea;
using Access = SVimba::Zorrin::Logic::VimbaQorviWhiteAreaTestAccess;

class WhiteAreaTest : public ::testing::Test {
protected:
    void SetUp() override { Access::Recorded() = {}; }
    void TearDown() override { Access::Recorded() = {}; }
    // The object stays inactive while its components are added, so the area finds the animator
    // when it is first enabled.
    Engine::Animator* MakeArea(const char* name) {
        auto* o = Engine::SceneObject::Create(name);
        o->SetActive(false);
        auto* a = o->AddComponent<Engine::Animator>();
        o->AddComponent<VimbaQorviWhiteArea>();
        o->SetActive(true); // created with its animator in place
        return a;
    }
    Engine::World world;
};

TEST_F(WhiteAreaTest, FirstAreaIsRecordedAndEveryEnableHidesIt) {
    Engine::Animator* first = MakeArea("whiteArea");
    EXPECT_EQ(Access::Recorded().Get(), first);
    VimbaQorviWhiteArea::Show();
    EXPECT_TRUE(first->GetBool("Running"));

    // A second area leaves the record on the first, and its enable hides the first one.
    Engine::Animator* second = MakeArea("whiteArea2");
    second->SetTrigger("Running");
    EXPECT_EQ(Access::Recorded().Get(), first);
    EXPECT_FALSE(first->GetBool("Running"));
    EXPECT_TRUE(second->GetBool("Running"));

    // Sets the first area running again, so the re-enable below has something to clear.
    VimbaQorviWhiteArea::Show();
    second->gameObject()->SetActive(false);
    second->gameObject()->SetActive(true);
    EXPECT_FALSE(first->GetBool("Running")) << "re-enabling any area hides the recorded one";

    // Once the first is destroyed, the next area created takes its place.
    Engine::Destroy(first->gameObject());
    // The destruction has taken effect after this step, and the record then reads as empty.
    world.Step(0.1f);
    EXPECT_FALSE(Access::Recorded());
    Engine::Animator* third = MakeArea("whiteArea3");
    EXPECT_EQ(Access::Recorded().Get(), third);
}

TEST_F(WhiteAreaTest, WithoutARecordShowAndHideDoNothing) {
    VimbaQorviWhiteArea::Show();
    VimbaQorviWhiteArea::Hide();
    auto* bare = Engine::SceneObject::Create("NoAnimator");
    // An area without an animator leaves the record empty, so the Show that follows still has
    // nothing to act on.
    bare->AddComponent<VimbaQorviWhiteArea>();
    EXPECT_FALSE(Access::Recorded());
    VimbaQorviWhiteArea::Show();
}

} // namespace
