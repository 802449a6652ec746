/*
 * Checks that VimbaGroup::CreateGroup turns a page template into a named, tagged grid page under a
 * given parent, and that it returns null without a template. The parameterized test runs once per
 * GroupCase.
 */
#include "shell/VimbaGroup.h"

#include "CaseName.h"
#include "ShellTestSupport.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using SVimba::Zorrin::Logic::VimbaGroup;

namespace {

// The index counts from 0 while the number in the name counts from 1 and is padded to two digits,
// so index 8 gives Group-09.
struct GroupCase {
    int index;
    int columns;
    const char* name;
};

class VimbaGroupCreate : public ::testing::TestWithParam<GroupCase> {
protected:
    Engine::World world;
    // Built from world, so it has to be declared after it.
    ShellTest::AlbumTemplates templates{world};
};

TEST_P(VimbaGroupCreate, MakesANamedFixedColumnPageUnderTheParent) {
    const GroupCase c = GetParam();
    auto* parent = ShellTest::MakeUIObject("Content");
    // A parent scale other than one makes the later local scale check meaningful: the page must
    // keep its own scale at one.
    parent->transform()->SetLocalScale({2, 2, 2});
    Engine::SceneObject* page =
        VimbaGroup::CreateGroup(templates.page, parent->transform(), c.index, c.columns);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name, c.name);
    EXPECT_EQ(page->GetComponent<VimbaGroup>()->Index, c.index);
    EXPECT_EQ(page->transform()->parent(), parent->transform());
    EXPECT_EQ(page->transform()->localScale(), Engine::Vector3::one());
    auto* rect = dynamic_cast<Engine::RectTransform*>(page->transform());
    EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Engine::Vector2(0, 0));
    auto* grid = page->GetComponent<Engine::GridLayout>();
    EXPECT_EQ(grid->constraint, Engine::GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, c.columns);
    EXPECT_EQ(page->tag, "Group");
    // The template keeps its own settings.
    EXPECT_EQ(templates.page->GetComponent<Engine::GridLayout>()->constraint,
              Engine::GridConstraint::Flexible);
}

// Indexes 8 and 9 sit on both sides of the step from a padded to a true two-digit number, and 98
// gives the largest such number, 99.
INSTANTIATE_TEST_SUITE_P(Pages, VimbaGroupCreate,
                         ::testing::Values(GroupCase{0, 3, "Group-01"}, GroupCase{8, 3, "Group-09"},
                                           GroupCase{9, 1, "Group-10"}, GroupCase{98, 10, "Group-99"}),
                         CaseNames::ByField(&GroupCase::name));

TEST(VimbaGroup, WithoutTemplateMakesNothing) {
    Engine::World world;
    EXPECT_EQ(VimbaGroup::CreateGroup(nullptr, nullptr, 0, 3), nullptr);
}

} // namespace
