/*
 * Sends commands to the UI hub, by direct call or by command name, and checks what they do to the
 * input gate, the current shape and tool, the trash dialog, the adverts and the loaded scene. Much
 * of this state is static, so the base fixture resets it and creates a fresh hub before each test.
 * One derived fixture adds a dialog and a drawn stroke, another adds thicknesses, tools and
 * palette entries. Several tests leave out the game manager, the dialog or the argument to pin
 * down what a command still does without them.
 */
#include "shell/VimbaQorviUIEvents.h"

#include "CaseName.h"
#include "ShellTestSupport.h"
#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviDrawingContents.h"
#include "core/VimbaQorviHistory.h"
#include "core/VimbaQorviShapesManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Rendering.h"
#include "shell/VimbaQorviCameraDrag.h"
#include "shell/VimbaQorviCameraZoom.h"
#include "shell/VimbaQorviConfirmDialog.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviWebPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace SVimba::Zorrin::Logic;
using Feature = VimbaQorviTool::ToolFeature;

namespace {

constexpr float kDt = 1 / 60.f;

std::string FeatureName(Feature f) {
    // The names have to follow the numeric order of the enum, or the cases would be labelled
    // wrongly. A value past the end gets its number, so a fifth feature would read "Feature4".
    constexpr const char* names[] = {"Line", "Fill", "Stamp", "Hand"};
    auto i = static_cast<std::size_t>(f);
    return i < std::size(names) ? names[i] : "Feature" + std::to_string(i);
}

class UIEventsTest : public ::testing::Test {
protected:
    Engine::World world{ShellTest::WorldWithScenes()};
    // Its service counts the interstitials asked for. A test that installs another service has to
    // set this one back afterwards.
    ShellTest::AdServiceScope ads;
    ShellTest::LogCapture log;
    VimbaQorviUIEvents* hub = nullptr;

    void SetUp() override {
        // The counter decides which tick asks for an advert, so a value left by an earlier test
        // would shift the pattern.
        VimbaQorviUIEventsTestAccess::LoadCount() = 0;
        // The gate starts closed, so a test about closing it has to open it first.
        VimbaJalkGameManager::interactable = false;
        VimbaJalkGameManager::pointerInDrawArea = false;
        VimbaJalkGameManager::clickDownOnDrawArea = false;
        VimbaJalkGameManager::uiEvents = nullptr;
        VimbaQorviCameraDrag::isRunning = false;
        VimbaQorviWebPrint::isRunning = false;
        // The list would still name drawing contents from the world of an earlier test.
        VimbaQorviArea::shapesDrawingContents.clear();
        VimbaQorviShapesManager::instance = nullptr;
        VimbaQorviTableShape::selectedShape = nullptr;
        world.RegisterScenesIn("scenes");
        hub = Engine::SceneObject::Create("UIEvents")->AddComponent<VimbaQorviUIEvents>();
    }
    // Lets go of the static references to this test's objects before the world that holds them is
    // destroyed.
    void TearDown() override {
        VimbaQorviArea::shapesDrawingContents.clear();
        VimbaQorviShapesManager::instance = nullptr;
        VimbaJalkGameManager::uiEvents = nullptr;
    }

    // A started game manager; its start closes the gate, so tests set the flags afterwards.
    VimbaJalkGameManager* AddGameManager() {
        auto* gm = Engine::SceneObject::Create("GameManager")->AddComponent<VimbaJalkGameManager>();
        world.Step(kDt, kDt);
        return gm;
    }
    // Each element is an empty pool entry, and the history's pointer ends on the last one: two
    // elements leave it at 1. Without elements the history exists but has nothing to step through.
    VimbaQorviHistory* AddHistory(int elements = 0) {
        auto* history = Engine::SceneObject::Create("Contents")->AddComponent<VimbaQorviHistory>();
        for (int i = 0; i < elements; ++i) history->AddToPool({});
        return history;
    }
    // Takes the by-name route to the hub. Callers assert the returned flag before they look at any
    // effect.
    bool Call(const std::string& command, const Engine::Value& arg = {}) {
        return Engine::World::CallByName(*hub, command, arg);
    }
};

// ---- input gate -----------------------------------------------------------------------------

struct GateCase {
    const char* command;
    bool gateBefore;
    bool clickDown;
    bool withHistory;
    bool gateAfter;
};

class UIEventsGate : public UIEventsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(UIEventsGate, CommandsOpenAndCloseTheInputGate) {
    const GateCase c = GetParam();
    // Redo and Undo look for a history in the world, so it has to be there before the command is
    // sent.
    if (c.withHistory) AddHistory(1);
    VimbaJalkGameManager::interactable = c.gateBefore;
    VimbaJalkGameManager::clickDownOnDrawArea = c.clickDown;
    ASSERT_TRUE(Call(c.command));
    EXPECT_EQ(VimbaJalkGameManager::interactable, c.gateAfter);
    // The commands may read the held press but must not end it.
    EXPECT_EQ(VimbaJalkGameManager::clickDownOnDrawArea, c.clickDown);
}

// A held press stops DisableGameManager and ShowTrashConfirmDialog from closing the gate, but it
// does not open a closed one. RedoClickEvent closes the gate even during a press, provided there
// is a history. UndoClickEvent leaves the gate as it was, open or shut.
INSTANTIATE_TEST_SUITE_P(Commands, UIEventsGate,
                         ::testing::Values(GateCase{"EnableGameManager", false, false, false, true},
                                           GateCase{"EnableGameManager", false, true, false, true},
                                           GateCase{"DisableGameManager", true, false, false, false},
                                           GateCase{"DisableGameManager", true, true, false, true},
                                           GateCase{"RedoClickEvent", true, false, true, false},
                                           GateCase{"RedoClickEvent", true, true, true, false},
                                           GateCase{"RedoClickEvent", true, false, false, true},
                                           GateCase{"UndoClickEvent", true, false, true, true},
                                           GateCase{"UndoClickEvent", false, false, true, false},
                                           GateCase{"ShowTrashConfirmDialog", true, false, false, false},
                                           GateCase{"ShowTrashConfirmDialog", true, true, false, true},
                                           GateCase{"ShowTrashConfirmDialog", false, true, false, false}),
                         [](const auto& info) {
                             const GateCase& c = info.param;
                             return std::string(c.command) + (c.gateBefore ? "_Open" : "_Shut") +
                                    (c.clickDown ? "_ClickDown" : "") + (c.withHistory ? "_WithHistory" : "");
                         });

TEST_F(UIEventsTest, DrawAreaPointerCommandsSetTheirFlags) {
    struct Step {
        const char* command;
        bool pointerIn;
        bool clickDown;
    };
    // The steps build on each other, so their order matters. Leaving the area changes only the
    // pointer flag: the press stays down until OnDrawAreaClickUp, even outside the area.
    const std::vector<Step> steps = {{"OnPointerEnterDrawArea", true, false},
                                     {"OnDrawAreaClickDown", true, true},
                                     {"OnPointerExitDrawArea", false, true},
                                     {"OnDrawAreaClickUp", false, false}};
    for (const Step& s : steps) {
        ASSERT_TRUE(Call(s.command));
        EXPECT_EQ(VimbaJalkGameManager::pointerInDrawArea, s.pointerIn) << s.command;
        EXPECT_EQ(VimbaJalkGameManager::clickDownOnDrawArea, s.clickDown) << s.command;
    }
}

TEST_F(UIEventsTest, HeldPressKeepsTheGateOpenUntilReleased) {
    VimbaJalkGameManager::interactable = true;
    hub->OnDrawAreaClickDown();
    // Ignored because the press is still held, which is why the test asks again after the release.
    hub->DisableGameManager();
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
    hub->OnDrawAreaClickUp();
    hub->DisableGameManager();
    EXPECT_FALSE(VimbaJalkGameManager::interactable);
}

// ---- undo and redo --------------------------------------------------------------------------

TEST_F(UIEventsTest, UndoAndRedoStepTheActiveHistoryOnly) {
    auto* hidden = AddHistory(2);
    // Leaves two histories in the world with only one active, and the hub has to pick that one.
    hidden->gameObject()->SetActive(false);
    auto* current = AddHistory(2);
    // Two elements put the pointer on the last, so there is one step to undo.
    ASSERT_EQ(current->GetPointer(), 1);
    hub->UndoClickEvent();
    EXPECT_EQ(current->GetPointer(), 0);
    hub->RedoClickEvent();
    EXPECT_EQ(current->GetPointer(), 1);
    EXPECT_EQ(hidden->GetPointer(), 1);
}

// ---- adverts --------------------------------------------------------------------------------

TEST_F(UIEventsTest, InterstitialOnFirstFourthAndSeventhTickOfShapesAndDialogAnswers) {
    // The steps need a game manager to count as ticks, and the manager needs shapes to step
    // through.
    ShellTest::MakeCatalogue(3);
    AddGameManager();
    auto* yes = Engine::SceneObject::Create("YesButton");
    auto* no = Engine::SceneObject::Create("NoButton");
    // Differs from "YesButton" only in case, which is enough for it not to count as an answer.
    auto* other = Engine::SceneObject::Create("yesbutton");
    // Every third tick asks, starting with the first: 1, 4 and 7. Shape steps and dialog answers
    // share one counter, so the second press of Next asks because it is tick 4, not because of its
    // own count.
    const std::vector<std::function<void()>> presses = {
        [&] { hub->NextButtonClickEvent(); },         // 1: asks
        [&] { hub->PreviousButtonClickEvent(); },     // 2
        [&] { hub->TrashConfirmDialogEvent(no); },    // 3
        [&] { hub->TrashConfirmDialogEvent(other); }, // no tick
        [&] { hub->NextButtonClickEvent(); },         // 4: asks
        [&] { hub->TrashConfirmDialogEvent(yes); },   // 5
        [&] { hub->PointerButtonEvent(nullptr); },    // no tick
        [&] { hub->NextButtonClickEvent(); },         // 6
        [&] { hub->PreviousButtonClickEvent(); },     // 7: asks
    };
    std::vector<int> asked;
    for (auto& press : presses) {
        press();
        asked.push_back(ads.service.interstitials);
    }
    // Holds the running total after each press, so the two presses that make no tick show up as
    // repeated numbers.
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(VimbaQorviUIEventsTestAccess::LoadCount(), 7);
}

// The counter itself stays at 0, so the missing manager stops the step before the tick and does
// not merely hold back the advert.
TEST_F(UIEventsTest, ShapeStepsWithoutGameManagerMakeNoTick) {
    hub->NextButtonClickEvent();
    hub->PreviousButtonClickEvent();
    EXPECT_EQ(ads.service.interstitials, 0);
    EXPECT_EQ(VimbaQorviUIEventsTestAccess::LoadCount(), 0);
}

TEST_F(UIEventsTest, ShapeStepsMoveTheCurrentShape) {
    auto* catalogue = ShellTest::MakeCatalogue(3);
    AddGameManager();
    hub->PreviousButtonClickEvent();
    EXPECT_EQ(catalogue->lastSelectedShape, 2);
    // The steps wrap round at the end: from shape 2 of three, the first Next goes to 0 and the
    // second to 1.
    hub->NextButtonClickEvent();
    hub->NextButtonClickEvent();
    EXPECT_EQ(catalogue->lastSelectedShape, 1);
}

// ---- trash dialog ---------------------------------------------------------------------------

class UIEventsTrash : public UIEventsTest {
protected:
    VimbaQorviConfirmDialog* dialog = nullptr;
    // A Ref and not a plain pointer, because it turns false once the stroke is destroyed, and the
    // answer test reads exactly that.
    Engine::Ref<Engine::SceneObject> stroke;

    void SetUp() override {
        UIEventsTest::SetUp();
        // Made before the game manager, whose first frame runs inside AddGameManager.
        ShellTest::MakeCatalogue(1);
        AddGameManager();
        // The current shape's drawing contents, holding one stroke.
        auto* contents =
            Engine::SceneObject::Create("Shape1 Contents")->AddComponent<VimbaQorviDrawingContents>();
        contents->gameObject()->AddComponent<VimbaQorviHistory>();
        stroke = Engine::SceneObject::Create("QorviLine");
        // The stroke has to be a child of the contents, since clearing the current shape works on
        // what lies below them.
        stroke->transform()->SetParent(contents->transform());
        VimbaQorviArea::shapesDrawingContents = {contents};

        auto* dialogObject = Engine::SceneObject::Create("TrashConfirmDialog");
        dialog = dialogObject->AddComponent<VimbaQorviConfirmDialog>();
        auto* buttons = Engine::SceneObject::Create("Buttons");
        buttons->transform()->SetParent(dialogObject->transform());
        // The last two names are not valid answers and cover buttons the dialog does not know.
        for (const char* name : {"YesButton", "NoButton", "yesbutton", "Cancel"})
            Engine::SceneObject::Create(name)->transform()->SetParent(buttons->transform());
        // The dialog and the contents were created after the manager's frame, so they need one of
        // their own to start.
        world.Step(kDt, kDt);
    }
    Engine::SceneObject* Button(const std::string& name) const {
        return dialog->transform()->Find("Buttons")->Find(name)->gameObject();
    }
};

TEST_F(UIEventsTrash, ShowClosesTheGateAndShowsTheDialog) {
    // Opened here and not earlier, because the manager's start in SetUp closes it.
    VimbaJalkGameManager::interactable = true;
    hub->ShowTrashConfirmDialog();
    EXPECT_TRUE(dialog->visible);
    EXPECT_FALSE(VimbaJalkGameManager::interactable);
}

// The held press only stops the gate from closing. The dialog must appear all the same.
TEST_F(UIEventsTrash, ShowWhilePressHeldStillShowsTheDialog) {
    VimbaJalkGameManager::interactable = true;
    VimbaJalkGameManager::clickDownOnDrawArea = true;
    hub->ShowTrashConfirmDialog();
    EXPECT_TRUE(dialog->visible);
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
}

// The ticks field serves for both the tick count and the adverts, as each case makes one tick at
// most and the first tick asks.
struct AnswerCase {
    const char* button;
    const char* logLine; // nullptr: none
    bool clears;
    int ticks;
};

class UIEventsTrashAnswer : public UIEventsTrash, public ::testing::WithParamInterface<AnswerCase> {};

// Hiding the dialog and opening the gate happen whichever button was pressed. The name decides
// only the log line, the clearing and the tick.
TEST_P(UIEventsTrashAnswer, EveryAnswerHidesAndReopensTheGate) {
    const AnswerCase c = GetParam();
    hub->ShowTrashConfirmDialog();
    // The button is passed as a Ref inside a Value, the form in which a by-name call carries an
    // object.
    ASSERT_TRUE(
        Call("TrashConfirmDialogEvent", Engine::Value(Engine::Ref<Engine::SceneObject>(Button(c.button)))));
    EXPECT_FALSE(dialog->visible);
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
    EXPECT_EQ(VimbaQorviUIEventsTestAccess::LoadCount(), c.ticks);
    EXPECT_EQ(ads.service.interstitials, c.ticks); // the first tick of the process asks
    // Matches the lines of both answers, so it also shows that the wrong one was not logged.
    EXPECT_EQ(log.Containing("Trash Confirm Dialog"), c.logLine ? 1 : 0);
    if (c.logLine) {
        EXPECT_EQ(log.Count(Engine::LogType::Log, c.logLine), 1);
    }
    // Clearing only marks the stroke for destruction. It is gone after a frame, so the check has
    // to wait for one.
    world.Step(kDt, kDt);
    EXPECT_EQ(static_cast<bool>(stroke), !c.clears);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, UIEventsTrashAnswer,
    ::testing::Values(AnswerCase{"YesButton", "Trash Confirm Dialog : Yes button clicked", true, 1},
                      AnswerCase{"NoButton", "Trash Confirm Dialog : No button clicked", false, 1},
                      AnswerCase{"yesbutton", nullptr, false, 0}, AnswerCase{"Cancel", nullptr, false, 0}),
    [](const auto& info) { return CaseNames::Verbatim(info.param.button); });

// The log line comes before the clearing, the clearing before the tick, the tick before the hide
// and the gate opening.
TEST_F(UIEventsTrash, YesAnswerLogsClearsTicksThenHidesAndOpens) {
    // The state at one moment of the answer. Comparing two such moments shows the order of steps
    // that all happen inside a single call.
    struct Seen {
        bool cleared, visible, gate;
    };
    // Takes the snapshot at the moment the advert is requested, which is the moment of the tick.
    struct OrderAds : ShellTest::RecordingAdService {
        std::function<void()> onInterstitial;
        void ShowInterstitial() override { onInterstitial(); }
    } orderAds;
    std::vector<std::pair<std::string, Seen>> seen;
    auto snapshot = [&](const std::string& what) {
        // No frame passes during the call, so the stroke still exists and its clearing can be seen
        // only as a pending destruction.
        seen.push_back(
            {what, {stroke->IsPendingDestroy(), dialog->visible, VimbaJalkGameManager::interactable}});
    };
    orderAds.onInterstitial = [&] { snapshot("interstitial"); };
    Engine::Object owner;
    // The owner object serves as the key for removing the handler. The handler refers to local
    // variables, so it has to go before they do.
    Engine::Debug::AddHandler(&owner, [&](const std::string& m, const std::string&, Engine::LogType) {
        if (m == "Trash Confirm Dialog : Yes button clicked") snapshot("log");
    });
    // Installed only for the press. The fixture's service has to be back before the local one goes
    // out of scope.
    Engine::AdService::Set(&orderAds);
    hub->ShowTrashConfirmDialog();
    hub->TrashConfirmDialogEvent(Button("YesButton"));
    Engine::Debug::RemoveHandler(&owner);
    Engine::AdService::Set(&ads.service);

    // The counter is at 0, so this first tick asks for an advert and gives the second snapshot.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "log");
    // The stroke is still untouched at the log line and marked at the advert, which places the
    // clearing between the two.
    EXPECT_FALSE(seen[0].second.cleared);
    EXPECT_EQ(seen[1].first, "interstitial");
    EXPECT_TRUE(seen[1].second.cleared);
    // At both moments the dialog is still up and the gate closed, so hiding and opening come after
    // the tick.
    for (auto& [what, s] : seen) {
        EXPECT_TRUE(s.visible) << what;
        EXPECT_FALSE(s.gate) << what;
    }
    EXPECT_FALSE(dialog->visible);
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
}

TEST_F(UIEventsTrash, AnswerOutsideADialogStillOpensTheGate) {
    // Has no dialog above it, so there is nothing to hide, yet the tick and the gate opening still
    // have to happen.
    auto* loose = Engine::SceneObject::Create("NoButton");
    hub->TrashConfirmDialogEvent(loose);
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
    EXPECT_EQ(ads.service.interstitials, 1);
}

// A null button is no answer at all: the dialog stays up, the gate stays closed and nothing is
// counted. An unknown button, by contrast, hides the dialog.
TEST_F(UIEventsTrash, AbsentAnswerDoesNothing) {
    hub->ShowTrashConfirmDialog();
    hub->TrashConfirmDialogEvent(nullptr);
    EXPECT_TRUE(dialog->visible);
    EXPECT_FALSE(VimbaJalkGameManager::interactable);
    EXPECT_EQ(VimbaQorviUIEventsTestAccess::LoadCount(), 0);
}

// The log line, the tick and the gate opening do not depend on the game manager, unlike the shape
// steps, which make no tick without one.
TEST_F(UIEventsTest, YesAnswerWithoutGameManagerStillTicksAndOpens) {
    hub->TrashConfirmDialogEvent(Engine::SceneObject::Create("YesButton"));
    EXPECT_EQ(log.Count(Engine::LogType::Log, "Trash Confirm Dialog : Yes button clicked"), 1);
    EXPECT_EQ(ads.service.interstitials, 1);
    EXPECT_TRUE(VimbaJalkGameManager::interactable);
}

TEST_F(UIEventsTest, ShowWithoutDialogOnlyClosesTheGate) {
    VimbaJalkGameManager::interactable = true;
    hub->ShowTrashConfirmDialog();
    EXPECT_FALSE(VimbaJalkGameManager::interactable);
}

// ---- thickness, tools and palette -----------------------------------------------------------

class UIEventsTools : public UIEventsTest {
protected:
    VimbaJalkGameManager* gm = nullptr;
    Engine::Image* thicknessImage = nullptr;
    VimbaQorviThicknessSize* thin = nullptr;
    VimbaQorviThicknessSize* thick = nullptr;

    void SetUp() override {
        UIEventsTest::SetUp();
        // The manager has had its first frame when this returns, so its start cannot change the
        // fields assigned below.
        gm = AddGameManager();
        gm->toolContentsParent = Engine::SceneObject::Create("Palette")->transform();
        thin = Engine::SceneObject::Create("Thin")->AddComponent<VimbaQorviThicknessSize>();
        thick = Engine::SceneObject::Create("Thick")->AddComponent<VimbaQorviThicknessSize>();
        thicknessImage = thick->gameObject()->AddComponent<Engine::Image>();
        // Black at half alpha, so a later tint shows in the colour channels.
        thicknessImage->color = {0, 0, 0, 0.5f};
        gm->thicknessSizeImages = {thicknessImage};
        // The starting choice is the other thickness, so a change to thick can be seen.
        gm->currentThickness = thin;
        auto* content = Engine::SceneObject::Create("Red")->AddComponent<VimbaQorviToolContent>();
        // A gradient with a single red key, the colour the thickness image is expected to take on.
        content->gradientColor.SetKeys({{Engine::Color{1, 0, 0, 1}, 0}}, {{1, 0}});
        gm->currentToolContent = content;
    }

    // A tool with contentCount palette entries (each with an animator for its selection mark).
    VimbaQorviTool* MakeTool(const std::string& name, Feature feature, int contentCount = 0) {
        auto* object = Engine::SceneObject::Create(name);
        object->AddComponent<Engine::Animator>();
        auto* tool = object->AddComponent<VimbaQorviTool>();
        tool->feature = feature;
        for (int i = 0; i < contentCount; ++i) {
            auto* entry = Engine::SceneObject::Create(name + "-" + std::to_string(i));
            entry->AddComponent<Engine::Animator>();
            entry->AddComponent<VimbaQorviToolContent>();
            // The tool keeps the transforms of its entries, so tests fetch the content component
            // from them.
            tool->contents.emplace_back(entry->transform());
        }
        return tool;
    }
    // Reads the animator flag that marks a selection, so the component's object must have an
    // Animator.
    static bool Selected(const Engine::Component* c) {
        return c->GetComponent<Engine::Animator>()->GetBool("RunScale");
    }
};

// The feature has no meaning when hasTool is false; that case runs with no current tool.
struct ThicknessCase {
    bool hasTool;
    Feature feature;
    bool chosen;
};

class UIEventsThickness : public UIEventsTools, public ::testing::WithParamInterface<ThicknessCase> {};

TEST_P(UIEventsThickness, OnlyABrushToolTakesAThickness) {
    const ThicknessCase c = GetParam();
    if (c.hasTool) gm->currentTool = MakeTool("Tool", c.feature);
    hub->ThicknessSizeEvent(thick);
    EXPECT_EQ(gm->currentThickness.Get(), c.chosen ? thick : thin);
    const Engine::Color shown = thicknessImage->color;
    // Alpha is set to 0 on both sides so that only the colour counts: red from the current palette
    // entry if the thickness was taken, the old black if not.
    EXPECT_EQ(Engine::Color(shown.r, shown.g, shown.b, 0),
              c.chosen ? Engine::Color(1, 0, 0, 0) : Engine::Color(0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, UIEventsThickness,
    ::testing::Values(ThicknessCase{true, Feature::Line, true}, ThicknessCase{true, Feature::Fill, false},
                      ThicknessCase{true, Feature::Stamp, false}, ThicknessCase{true, Feature::Hand, false},
                      ThicknessCase{false, Feature::Line, false}),
    [](const auto& info) {
        return info.param.hasTool ? FeatureName(info.param.feature) : std::string("NoTool");
    });

// A current tool whose object was destroyed counts as no tool.
TEST_F(UIEventsTools, DestroyedCurrentToolCountsAsUnset) {
    auto* gone = MakeTool("Gone", Feature::Line, 1);
    gm->currentTool = gone;
    Engine::Destroy(gone->gameObject());
    world.Step(kDt, kDt);
    // The frame has carried out the destruction, so the manager's reference reads as unset
    // although nobody cleared it.
    ASSERT_FALSE(gm->currentTool);

    hub->ThicknessSizeEvent(thick);
    EXPECT_EQ(gm->currentThickness.Get(), thin);

    auto* hand = MakeTool("Hand", Feature::Hand);
    // Choosing a tool normally takes the mark off the previous one, and here that tool no longer
    // exists.
    hub->ToolClickEvent(hand);
    EXPECT_EQ(gm->currentTool.Get(), hand);
    EXPECT_TRUE(Selected(hand));
    EXPECT_TRUE(VimbaQorviCameraDrag::isRunning);
}

TEST_F(UIEventsTools, AbsentThicknessChangesNothing) {
    // A Line tool would accept a thickness, so the null argument is the only reason for nothing to
    // change.
    gm->currentTool = MakeTool("Brush", Feature::Line);
    hub->ThicknessSizeEvent(nullptr);
    EXPECT_EQ(gm->currentThickness.Get(), thin);
}

TEST_F(UIEventsTools, ToolChoiceMovesSelectionAndPalette) {
    auto* brush = MakeTool("Brush", Feature::Line, 2);
    auto* fill = MakeTool("Fill", Feature::Fill, 3);
    gm->currentTool = brush;
    brush->EnableSelection();
    // Points at the last of three entries, so a hub that simply took the first would be caught.
    fill->selectedContentIndex = 2;

    hub->ToolClickEvent(fill);
    EXPECT_EQ(gm->currentTool.Get(), fill);
    EXPECT_FALSE(Selected(brush));
    EXPECT_TRUE(Selected(fill));
    // The old tool's palette is hidden and the new one's shown, so the entries of two tools are
    // not visible together.
    for (auto& entry : brush->contents) EXPECT_FALSE(entry->gameObject()->activeSelf());
    for (auto& entry : fill->contents) EXPECT_TRUE(entry->gameObject()->activeSelf());
    auto* chosen = fill->contents[2]->GetComponent<VimbaQorviToolContent>();
    EXPECT_EQ(gm->currentToolContent.Get(), chosen);
    EXPECT_TRUE(Selected(chosen));

    // Pressing the current tool again keeps it selected with its palette shown.
    hub->ToolClickEvent(fill);
    EXPECT_EQ(gm->currentTool.Get(), fill);
    EXPECT_TRUE(Selected(fill));
    for (auto& entry : fill->contents) EXPECT_TRUE(entry->gameObject()->activeSelf());
}

TEST_F(UIEventsTools, ToolChoiceWithoutCurrentToolStillSelects) {
    // Covers the first choice of a tool, when there is no earlier one to take the mark and palette
    // from.
    gm->currentTool = nullptr;
    auto* brush = MakeTool("Brush", Feature::Line, 1);
    hub->ToolClickEvent(brush);
    EXPECT_EQ(gm->currentTool.Get(), brush);
    EXPECT_TRUE(Selected(brush));
}

// With two entries, indices 0 and 1 select one, while -1 and 2 lie just outside and must leave the
// current content alone.
struct IndexCase {
    int selectedIndex;
    bool extraSelect;
};

class UIEventsToolIndex : public UIEventsTools, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(UIEventsToolIndex, SelectsTheEntryAtTheToolsIndexOnlyWhenItExists) {
    const IndexCase c = GetParam();
    auto* stamp = MakeTool("Stamp", Feature::Stamp, 2);
    stamp->selectedContentIndex = c.selectedIndex;
    auto* before = gm->currentToolContent.Get();
    hub->ToolClickEvent(stamp);
    // The entry is looked up only for a valid index, so the expected value itself never reads
    // outside the list.
    VimbaQorviToolContent* expected = c.extraSelect
                                          ? stamp->contents[static_cast<std::size_t>(c.selectedIndex)]
                                                ->GetComponent<VimbaQorviToolContent>()
                                          : before;
    EXPECT_EQ(gm->currentToolContent.Get(), expected);
}

INSTANTIATE_TEST_SUITE_P(Indices, UIEventsToolIndex,
                         ::testing::Values(IndexCase{0, true}, IndexCase{1, true}, IndexCase{-1, false},
                                           IndexCase{2, false}),
                         [](const auto& info) {
                             return "Index" + CaseNames::Number(info.param.selectedIndex);
                         });

TEST_F(UIEventsTools, ToolAsContentAndCursor) {
    auto* eraser = MakeTool("Eraser", Feature::Line);
    eraser->useAsToolContent = true;
    eraser->useAsCursor = true;
    // No palette entry is chosen, so the content must come from the tool's own object.
    eraser->selectedContentIndex = -1;
    auto* own = eraser->gameObject()->AddComponent<VimbaQorviToolContent>();
    auto sprite = std::make_shared<Engine::Sprite>();
    // The cursor picture is taken from the Image on the tool's object.
    eraser->gameObject()->AddComponent<Engine::Image>()->sprite = sprite;
    hub->ToolClickEvent(eraser);
    EXPECT_EQ(gm->currentToolContent.Get(), own);
    EXPECT_EQ(gm->currentCursorSprite, sprite);
}

struct DragCase {
    Feature feature;
    bool dragging;
};

class UIEventsToolDrag : public UIEventsTools, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UIEventsToolDrag, OnlyTheHandToolDragsTheView) {
    const DragCase c = GetParam();
    // Starts from the opposite of the expected value, so both switching on and switching off need
    // a real change.
    VimbaQorviCameraDrag::isRunning = !c.dragging;
    hub->ToolClickEvent(MakeTool("Tool", c.feature));
    EXPECT_EQ(VimbaQorviCameraDrag::isRunning, c.dragging);
}

INSTANTIATE_TEST_SUITE_P(Features, UIEventsToolDrag,
                         ::testing::Values(DragCase{Feature::Hand, true}, DragCase{Feature::Line, false},
                                           DragCase{Feature::Fill, false}, DragCase{Feature::Stamp, false}),
                         [](const auto& info) { return FeatureName(info.param.feature); });

TEST_F(UIEventsTools, AbsentToolChangesNothing) {
    auto* brush = MakeTool("Brush", Feature::Line);
    gm->currentTool = brush;
    // Switched on beforehand, because a null tool handled like any tool other than Hand would
    // switch it off.
    VimbaQorviCameraDrag::isRunning = true;
    hub->ToolClickEvent(nullptr);
    EXPECT_EQ(gm->currentTool.Get(), brush);
    EXPECT_TRUE(VimbaQorviCameraDrag::isRunning);
}

TEST_F(UIEventsTools, PaletteEntryPressSelectsIt) {
    gm->currentTool = MakeTool("Brush", Feature::Line);
    auto* blue = Engine::SceneObject::Create("Blue")->AddComponent<VimbaQorviToolContent>();
    // The selection mark is an animator flag, so the entry needs an animator to show it.
    blue->gameObject()->AddComponent<Engine::Animator>();
    // The null press comes first and must leave the content as it was, before the real one changes
    // it.
    hub->ToolContentClickEvent(nullptr);
    EXPECT_NE(gm->currentToolContent.Get(), blue);
    hub->ToolContentClickEvent(blue);
    EXPECT_EQ(gm->currentToolContent.Get(), blue);
    EXPECT_TRUE(Selected(blue));
}

TEST_F(UIEventsTools, CursorCommandsReachTheGameManager) {
    auto* cursor = Engine::SceneObject::Create("Cursor");
    auto* renderer = cursor->AddComponent<Engine::SpriteRenderer>();
    gm->cursor = cursor;
    // The sprites are empty but separate objects, and the checks compare pointers, so no picture
    // has to be loaded.
    gm->arrowSprite = std::make_shared<Engine::Sprite>();
    gm->currentCursorSprite = std::make_shared<Engine::Sprite>();
    gm->currentTool = MakeTool("Brush", Feature::Line);
    hub->ChangeCursorToCurrentSprite();
    EXPECT_EQ(renderer->sprite, gm->currentCursorSprite);
    hub->ChangeCursorToArrow();
    EXPECT_EQ(renderer->sprite, gm->arrowSprite);
}

TEST_F(UIEventsTest, CommandsWithoutGameManagerDoNothing) {
    auto* tool = Engine::SceneObject::Create("Tool")->AddComponent<VimbaQorviTool>();
    // With a manager present this tool would start the camera drag, so the flag staying off shows
    // that the command stopped early.
    tool->feature = Feature::Hand;
    hub->ToolClickEvent(tool);
    hub->ThicknessSizeEvent(Engine::SceneObject::Create("T")->AddComponent<VimbaQorviThicknessSize>());
    hub->ToolContentClickEvent(Engine::SceneObject::Create("C")->AddComponent<VimbaQorviToolContent>());
    hub->ChangeCursorToArrow();
    hub->ChangeCursorToCurrentSprite();
    EXPECT_FALSE(VimbaQorviCameraDrag::isRunning);
}

// ---- scenes, album, view --------------------------------------------------------------------

struct LoadCase {
    const char* command;
    const char* scene;
};

class UIEventsLoad : public UIEventsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(UIEventsLoad, LoadsTheNamedSceneAtTheNextFrame) {
    ASSERT_TRUE(Call(GetParam().command));
    // The command only requests the load. The active scene stays unnamed until the next frame
    // carries it out.
    EXPECT_EQ(world.ActiveSceneName(), "");
    world.Step(kDt, kDt);
    EXPECT_EQ(world.ActiveSceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, UIEventsLoad,
                         ::testing::Values(LoadCase{"LoadGameScene", "Game"},
                                           LoadCase{"LoadAlbumScene", "Album"}),
                         [](const auto& info) { return CaseNames::Verbatim(info.param.command); });

TEST_F(UIEventsTest, AlbumEntryPressRecordsItAndLoadsTheGame) {
    auto* entry = Engine::SceneObject::Create("QorviShape-4")->AddComponent<VimbaQorviTableShape>();
    // Followed by a frame, because a load requested by mistake would show up only then.
    hub->AlbumShapeEvent(nullptr);
    world.Step(kDt, kDt);
    EXPECT_EQ(world.ActiveSceneName(), "");
    EXPECT_FALSE(VimbaQorviTableShape::selectedShape);

    hub->AlbumShapeEvent(entry);
    EXPECT_EQ(VimbaQorviTableShape::selectedShape.Get(), entry);
    world.Step(kDt, kDt);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
}

TEST_F(UIEventsTest, LeaveAppAsksToQuit) {
    hub->LeaveApp();
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(UIEventsTest, ResetZoomRestoresTheStartSize) {
    // Moves the size away before resetting, so the start size is learned from the reset itself and
    // not written down here.
    VimbaQorviCameraZoom::currentOrthographicSize = 99;
    VimbaQorviCameraZoom::ResetZoom();
    const float start = VimbaQorviCameraZoom::currentOrthographicSize;
    // Shifted by 3 so that the command has something to restore.
    VimbaQorviCameraZoom::currentOrthographicSize = start + 3;
    ASSERT_TRUE(Call("ResetZoom"));
    EXPECT_EQ(VimbaQorviCameraZoom::currentOrthographicSize, start);
}

TEST_F(UIEventsTest, PrintCommandChangesNothing) {
    Engine::SceneObject::Create("Print")->AddComponent<VimbaQorviWebPrint>();
    // The print component gets a frame to start before the command and another afterwards, so a
    // print that began late would still be seen.
    world.Step(kDt, kDt);
    hub->PrintClickEvent();
    world.Step(kDt, kDt);
    EXPECT_FALSE(VimbaQorviWebPrint::isRunning);
}

} // namespace
