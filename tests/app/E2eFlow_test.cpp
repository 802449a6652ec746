// Play through the real scenes with scripted input: logo to album, album pages into the game, and
// in the game the brush, fill, stamp, undo and redo, shape stepping, the trash dialog and the way
// back to the album. Each test starts from the logo with a fresh driver (class-wide state reset).
#include "tests/app/SceneDriver.h"

#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "shell/VimbaQorviConfirmDialog.h"
#include "shell/VimbaQorviLogo.h"

#include <gtest/gtest.h>

namespace {

using namespace E2e;

// The colour a palette entry gives (its gradient's first key).
Color PaletteColorOf(const SceneDriver& d, const std::string& entry) {
    SceneObject* o = d.Find(entry);
    auto* c = o ? o->GetComponent<L::VimbaQorviToolContent>() : nullptr;
    if (!c || c->gradientColor.colorKeys.empty()) return {0, 0, 0, 0};
    return c->gradientColor.colorKeys.front().color;
}

Vector2 ScreenMiddle() {
    return {Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f};
}

// A short stroke over the middle of the picture.
void DrawStroke(SceneDriver& d, float dy = 0) {
    Vector2 m = ScreenMiddle();
    d.Drag({m.x - 40, m.y + dy}, {m.x + 40, m.y + 30 + dy}, 8);
}

Color SpriteColor(const SceneObject* part) {
    auto* r = part ? part->GetComponent<Engine::SpriteRenderer>() : nullptr;
    return r ? r->color : Color{0, 0, 0, 0};
}

Color TargetColor(const SceneObject* part) {
    auto* p = part ? part->GetComponent<L::VimbaQorviShapePart>() : nullptr;
    return p ? p->targetColor : Color{0, 0, 0, 0};
}

const Color kWhite{1, 1, 1, 1};

// ---- logo and album ---------------------------------------------------------------------------

TEST(E2eFlow, LogoLoadsTheAlbumWhenItsDelayIsOver) {
    SceneDriver d;
    d.StartAtLogo();
    ASSERT_EQ(d.SceneName(), "Logo");
    auto* logo = d.world().FindObjectOfType<L::VimbaQorviLogo>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->nextSceneName, "Album");
    const float delay = logo->sleepTime;
    ASSERT_GT(delay, 0.f);

    float loadedAt = -1;
    for (int i = 0; i < static_cast<int>(delay * 60) + 10 && loadedAt < 0; ++i) {
        d.Step();
        if (d.SceneName() == "Album") loadedAt = Engine::Time::time;
    }
    ASSERT_GE(loadedAt, 0.f) << "the logo never loaded the album";
    EXPECT_NEAR(loadedAt, delay, 3 * kDt);
    EXPECT_EQ(d.ads.initializeCalls, 1);
    d.Step(2);
    EXPECT_EQ(d.ads.showBannerCalls, 1);
    EXPECT_EQ(d.ads.lastPosition, Engine::AdPosition::Top);
    EXPECT_EQ(d.ads.lastSize, Engine::AdSize::Standard);
}

TEST(E2eFlow, AlbumPagesForwardAndBackAndAnEntryOpensThatShape) {
    LogRecorder log;
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    const int count = static_cast<int>(d.Catalogue()->shapes.size());
    ASSERT_GE(count, 3);
    EXPECT_EQ(d.AlbumPage(), 0);
    EXPECT_EQ(d.TextOf("PageCounter"), "1/" + std::to_string(count));
    EXPECT_FALSE(d.ButtonOf("PreviousButton")->interactable);
    EXPECT_TRUE(d.ButtonOf("NextButton")->interactable);

    ASSERT_TRUE(d.TapObject("NextButton"));
    d.Step(60);
    EXPECT_EQ(d.AlbumPage(), 1);
    EXPECT_EQ(d.TextOf("PageCounter"), "2/" + std::to_string(count));
    EXPECT_TRUE(d.ButtonOf("PreviousButton")->interactable);
    ASSERT_TRUE(d.TapObject("NextButton"));
    d.Step(60);
    ASSERT_TRUE(d.TapObject("PreviousButton"));
    d.Step(60);
    ASSERT_TRUE(d.TapObject("NextButton"));
    d.Step(60);
    EXPECT_EQ(d.AlbumPage(), 2);
    EXPECT_EQ(d.TextOf("PageCounter"), "3/" + std::to_string(count));
    EXPECT_EQ(d.Catalogue()->lastSelectedShape, 2);

    ASSERT_TRUE(d.OpenShownEntry());
    EXPECT_EQ(d.SceneName(), "Game");
    EXPECT_EQ(d.CurrentShapeIndex(), 2);
    SceneObject* shape = d.ShapeAt(2);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->activeInHierarchy());
    for (int i = 0; i < count; ++i) {
        if (i == 2) continue;
        EXPECT_FALSE(d.ShapeAt(i)->activeInHierarchy()) << "shape " << i;
    }
    ASSERT_NE(d.CurrentContents(), nullptr);
    EXPECT_EQ(d.CurrentContents()->gameObject()->name, shape->name + " Contents");
    EXPECT_EQ(d.TextOf("ShapeOrder"), "3/" + std::to_string(count));
    EXPECT_EQ(d.ads.hideBannerCalls, 1);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
}

TEST(E2eFlow, EscapeOrTheLeaveButtonInTheAlbumQuitsTheGame) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "leave button");
        SceneDriver d;
        ASSERT_TRUE(d.StartAtAlbum());
        ASSERT_FALSE(d.world().QuitRequested());
        if (byKey)
            d.Key(Engine::KeyCode::Escape);
        else
            ASSERT_TRUE(d.TapObject("LeaveButton"));
        EXPECT_TRUE(d.world().QuitRequested());
    }
    // In the game Escape goes back to the album instead.
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    d.Key(Engine::KeyCode::Escape);
    d.Step(3);
    EXPECT_EQ(d.SceneName(), "Album");
    EXPECT_FALSE(d.world().QuitRequested());
}

// ---- drawing in the game ----------------------------------------------------------------------

TEST(E2eGame, StrokeFillAndStampAreRecordedAndUndoRedoRestoreThem) {
    LogRecorder log;
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    L::VimbaQorviDrawingContents* contents = d.CurrentContents();
    L::VimbaQorviHistory* history = d.CurrentHistory();
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    EXPECT_FALSE(d.ButtonOf("UndoButton")->interactable);
    EXPECT_FALSE(d.ButtonOf("RedoButton")->interactable);

    // Brush: the starting tool draws a stroke with points under the shape's contents.
    DrawStroke(d);
    ASSERT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 1);
    Engine::Transform* strokeT = contents->transform()->Find("QorviLine");
    auto* line = strokeT->gameObject()->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->positionCount(), 2);
    EXPECT_EQ(history->GetPoolSize(), 1);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");

    // Fill: the touched part eases to the palette colour.
    ASSERT_TRUE(d.TapTool("Fill"));
    ASSERT_NE(d.Find("Fill-blue"), nullptr) << "the fill palette is not shown";
    const Color blue = PaletteColorOf(d, "Fill-blue");
    ASSERT_TRUE(d.TapObject("Fill-blue"));
    Vector2 at;
    SceneObject* part = nullptr;
    ASSERT_TRUE(d.FindPartPoint("", at, part)) << "no part of the shape is reachable";
    d.Tap(at);
    EXPECT_LT(ColorDistance(TargetColor(part), blue), 1e-6f) << part->name;
    d.Step(90);
    EXPECT_LT(ColorDistance(SpriteColor(part), blue), 1e-3f) << part->name;
    EXPECT_EQ(history->GetPoolSize(), 2);

    // Stamp: a stamp object appears.
    ASSERT_TRUE(d.TapTool("Stamp"));
    Vector2 m = ScreenMiddle();
    d.Tap({m.x + 20, m.y - 60});
    EXPECT_EQ(SceneDriver::CountShown(contents, "Stamp"), 1);
    EXPECT_EQ(history->GetPoolSize(), 3);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");

    // Undo three times: stamp hidden, part back to white, stroke hidden.
    ASSERT_TRUE(d.TapObject("UndoButton"));
    EXPECT_EQ(SceneDriver::CountShown(contents, "Stamp"), 0);
    EXPECT_EQ(SceneDriver::CountAll(contents, "Stamp"), 1);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    ASSERT_TRUE(d.TapObject("UndoButton"));
    d.Step(90);
    EXPECT_LT(ColorDistance(SpriteColor(part), kWhite), 1e-3f);
    ASSERT_TRUE(d.TapObject("UndoButton"));
    EXPECT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 0);
    EXPECT_EQ(history->GetPointer(), -1);
    EXPECT_FALSE(d.ButtonOf("UndoButton")->interactable);
    EXPECT_TRUE(d.ButtonOf("RedoButton")->interactable);
    // A tap on a button that cannot be used does nothing.
    ASSERT_TRUE(d.TapObject("UndoButton"));
    EXPECT_EQ(history->GetPointer(), -1);

    // Redo three times: all back.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.TapObject("RedoButton"));
    d.Step(90);
    EXPECT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 1);
    EXPECT_EQ(SceneDriver::CountShown(contents, "Stamp"), 1);
    EXPECT_LT(ColorDistance(SpriteColor(part), blue), 1e-3f);
    EXPECT_EQ(history->GetPointer(), 2);
    EXPECT_TRUE(d.ButtonOf("UndoButton")->interactable);
    EXPECT_FALSE(d.ButtonOf("RedoButton")->interactable);

    // A new action after an undo drops the undone stamp for good.
    ASSERT_TRUE(d.TapObject("UndoButton"));
    ASSERT_TRUE(d.TapTool("Pencil"));
    DrawStroke(d, -80);
    d.Step();
    EXPECT_EQ(SceneDriver::CountAll(contents, "Stamp"), 0);
    EXPECT_EQ(SceneDriver::CountShown(contents, "QorviLine"), 2);
    EXPECT_EQ(history->GetPoolSize(), 3);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
}

TEST(E2eGame, ShapesKeepTheirDrawingsThroughSteppingTrashAndTheAlbum) {
    LogRecorder log;
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    const int count = static_cast<int>(d.Catalogue()->shapes.size());
    ASSERT_EQ(d.CurrentShapeIndex(), 0);

    // Shape 1: a stroke and a filled part.
    DrawStroke(d);
    ASSERT_TRUE(d.TapTool("Fill"));
    ASSERT_TRUE(d.TapObject("Fill-red"));
    const Color red = PaletteColorOf(d, "Fill-red");
    Vector2 at;
    SceneObject* part = nullptr;
    ASSERT_TRUE(d.FindPartPoint("", at, part));
    d.Tap(at);
    d.Step(90);
    L::VimbaQorviDrawingContents* first = d.ContentsAt(0);
    ASSERT_EQ(SceneDriver::CountShown(first, "QorviLine"), 1);

    // Next shape: empty, its own history; two strokes there.
    ASSERT_TRUE(d.TapObject("NextShapeButton"));
    EXPECT_EQ(d.CurrentShapeIndex(), 1);
    EXPECT_EQ(d.TextOf("ShapeOrder"), "2/" + std::to_string(count));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(d.ShapeAt(0)->activeSelf());
    L::VimbaQorviDrawingContents* second = d.CurrentContents();
    ASSERT_EQ(second, d.ContentsAt(1));
    EXPECT_EQ(SceneDriver::CountAll(second, "QorviLine"), 0);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    ASSERT_TRUE(d.TapTool("Pencil"));
    DrawStroke(d);
    DrawStroke(d, -70);
    EXPECT_EQ(SceneDriver::CountShown(second, "QorviLine"), 2);

    // Previous shape: the first drawing is as it was.
    ASSERT_TRUE(d.TapObject("PreviousShapeButton"));
    EXPECT_EQ(d.CurrentShapeIndex(), 0);
    EXPECT_EQ(d.CurrentContents(), first);
    EXPECT_EQ(SceneDriver::CountShown(first, "QorviLine"), 1);
    EXPECT_LT(ColorDistance(SpriteColor(part), red), 1e-3f);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    // Previous from the first shape wraps to the last.
    ASSERT_TRUE(d.TapObject("PreviousShapeButton"));
    EXPECT_EQ(d.CurrentShapeIndex(), count - 1);
    ASSERT_TRUE(d.TapObject("NextShapeButton"));
    ASSERT_TRUE(d.TapObject("NextShapeButton"));
    ASSERT_EQ(d.CurrentShapeIndex(), 1);

    // Trash, answered no: nothing changes. The dialog shows first.
    auto* dialog = d.FindAny("TrashConfirmDialog")->GetComponent<L::VimbaQorviConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(d.TapObject("TrashButton"));
    EXPECT_TRUE(dialog->visible);
    d.Step(30);
    ASSERT_TRUE(d.TapObject("NoButton")) << "the dialog's no button cannot be reached";
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(log.Count("Trash Confirm Dialog : No button clicked"), 1);
    d.Step(30);
    EXPECT_EQ(SceneDriver::CountShown(second, "QorviLine"), 2);
    EXPECT_EQ(d.CurrentHistory()->GetPoolSize(), 2);

    // Trash, answered yes: the current shape is cleared, the other one is not.
    ASSERT_TRUE(d.TapObject("TrashButton"));
    d.Step(30);
    ASSERT_TRUE(d.TapObject("YesButton")) << "the dialog's yes button cannot be reached";
    EXPECT_EQ(log.Count("Trash Confirm Dialog : Yes button clicked"), 1);
    d.Step(30);
    EXPECT_EQ(SceneDriver::CountAll(second, "QorviLine"), 0);
    EXPECT_EQ(d.CurrentHistory()->GetPoolSize(), 0);
    EXPECT_FALSE(d.ButtonOf("UndoButton")->interactable);
    EXPECT_FALSE(d.ButtonOf("RedoButton")->interactable);
    EXPECT_EQ(SceneDriver::CountShown(first, "QorviLine"), 1);

    // Drawing goes on after the dialog.
    DrawStroke(d);
    EXPECT_EQ(SceneDriver::CountShown(second, "QorviLine"), 1);

    // Back to the album, which opens on the shape left last; back into the first shape.
    ASSERT_TRUE(d.TapObject("AlbumButton"));
    ASSERT_TRUE(d.StepUntil([&] { return d.SceneName() == "Album"; }, 60));
    d.Step(30);
    EXPECT_EQ(d.AlbumPage(), 1);
    EXPECT_EQ(d.ads.showBannerCalls, 2);
    ASSERT_TRUE(d.TapObject("PreviousButton"));
    d.Step(60);
    ASSERT_TRUE(d.OpenShownEntry());
    ASSERT_EQ(d.CurrentShapeIndex(), 0);
    EXPECT_EQ(d.ContentsAt(0), first) << "the drawing contents were made again";
    EXPECT_EQ(SceneDriver::CountShown(first, "QorviLine"), 1);
    EXPECT_LT(ColorDistance(SpriteColor(part), red), 1e-3f);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    EXPECT_EQ(SceneDriver::CountShown(second, "QorviLine"), 1);

    // The history of the first shape still works in the new game scene.
    ASSERT_TRUE(d.TapObject("UndoButton"));
    d.Step(90);
    EXPECT_LT(ColorDistance(SpriteColor(part), kWhite), 1e-3f);
    ASSERT_TRUE(d.TapObject("UndoButton"));
    EXPECT_EQ(SceneDriver::CountShown(first, "QorviLine"), 0);
    EXPECT_EQ(d.HistoryButtonsMismatch(), "");
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
}

TEST(E2eGame, TheShapeCounterStaysOnTheScreenWhileThePictureIsZoomedAndDragged) {
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    ASSERT_TRUE(d.OpenShownEntry());
    SceneObject* counter = d.Find("ShapeOrder");
    ASSERT_NE(counter, nullptr);
    Engine::Camera* cam = Engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector2 at = d.ScreenCenter(counter);
    const float size = cam->orthographicSize;
    d.MoveTo(ScreenMiddle());
    for (int i = 0; i < 10; ++i) {
        d.Wheel(1);
        d.Step(2);
    }
    ASSERT_LT(cam->orthographicSize, size * 0.8f) << "the wheel did not zoom in";
    // The picture moved under it, the counter did not.
    EXPECT_NEAR(d.ScreenCenter(counter).x, at.x, 0.5f);
    EXPECT_NEAR(d.ScreenCenter(counter).y, at.y, 0.5f);
    EXPECT_EQ(d.TextOf("ShapeOrder"), "1/" + std::to_string(d.Catalogue()->shapes.size()));
}

} // namespace
