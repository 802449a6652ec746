// The game manager's brush, stamp and fill features, driven through the input model and frames.
#include "ExpectNear.h"
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace CoreTest;
using GM = L::VimbaJalkGameManager;
using Access = L::VimbaJalkGameManagerTestAccess;
using Element = L::VimbaQorviHistory::VimbaElement;

namespace {

// Adds one for each active object with that name that is not already marked for destruction, so a
// sound on its way out no longer counts. The condition is a bool that adds 0 or 1.
int OneShotCount(Engine::World& world) {
    int n = 0;
    world.ForEachActive([&](SceneObject* o) { n += o->name == "one shot audio" && !o->IsPendingDestroy(); });
    return n;
}

// The length matters: tests that expect a count of two need the first sound's object to be still
// live when the second one has played.
std::shared_ptr<Engine::AudioClip> Clip() {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->length = 1;
    return clip;
}

// Stamp tilt in whole degrees, -180..180.
int Tilt(const SceneObject* stamp) {
    // The angle is folded around 180, so 345 becomes -15. Rounding comes before the cast because
    // the cast cuts towards zero: -14.9999 would otherwise read as -14.
    float z = stamp->transform()->eulerAngles().z;
    if (z > 180) z -= 360;
    return static_cast<int>(std::lround(z));
}

} // namespace

// ---- brush strokes ----------------------------------------------------------------------------

TEST(LineFeature, ReleaseTableForShortStrokes) {
    // The first three gestures end with fewer than three accepted points and count as short; Long
    // has three. A short stroke survives its release only with rounded edges, where it is turned
    // into a dot, and is withdrawn without them. A long stroke is kept either way.
    enum class Gesture { OneFrame, HeldStill, TwoDistant, Long };
    struct Case {
        Gesture gesture;
        bool rounded;
        bool kept;          // the stroke object survives the release
        // HeldStill sends the press and three moves to one spot and still ends with 2 points, so
        // only one of the repeats is accepted.
        int expectedPoints; // accepted points
        int poolAfter;      // history elements after the release
    };
    const Case cases[] = {
        {Gesture::OneFrame, true, true, 1, 1},   {Gesture::OneFrame, false, false, 1, 0},
        {Gesture::HeldStill, true, true, 2, 1},  {Gesture::HeldStill, false, false, 2, 0},
        {Gesture::TwoDistant, true, true, 2, 1}, {Gesture::TwoDistant, false, false, 2, 0},
        {Gesture::Long, true, true, 3, 1},       {Gesture::Long, false, true, 3, 1},
    };
    for (const Case& c : cases) {
        // The trace number holds both inputs: HeldStill with rounded edges gives 1 * 10 + 1 = 11,
        // Long without them gives 30.
        SCOPED_TRACE(static_cast<int>(c.gesture) * 10 + c.rounded);
        GameFixture f;
        f.Step();
        f.lineTool->roundedEdges = c.rounded;
        f.OpenGate();
        f.Press(1, 2);
        if (c.gesture == Gesture::HeldStill) {
            f.Move(1, 2);
            f.Move(1, 2);
            f.Move(1, 2);
        } else if (c.gesture == Gesture::TwoDistant) {
            f.Move(4, 2);
        } else if (c.gesture == Gesture::Long) {
            f.Move(2, 2);
            f.Move(3, 2);
        }
        // The raw pointer serves only up to the release. A withdrawn stroke is destroyed, so the
        // checks after that go through the Ref, which then reads as false.
        SceneObject* raw = f.Drawn("QorviLine").front();
        Engine::Ref<SceneObject> stroke = raw;
        auto* line = raw->GetComponent<L::VimbaQorviLine>();
        ASSERT_EQ(line->GetPointsCount(), c.expectedPoints);
        // The press has already raised the order to 1, which is why a withdrawal has to bring it
        // back to 0.
        EXPECT_EQ(f.CurrentContents()->currentSortingOrder, 1);
        // The pointer is moved away for the release frame alone. If that frame added a point, the
        // Long stroke would end with 4 positions instead of 3.
        f.MouseAt(5, -3); // the release frame adds no point
        f.Release();
        EXPECT_EQ(f.History()->GetPoolSize(), c.poolAfter);
        EXPECT_EQ(f.CurrentContents()->currentSortingOrder, c.kept ? 1 : 0);
        // The history and the sorting order change within the release frame, but the stroke object
        // and its line component are only checked as gone after one more frame.
        f.Step();
        ASSERT_EQ(static_cast<bool>(stroke), c.kept);
        if (!c.kept) continue;
        // A finished stroke loses its line component and lives on as a plain renderer, so a
        // leftover component marks a stroke that never went through the release.
        EXPECT_EQ(stroke->GetComponent<L::VimbaQorviLine>(), nullptr);
        auto* renderer = stroke->GetComponent<Engine::LineRenderer>();
        if (c.gesture == Gesture::Long) {
            EXPECT_EQ(renderer->positionCount(), 3);
            ExpectNear(renderer->GetPosition(2), {3, 2, 0});
        } else {
            ASSERT_EQ(renderer->positionCount(), 2); // a dot at the first point
            ExpectNear(renderer->GetPosition(0), {1, 2, 0});
            // The second position is 0.015 to the lower left of the first, here (0.985, 1.985), so
            // the renderer has a short segment to draw. HeldStill and TwoDistant lose their own
            // second point to this one.
            ExpectNear(renderer->GetPosition(1), {1 - 0.015f, 2 - 0.015f, 0});
        }
    }
}

// Each tool setting is given a value of its own before the press, then looked up on the new
// stroke. The test also follows what lasts from press to release: the zoom output and the cursor
// size.
TEST(LineFeature, PressMakesAStyledStrokeUnderTheCurrentContents) {
    GameFixture f;
    f.Step();
    auto material = std::make_shared<Engine::Material>();
    f.lineTool->drawMaterial = material;
    f.lineTool->lineThicknessFactor = 4;
    f.lineTool->lineTextureMode = Engine::LineTextureMode::Tile;
    f.lineTool->createPaintLines = true;
    // Thickness and colour are chosen through hub events, the way the buttons do it, so the
    // handlers behind them are covered too.
    f.hub->ThicknessSizeEvent(f.thick);
    f.hub->ToolContentClickEvent(f.lineTool->contents[2]->GetComponent<L::VimbaQorviToolContent>()); // blue
    f.OpenGate();
    f.Press(0, 3);
    auto strokes = f.Drawn("QorviLine");
    ASSERT_EQ(strokes.size(), 1u);
    SceneObject* stroke = strokes[0];
    auto* line = stroke->GetComponent<L::VimbaQorviLine>();
    auto* renderer = stroke->GetComponent<Engine::LineRenderer>();
    EXPECT_EQ(stroke->transform()->parent(), f.CurrentContents()->transform());
    EXPECT_EQ(Access::currentLine(*f.gm), line);
    EXPECT_EQ(Access::linesCount(*f.gm), 1);
    EXPECT_EQ(renderer->material, material);
    // The width is the thickness value times the tool's factor, here 0.1 * 4 = 0.4, at both ends.
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.1f * 4);
    EXPECT_FLOAT_EQ(renderer->endWidth, 0.1f * 4);
    EXPECT_EQ(renderer->textureMode, Engine::LineTextureMode::Tile);
    EXPECT_EQ(renderer->sortingOrder, 1);
    EXPECT_EQ(line->color.colorKeys.front().color, kBlue);
    EXPECT_TRUE(line->createPaintLines);
    EXPECT_TRUE(f.zoomOutput->enabled);
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
    // The history element is added at the press, not at the release, and carries the stroke's
    // sorting order of 1.
    const Element* e = f.History()->GetLastElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, Element::EType::Object);
    EXPECT_EQ(e->transform.Get(), stroke->transform());
    EXPECT_EQ(e->sortingOrder, 1);
    f.Move(1, 3);
    f.Release();
    // The release undoes both press effects: the zoom output goes off and the cursor returns to
    // its default size.
    EXPECT_FALSE(f.zoomOutput->enabled);
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorDefaultSize(*f.gm));
}

// In this mode the stroke does not share the tool's draw material. It gets one whose texture comes
// from the sprite of the current palette entry.
TEST(LineFeature, RepeatedTextureMakesItsOwnTexturedMaterialWithoutCaps) {
    GameFixture f;
    f.Step();
    f.lineTool->repeatedTexture = true;
    f.lineTool->drawMaterial = std::make_shared<Engine::Material>();
    // The template starts with 5 cap vertices, so the 0 found on the stroke must have been written
    // by the press and not copied from the template.
    f.linePrefab->GetComponent<Engine::LineRenderer>()->numCapVertices = 5;
    auto texture = std::make_shared<Engine::Texture>();
    f.gm->currentToolContent->sprite->texture = texture;
    f.OpenGate();
    f.Press(0, 3);
    auto* renderer = f.Drawn("QorviLine").front()->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(renderer->material, nullptr);
    EXPECT_NE(renderer->material, f.lineTool->drawMaterial);
    EXPECT_EQ(renderer->material->mainTexture, texture);
    EXPECT_EQ(renderer->numCapVertices, 0);
}

// Colour and thickness are two separate overrides on the copied line. With applyColor off and no
// current thickness neither is applied, so the template's 0.3 width and green gradient come
// through.
TEST(LineFeature, ContentWithoutApplyColorAndNoThicknessKeepTheTemplateValues) {
    GameFixture f;
    f.Step();
    auto* tmpl = f.linePrefab->GetComponent<L::VimbaQorviLine>();
    tmpl->startWidth = tmpl->endWidth = 0.3f;
    tmpl->color = Flat(kGreen);
    f.gm->currentToolContent->applyColor = false;
    f.gm->currentThickness = nullptr;
    f.OpenGate();
    f.Press(0, 3);
    auto* line = f.Drawn("QorviLine").front()->GetComponent<L::VimbaQorviLine>();
    EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
    EXPECT_EQ(line->color.colorKeys.front().color, kGreen);
}

// A new stroke goes one above the higher of the two orders: max(4, 9) + 1 = 10 and max(4, 2) + 1 =
// 5. Withdrawal then takes off one and does not restore the old value, so the first case ends at
// 9, not at 4.
TEST(LineFeature, StackingUsesTheLastFilledPartAndWithdrawalLowersByOne) {
    struct Case {
        int current, lastPart, strokeOrder, afterWithdraw;
    };
    const Case cases[] = {{4, 9, 10, 9}, {4, 2, 5, 4}};
    for (const Case& c : cases) {
        GameFixture f;
        f.Step();
        // Without rounded edges the one-point stroke is short enough to be withdrawn at its
        // release.
        f.lineTool->roundedEdges = false;
        f.CurrentContents()->currentSortingOrder = c.current;
        f.CurrentContents()->lastPartSortingOrder = c.lastPart;
        f.OpenGate();
        f.Press(0, 3);
        EXPECT_EQ(f.Drawn("QorviLine").front()->GetComponent<Engine::LineRenderer>()->sortingOrder,
                  c.strokeOrder);
        f.Release();
        EXPECT_EQ(f.CurrentContents()->currentSortingOrder, c.afterWithdraw);
    }
}

// A stroke belongs to the shape it was started on. The release has to use that shape's history and
// sorting order even if another shape is showing by then.
TEST(LineFeature, ShortStrokeIsWithdrawnFromItsOwnShapeAfterAnArrowKeyChangedTheShape) {
    GameFixture f;
    f.Step();
    f.lineTool->roundedEdges = false;
    f.gm->NextShape();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}}); // Fish: one finished stroke
    f.gm->PreviousShape();
    f.OpenGate();
    f.Press(0, 3); // Bird: a short stroke
    L::VimbaQorviDrawingContents* bird = f.Contents(0);
    L::VimbaQorviDrawingContents* fish = f.Contents(1);
    // The stroke is Bird's only drawing, so it is child 0. The Ref lets the test see it destroyed
    // later.
    Engine::Ref<SceneObject> shortStroke = bird->transform()->GetChild(0)->gameObject();
    // The key press goes into the same input frame as the move below, so the shape changes while
    // the button is still down.
    f.world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, true});
    f.Move(0, 3); // held still while the arrow key shows Fish
    ASSERT_EQ(f.catalogue->lastSelectedShape, 1);
    f.Release();
    f.Step();

    EXPECT_FALSE(shortStroke);
    auto* birdHistory = bird->GetComponent<L::VimbaQorviHistory>();
    auto* fishHistory = fish->GetComponent<L::VimbaQorviHistory>();
    // Bird loses its element and drops from order 1 to 0. Had the release worked on the shown
    // shape, Fish would have lost its finished stroke and Bird's element would have stayed.
    EXPECT_EQ(birdHistory->GetPoolSize(), 0);
    EXPECT_EQ(bird->currentSortingOrder, 0);
    EXPECT_EQ(fishHistory->GetPoolSize(), 1); // Fish's own stroke is still undoable
    EXPECT_EQ(fish->currentSortingOrder, 1);
    EXPECT_TRUE(f.undoButton->interactable); // the buttons show Fish's history
    EXPECT_FALSE(f.redoButton->interactable);
}

// After the undo the pool still holds one element, as a redo step. The press drops it and adds its
// own, and the release withdraws that one too, which leaves 0 and nothing to redo.
TEST(LineFeature, EveryPressDropsRedoStepsEvenWhenWithdrawn) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    Engine::Ref<SceneObject> first = f.Drawn("QorviLine").front();
    f.History()->UnDo();
    f.lineTool->roundedEdges = false;
    f.Click(0, 3); // withdrawn at its release
    EXPECT_EQ(f.History()->GetPoolSize(), 0);
    EXPECT_FALSE(f.redoButton->interactable);
    f.Step();
    // The dropped redo step takes its hidden stroke object with it.
    EXPECT_FALSE(first);
}

// The input model holds a release back from the frame of its press, so a frame holds both edges
// when one press ends and the next begins in it.
TEST(LineFeature, DownAndUpInOneFrameRunsOnlyThePress) {
    GameFixture f;
    f.Step();
    f.OpenGate();
    f.Press(-1, 3);
    f.MouseAt(0, 3);
    // The release is queued before the press, so the button ends the frame held down while both
    // edges are reported.
    f.world.NextInput().buttons.push_back({0, false});
    f.world.NextInput().buttons.push_back({0, true});
    f.Step();
    // This guards the setup: unless both edges show in one frame, the checks below would not test
    // the case.
    ASSERT_TRUE(Engine::Input::GetMouseButtonDown(0) && Engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(GM::interactable); // the release closed the gate
    L::VimbaQorviLine* line = Access::currentLine(*f.gm);
    // The current line is the second stroke with its single point. A release run after the press
    // would have ended it and cleared the pointer.
    ASSERT_NE(line, nullptr); // no release ran
    EXPECT_EQ(line->GetPointsCount(), 1);
    auto strokes = f.Drawn("QorviLine");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_NE(strokes[0]->GetComponent<L::VimbaQorviLine>(), nullptr); // let go, not released
}

// The first stroke keeps its line component and both of its points, since only a release finishes
// or withdraws a stroke. Both strokes count in linesCount.
TEST(LineFeature, PressDuringAStrokeLetsTheEarlierOneGoWithoutReleaseRules) {
    GameFixture f;
    f.Step();
    f.OpenGate();
    f.Press(0, 3);
    f.Move(1, 3);
    f.Press(2, 3); // a second press without a release in between
    auto strokes = f.Drawn("QorviLine");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_NE(strokes[0]->GetComponent<L::VimbaQorviLine>(), nullptr);
    EXPECT_EQ(strokes[0]->GetComponent<L::VimbaQorviLine>()->GetPointsCount(), 2);
    EXPECT_EQ(Access::currentLine(*f.gm), strokes[1]->GetComponent<L::VimbaQorviLine>());
    EXPECT_EQ(Access::linesCount(*f.gm), 2);
}

TEST(LineFeature, SecondFingerLetsTheStrokeGoAndLiftingDoesNotResume) {
    GameFixture f;
    Engine::Application::isMobilePlatform = true;
    f.Step();
    f.OpenGate();
    // Queues one finger's state for the next input frame. Nothing happens until the Step that
    // follows, and calls made before the same Step land in one frame.
    auto finger = [&](int id, float x, float y, bool down) {
        f.world.NextInput().fingers.push_back({id, Engine::Vector2(GameFixture::ScreenOf(x, y)), down});
    };
    finger(1, 0, 3, true);
    f.Step();
    finger(1, 1, 3, true);
    f.Step();
    finger(1, 2, 3, true);
    // The second finger lands in the same frame in which the first moves to x = 2. That move adds
    // no point: the stroke stays at the 2 points from x = 0 and x = 1.
    finger(2, -3, -3, true);
    f.Step();
    EXPECT_EQ(Access::currentLine(*f.gm), nullptr);
    SceneObject* stroke = f.Drawn("QorviLine").front();
    auto* line = stroke->GetComponent<L::VimbaQorviLine>();
    ASSERT_NE(line, nullptr); // no release rules: the component stays
    EXPECT_EQ(line->GetPointsCount(), 2);
    // Letting go skips what a release would do, so the zoom output stays on, the cursor keeps its
    // click size and the history element remains.
    EXPECT_TRUE(f.zoomOutput->enabled);
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
    EXPECT_EQ(f.History()->GetPoolSize(), 1);
    // Finger 1 is still down and moves again after this. Since that is no new touch, it neither
    // resumes the old stroke nor starts another.
    finger(2, -3, -3, false);
    f.Step();
    finger(1, 3, 3, true);
    f.Step();
    EXPECT_EQ(Access::currentLine(*f.gm), nullptr);
    EXPECT_EQ(line->GetPointsCount(), 2);
}

// The template has the line component but no renderer. The press has already recorded the element
// and raised the order by the time the stroke is gone, and neither is taken back.
TEST(LineFeature, StrokeWithoutLineRendererIsDestroyedAndItsElementStays) {
    GameFixture f;
    f.Step();
    SceneObject* bare;
    {
        // The hooks are suspended only for the block in which the template is put together, until
        // MakeTemplate has taken it out of the running scene.
        Engine::World::HookSuspend suspend(f.world);
        bare = SceneObject::Create("BareLine");
        bare->AddComponent<Engine::RectTransform>();
        bare->AddComponent<L::VimbaQorviLine>();
        f.world.MakeTemplate(bare);
    }
    f.gm->linePrefab = bare;
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.Step();
    EXPECT_TRUE(f.Drawn("QorviLine").empty());
    EXPECT_EQ(f.History()->GetPoolSize(), 1);
    EXPECT_EQ(f.CurrentContents()->currentSortingOrder, 1);
    f.History()->UnDo(); // the element's object is gone: skipped without fault
    f.History()->Redo();
    // The pointer went from 0 to -1 and back to 0, so an element whose object is gone still counts
    // as a step.
    EXPECT_EQ(f.History()->GetPointer(), 0);
}

// ---- stamps -------------------------------------------------------------------------------------

TEST(StampFeature, PlacesOneTintedStampPerPress) {
    // The stamp is made in the press frame alone. The test then checks its picture, tint, order,
    // sound and history element, and that the release only resets the cursor.
    GameFixture f;
    f.Step();
    f.ChooseTool(f.stampTool);
    f.stampTool->audioClip = Clip();
    f.hub->ToolContentClickEvent(f.stampTool->contents[1]->GetComponent<L::VimbaQorviToolContent>()); // heart
    f.OpenGate();
    f.Press(2, -1);
    for (int i = 0; i < 5; ++i) f.Move(3, -1); // holding and dragging adds nothing
    auto stamps = f.Drawn("Stamp");
    ASSERT_EQ(stamps.size(), 1u);
    SceneObject* stamp = stamps[0];
    EXPECT_EQ(stamp->transform()->parent(), f.CurrentContents()->transform());
    ExpectNear(stamp->transform()->position(), {2, -1, 0});
    auto* renderer = stamp->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sprite->name, "StampHeart-picture"); // the entry's picture, not its texture
    EXPECT_EQ(renderer->color, (Color{1, 0, 1, 0.5f}));      // stored alpha kept
    EXPECT_EQ(renderer->sortingOrder, 1);
    EXPECT_EQ(OneShotCount(f.world), 1);
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
    const Element* e = f.History()->GetLastElement();
    EXPECT_EQ(e->type, Element::EType::Object);
    EXPECT_EQ(e->transform.Get(), stamp->transform());
    f.Release();
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorDefaultSize(*f.gm));
    // Undo hides the stamp and does not destroy it, so the raw pointer is still good and a redo
    // could show it again.
    f.History()->UnDo();
    EXPECT_FALSE(stamp->activeSelf());
}

// With applyColor off the entry's colour is not used, and the stamp shows the template's own grey.
TEST(StampFeature, EntryWithoutApplyColorKeepsTheTemplateColour) {
    GameFixture f;
    f.Step();
    f.ChooseTool(f.stampTool);
    f.gm->currentToolContent->applyColor = false;
    f.Click(0, 3);
    EXPECT_EQ(f.Drawn("Stamp").front()->GetComponent<Engine::SpriteRenderer>()->color,
              (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(OneShotCount(f.world), 0); // no clip: silent
}

TEST(StampFeature, TiltTakesEveryWholeDegreeFromMinus15To14) {
    GameFixture f;
    f.Step();
    f.ChooseTool(f.stampTool);
    std::set<int> seen;
    // There are 30 possible tilts. If they are equally likely, one given value is missed in 400
    // clicks with a chance of (29/30)^400, about one in a million, so all 30 should turn up in
    // practice.
    for (int i = 0; i < 400; ++i) {
        f.Click(0, 3);
        // The newest stamp is the last one in the list.
        seen.insert(Tilt(f.Drawn("Stamp").back()));
    }
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(*seen.begin(), -15);
    EXPECT_EQ(*seen.rbegin(), 14);
}

TEST(StampFeature, FillThenStampStacksAboveThePart) {
    GameFixture f;
    f.Step();
    // With the order at 5 the fill takes max(5, 0) + 1 = 6. It stores that only as the last part's
    // order and leaves the current order at 5. The stamp then takes max(5, 6) + 1 = 7 and does
    // raise the current order.
    f.CurrentContents()->currentSortingOrder = 5;
    f.ChooseTool(f.fillTool);
    f.Click(-2, 0);
    EXPECT_EQ(f.Part(0, "PartA")->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 6);
    EXPECT_EQ(f.CurrentContents()->lastPartSortingOrder, 6);
    EXPECT_EQ(f.CurrentContents()->currentSortingOrder, 5);
    f.ChooseTool(f.stampTool);
    f.Click(0, 3);
    EXPECT_EQ(f.CurrentContents()->currentSortingOrder, 7);
    EXPECT_EQ(f.Drawn("Stamp").front()->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 7);
}

// Both fingers go down in one frame, and only the first one places a stamp, at (1, 1). No finger
// is lifted here, so the cursor stays at its click size.
TEST(StampFeature, MobileActsOnTheFirstTouchOnlyAndCancelKeepsTheClickSize) {
    GameFixture f;
    Engine::Application::isMobilePlatform = true;
    f.Step();
    f.ChooseTool(f.stampTool);
    f.OpenGate();
    f.world.NextInput().fingers.push_back({1, Engine::Vector2(GameFixture::ScreenOf(1, 1)), true});
    f.world.NextInput().fingers.push_back({2, Engine::Vector2(GameFixture::ScreenOf(3, 3)), true});
    f.Step();
    ASSERT_EQ(f.Drawn("Stamp").size(), 1u);
    ExpectNear(f.Drawn("Stamp").front()->transform()->position(), {1, 1, 0});
    EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
    // No finger data is sent for this frame, so the touches stay down in place. A stamp needs the
    // start of a touch, so the count stays at 1.
    f.Step(); // stationary: nothing
    EXPECT_EQ(f.Drawn("Stamp").size(), 1u);
}

// ---- fill ---------------------------------------------------------------------------------------

TEST(FillFeature, FillRecordsColourOrderAndHistory) {
    GameFixture f;
    f.Step();
    f.ChooseTool(f.fillTool);
    f.fillTool->audioClip = Clip();
    f.gm->currentToolContent->applyColor = false; // the fill ignores it
    // An alpha of 0.5 is used so that the checks also show the fill keeping the transparency.
    f.gm->currentToolContent->gradientColor = Flat({0.2f, 0.4f, 0.6f, 0.5f});
    f.Click(-2, 0);
    auto* part = f.ShapePart(0, "PartA");
    const Color fill{0.2f, 0.4f, 0.6f, 0.5f};
    // The target colour, the stored colour, the order and the history element are all set by the
    // click itself. Only the renderer's colour takes time to get there.
    EXPECT_EQ(part->targetColor, fill);
    EXPECT_EQ(f.CurrentContents()->shapePartsColors.at("PartA"), fill);
    EXPECT_EQ(f.CurrentContents()->shapePartsSortingOrder.at("PartA"), 1);
    EXPECT_EQ(part->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 1);
    EXPECT_EQ(f.CurrentContents()->lastPartSortingOrder, 1);
    const Element* e = f.History()->GetLastElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, Element::EType::Color);
    EXPECT_EQ(e->transform.Get(), part->transform());
    EXPECT_EQ(e->color, fill);
    EXPECT_EQ(e->sortingOrder, 1);
    EXPECT_EQ(OneShotCount(f.world), 1);
    // The renderer eases towards the target over many frames. 200 are enough here, and the
    // comparison uses the part's own ColorsEqual instead of exact equality.
    for (int i = 0; i < 200; ++i) f.Step();
    EXPECT_TRUE(
        L::VimbaQorviShapePart::ColorsEqual(part->GetComponent<Engine::SpriteRenderer>()->color, fill));
}

TEST(FillFeature, RepeatTest) {
    // Filling a part again with the colour it already has is recorded only if something has
    // changed since: a stroke now lies above the part, or the first fill was undone.
    enum class Between { Nothing, Stroke, Undo };
    struct Case {
        Between between;
        bool secondRecorded;
    };
    const Case cases[] = {{Between::Nothing, false}, {Between::Stroke, true}, {Between::Undo, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.between));
        GameFixture f;
        f.Step();
        f.fillTool->audioClip = Clip();
        f.ChooseTool(f.fillTool);
        f.Click(-2, 0);
        if (c.between == Between::Stroke) {
            f.ChooseTool(f.lineTool);
            f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
            f.ChooseTool(f.fillTool);
            // Other palette entries were in use in between, so the first fill entry is picked
            // again to give the second fill the same colour as the first.
            f.hub->ToolContentClickEvent(f.fillTool->contents[0]->GetComponent<L::VimbaQorviToolContent>());
        } else if (c.between == Between::Undo) {
            f.History()->UnDo();
        }
        int poolBefore = f.History()->GetPoolSize();
        f.Click(-2, 0);
        EXPECT_EQ(OneShotCount(f.world), 2); // the sound plays either way
        // The pool goes from 1 to 1 with nothing in between and from 2 to 3 after a stroke. After
        // an undo the new fill first drops the redo step, so 1 + 1 - 1 = 1.
        EXPECT_EQ(f.History()->GetPoolSize(),
                  poolBefore + (c.secondRecorded ? 1 : 0) - (c.between == Between::Undo));
        if (c.between == Between::Nothing) {
            // Had the second click been recorded as well, this undo would leave the pointer at 0
            // with the part still filled.
            f.History()->UnDo(); // one undo returns A to its state before the first fill
            EXPECT_EQ(f.ShapePart(0, "PartA")->targetColor, kWhite);
            EXPECT_EQ(f.History()->GetPointer(), -1);
        }
        if (c.between == Between::Stroke) {
            int strokeOrder =
                f.Drawn("QorviLine").front()->GetComponent<Engine::LineRenderer>()->sortingOrder;
            // This is why the repeat has to be recorded: the same colour must now cover the stroke
            // drawn over the part, which takes a higher sorting order.
            EXPECT_GT(f.Part(0, "PartA")->GetComponent<Engine::SpriteRenderer>()->sortingOrder, strokeOrder);
        }
    }
}

TEST(FillFeature, MissOrANonPartColliderRecordsNothing) {
    GameFixture f;
    f.Step();
    f.ChooseTool(f.fillTool);
    SceneObject* other = SceneObject::Create("Decoration");
    other->transform()->SetPosition({5, 3, 0});
    // The object has a collider and a high sorting order but no shape part, so a click at (5, 3)
    // hits something that cannot be filled. The other position, (0, 4), hits nothing.
    other->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 50;
    other->AddComponent<Engine::BoxCollider2D>();
    for (Engine::Vector2 at : {Engine::Vector2{0, 4}, Engine::Vector2{5, 3}}) {
        // A release closes the gate, so it has to be opened again for each press.
        f.OpenGate();
        f.Press(at.x, at.y);
        EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
        f.Release();
    }
    EXPECT_EQ(f.History()->GetPoolSize(), 0);
    // An order that went up without a fill would push the next stroke or stamp higher for no
    // reason.
    EXPECT_EQ(f.CurrentContents()->lastPartSortingOrder, 0);
}

// The same finger id is reported in four frames at x = 0 to 3 and then lifted. This takes the
// stroke through press, moves and release just as the mouse does.
TEST(LineFeature, MobileSingleTouchDrawsAndItsEndReleases) {
    GameFixture f;
    Engine::Application::isMobilePlatform = true;
    f.Step();
    f.OpenGate();
    const float xs[] = {0, 1, 2, 3};
    for (float x : xs) {
        f.world.NextInput().fingers.push_back({1, Engine::Vector2(GameFixture::ScreenOf(x, 3)), true});
        f.Step();
    }
    f.world.NextInput().fingers.push_back({1, Engine::Vector2(GameFixture::ScreenOf(3, 3)), false});
    f.Step();
    EXPECT_EQ(Access::currentLine(*f.gm), nullptr);
    EXPECT_FALSE(GM::interactable); // the first touch drives the primary button
    SceneObject* stroke = f.Drawn("QorviLine").front();
    f.Step();
    EXPECT_EQ(stroke->GetComponent<L::VimbaQorviLine>(), nullptr);
    // Four positions for four touching frames: the frame in which the finger lifts adds none.
    EXPECT_EQ(stroke->GetComponent<Engine::LineRenderer>()->positionCount(), 4);
    EXPECT_FALSE(f.zoomOutput->enabled);
}

namespace {

// Something drawn over the game takes the pointer in one frame: the touch in progress reads as
// Canceled for the game code in that frame.
struct PointerTaker : Engine::Subsystem {
    // A one-shot flag: it is cleared in the step that uses it, so the pointer is captured for one
    // frame only.
    bool takeNow = false;
    void TriggerStep() override {
        if (takeNow) Engine::Input::Capture(this);
        takeNow = false;
    }
};

} // namespace

// A cancelled touch is not a release. For all three features the cursor must keep its click size,
// and a stroke must stay open.
TEST(MobileFeatures, CancelledTouchRunsNoRelease) {
    for (auto* feature : {"line", "stamp", "fill"}) {
        SCOPED_TRACE(feature);
        GameFixture f;
        auto taker = std::make_unique<PointerTaker>();
        // The world owns the subsystem after the move below, so the raw pointer is taken first to
        // set the flag later.
        PointerTaker* take = taker.get();
        f.world.AddSubsystem(std::move(taker));
        Engine::Application::isMobilePlatform = true;
        f.Step();
        // The line tool is the one in use at the start, so only the other two have to be chosen.
        if (std::string(feature) == "stamp") f.ChooseTool(f.stampTool);
        if (std::string(feature) == "fill") f.ChooseTool(f.fillTool);
        f.OpenGate();
        // This spot lies on PartA, so the fill has a part to hit while the line and the stamp can
        // use it as well.
        const Engine::Vector2 at{GameFixture::ScreenOf(-2, 0)};
        f.world.NextInput().fingers.push_back({1, at, true});
        f.Step();
        // The finger is still reported as down. The capture alone turns the touch into a cancelled
        // one.
        f.world.NextInput().fingers.push_back({1, at, true});
        take->takeNow = true;
        f.Step(); // the touch is cancelled, not ended
        EXPECT_EQ(f.cursor->transform()->localScale(), Access::cursorClickSize(*f.gm));
        if (std::string(feature) == "line") {
            L::VimbaQorviLine* line = Access::currentLine(*f.gm);
            EXPECT_NE(line, nullptr); // no release rules: still drawing
            // A plain check and this guard keep the loop going after a failure, where an ASSERT
            // would leave the test and skip the other features.
            if (line) {
                // One point comes from the start of the touch and one from the cancelled frame, so
                // that frame still draws.
                EXPECT_EQ(line->GetPointsCount(), 2);
            }
            EXPECT_TRUE(f.zoomOutput->enabled);
        }
    }
}
