/*
 * Pins how the drawing contents raise their sorting order above both their own value and the last
 * filled part's, and when that counter goes back to zero. It also covers the static lookup of
 * contents by index, which gives null rather than failing for an index without contents.
 */
#include "GameFixture.h"

#include <gtest/gtest.h>

using namespace CoreTest;

TEST(VimbaQorviDrawingContents, StackingStepLiftsAboveTheLastFilledPart) {
    struct Case {
        int current, lastPart, expected;
    };
    // The result is the larger of the two orders plus one: 4 and 9 give 10, 4 and 2 give 5.
    const Case cases[] = {{4, 9, 10}, {4, 2, 5}, {0, 0, 1}, {5, 5, 6}, {5, 6, 7}, {5, 0, 6}};
    Engine::World world;
    auto* contents = SceneObject::Create("C")->AddComponent<L::VimbaQorviDrawingContents>();
    for (const Case& c : cases) {
        contents->currentSortingOrder = c.current;
        contents->lastPartSortingOrder = c.lastPart;
        contents->RaiseSortingOrderForNewObject();
        EXPECT_EQ(contents->currentSortingOrder, c.expected) << c.current << " / " << c.lastPart;
        EXPECT_EQ(contents->lastPartSortingOrder, c.lastPart);
    }
}

TEST(VimbaQorviDrawingContents, CounterStartsAtZeroOnFirstActivationOnly) {
    Engine::World world;
    SceneObject* o = SceneObject::Create("C");
    // Switched off before the component is added, so its start cannot run in the first step.
    o->SetActive(false);
    auto* contents = o->AddComponent<L::VimbaQorviDrawingContents>();
    contents->currentSortingOrder = 7;
    world.Step(kDt);
    EXPECT_EQ(contents->currentSortingOrder, 7); // not started while inactive
    o->SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(contents->currentSortingOrder, 0);
    // Start runs once per component, so a count made after it must survive switching the object
    // off and on.
    contents->currentSortingOrder = 3;
    o->SetActive(false);
    o->SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(contents->currentSortingOrder, 3);
}

TEST(VimbaQorviArea, ContentsAtTreatsOutOfRangeAndUnsetEntriesAsAbsent) {
    Engine::World world;
    ResetCoreStatics();
    auto* contents = SceneObject::Create("C")->AddComponent<L::VimbaQorviDrawingContents>();
    // Index 0 exists but is unset, while 2 is one past the end; both must read as null.
    L::VimbaQorviArea::shapesDrawingContents = {nullptr, contents};
    EXPECT_EQ(L::VimbaQorviArea::ContentsAt(-1), nullptr);
    EXPECT_EQ(L::VimbaQorviArea::ContentsAt(0), nullptr);
    EXPECT_EQ(L::VimbaQorviArea::ContentsAt(1), contents);
    EXPECT_EQ(L::VimbaQorviArea::ContentsAt(2), nullptr);
    // The list is class-wide, so the entry would otherwise outlast this test's world.
    ResetCoreStatics();
}
