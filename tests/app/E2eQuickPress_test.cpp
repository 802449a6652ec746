// Quick presses and finger strokes through the real game scene: a press and its release within one
// frame (a touchpad tap, a scripted click), and a one-finger stroke on a touch screen, each leave
// what any other finished press leaves.
#include "tests/app/SceneDriver.h"

#include "core/VimbaQorviLine.h"
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "shell/VimbaQorviConfirmDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace E2e;

Vector2 ScreenMiddle() {
    return {Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f};
}

struct GameScene {
    SceneDriver d;
    Vector3 cursorScale;
    bool Open() {
        if (!d.StartAtAlbum() || !d.OpenShownEntry()) return false;
        d.Step(30);
        SceneObject* cursor = d.GameManager()->cursor.Get();
        if (!cursor) return false;
        cursorScale = cursor->transform()->localScale();
        return true;
    }
    // What is wrong with the state a finished press leaves; empty when nothing is: every stroke of
    // the shape released (a dot or a line, no stroke component left), each history step a stroke
    // that shows, the magnifier hidden, the cursor at its size, the undo and redo buttons right.
    std::string AfterRelease() const {
        std::string out;
        L::VimbaJalkGameManager* gm = d.GameManager();
        if (gm->CursorZoomOutput && gm->CursorZoomOutput->enabled) out += "magnifier shown; ";
        if (!(gm->cursor->transform()->localScale() == cursorScale)) out += "cursor not at its size; ";
        L::VimbaQorviDrawingContents* contents = d.CurrentContents();
        int strokes = 0;
        for (int i = 0; i < contents->transform()->childCount(); ++i) {
            SceneObject* o = contents->transform()->GetChild(i)->gameObject();
            if (o->name != "QorviLine" || o->IsPendingDestroy()) continue;
            ++strokes;
            if (o->GetComponent<L::VimbaQorviLine>()) out += "a stroke was never released; ";
            auto* line = o->GetComponent<Engine::LineRenderer>();
            if (!line || line->positionCount() < 2) out += "a stroke shows nothing; ";
        }
        if (d.CurrentHistory()->GetPoolSize() != strokes)
            out += std::to_string(d.CurrentHistory()->GetPoolSize()) + " history steps for " +
                   std::to_string(strokes) + " strokes; ";
        return out + d.HistoryButtonsMismatch();
    }
};

TEST(E2eQuickPress, AClickWithinOneFrameOnThePictureIsAFinishedDot) {
    GameScene g;
    ASSERT_TRUE(g.Open());
    g.d.MoveTo(ScreenMiddle());
    g.d.QuickClick(ScreenMiddle());
    g.d.Step(2);
    EXPECT_EQ(g.AfterRelease(), "");
    EXPECT_EQ(SceneDriver::CountShown(g.d.CurrentContents(), "QorviLine"), 1) << "the pencil leaves a dot";
    // and drawing goes on as before
    g.d.Drag({ScreenMiddle().x - 40, ScreenMiddle().y}, {ScreenMiddle().x + 40, ScreenMiddle().y + 30}, 8);
    g.d.Step();
    EXPECT_EQ(g.AfterRelease(), "");
    EXPECT_EQ(SceneDriver::CountShown(g.d.CurrentContents(), "QorviLine"), 2);
}

TEST(E2eQuickPress, TrashAnsweredYesWithinOneFrameLeavesAnEmptyHistory) {
    GameScene g;
    ASSERT_TRUE(g.Open());
    g.d.Drag({ScreenMiddle().x - 40, ScreenMiddle().y}, {ScreenMiddle().x + 40, ScreenMiddle().y + 30}, 8);
    ASSERT_TRUE(g.d.TapObject("TrashButton"));
    g.d.Step(30);
    SceneObject* yes = g.d.Find("YesButton");
    ASSERT_NE(yes, nullptr);
    Vector2 at = g.d.ScreenCenter(yes);
    g.d.MoveTo(at);
    g.d.QuickClick(at);
    g.d.Step(30);
    EXPECT_FALSE(g.d.FindAny("TrashConfirmDialog")->GetComponent<L::VimbaQorviConfirmDialog>()->visible);
    EXPECT_EQ(SceneDriver::CountAll(g.d.CurrentContents(), "QorviLine"), 0);
    EXPECT_FALSE(g.d.ButtonOf("UndoButton")->interactable);
    EXPECT_EQ(g.AfterRelease(), "");
}

// One finger, on a phone and on a touch screen of a computer (where the finger drives the mouse):
// the lift is the stroke's release.
TEST(E2eQuickPress, AOneFingerStrokeEndsWhenTheFingerLifts) {
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone" : "computer");
        GameScene g;
        ASSERT_TRUE(g.Open());
        Engine::Application::isMobilePlatform = phone;
        Vector2 from{ScreenMiddle().x - 40, ScreenMiddle().y};
        g.d.Touch(0, from, true);
        for (int i = 1; i <= 8; ++i)
            g.d.Touch(0, {from.x + 10.f * static_cast<float>(i), from.y + 4.f * i}, true);
        g.d.Touch(0, {from.x + 80, from.y + 32}, false);
        g.d.Step();
        EXPECT_EQ(g.AfterRelease(), "");
        EXPECT_EQ(SceneDriver::CountShown(g.d.CurrentContents(), "QorviLine"), 1);
        // A tap within one frame is a dot.
        g.d.TouchTap(ScreenMiddle());
        g.d.Step(2);
        EXPECT_EQ(g.AfterRelease(), "");
        EXPECT_EQ(SceneDriver::CountShown(g.d.CurrentContents(), "QorviLine"), 2);
        Engine::Application::isMobilePlatform = false;
    }
}

} // namespace
