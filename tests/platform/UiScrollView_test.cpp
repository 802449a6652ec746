// The scroll view: the content follows a dragging pointer, a fling leaves a velocity that the
// drag-end handler can read, inertia slows the content down, and StopMovement ends it.
#include "UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace UiTest;

namespace {

// Drags the content of an 800 by 600 scroll view with a simulated pointer and checks where it goes
// during the drag, at release and afterwards. An event trigger on the view counts drag starts and
// stores the velocity seen by the drag-end handler, while a button inside the content counts
// unwanted clicks. Fling runs a complete press, move and release; the tests then step the world
// themselves to watch the glide.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Canvas* canvas = MakeCanvas(800, 600);
        RectTransform* viewRt = MakeBox("Scroll", canvas->transform(), {400, 300}, {800, 600});
        view = viewRt->gameObject()->AddComponent<ScrollView>();
        // Anchored to the view's left edge and stretched over its height; the width of 4000 leaves
        // 3200 units outside the 800 wide view.
        content = MakeRect("Content", viewRt, {0, 0}, {0, 1}, {0, 0.5f}, {4000, 0});
        view->content = content;
        auto* trigger = viewRt->gameObject()->AddComponent<EventTrigger>();
        EventTriggerEntry begin, end;
        begin.eventID = EventTriggerType::BeginDrag;
        begin.callback.AddListener([this] { ++begins; });
        end.eventID = EventTriggerType::EndDrag;
        // Read inside the handler, because inertia changes the velocity in the frames that follow.
        end.callback.AddListener([this] { velocityAtEnd.push_back(view->velocity.x); });
        trigger->triggers = {begin, end};
        // An entry inside the content: a fling over it must not click it.
        RectTransform* entry = MakeBox("Entry", content, {400, 300}, {300, 300});
        entry->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    // Drags from x = 400 by dx per frame over n frames, then releases.
    void Fling(float dx, int n) {
        Pointer p{world};
        p.Press({400, 300});
        float x = 400;
        for (int i = 0; i < n; ++i) p.Move({x += dx, 300});
        // Released where the last move ended, so the release adds no travel: Fling(-40, 5) goes
        // from 400 to 200.
        p.Release({x, 300});
    }
    World world;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    int begins = 0, clicks = 0;
    std::vector<float> velocityAtEnd;
};

// At 40 units per frame and 60 frames per second the pointer moves at 2400 units per second, far
// beyond the limit of 350.
TEST_F(ScrollViewTest, FlingLeavesAVelocityAndTheContentGlides) {
    Fling(-40, 5);
    ASSERT_EQ(begins, 1);
    ASSERT_EQ(velocityAtEnd.size(), 1u);
    EXPECT_LT(velocityAtEnd[0], -350) << "a fast fling to the left reads as a strong negative velocity";
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(view->dragging);
    float released = content->anchoredPosition->x;
    EXPECT_LT(released, -200 + 1) << "the content followed the pointer and kept going";
    EXPECT_FLOAT_EQ(content->anchoredPosition->y, 0) << "vertical scrolling is off";

    float previousSpeed = std::fabs(view->velocity.x);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.f / 60);
        float speed = std::fabs(view->velocity.x);
        EXPECT_LE(speed, previousSpeed);
        previousSpeed = speed;
    }
    EXPECT_LT(content->anchoredPosition->x, released);
    // The cap of 600 frames, ten seconds, turns a glide that never ends into a failed check and
    // not a hang.
    for (int i = 0; i < 600 && view->velocity.x != 0; ++i) world.Step(1.f / 60);
    EXPECT_EQ(view->velocity.x, 0) << "the glide comes to rest";
}

// Three units per frame are 180 per second, below 350; the second fling, to the right, makes 3600.
TEST_F(ScrollViewTest, SlowDragGivesASmallVelocityAndStopMovementEndsTheGlide) {
    Fling(-3, 10); // crosses the drag threshold after a few frames, then creeps
    ASSERT_EQ(velocityAtEnd.size(), 1u);
    EXPECT_GT(velocityAtEnd[0], -350);
    EXPECT_LT(velocityAtEnd[0], 0);

    Fling(60, 3);
    EXPECT_GT(velocityAtEnd.back(), 350);
    view->StopMovement();
    float x = content->anchoredPosition->x;
    world.Step(1.f / 60);
    EXPECT_EQ(content->anchoredPosition->x, x);
}

TEST_F(ScrollViewTest, AnewPressStopsTheGlide) {
    Fling(-40, 5);
    ASSERT_NE(view->velocity.x, 0);
    Pointer p{world};
    p.Press({400, 300});
    EXPECT_EQ(view->velocity.x, 0);
    float x = content->anchoredPosition->x;
    // The pointer stays where it was pressed, so a change of position could only be a leftover
    // glide.
    p.Move({400, 300});
    EXPECT_EQ(content->anchoredPosition->x, x);
}

TEST_F(ScrollViewTest, InertiaOffStopsAtRelease) {
    view->inertia = false;
    Fling(-40, 5);
    float x = content->anchoredPosition->x;
    // Five moves of -40 make -200: the content covers the pointer's whole travel, including the
    // part before the drag threshold was crossed.
    EXPECT_NEAR(x, -200, 1e-3f);
    world.Step(1.f / 60);
    EXPECT_EQ(content->anchoredPosition->x, x);
}

} // namespace
