#include "shell/VimbaQorviScrollSlider.h"

#include "CaseName.h"
#include "ShellTestSupport.h"
#include "platform/Application.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaPointer.h"
#include "shell/VimbaQorviUIEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace SVimba::Zorrin::Logic {

struct VimbaQorviScrollSliderTestAccess {
    static int& LoadCount() { return VimbaQorviScrollSlider::loadCount; }
    static bool IsLerping(const VimbaQorviScrollSlider& s) { return s.isLerping; }
    static Engine::Vector3 Target(const VimbaQorviScrollSlider& s) { return s.groupAnchoredPosition; }
};

// Receives the slider's page-change message by name, as the album table does.
class PageChangeRecorder : public Engine::Component {
    ENGINE_COMPONENT(PageChangeRecorder)
public:
    std::vector<int> pages;
    void OnChangeGroup(int page) { pages.push_back(page); }
};

ENGINE_REFLECT(PageChangeRecorder, t) {
    t.Method("OnChangeGroup", &PageChangeRecorder::OnChangeGroup);
}

} // namespace SVimba::Zorrin::Logic

using namespace SVimba::Zorrin::Logic;
using Access = VimbaQorviScrollSliderTestAccess;

namespace {

constexpr float kPageStep = 520; // page cell 400 wide plus spacing 120
constexpr float kDt = 1 / 60.f;

class ScrollSliderTest : public ::testing::Test {
protected:
    Engine::World world;
    ShellTest::AdServiceScope ads;
    ShellTest::LogCapture log;
    Engine::SceneObject* sliderObject = nullptr;
    Engine::RectTransform* content = nullptr;
    VimbaQorviScrollSlider* slider = nullptr;
    Engine::ScrollView* scrollView = nullptr;
    Engine::Button* next = nullptr;
    Engine::Button* previous = nullptr;
    Engine::Text* counter = nullptr;
    PageChangeRecorder* recorder = nullptr;
    Engine::GridLayout* dotsGrid = nullptr;
    std::vector<Engine::SceneObject*> pages;
    std::vector<Engine::Image*> dots;
    std::shared_ptr<Engine::Sprite> enabledSprite = std::make_shared<Engine::Sprite>();
    std::shared_ptr<Engine::Sprite> disabledSprite = std::make_shared<Engine::Sprite>();

    void SetUp() override {
        Access::LoadCount() = 0;
        VimbaQorviUIEventsTestAccess::LoadCount() = 0;
        Engine::Screen::width = 1280;
        Engine::Screen::height = 720;
    }

    // A slider 400 x 300 at the origin with pageCount pages, kPageStep apart, two entries each.
    void Build(int pageCount, int startIndex = 0, bool loop = true) {
        auto* camera = Engine::SceneObject::Create("MainCamera");
        camera->tag = "MainCamera";
        camera->AddComponent<Engine::Camera>();

        sliderObject = ShellTest::MakeUIObject("ScrollSlider");
        dynamic_cast<Engine::RectTransform*>(sliderObject->transform())->sizeDelta = {400, 300};
        scrollView = sliderObject->AddComponent<Engine::ScrollView>();
        slider = sliderObject->AddComponent<VimbaQorviScrollSlider>();
        content = dynamic_cast<Engine::RectTransform*>(
            ShellTest::MakeUIObject("Content", sliderObject->transform())->transform());
        // Anchored at the slider's left edge, so the snapped page sits at the slider's centre.
        content->anchorMin = content->anchorMax = {0, 0.5f};
        slider->scrollContent = content;
        scrollView->content = content;
        auto* pageGrid = content->gameObject()->AddComponent<Engine::GridLayout>();
        pageGrid->constraint = Engine::GridConstraint::FixedRowCount;
        pageGrid->constraintCount = 1;
        slider->groupsGridLayout = pageGrid;

        auto* dotsObject = ShellTest::MakeUIObject("Pointers");
        dynamic_cast<Engine::RectTransform*>(dotsObject->transform())->sizeDelta = {200, 20};
        dotsGrid = dotsObject->AddComponent<Engine::GridLayout>();
        slider->pointersGridLayout = dotsGrid;

        for (int i = 0; i < pageCount; ++i) {
            auto* page = ShellTest::MakeUIObject(
                "Group-" + std::string(i + 1 <= 9 ? "0" : "") + std::to_string(i + 1), content);
            page->tag = "Group";
            page->AddComponent<VimbaGroup>()->Index = i;
            for (int k = 0; k < 2; ++k) ShellTest::MakeUIObject("Entry", page->transform());
            pages.push_back(page);

            auto* dot = ShellTest::MakeUIObject("Pointer-" + std::string(i + 1 <= 9 ? "0" : "") +
                                                    std::to_string(i + 1),
                                                dotsObject->transform());
            dot->tag = "Pointer";
            dot->AddComponent<VimbaPointer>()->group = page->GetComponent<VimbaGroup>();
            auto* image = dot->AddComponent<Engine::Image>();
            image->color = {0.2f, 0.4f, 0.6f, 0.8f};
            dots.push_back(image);
        }

        next = Engine::SceneObject::Create("Next")->AddComponent<Engine::Button>();
        previous = Engine::SceneObject::Create("Previous")->AddComponent<Engine::Button>();
        slider->nextButton = next->transform();
        slider->previousButton = previous->transform();
        counter = Engine::SceneObject::Create("Counter")->AddComponent<Engine::Text>();
        slider->currentGroupText = counter;
        recorder = Engine::SceneObject::Create("Table")->AddComponent<PageChangeRecorder>();
        slider->callBackHolder = recorder->transform();
        slider->pointerEnabled = enabledSprite;
        slider->pointerDisabled = disabledSprite;
        slider->loop = loop;
        slider->currentGroupIndex = startIndex;
        world.Step(kDt, kDt);
    }

    // A page's centre relative to the slider's centre.
    float PageX(int i) const {
        return sliderObject->transform()
            ->InverseTransformPoint(pages[static_cast<std::size_t>(i)]->transform()->position())
            .x;
    }
    // Drags the content so that this point between pages lies under the slider's centre.
    void DragTo(float pagePosition) {
        int below = static_cast<int>(pagePosition);
        float frac = pagePosition - below;
        float x = PageX(below);
        if (frac > 0) x += (PageX(below + 1) - x) * frac;
        content->anchoredPosition = {content->anchoredPosition->x - x, 0};
    }
    bool EntriesActive(int page) const {
        return pages[static_cast<std::size_t>(page)]->transform()->GetChild(0)->gameObject()->activeSelf();
    }
};

TEST_F(ScrollSliderTest, StartGoesToTheHandedPageInOneFrame) {
    Build(3, 2);
    EXPECT_EQ(slider->groups.size(), 3u);
    EXPECT_EQ(slider->pointers.size(), 3u);
    EXPECT_EQ(slider->currentGroupIndex, 2);
    EXPECT_NEAR(PageX(2), 0, 1e-3);
    EXPECT_NEAR(PageX(1), -kPageStep, 1e-3);
    EXPECT_EQ(counter->text, "3/3");
    EXPECT_EQ(recorder->pages, std::vector<int>{2});
    EXPECT_FALSE(Access::IsLerping(*slider));
    EXPECT_EQ(ads.service.interstitials, 0);
}

TEST_F(ScrollSliderTest, PageMoveEasesAtLerpSpeedAndSettles) {
    Build(3, 2);
    slider->NextGroup(); // loops to page 0
    ASSERT_EQ(slider->currentGroupIndex, 0);
    float x = content->anchoredPosition->x;
    const float target = Access::Target(*slider).x;
    const float t = 8 * kDt;
    world.Step(kDt, kDt);
    float expected = x + (target - x) * t;
    EXPECT_NEAR(content->anchoredPosition->x, expected, 1e-3);
    EXPECT_EQ(content->anchoredPosition->y, 0);
    for (int i = 0; i < 200 && Access::IsLerping(*slider); ++i) world.Step(kDt, kDt);
    EXPECT_FALSE(Access::IsLerping(*slider));
    EXPECT_LE(std::fabs(content->anchoredPosition->x - target), 5);
    EXPECT_LE(std::fabs(PageX(0)), 5);
    // At rest the content stays where it is.
    float rest = content->anchoredPosition->x;
    world.Step(kDt, kDt);
    EXPECT_EQ(content->anchoredPosition->x, rest);
}

TEST_F(ScrollSliderTest, DragBeginStopsTheSnap) {
    Build(3, 0);
    slider->NextGroup();
    slider->OnDragBegin();
    float x = content->anchoredPosition->x;
    world.Step(kDt, kDt);
    EXPECT_EQ(content->anchoredPosition->x, x);
}

struct ButtonsCase {
    int pages;
    int index;
    bool previousOn;
    bool nextOn;
    std::string text;
};

class ScrollSliderButtons : public ScrollSliderTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ScrollSliderButtons, FollowThePagePosition) {
    const ButtonsCase c = GetParam();
    Build(c.pages, c.index);
    EXPECT_EQ(previous->interactable, c.previousOn);
    EXPECT_EQ(next->interactable, c.nextOn);
    EXPECT_EQ(counter->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ScrollSliderButtons,
    ::testing::Values(ButtonsCase{1, 0, false, false, "1/1"}, ButtonsCase{2, 0, false, true, "1/2"},
                      ButtonsCase{2, 1, true, false, "2/2"}, ButtonsCase{3, 1, true, true, "2/3"},
                      ButtonsCase{5, 1, true, true, "2/5"}, ButtonsCase{5, 4, true, false, "5/5"},
                      // An index past the pages shows the nearest page that exists.
                      ButtonsCase{3, 7, true, false, "3/3"}, ButtonsCase{3, -2, false, true, "1/3"},
                      ButtonsCase{10, 109, true, false, "10/10"}),
    [](const auto& info) {
        return "Pages" + CaseNames::Number(info.param.pages) + "Index" + CaseNames::Number(info.param.index);
    });

struct MoveCase {
    int pages;
    bool loop;
    int start;
    bool forward;
    int expected;
};

class ScrollSliderMoves : public ScrollSliderTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ScrollSliderMoves, NextAndPreviousStepWrapOrStay) {
    const MoveCase c = GetParam();
    Build(c.pages, c.start, c.loop);
    recorder->pages.clear();
    c.forward ? slider->NextGroup() : slider->PreviousGroup();
    EXPECT_EQ(slider->currentGroupIndex, c.expected);
    EXPECT_EQ(counter->text, std::to_string(c.expected + 1) + "/" + std::to_string(c.pages));
    // The page is reported and counted even when the index did not change.
    EXPECT_EQ(recorder->pages, std::vector<int>{c.expected});
    EXPECT_EQ(ads.service.interstitials, 1);
    EXPECT_EQ(Access::LoadCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, ScrollSliderMoves,
                         ::testing::Values(MoveCase{3, true, 0, true, 1}, MoveCase{3, true, 2, true, 0},
                                           MoveCase{3, false, 2, true, 2}, MoveCase{3, true, 0, false, 2},
                                           MoveCase{3, false, 0, false, 0}, MoveCase{3, true, 2, false, 1},
                                           MoveCase{1, true, 0, true, 0}, MoveCase{1, false, 0, false, 0}),
                         [](const auto& info) {
                             const MoveCase& c = info.param;
                             return "Pages" + CaseNames::Number(c.pages) + (c.loop ? "Looped" : "Unlooped") +
                                    "From" + CaseNames::Number(c.start) + (c.forward ? "Forward" : "Back");
                         });

TEST_F(ScrollSliderTest, OnePageNextDimsAndRelightsItsDot) {
    Build(1);
    dots[0]->sprite = nullptr;
    slider->NextGroup();
    EXPECT_EQ(dots[0]->sprite, enabledSprite);
    EXPECT_FLOAT_EQ(dots[0]->color->a, 1.0f);
    EXPECT_EQ(recorder->pages, (std::vector<int>{0, 0}));
    EXPECT_EQ(ads.service.interstitials, 1);
}

TEST_F(ScrollSliderTest, DotsShowTheCurrentPageOnly) {
    Build(3);
    slider->NextGroup();
    EXPECT_EQ(dots[0]->sprite, disabledSprite);
    EXPECT_FLOAT_EQ(dots[0]->color->a, 0.3f);
    EXPECT_FLOAT_EQ(dots[0]->color->r, 0.2f);
    EXPECT_FLOAT_EQ(dots[0]->color->b, 0.6f);
    EXPECT_EQ(dots[1]->sprite, enabledSprite);
    EXPECT_FLOAT_EQ(dots[1]->color->a, 1.0f);
    // A dot that has never been current keeps its own look.
    EXPECT_EQ(dots[2]->sprite, nullptr);
    EXPECT_FLOAT_EQ(dots[2]->color->a, 0.8f);
}

struct FarCase {
    int index;
    std::vector<bool> active;
};

class ScrollSliderFarPages : public ScrollSliderTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(ScrollSliderFarPages, OnlyTheCurrentPageAndItsNeighboursKeepEntries) {
    const FarCase c = GetParam();
    Build(5, c.index);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(EntriesActive(p), c.active[static_cast<std::size_t>(p)]) << "page " << p;
        EXPECT_TRUE(pages[static_cast<std::size_t>(p)]->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(FivePages, ScrollSliderFarPages,
                         ::testing::Values(FarCase{0, {true, true, false, false, false}},
                                           FarCase{2, {false, true, true, true, false}},
                                           FarCase{4, {false, false, false, true, true}}),
                         [](const auto& info) { return "AtPage" + CaseNames::Number(info.param.index); });

TEST_F(ScrollSliderTest, FarPagesComeBackWhenTheyBecomeNeighbours) {
    Build(5, 0);
    slider->NextGroup();
    slider->NextGroup();
    EXPECT_FALSE(EntriesActive(0));
    EXPECT_TRUE(EntriesActive(3));
    slider->PreviousGroup();
    EXPECT_TRUE(EntriesActive(0));
    EXPECT_FALSE(EntriesActive(3));
}

struct FlingCase {
    float velocity;
    int expected;
    int counted;
};

class ScrollSliderFling : public ScrollSliderTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(ScrollSliderFling, StrictThresholdsOrTheNearestPage) {
    const FlingCase c = GetParam();
    Build(4, 1);
    DragTo(3); // page 3 under the slider
    scrollView->velocity = {c.velocity, 0};
    slider->OnDragEnd();
    EXPECT_EQ(slider->currentGroupIndex, c.expected);
    EXPECT_EQ(scrollView->velocity, Engine::Vector2(0, 0));
    EXPECT_EQ(ads.service.interstitials, c.counted);
    EXPECT_EQ(Access::LoadCount(), c.counted);
}

INSTANTIATE_TEST_SUITE_P(Velocities, ScrollSliderFling,
                         ::testing::Values(FlingCase{-351, 2, 1}, FlingCase{-350, 3, 0}, FlingCase{0, 3, 0},
                                           FlingCase{350, 3, 0}, FlingCase{351, 0, 1}),
                         [](const auto& info) {
                             return "Velocity" + CaseNames::Number(info.param.velocity);
                         });

TEST_F(ScrollSliderTest, NearestPageTieKeepsTheEarlierPage) {
    Build(3, 0);
    // Pages 1 and 2 at the same distance on either side of the slider.
    DragTo(1.5f);
    slider->OnDragEnd();
    EXPECT_EQ(slider->currentGroupIndex, 1);
}

TEST_F(ScrollSliderTest, NearestPageTakesThePagesOwnIndex) {
    Build(3, 0);
    pages[2]->GetComponent<VimbaGroup>()->Index = 1;
    DragTo(2);
    slider->OnDragEnd();
    EXPECT_EQ(slider->currentGroupIndex, 1);
}

TEST_F(ScrollSliderTest, InterstitialOnFirstAndFourthMoveWhateverTheSource) {
    Build(5, 0);
    auto* hub = Engine::SceneObject::Create("UIEvents")->AddComponent<VimbaQorviUIEvents>();
    std::vector<int> asked;
    auto record = [&] { asked.push_back(ads.service.interstitials); };

    world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, true}); // 1: arrow key
    world.Step(kDt, kDt);
    record();
    world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, false});
    world.Step(kDt, kDt);
    slider->NextGroup(); // 2: button
    record();
    hub->PointerButtonEvent(dots[0]->GetComponent<VimbaPointer>()); // dot press: not counted
    record();
    DragTo(2);
    scrollView->velocity = {0, 0};
    slider->OnDragEnd(); // settling drag: not counted
    record();
    scrollView->velocity = {-400, 0};
    slider->OnDragEnd(); // 3: fling
    record();
    world.NextInput().keys.push_back({Engine::KeyCode::LeftArrow, true}); // 4: arrow key back
    world.Step(kDt, kDt);
    record();
    slider->NextGroup(); // 5
    record();

    EXPECT_EQ(asked, (std::vector<int>{1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(Access::LoadCount(), 5);
    // The hub's own counter is not touched by page turns.
    EXPECT_EQ(VimbaQorviUIEventsTestAccess::LoadCount(), 0);
}

TEST_F(ScrollSliderTest, DotPressMovesToItsPageWithoutCounting) {
    Build(4, 0);
    auto* hub = Engine::SceneObject::Create("UIEvents")->AddComponent<VimbaQorviUIEvents>();
    hub->PointerButtonEvent(dots[3]->GetComponent<VimbaPointer>());
    EXPECT_EQ(slider->currentGroupIndex, 3);
    EXPECT_EQ(dots[0]->sprite, disabledSprite);
    EXPECT_EQ(dots[3]->sprite, enabledSprite);
    EXPECT_EQ(counter->text, "4/4");
    EXPECT_EQ(Access::LoadCount(), 0);
    EXPECT_EQ(ads.service.interstitials, 0);
    // An absent pointer or one without a page does nothing.
    hub->PointerButtonEvent(nullptr);
    auto* loose = Engine::SceneObject::Create("Loose")->AddComponent<VimbaPointer>();
    hub->PointerButtonEvent(loose);
    EXPECT_EQ(slider->currentGroupIndex, 3);
}

TEST_F(ScrollSliderTest, GridsSizedFromTheSliderAndResizedOnAspectChangeOnly) {
    Build(2);
    auto* pageGrid = slider->groupsGridLayout.Get();
    EXPECT_EQ(pageGrid->cellSize, Engine::Vector2(400, 300));
    EXPECT_NEAR(pageGrid->spacing.x, 120, 1e-4);
    EXPECT_EQ(pageGrid->spacing.y, 0);
    EXPECT_NEAR(dotsGrid->cellSize.x, 7.2f, 1e-4);
    EXPECT_NEAR(dotsGrid->cellSize.y, 20, 1e-4);
    EXPECT_NEAR(dotsGrid->spacing.x, 0.4f, 1e-4);

    pageGrid->cellSize = {1, 1};
    world.Step(kDt, kDt);
    EXPECT_EQ(pageGrid->cellSize, Engine::Vector2(1, 1)); // same aspect: untouched

    Engine::Vector3 target = Access::Target(*slider);
    bool lerping = Access::IsLerping(*slider);
    dotsGrid->cellSize = {1, 1};
    Engine::Screen::width = 720;
    Engine::Screen::height = 1280;
    world.Step(kDt, kDt);
    EXPECT_EQ(pageGrid->cellSize, Engine::Vector2(400, 300));
    EXPECT_NEAR(dotsGrid->cellSize.x, 7.2f, 1e-4);
    EXPECT_NEAR(dotsGrid->cellSize.y, 20, 1e-4);
    EXPECT_EQ(Access::Target(*slider), target);
    EXPECT_EQ(Access::IsLerping(*slider), lerping);
    pageGrid->cellSize = {1, 1};
    world.Step(kDt, kDt);
    EXPECT_EQ(pageGrid->cellSize, Engine::Vector2(1, 1));
}

TEST_F(ScrollSliderTest, WithoutPagesWarnsAndIgnoresEveryMove) {
    Build(0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "No groups found"), 1);
    slider->NextGroup();
    slider->PreviousGroup();
    scrollView->velocity = {-500, 0};
    slider->OnDragEnd();
    slider->GoToCurrentGroup();
    world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, true});
    world.Step(kDt, kDt);
    EXPECT_EQ(ads.service.interstitials, 0);
    EXPECT_EQ(Access::LoadCount(), 0);
    EXPECT_TRUE(recorder->pages.empty());
    EXPECT_EQ(counter->text, "");
}

// Settings and pages whose objects were destroyed count as unset and are skipped.
TEST_F(ScrollSliderTest, DestroyedWidgetsAndPagesAreSkipped) {
    Build(3, 0);
    for (Engine::SceneObject* gone :
         {next->gameObject(), counter->gameObject(), recorder->gameObject(), pages[2], dots[1]->gameObject()})
        Engine::Destroy(gone);
    world.Step(kDt, kDt);
    ASSERT_FALSE(slider->nextButton);
    ASSERT_FALSE(slider->groups[2]);

    slider->NextGroup(); // page 1: its dot is gone
    EXPECT_EQ(slider->currentGroupIndex, 1);
    EXPECT_TRUE(previous->interactable);
    EXPECT_EQ(dots[0]->sprite, disabledSprite);
    slider->NextGroup(); // page 2 is gone: no target, no far-page pass over it
    EXPECT_EQ(slider->currentGroupIndex, 2);
    scrollView->velocity = {0, 0};
    slider->OnDragEnd(); // the nearest page among those left
    EXPECT_LE(slider->currentGroupIndex, 1);
    for (int i = 0; i < 5; ++i) world.Step(kDt, kDt);
    EXPECT_EQ(Access::LoadCount(), 2);
}

TEST_F(ScrollSliderTest, UnsetWidgetsAreSkipped) {
    auto* bare = ShellTest::MakeUIObject("BareSlider");
    auto* page = ShellTest::MakeUIObject("Group-01");
    page->tag = "Group";
    page->AddComponent<VimbaGroup>();
    auto* s = bare->AddComponent<VimbaQorviScrollSlider>();
    s->currentGroupIndex = 3;
    world.Step(kDt, kDt);
    s->NextGroup();
    s->OnDragEnd();
    EXPECT_EQ(s->currentGroupIndex, 0);
    EXPECT_EQ(ads.service.interstitials, 1);
}

} // namespace
