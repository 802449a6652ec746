// Creation, start-up and the frame loop's gate, driven through the input model and frames.
#include "ExpectNear.h"
#include "GameFixture.h"

#include "platform/SceneFile.h"

#include <gtest/gtest.h>

using namespace CoreTest;
using GM = L::VimbaJalkGameManager;
using Access = L::VimbaJalkGameManagerTestAccess;

namespace {

// Start-up leaves the RunScale parameter true on the tool in use and false on the others tested.
// The object must have an Animator, since the pointer is not checked.
bool RunScale(const Engine::Component* c) {
    return c->GetComponent<Engine::Animator>()->GetBool("RunScale");
}

std::string IconOf(const L::VimbaQorviTool* tool) {
    return tool->GetComponent<Engine::Image>()->sprite->name;
}

} // namespace

TEST(GameManagerCreation, BuildsOneInactiveContentsPerShapeInCatalogueOrder) {
    GameFixture f;
    // The list is static, so it is shared between managers. An entry's index is the shape's index
    // in the catalogue, which the other tests rely on when they call Contents(i).
    auto& list = L::VimbaQorviArea::shapesDrawingContents;
    ASSERT_EQ(list.size(), 3u);
    const char* names[] = {"Bird Contents", "Fish Contents", "Star Contents"};
    for (int i = 0; i < 3; ++i) {
        auto* c = f.Contents(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->gameObject()->name, names[i]);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->gameObject()->layer, Engine::World::NameToLayer("MiddleCamera"));
        EXPECT_NE(c->GetComponent<L::VimbaQorviHistory>(), nullptr);
        EXPECT_NE(dynamic_cast<Engine::RectTransform*>(c->transform()), nullptr);
        EXPECT_EQ(c->transform()->parent(), f.drawingArea);
        EXPECT_EQ(c->transform()->localScale(), Vector3::one());
    }
    EXPECT_EQ(f.Contents(0)->shapePartsColors.size(), 2u);
    EXPECT_EQ(f.Contents(0)->shapePartsColors.at("PartB"), kRed);
    EXPECT_EQ(f.Contents(0)->shapePartsSortingOrder.at("PartB"), 2);
    EXPECT_EQ(f.Contents(1)->shapePartsSortingOrder.at("PartC"), 3);
    EXPECT_TRUE(f.Contents(2)->shapePartsColors.empty()); // no "Parts" child: empty tables
    EXPECT_EQ(GM::uiEvents.Get(), f.hub);
}

TEST(GameManagerCreation, EmptyRecordKeepsLaterShapesAtTheirIndex) {
    GameFixture f([](GameFixture& g) {
        // The blank record goes in at index 1 before the contents are built, giving Bird 0, blank
        // 1, Fish 2 and Star 3. The list must hold a null at 1; if the record were skipped, Fish
        // would land there and be paired with the wrong shape.
        g.catalogue->shapes.insert(g.catalogue->shapes.begin() + 1,
                                   L::VimbaQorviShapesManager::VimbaQorviShape{});
    });
    auto& list = L::VimbaQorviArea::shapesDrawingContents;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(f.Contents(1), nullptr);
    EXPECT_EQ(f.Contents(2)->gameObject()->name, "Fish Contents");
    f.Step();
    // Fixes the starting point, so the two steps forward reach 1 and then 2. The counter shows
    // index plus one over the full list size, blank record included, hence 2/4.
    f.catalogue->lastSelectedShape = 0;
    f.gm->NextShape(); // onto the empty record: nothing shown, no fault
    EXPECT_EQ(f.shapeOrder->text, "2/4");
    f.gm->NextShape();
    EXPECT_TRUE(f.Shape(2)->activeSelf());
    EXPECT_TRUE(f.Contents(2)->gameObject()->activeSelf());
    f.LeaveGameScene(); // hiding skips the empty record
}

TEST(GameManagerStart, PreparesCursorGateToolsPaletteAndShape) {
    GameFixture f;
    // Start-up runs in the first Step. These values differ from what it should leave behind, so a
    // missed reset would show; pointerInDrawArea is the one it must not touch.
    GM::interactable = true;
    GM::clickDownOnDrawArea = true;
    GM::pointerInDrawArea = true;
    f.shapeOrder->gameObject()->SetActive(false);
    f.zoomOutput->enabled = true;
    f.Step();
    EXPECT_FALSE(GM::interactable);
    EXPECT_FALSE(GM::clickDownOnDrawArea);
    EXPECT_TRUE(GM::pointerInDrawArea); // kept
    EXPECT_EQ(f.gm->tools.size(), 4u);
    EXPECT_EQ(Access::cursorDefaultSize(*f.gm), (Vector3{1.2f, 1.2f, 1}));
    // The click size is the default divided by 1.2 on all three axes: x and y go from 1.2 to 1,
    // and z goes from 1 to about 0.833.
    EXPECT_EQ(Access::cursorClickSize(*f.gm), (Vector3{1.2f / 1.2f, 1.2f / 1.2f, 1 / 1.2f}));
    EXPECT_EQ(Access::linesCount(*f.gm), 0);
    EXPECT_EQ(f.cursor->GetComponent<Engine::SpriteRenderer>()->sprite, f.arrow);
    EXPECT_NEAR(f.cursor->transform()->localEulerAngles().z, 300, 1e-3);
    EXPECT_TRUE(RunScale(f.lineTool));
    EXPECT_FALSE(RunScale(f.fillTool));
    EXPECT_EQ(f.gm->currentToolContent->gameObject()->name, "LineRed");
    EXPECT_TRUE(f.Shape(0)->activeSelf());
    EXPECT_FALSE(f.Shape(1)->activeSelf());
    EXPECT_TRUE(f.shapeOrder->gameObject()->activeSelf());
    EXPECT_EQ(f.shapeOrder->text, "1/3");
    EXPECT_EQ(f.shapeOrder->color, kRed);
    EXPECT_FALSE(f.zoomOutput->enabled);
    EXPECT_FALSE(f.undoButton->interactable);
    EXPECT_FALSE(f.redoButton->interactable);
}

TEST(GameManagerStart, ToolIconsShowTheVariantAtTheCurrentToolsIndex) {
    struct Case {
        int index;
        bool fillUsedAsCursor;
        const char *line, *fill, *stamp;
    };
    // The line tool is current, and its index picks the picture for the other tools too. Index 2
    // gives blue for line and fill, while the stamp tool falls back to its own icon; at index 3
    // all three fall back. At index 1 the fill tool shows FillYellow, but its own icon once it is
    // used as the cursor.
    const Case cases[] = {
        {2, false, "LineBlue-picture", "FillBlue-picture", "StampTool-icon"},
        {1, false, "LineGreen-picture", "FillYellow-picture", "StampHeart-picture"},
        {1, true, "LineGreen-picture", "FillTool-icon", "StampHeart-picture"},
        {3, false, "LineTool-icon", "FillTool-icon", "StampTool-icon"},
    };
    for (const Case& c : cases) {
        // Each row needs a new fixture, because start-up sets the icons and must find the index
        // and flag already in place.
        GameFixture f;
        f.lineTool->selectedContentIndex = c.index;
        f.fillTool->useAsCursor = c.fillUsedAsCursor;
        f.Step();
        EXPECT_EQ(IconOf(f.lineTool), c.line) << c.index;
        EXPECT_EQ(IconOf(f.fillTool), c.fill) << c.index;
        EXPECT_EQ(IconOf(f.stampTool), c.stamp) << c.index;
        EXPECT_EQ(IconOf(f.handTool), "HandTool-icon");
    }
}

TEST(GameManagerEntry, ContentsAreBuiltOncePerProcessAndSurviveLeavingTheScene) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    f.ChooseTool(f.fillTool);
    f.Click(-2, 0); // PartA red
    // One line stroke and one fill make two history entries.
    ASSERT_EQ(f.History()->GetPoolSize(), 2);
    std::vector<L::VimbaQorviDrawingContents*> first;
    for (int i = 0; i < 3; ++i) first.push_back(f.Contents(i));

    f.LeaveGameScene();
    EXPECT_FALSE(L::VimbaQorviShapesCanvas::shapeOrder); // the counter belonged to the game scene
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f.Shape(i)->activeSelf());
        EXPECT_EQ(f.Contents(i), first[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(first[static_cast<std::size_t>(i)]->gameObject()->activeSelf());
    }
    f.catalogue->lastSelectedShape = 1; // the album picked another shape
    // The second scene creates a second manager while the static list is still full. Its creation
    // must leave the list alone: filling it again would give six entries, or new ones without the
    // earlier drawings.
    f.BuildGameScene();
    f.Step();
    ASSERT_EQ(L::VimbaQorviArea::shapesDrawingContents.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Contents(i), first[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(f.Shape(0)->activeSelf());
    EXPECT_FALSE(f.Contents(0)->gameObject()->activeSelf());
    EXPECT_TRUE(f.Shape(1)->activeSelf());
    EXPECT_EQ(f.shapeOrder->text, "2/3");
    EXPECT_FALSE(f.undoButton->interactable); // Fish has no history

    // Going back from index 1 to 0 must bring back the stroke, the red part and the undo step, all
    // made under the first manager.
    f.gm->PreviousShape();
    EXPECT_EQ(f.Drawn("QorviLine").size(), 1u);
    EXPECT_EQ(f.ShapePart(0, "PartA")->targetColor, kRed);
    EXPECT_TRUE(f.undoButton->interactable); // the new scene's buttons, found by name
    EXPECT_FALSE(f.redoButton->interactable);
}

TEST(GameManagerFrame, ClosedGateOnlyMovesTheCursor) {
    GameFixture f;
    f.Step();
    // Start-up has left the gate closed and nothing here opens it, so the press, the key and the
    // release must all go unused while the cursor still follows the pointer at z 0.
    f.Press(2, 1);
    ExpectNear(f.cursor->transform()->position(), {2, 1, 0});
    f.Move(3, -1);
    ExpectNear(f.cursor->transform()->position(), {3, -1, 0});
    f.Key(Engine::KeyCode::RightArrow);
    f.Release();
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
    EXPECT_TRUE(f.Drawn("QorviLine").empty());
}

TEST(GameManagerFrame, ReleaseClosesTheGateAndTheFeatureStillSeesIt) {
    GameFixture f;
    f.Step();
    f.OpenGate();
    f.Press(0, 3);
    f.Move(1, 3);
    f.Move(2, 3);
    ASSERT_NE(Access::currentLine(*f.gm), nullptr);
    // One frame both closes the gate and ends the line. If the gate were closed and tested again
    // before the feature ran, the stroke would stay open as currentLine.
    f.Release();
    EXPECT_FALSE(GM::interactable);
    EXPECT_EQ(Access::currentLine(*f.gm), nullptr);
    auto strokes = f.Drawn("QorviLine");
    ASSERT_EQ(strokes.size(), 1u);
    // Removal of the line component is checked one frame later, as it need not be complete within
    // the release frame; the stroke's object stays.
    f.Step();
    EXPECT_EQ(strokes[0]->GetComponent<L::VimbaQorviLine>(), nullptr); // released: component removed
}

TEST(GameManagerFrame, PressBegunWhileTheGateWasClosedStartsNothing) {
    GameFixture f;
    f.Step();
    f.Press(0, 3);
    // The press fell in a frame with the gate closed. Opening it while the button is held must not
    // start a line, because the moves that follow carry no new press.
    f.OpenGate();
    f.Move(1, 3);
    f.Move(2, 3);
    EXPECT_TRUE(f.Drawn("QorviLine").empty());
    f.Release();
    EXPECT_FALSE(GM::interactable);
}

TEST(GameManagerFrame, HandToolRunsNoFeatureButKeysAndReleaseStillAct) {
    GameFixture f;
    f.Step();
    f.ChooseTool(f.handTool);
    f.OpenGate();
    f.Press(0, 3);
    f.Move(1, 3);
    EXPECT_TRUE(f.Drawn("QorviLine").empty());
    // The button is still held here, so this also shows that arrow keys act in the middle of a
    // press.
    f.Key(Engine::KeyCode::RightArrow);
    EXPECT_EQ(f.catalogue->lastSelectedShape, 1);
    f.Release();
    EXPECT_FALSE(GM::interactable);
}

TEST(GameManagerFrame, PrintRunningOrNoToolLeavesOnlyTheCursorMoving) {
    for (bool printing : {true, false}) {
        GameFixture f;
        // Start-up runs first, with the fixture's tool in place, and the blocking state is set
        // after it. Either state ends the frame's work once the cursor has moved, so the gate
        // opened below stays open even after the release.
        f.Step();
        if (printing)
            L::VimbaQorviWebPrint::isRunning = true;
        else
            f.gm->currentTool = nullptr;
        f.OpenGate();
        f.Key(Engine::KeyCode::RightArrow);
        f.Press(1, 1);
        f.Release();
        ExpectNear(f.cursor->transform()->position(), {1, 1, 0});
        EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
        EXPECT_TRUE(GM::interactable); // the release is not even seen
        EXPECT_TRUE(f.Drawn("QorviLine").empty());
    }
}

TEST(GameManagerFrame, ArrowKeysStepShapesOnTheDesktopOnly) {
    GameFixture f;
    f.Step();
    f.OpenGate();
    // Both keys go down in one frame. Right is taken and left ignored, so the index goes from 0 to
    // 1; if both acted, it would be back at 0.
    f.world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, true});
    f.world.NextInput().keys.push_back({Engine::KeyCode::LeftArrow, true});
    f.Step();
    EXPECT_EQ(f.catalogue->lastSelectedShape, 1); // both at once: next only
    // Letting go in a separate frame makes the next LeftArrow a new press.
    f.world.NextInput().keys.push_back({Engine::KeyCode::RightArrow, false});
    f.world.NextInput().keys.push_back({Engine::KeyCode::LeftArrow, false});
    f.Step();
    f.Key(Engine::KeyCode::LeftArrow);
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);

    Engine::Application::isMobilePlatform = true;
    f.Key(Engine::KeyCode::RightArrow);
    f.Key(Engine::KeyCode::LeftArrow);
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
    EXPECT_TRUE(GM::interactable);
}

TEST(GameManagerFrame, MobileCursorFollowsTheFirstTouchOrTheScreenOrigin) {
    GameFixture f;
    Engine::Application::isMobilePlatform = true;
    f.Step();
    // With no finger down, the cursor sits at the world point of screen position (0, 0), with z
    // set to 0 so that the camera's depth does not carry over.
    Vector3 origin = f.camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_EQ(f.cursor->transform()->position(), (Vector3{origin.x, origin.y, 0}));
    // ScreenOf turns world coordinates into screen ones, so the cursor should come back at (1, 2).
    // Following the second finger would give (-3, -2).
    f.world.NextInput().fingers.push_back({1, Engine::Vector2(GameFixture::ScreenOf(1, 2)), true});
    f.world.NextInput().fingers.push_back({2, Engine::Vector2(GameFixture::ScreenOf(-3, -2)), true});
    f.Step();
    Vector3 p = f.cursor->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_EQ(p.z, 0);
}

TEST(GameManagerDestroy, LeavingHidesCounterShapesAndContentsAndDestroysNothing) {
    GameFixture f;
    f.Step();
    f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
    // The reference is taken before leaving, because a Ref to a destroyed object tests false, and
    // that is how survival is checked afterwards.
    Engine::Ref<SceneObject> stroke = f.Drawn("QorviLine").front();
    Engine::Ref<SceneObject> counter = f.shapeOrder->gameObject();
    f.LeaveGameScene();
    EXPECT_FALSE(f.Shape(0)->activeSelf());
    EXPECT_FALSE(f.Contents(0)->gameObject()->activeSelf());
    EXPECT_TRUE(stroke);
    EXPECT_TRUE(stroke->activeSelf()); // only its contents object is hidden
    EXPECT_EQ(f.catalogue->lastSelectedShape, 0);
}

// Ties each JSON key to its field. Objects and components share one id range, so 4 names a
// component while 1 names an object. An object id given for a transform field, as with
// drawingArea, resolves to that object's transform.
TEST(GameManagerCreation, SettingsAreReadFromSceneData) {
    Engine::World world;
    ResetCoreStatics();
    const char* json = R"({ "objects": [
        { "id": 1, "name": "Cursor" },
        { "id": 2, "name": "Area", "rect": {} },
        { "id": 3, "name": "Tool", "components": [ { "type": "VimbaQorviTool", "id": 4 } ] },
        { "id": 5, "name": "Size", "components": [ { "type": "Image", "id": 6 },
                                                   { "type": "VimbaQorviThicknessSize", "id": 7 } ] },
        { "id": 8, "name": "Camera", "components": [ { "type": "Camera", "id": 9 } ] },
        { "id": 10, "name": "Zoom", "components": [ { "type": "RawImage", "id": 11 } ] },
        { "id": 12, "name": "GameManager", "components": [ { "type": "VimbaJalkGameManager",
            "cursor": 1, "linePrefab": 1, "stampPrefab": 2, "drawingArea": 2, "toolContentsParent": 2,
            "currentTool": 4, "currentThickness": 7, "thicknessSizeImages": [6], "drawCamera": 9,
            "CursorZoomOutput": 11 } ] }
    ] })";
    auto roots = Engine::SceneFile::LoadSceneText(world, json, "game.json");
    // Roots come back in the order of the JSON array, and the indices below depend on it: roots[0]
    // is id 1, roots[6] is the manager with id 12.
    ASSERT_EQ(roots.size(), 7u);
    auto* gm = roots[6]->GetComponent<GM>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->cursor.Get(), roots[0]);
    EXPECT_EQ(gm->linePrefab.Get(), roots[0]);
    EXPECT_EQ(gm->stampPrefab.Get(), roots[1]);
    EXPECT_EQ(gm->drawingArea.Get(), roots[1]->transform());
    EXPECT_EQ(gm->toolContentsParent.Get(), roots[1]->transform());
    EXPECT_EQ(gm->currentTool.Get(), roots[2]->GetComponent<L::VimbaQorviTool>());
    EXPECT_EQ(gm->currentThickness.Get(), roots[3]->GetComponent<L::VimbaQorviThicknessSize>());
    ASSERT_EQ(gm->thicknessSizeImages.size(), 1u);
    EXPECT_EQ(gm->thicknessSizeImages[0].Get(), roots[3]->GetComponent<Engine::Image>());
    EXPECT_EQ(gm->drawCamera.Get(), roots[4]->GetComponent<Engine::Camera>());
    EXPECT_EQ(gm->CursorZoomOutput.Get(), roots[5]->GetComponent<Engine::RawImage>());
}

TEST(GameManagerCreation, WithoutADrawingAreaTheContentsStillOutliveTheScene) {
    GameFixture f;
    L::VimbaQorviArea::shapesDrawingContents.clear(); // as in a fresh process
    SceneObject* o = SceneObject::Create("OtherManager");
    // Creation work runs once the component's object is active. Adding it to an inactive object
    // leaves a gap in which fields can be set; here drawingArea stays unset.
    o->SetActive(false);
    o->AddComponent<GM>();
    o->SetActive(true);
    ASSERT_EQ(L::VimbaQorviArea::shapesDrawingContents.size(), 3u);
    // With no area to hang under, the contents are root objects and have to be kept across scene
    // loads in their own right.
    EXPECT_EQ(f.Contents(0)->transform()->parent(), nullptr);
    f.LeaveGameScene();
    for (int i = 0; i < 3; ++i) EXPECT_NE(f.Contents(i), nullptr) << i;
}

// A scene may place the drawing area under an object that dies with it; the drawings outlive the
// scene all the same, with a warning naming it. An area whose root is kept only after the game
// manager was created (a kept canvas later in the scene) is no such case.
TEST(GameManagerCreation, DrawingAreaUnderAnObjectNotKeptStillKeepsTheDrawings) {
    for (bool keptLater : {false, true}) {
        GameFixture f;
        f.world.RegisterScene("Game", "scenes/Album.json");
        f.world.LoadSceneNow("Game");
        L::VimbaQorviArea::shapesDrawingContents.clear(); // as in a fresh process
        SceneObject* board = SceneObject::Create("Board");
        SceneObject* area = GameFixture::Child(board, "Area");
        Engine::Ref<SceneObject> areaRef = area;
        // A scale other than 1 makes it visible if the contents lose their world scale when they
        // are moved out from under the board.
        board->transform()->SetLocalScale({2, 2, 1});
        SceneObject* o = SceneObject::Create("OtherManager");
        o->SetActive(false);
        o->AddComponent<GM>()->drawingArea = area->transform();
        o->SetActive(true);
        // The board is kept after the manager's creation but before its first frame, so whether
        // the drawings need moving cannot be settled at creation.
        if (keptLater) Engine::DontDestroyOnLoad(board);
        ASSERT_EQ(L::VimbaQorviArea::shapesDrawingContents.size(), 3u);
        Engine::Ref<SceneObject> stroke = GameFixture::Child(f.Contents(0)->gameObject(), "QorviLine");
        LogCapture log;
        f.Step();
        f.LeaveGameScene();
        for (int i = 0; i < 3; ++i) ASSERT_NE(f.Contents(i), nullptr) << keptLater << i;
        EXPECT_TRUE(stroke) << keptLater;
        EXPECT_EQ(f.Contents(0)->transform()->lossyScale(), (Vector3{2, 2, 1})) << keptLater;
        // Counting, not just searching, also catches a warning repeated for each shape: three
        // contents share one area, and one line is expected.
        int warnings = 0;
        for (auto& [type, line] : log.lines)
            warnings += type == Engine::LogType::Warning && line.find("Scene 'Game'") != std::string::npos &&
                        line.find("drawingArea \"Area\" under \"Board\"") != std::string::npos;
        EXPECT_EQ(warnings, keptLater ? 0 : 1);
        EXPECT_EQ(f.Contents(0)->transform()->parent(), keptLater ? areaRef->transform() : nullptr);
    }
}

// Every "exists" test of the game manager reads a destroyed object as absent: each case destroys one
// object the scene set up, then frames, a stroke, navigation and leaving the scene go on without it.
TEST(GameManagerDestroy, DestroyedObjectsReadAsAbsent) {
    enum class Gone { Cursor, Counter, CurrentShape, CurrentContents, NextContents };
    for (Gone gone :
         {Gone::Cursor, Gone::Counter, Gone::CurrentShape, Gone::CurrentContents, Gone::NextContents}) {
        SCOPED_TRACE(static_cast<int>(gone));
        GameFixture f;
        f.Step();
        SceneObject* victim = gone == Gone::Cursor            ? f.cursor
                              : gone == Gone::Counter         ? f.shapeOrder->gameObject()
                              : gone == Gone::CurrentShape    ? f.Shape(0)
                              : gone == Gone::CurrentContents ? f.Contents(0)->gameObject()
                                                              : f.Contents(1)->gameObject();
        Engine::Destroy(victim);
        // This frame lets the removal take effect, so the rest of the case meets an object that is
        // really gone.
        f.Step();
        f.MouseAt(2, 1);
        f.Stroke({{-1, 3}, {0, 3}, {1, 3}});
        // Strokes are stored under the shape's contents, so losing the cursor, counter or shape
        // does not stop drawing, but losing the contents does. Contents(0) is then null and the
        // check below stops at its first operand.
        const bool drawn = gone != Gone::CurrentContents;
        EXPECT_EQ(f.Contents(0) != nullptr && f.Contents(0)->transform()->childCount() == 1, drawn);
        // Navigation must change the selection even when the contents it moves to are gone, and
        // the step back may return to a missing shape or missing contents.
        f.gm->NextShape();
        EXPECT_EQ(f.catalogue->lastSelectedShape, 1);
        EXPECT_EQ(f.Contents(1) != nullptr, gone != Gone::NextContents);
        if (gone != Gone::Counter) {
            EXPECT_EQ(f.shapeOrder->text, "2/3");
        }
        f.gm->PreviousShape();
        f.LeaveGameScene();
        EXPECT_FALSE(f.Shape(1)->activeSelf());
        if (gone != Gone::CurrentShape) {
            EXPECT_FALSE(f.Shape(0)->activeSelf());
        }
    }
}
