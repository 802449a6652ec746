// Pointer events from the input model to the topmost raycast target: clicks, enter and exit, press
// and release, drags, for mouse and touch, in the frame's UI dispatch step.
#include "CaseName.h"
#include "UiTestHelpers.h"
#include "platform/ui/PointerDispatch.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTest;

namespace {

// Steps a World with scripted mouse and touch input and compares what the UI reports with the
// expected order. In the PointerTest cases, button clicks and trigger events append strings to one
// shared log, so a single comparison checks both which events came and their sequence. The
// StillPointer cases work on casts instead: a PointerDispatch object that may reuse its last
// result must agree with the static RaycastAll after a change to the scene. Input and Screen are
// static state that outlives a World, so the fixtures reset them around each test.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    World world;
    std::vector<std::string> log;

    Button* MakeButton(const std::string& name, Transform* parent, Vector2 center, Vector2 size) {
        RectTransform* rt = MakeBox(name, parent, center, size);
        auto* b = rt->gameObject()->AddComponent<Button>();
        // The name is captured by value, since the parameter is a reference that may be gone by
        // the time a click arrives.
        b->onClick.AddListener([this, name] { log.push_back(name); });
        return b;
    }
    // Logs each event as the object's name and the numeric value of its type, so entering "a"
    // gives "a:0". Tests with literal strings depend on these values: 0 is enter, 1 exit, 3 up, 13
    // begin drag and 14 end drag. The object must outlive its events, as its name is read when one
    // fires.
    EventTrigger* Trigger(SceneObject* o, std::initializer_list<EventTriggerType> types) {
        auto* t = o->AddComponent<EventTrigger>();
        for (EventTriggerType type : types) {
            EventTriggerEntry e;
            e.eventID = type;
            e.callback.AddListener(
                [this, o, type] { log.push_back(o->name + ":" + std::to_string(int(type))); });
            t->triggers.push_back(e);
        }
        return t;
    }
};

struct HitCase {
    const char* name;
    Vector2 at;
    std::vector<std::string> clicked;
};

// "back" spans x 300..500, "front" (later in the hierarchy, so on top) spans x 400..600.
TEST_F(PointerTest, ClickReachesTheTopmostTargetOnly) {
    const HitCase cases[] = {
        {"overlap goes to the later sibling", {450, 300}, {"front"}},
        {"back alone", {350, 300}, {"back"}},
        {"front alone", {550, 300}, {"front"}},
        {"outside both", {700, 300}, {}},
    };
    Canvas* canvas = MakeCanvas(800, 600);
    MakeButton("back", canvas->transform(), {400, 300}, {200, 100});
    MakeButton("front", canvas->transform(), {500, 300}, {200, 100});
    Pointer p{world};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One Pointer serves all the cases, so the log is emptied to leave only the clicks of the
        // current one.
        log.clear();
        p.Click(c.at);
        EXPECT_EQ(log, c.clicked);
    }
}

TEST_F(PointerTest, CoversBlockUnlessTheyAreNotRaycastTargets) {
    Canvas* canvas = MakeCanvas(800, 600);
    Button* button = MakeButton("button", canvas->transform(), {400, 300}, {200, 100});
    // Created after the button, so it lies on top; it spans x 200..600 and y 100..500 and hides
    // the button completely.
    RectTransform* cover = MakeBox("cover", canvas->transform(), {400, 300}, {400, 400});
    Pointer p{world};
    p.Click({400, 300});
    EXPECT_TRUE(log.empty()) << "a covering image takes the press";

    // The cover stays active and in place; without the flag the cast passes through to the button
    // below.
    cover->gameObject()->GetComponent<Image>()->raycastTarget = false;
    p.Click({400, 300});
    EXPECT_EQ(log, std::vector<std::string>{"button"});

    // A disabled cover and an inactive one take nothing either; a non-interactable button on top
    // takes the press but clicks nothing.
    log.clear();
    Button* top = MakeButton("top", canvas->transform(), {400, 300}, {50, 50});
    top->interactable = false;
    p.Click({400, 300});
    EXPECT_TRUE(log.empty());
    // Once inactive, the top button no longer takes the press, and the cover is still no raycast
    // target, so the first button gets the click.
    top->gameObject()->SetActive(false);
    p.Click({400, 300});
    EXPECT_EQ(log, std::vector<std::string>{"button"});
    (void)button;
}

TEST_F(PointerTest, HigherCanvasIsOnTopWhateverTheHierarchy) {
    // The high canvas is created first, so creation order alone would put "onLow" on top; the
    // orders 5 and 0 must decide instead.
    Canvas* high = MakeCanvas(800, 600, "High", 5);
    Canvas* low = MakeCanvas(800, 600, "Low", 0);
    MakeButton("onHigh", high->transform(), {400, 300}, {100, 100});
    MakeButton("onLow", low->transform(), {400, 300}, {100, 100});
    Pointer p{world};
    p.Click({400, 300});
    EXPECT_EQ(log, std::vector<std::string>{"onHigh"});
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverThePressedButton) {
    Canvas* canvas = MakeCanvas(800, 600);
    Button* a = MakeButton("a", canvas->transform(), {200, 300}, {100, 100});
    MakeButton("b", canvas->transform(), {600, 300}, {100, 100});
    Pointer p{world};
    p.Press({200, 300});
    EXPECT_TRUE(a->pressed);
    // Button a spans x 150..250 and b 550..650, so the release lands on a button that was never
    // pressed and neither one clicks.
    p.Move({600, 300});
    p.Release({600, 300});
    EXPECT_TRUE(log.empty());
    // The release clears the pressed state even though the pointer has left the button.
    EXPECT_FALSE(a->pressed);
    // Pressed and released within one frame still clicks, in the next frame.
    world.NextInput().buttons = {{0, true}, {0, false}};
    p.Move({200, 300});
    EXPECT_TRUE(log.empty());
    p.Move({200, 300});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(PointerTest, TouchDrivesThePointerAndALiftedFingerExits) {
    using T = EventTriggerType;
    Canvas* canvas = MakeCanvas(800, 600);
    Button* a = MakeButton("a", canvas->transform(), {200, 300}, {100, 100});
    Trigger(a->gameObject(), {T::PointerEnter, T::PointerExit});
    // A frame without input must not count as a pointer resting at some default position, or an
    // enter could be logged here.
    world.Step(1.f / 60);
    EXPECT_TRUE(log.empty()) << "no pointer has reported yet";
    world.NextInput().fingers.push_back({7, {210, 290}, true});
    world.Step(1.f / 60);
    // The same finger id, 7, ties this lift to the touch above.
    world.NextInput().fingers.push_back({7, {210, 290}, false});
    world.Step(1.f / 60);
    // This extra frame is needed for the exit: the lift frame logs the click, and "a:1" follows
    // one dispatch later.
    world.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a", "a:1"}));
}

// The lift frame's updates still see the finger over what it was over: its exits come in the next
// frame's dispatch, after the up and the click.
TEST_F(PointerTest, ALiftedFingerExitsInTheFrameAfterTheLift) {
    using T = EventTriggerType;
    Canvas* canvas = MakeCanvas(800, 600);
    Button* a = MakeButton("a", canvas->transform(), {200, 300}, {100, 100});
    Trigger(a->gameObject(), {T::PointerEnter, T::PointerExit, T::PointerUp});
    world.NextInput().fingers.push_back({7, {210, 290}, true});
    world.Step(1.f / 60);
    world.Step(1.f / 60);
    // Drops the enter logged by the touch, so the checks below see just what the lift causes.
    log.clear();
    world.NextInput().fingers.push_back({7, {210, 290}, false});
    world.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "a"}));
    world.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "a", "a:1"}));
    // A further frame shows that the exit is sent once and not repeated while no finger is down.
    world.Step(1.f / 60);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PointerTest, TriggerEventsArriveInOrder) {
    using T = EventTriggerType;
    Canvas* canvas = MakeCanvas(800, 600);
    // The area spans x 250..550 and y 150..450, so (100, 100) and (700, 300) are outside it.
    RectTransform* area = MakeBox("area", canvas->transform(), {400, 300}, {300, 300});
    Trigger(area->gameObject(), {T::PointerEnter, T::PointerExit, T::PointerDown, T::PointerUp,
                                 T::PointerClick, T::BeginDrag, T::Drag, T::EndDrag});
    auto name = [](T t) { return "area:" + std::to_string(int(t)); };
    Pointer p{world};
    p.Move({100, 100});
    EXPECT_TRUE(log.empty());
    p.Move({400, 300});
    EXPECT_EQ(log, std::vector<std::string>{name(T::PointerEnter)});
    log.clear();
    p.Press({400, 300});
    p.Move({405, 300}); // under the drag threshold
    EXPECT_EQ(log, std::vector<std::string>{name(T::PointerDown)});
    log.clear();
    // At 30 pixels from the press the threshold is crossed, which gives BeginDrag and the first
    // Drag in one go; the move to 460 adds the second Drag.
    p.Move({430, 300});
    p.Move({460, 300});
    // The same object took the press, the drag and the release, so the click survives the drag.
    // EndDrag comes last, after the up and the click.
    p.Release({460, 300});
    EXPECT_EQ(log, (std::vector<std::string>{name(T::BeginDrag), name(T::Drag), name(T::Drag),
                                             name(T::PointerUp), name(T::PointerClick), name(T::EndDrag)}));
    log.clear();
    p.Move({700, 300});
    EXPECT_EQ(log, std::vector<std::string>{name(T::PointerExit)});
}

TEST_F(PointerTest, EnterAndExitFollowTheHoveredChain) {
    using T = EventTriggerType;
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* panel = MakeBox("panel", canvas->transform(), {400, 300}, {400, 400});
    // The child's position counts from the panel's corner at (200, 100), so its centre is at (400,
    // 300) on screen and it spans x 350..450.
    RectTransform* child = MakeBox("child", panel, {200, 200}, {100, 100}); // centre of the panel
    Trigger(panel->gameObject(), {T::PointerEnter, T::PointerExit});
    Trigger(child->gameObject(), {T::PointerEnter, T::PointerExit});
    Pointer p{world};
    p.Move({250, 300}); // panel only
    p.Move({400, 300}); // child: the panel stays entered
    p.Move({250, 300}); // back to the panel
    p.Move({750, 300}); // out
    // Moving onto the child logs no panel exit because the panel is its parent and stays in the
    // hovered chain; only leaving both ends it.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:0", "child:0", "child:1", "panel:1"}));
}

TEST_F(PointerTest, DragTakenByAParentCancelsThePressedButton) {
    using T = EventTriggerType;
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* panel = MakeBox("panel", canvas->transform(), {400, 300}, {400, 400});
    Trigger(panel->gameObject(), {T::BeginDrag, T::EndDrag});
    // The button has no drag trigger of its own, so a drag that starts on it goes up to the panel.
    MakeButton("entry", panel, {200, 200}, {100, 100});
    Pointer p{world};
    p.Press({400, 300});
    p.Move({420, 300});
    // The pointer is still over the button, which spans x 350..450, so the missing click is due to
    // the drag and not to where the release happened.
    p.Release({420, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:13", "panel:14"}))
        << "no click after a drag of the parent";
    log.clear();
    // The cancelled press must leave nothing behind: a new click without movement works again.
    p.Click({400, 300});
    EXPECT_EQ(log, std::vector<std::string>{"entry"});
}

TEST_F(PointerTest, RaycastSeesRotatedAndScaledRects) {
    Canvas* canvas = MakeCanvas(800, 600);
    RectTransform* box = MakeBox("box", canvas->transform(), {400, 300}, {200, 20});
    box->SetLocalEulerAngles({0, 0, 90}); // now 20 wide, 200 tall
    world.Step(1.f / 60);
    // The point lies 80 above the centre, inside the rotated box (y 200..400) but outside the
    // unrotated one (y 290..310). The next point is the reverse: x = 480 fits only the unrotated
    // span 300..500.
    EXPECT_EQ(PointerDispatch::RaycastAll(world, {400, 380}).size(), 1u);
    EXPECT_TRUE(PointerDispatch::RaycastAll(world, {480, 300}).empty());
    box->SetLocalScale({0, 0, 1}); // scaled to nothing: no hit
    // No Step follows the scaling, so the cast has to use the transform as it is at the moment of
    // the call.
    EXPECT_TRUE(PointerDispatch::RaycastAll(world, {400, 300}).empty());
}

// Under the pointer at (400, 300): "under" on the front canvas and "behind" on a canvas of a lower
// order; "aside" lies to the right on the front canvas.
struct StillScene {
    // Members are initialised in declaration order, so each canvas must be declared before its
    // boxes. The pointer at x = 400 is inside "behind" (250..550) and "under" (350..450), but not
    // "aside" (550..650).
    Canvas* back = MakeCanvas(800, 600, "Back", -1);
    RectTransform* behind = MakeBox("behind", back->transform(), {400, 300}, {300, 300});
    Canvas* front = MakeCanvas(800, 600, "Front", 0);
    RectTransform* under = MakeBox("under", front->transform(), {400, 300}, {100, 100});
    RectTransform* aside = MakeBox("aside", front->transform(), {600, 300}, {100, 100});
};

struct StillPointerCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must reach
    // everything through the world and the scene.
    void (*change)(World& world, StillScene& s);
    std::vector<std::string> hits; // at the pointer after the change, topmost first
};

// Frames at rest keep the last cast; a change of any kind after them gives what a full cast gives.
class StillPointer : public ::testing::TestWithParam<StillPointerCase> {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    World world;
};

TEST_P(StillPointer, AChangeAfterKeptCastsGivesWhatAFullCastGives) {
    StillScene scene;
    PointerDispatch dispatch;
    auto names = [](const std::vector<Graphic*>& hits) {
        std::vector<std::string> out;
        for (Graphic* g : hits) out.push_back(g->gameObject()->name);
        return out;
    };
    const Vector2 at{400, 300};
    world.Step(1.f / 60);
    // The second round repeats the cast with nothing changed, so it may be answered from the kept
    // result and must still give the same list.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(names(dispatch.Raycast(world, at)), (std::vector<std::string>{"under", "behind"}));
    GetParam().change(world, scene);
    // The cast follows the change directly, with no Step between them unless the case makes one,
    // so it cannot rely on a new frame to drop the kept hits.
    std::vector<std::string> kept = names(dispatch.Raycast(world, at));
    EXPECT_EQ(kept, names(PointerDispatch::RaycastAll(world, at)));
    // The fixed list is checked as well, because the kept and the full cast could agree on the
    // same wrong answer.
    EXPECT_EQ(kept, GetParam().hits);
}

// A plain TEST_F on the parameterised fixture: it runs once, and must not call GetParam, as it has
// no parameter.
TEST_F(StillPointer, ACameraMovedUnderAKeptCastMovesTheHits) {
    Screen::width = 800;
    Screen::height = 600;
    SceneObject* eye = SceneObject::Create("Camera");
    auto* cam = eye->AddComponent<Camera>();
    cam->orthographicSize = 300; // a world unit is a pixel
    Canvas* canvas = MakeCanvas(800, 600);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    MakeBox("box", canvas->transform(), {400, 300}, {100, 100});
    world.Step(1.f / 60); // the canvas is placed before the camera
    PointerDispatch dispatch;
    EXPECT_EQ(dispatch.Raycast(world, {400, 300}).size(), 1u);
    // The canvas stays where it was while the view shifts 200 to the right, so the box now appears
    // centred at x = 400 - 200 = 200. A cast that watched only the canvas and its graphics would
    // miss this change.
    eye->transform()->SetPosition({200, 0, 0}); // the canvas is placed again only in the next frame
    EXPECT_EQ(dispatch.Raycast(world, {400, 300}), PointerDispatch::RaycastAll(world, {400, 300}));
    EXPECT_TRUE(dispatch.Raycast(world, {400, 300}).empty());
    EXPECT_EQ(dispatch.Raycast(world, {200, 300}).size(), 1u);
}

using Names = std::vector<std::string>;
// Each case makes one change and lists what the pointer at (400, 300) then hits. For example, x =
// 100 moves "under" to 50..150, clear of the pointer, while x = 420 brings "aside" to 370..470, on
// top as the later sibling. The test names come from the what field and must be unique within the
// suite, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Changes, StillPointer,
    ::testing::Values(
        StillPointerCase{"nothing", [](World&, StillScene&) {}, Names{"under", "behind"}},
        StillPointerCase{"the one under moved away",
                         [](World&, StillScene& s) { s.under->anchoredPosition.Edit().x = 100; },
                         Names{"behind"}},
        StillPointerCase{"another moved under",
                         [](World&, StillScene& s) { s.aside->anchoredPosition.Edit().x = 420; },
                         Names{"aside", "under", "behind"}},
        StillPointerCase{"another moved under by its pivot",
                         [](World&, StillScene& s) {
                             // The pivot stays at x = 600 and now lies 2.5 widths, 250 pixels,
                             // from the left edge, so the rect spans 350..450 although its
                             // position is unchanged.
                             s.aside->pivot = Vector2{2.5f, 0.5f};
                         },
                         Names{"aside", "under", "behind"}},
        StillPointerCase{"another scaled up to reach it",
                         [](World&, StillScene& s) {
                             // Five times the width around the centre at 600 gives x 350..850,
                             // which reaches the pointer.
                             s.aside->SetLocalScale({5, 1, 1});
                         },
                         Names{"aside", "under", "behind"}},
        StillPointerCase{"the one under scaled to nothing",
                         [](World&, StillScene& s) {
                             s.under->SetLocalScale({0, 0, 1});
                         },
                         Names{"behind"}},
        StillPointerCase{"its canvas moved",
                         [](World&, StillScene& s) {
                             // The boxes move along with their canvas, so a change to a parent
                             // must count even though neither box was edited.
                             s.front->transform()->SetPosition({800, 300, 0});
                         },
                         Names{"behind"}},
        StillPointerCase{"no longer a raycast target",
                         [](World&, StillScene& s) { s.under->GetComponent<Image>()->raycastTarget = false; },
                         Names{"behind"}},
        StillPointerCase{"graphic disabled",
                         [](World&, StillScene& s) { s.under->GetComponent<Image>()->enabled = false; },
                         Names{"behind"}},
        StillPointerCase{"its canvas disabled", [](World&, StillScene& s) { s.front->enabled = false; },
                         Names{"behind"}},
        StillPointerCase{"the back canvas raised", [](World&, StillScene& s) { s.back->sortingOrder = 1; },
                         Names{"behind", "under"}},
        StillPointerCase{"another added on top",
                         [](World&, StillScene& s) {
                             // A graphic that did not exist at the kept cast; as the last sibling
                             // it comes first in the hits.
                             MakeBox("new", s.front->transform(), {400, 300}, {10, 10});
                         },
                         Names{"new", "under", "behind"}},
        StillPointerCase{"the one under destroyed",
                         [](World& w, StillScene& s) {
                             // The only case that steps the world. A kept list still holding the
                             // destroyed graphic would be followed through a dangling pointer when
                             // the names are read.
                             Destroy(s.under->gameObject());
                             w.Step(1.f / 60);
                         },
                         Names{"behind"}}),
    CaseNames::ByField(&StillPointerCase::what));

} // namespace
