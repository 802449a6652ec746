/*
 * Checks that VimbaPointer::CreatePointer builds one dot under the parent, linked to the page's
 * VimbaGroup and wired to a button press. It also checks that a missing page, template or parent
 * yields no dot. The fixture supplies the world, the templates, a parent and a page made by
 * VimbaGroup.
 */
#include "shell/VimbaPointer.h"

#include "ShellTestSupport.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaGroup.h"

#include <gtest/gtest.h>

using namespace SVimba::Zorrin::Logic;

namespace {

class VimbaPointerTest : public ::testing::Test {
protected:
    Engine::World world;
    ShellTest::AlbumTemplates templates{world};
    Engine::SceneObject* parent = ShellTest::MakeUIObject("Pointers");
    // Members initialize in declaration order, and this one needs both world and templates to
    // exist already.
    Engine::SceneObject* page = VimbaGroup::CreateGroup(templates.page, nullptr, 4, 3);
};

TEST_F(VimbaPointerTest, MakesANamedDotStandingForItsPage) {
    // The index counts from 0, so 4 gives the name Pointer-05 below.
    VimbaPointer::CreatePointer(4, page, templates.pointer, parent->transform());
    ASSERT_EQ(parent->transform()->childCount(), 1);
    Engine::SceneObject* dot = parent->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(dot->name, "Pointer-05");
    EXPECT_EQ(dot->tag, "Pointer");
    EXPECT_EQ(dot->GetComponent<VimbaPointer>()->group.Get(), page->GetComponent<VimbaGroup>());
    EXPECT_EQ(dot->transform()->localScale(), Engine::Vector3::one());
    auto* rect = dynamic_cast<Engine::RectTransform*>(dot->transform());
    EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Engine::Vector2(0, 0));
    EXPECT_EQ(dot->GetComponent<Engine::Button>()->onClick.ListenerCount(), 1u);
    // A press without a hub in the scene does nothing.
    dot->GetComponent<Engine::Button>()->onClick.Invoke();
}

TEST_F(VimbaPointerTest, AbsentPageTemplateOrParentMakesNoDot) {
    VimbaPointer::CreatePointer(0, nullptr, templates.pointer, parent->transform());
    VimbaPointer::CreatePointer(0, page, nullptr, parent->transform());
    VimbaPointer::CreatePointer(0, page, templates.pointer, nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // The child count can't reveal a dot left without a parent, as the third call might leave, so
    // the active objects of the whole world are searched as well.
    int pointers = 0;
    world.ForEachActive(
        [&](Engine::SceneObject* o) { pointers += o->GetComponent<VimbaPointer>() != nullptr; });
    EXPECT_EQ(pointers, 0);
}

} // namespace
