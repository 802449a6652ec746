/*
 * Acts as the hub for UI commands: each handler finds the object it needs in the scene, forwards
 * the command and does nothing further when a required object is absent. Handlers share static
 * flags on the game manager, which record whether drawing input is accepted and whether a press is
 * held on the drawing area. Album presses and scene buttons end in one coroutine that loads a
 * scene by name. Shape moves and answers to the trash dialog also feed a common counter that
 * decides when an interstitial is shown.
 */
#include "shell/VimbaQorviUIEvents.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviHistory.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaPointer.h"
#include "shell/VimbaQorviCameraDrag.h"
#include "shell/VimbaQorviCameraZoom.h"
#include "shell/VimbaQorviConfirmDialog.h"
#include "shell/VimbaQorviScrollSlider.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviWebPrint.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviUIEvents, t) {
    t.Method("UndoClickEvent", &VimbaQorviUIEvents::UndoClickEvent);
    t.Method("RedoClickEvent", &VimbaQorviUIEvents::RedoClickEvent);
    t.Method("ThicknessSizeEvent", &VimbaQorviUIEvents::ThicknessSizeEvent);
    t.Method("ToolClickEvent", &VimbaQorviUIEvents::ToolClickEvent);
    t.Method("ToolContentClickEvent", &VimbaQorviUIEvents::ToolContentClickEvent);
    t.Method("NextButtonClickEvent", &VimbaQorviUIEvents::NextButtonClickEvent);
    t.Method("PreviousButtonClickEvent", &VimbaQorviUIEvents::PreviousButtonClickEvent);
    t.Method("OnPointerEnterDrawArea", &VimbaQorviUIEvents::OnPointerEnterDrawArea);
    t.Method("OnPointerExitDrawArea", &VimbaQorviUIEvents::OnPointerExitDrawArea);
    t.Method("OnDrawAreaClickDown", &VimbaQorviUIEvents::OnDrawAreaClickDown);
    t.Method("OnDrawAreaClickUp", &VimbaQorviUIEvents::OnDrawAreaClickUp);
    t.Method("EnableGameManager", &VimbaQorviUIEvents::EnableGameManager);
    t.Method("DisableGameManager", &VimbaQorviUIEvents::DisableGameManager);
    t.Method("ChangeCursorToArrow", &VimbaQorviUIEvents::ChangeCursorToArrow);
    t.Method("ChangeCursorToCurrentSprite", &VimbaQorviUIEvents::ChangeCursorToCurrentSprite);
    t.Method("AlbumShapeEvent", &VimbaQorviUIEvents::AlbumShapeEvent);
    t.Method("LoadGameScene", &VimbaQorviUIEvents::LoadGameScene);
    t.Method("LoadAlbumScene", &VimbaQorviUIEvents::LoadAlbumScene);
    t.Method("LeaveApp", &VimbaQorviUIEvents::LeaveApp);
    t.Method("ResetZoom", &VimbaQorviUIEvents::ResetZoom);
    t.Method("PointerButtonEvent", &VimbaQorviUIEvents::PointerButtonEvent);
    t.Method("PrintClickEvent", &VimbaQorviUIEvents::PrintClickEvent);
    t.Method("ShowTrashConfirmDialog", &VimbaQorviUIEvents::ShowTrashConfirmDialog);
    t.Method("TrashConfirmDialogEvent", &VimbaQorviUIEvents::TrashConfirmDialogEvent);
}

namespace {

// Looks the manager up on every call, so no pointer is kept across a scene load. The result can be
// null, and callers test it before use.
VimbaJalkGameManager* GameManager() {
    return Engine::FindObjectOfType<VimbaJalkGameManager>();
}

} // namespace

// Drawing commands.

void VimbaQorviUIEvents::UndoClickEvent() {
    if (auto* history = Engine::FindObjectOfType<VimbaQorviHistory>()) history->UnDo();
}

void VimbaQorviUIEvents::RedoClickEvent() {
    auto* history = Engine::FindObjectOfType<VimbaQorviHistory>();
    if (!history) return;
    VimbaJalkGameManager::interactable = false;
    history->Redo();
}

void VimbaQorviUIEvents::ThicknessSizeEvent(VimbaQorviThicknessSize* thicknessSize) {
    if (!thicknessSize) return;
    auto* gameManager = GameManager();
    if (!gameManager || !gameManager->currentTool) return;
    // A thickness applies to Line tools only. With another tool, or none selected, the press
    // leaves currentThickness as it was.
    if (gameManager->currentTool->feature != VimbaQorviTool::ToolFeature::Line) return;
    gameManager->currentThickness = thicknessSize;
    gameManager->ChangeThicknessSizeColor();
}

void VimbaQorviUIEvents::ToolClickEvent(VimbaQorviTool* tool) {
    if (!tool) return;
    auto* gameManager = GameManager();
    if (!gameManager) return;
    if (tool->useAsToolContent) gameManager->currentToolContent = tool->GetComponent<VimbaQorviToolContent>();
    if (tool->useAsCursor)
        if (auto* image = tool->GetComponent<Engine::Image>())
            gameManager->currentCursorSprite = image->sprite;
    // The old tool is deselected before the new one is selected, so pressing the tool that is
    // already current leaves it selected.
    if (gameManager->currentTool) gameManager->currentTool->DisableSelection();
    tool->EnableSelection();
    // The old tool's contents must be hidden while currentTool still refers to it. Loading
    // contents comes after the assignment because that call works on the current tool.
    if (gameManager->currentTool) gameManager->HideToolContents(gameManager->currentTool.Get());
    gameManager->currentTool = tool;
    gameManager->LoadCurrentToolContents();
    // The tool's remembered content is selected again only if the index is in range and the slot
    // is filled. An index of 3 with three contents, or a negative one, selects nothing here.
    int index = tool->selectedContentIndex;
    if (index >= 0 && index < static_cast<int>(tool->contents.size())) {
        const auto& entry = tool->contents[static_cast<std::size_t>(index)];
        if (entry) gameManager->SelectToolContent(entry->GetComponent<VimbaQorviToolContent>());
    }
    // This is assigned for every tool, so choosing one without the Hand feature also switches
    // camera dragging off.
    VimbaQorviCameraDrag::isRunning = tool->feature == VimbaQorviTool::ToolFeature::Hand;
}

void VimbaQorviUIEvents::ToolContentClickEvent(VimbaQorviToolContent* toolContent) {
    if (!toolContent) return;
    if (auto* gameManager = GameManager()) gameManager->SelectToolContent(toolContent);
}

void VimbaQorviUIEvents::NextButtonClickEvent() {
    auto* gameManager = GameManager();
    if (!gameManager) return;
    gameManager->NextShape();
    InterstitialTick();
}

void VimbaQorviUIEvents::PreviousButtonClickEvent() {
    auto* gameManager = GameManager();
    if (!gameManager) return;
    gameManager->PreviousShape();
    InterstitialTick();
}

void VimbaQorviUIEvents::OnPointerEnterDrawArea() {
    VimbaJalkGameManager::pointerInDrawArea = true;
}
void VimbaQorviUIEvents::OnPointerExitDrawArea() {
    VimbaJalkGameManager::pointerInDrawArea = false;
}
void VimbaQorviUIEvents::OnDrawAreaClickDown() {
    VimbaJalkGameManager::clickDownOnDrawArea = true;
}
void VimbaQorviUIEvents::OnDrawAreaClickUp() {
    VimbaJalkGameManager::clickDownOnDrawArea = false;
}
void VimbaQorviUIEvents::EnableGameManager() {
    VimbaJalkGameManager::interactable = true;
}

void VimbaQorviUIEvents::DisableGameManager() {
    // A press held on the drawing area keeps drawing.
    if (!VimbaJalkGameManager::clickDownOnDrawArea) VimbaJalkGameManager::interactable = false;
}

void VimbaQorviUIEvents::ChangeCursorToArrow() {
    if (auto* gameManager = GameManager()) gameManager->ChangeCursorToArrow();
}

void VimbaQorviUIEvents::ChangeCursorToCurrentSprite() {
    if (auto* gameManager = GameManager()) gameManager->ChangeCursorToCurrentSprite();
}

// The test runs before the increment, so an interstitial is requested when the count is 0, 3 or 6
// and skipped at 1, 2, 4 and 5. Next, previous and both dialog answers share the count, so a mix
// of them reaches the next one together.
void VimbaQorviUIEvents::InterstitialTick() {
    if (loadCount % 3 == 0) Engine::AdService::Get().ShowInterstitial();
    ++loadCount;
}

// Scene, album, dialog and view commands.

void VimbaQorviUIEvents::AlbumShapeEvent(VimbaQorviTableShape* tableShape) {
    if (!tableShape) return;
    // The selection is recorded before the load starts, so it is already in place when the scene
    // changes.
    VimbaQorviTableShape::selectedShape = tableShape;
    LoadGameScene();
}

void VimbaQorviUIEvents::LoadGameScene() {
    StartCoroutine(LoadSceneAsync("Game"));
}
void VimbaQorviUIEvents::LoadAlbumScene() {
    StartCoroutine(LoadSceneAsync("Album"));
}
void VimbaQorviUIEvents::LeaveApp() {
    Engine::Application::Quit();
}
void VimbaQorviUIEvents::ResetZoom() {
    VimbaQorviCameraZoom::ResetZoom();
}

// The name is taken by value because a coroutine can outlive the call that started it. Its frame
// then owns the string, where a reference would dangle once the caller's temporary was gone. An
// empty name finishes without loading.
Engine::Routine VimbaQorviUIEvents::LoadSceneAsync(std::string sceneName) {
    if (sceneName.empty()) co_return;
    Engine::SceneManager::LoadScene(sceneName);
    co_await Engine::NextFrame{};
}

void VimbaQorviUIEvents::PointerButtonEvent(VimbaPointer* pointer) {
    if (!pointer || !pointer->group) return;
    auto* slider = Engine::FindObjectOfType<VimbaQorviScrollSlider>();
    if (!slider) return;
    // DisableCurrentPointer takes no index, so it has to run while currentGroupIndex still names
    // the old page. GoToCurrentGroup then works from the new one.
    slider->DisableCurrentPointer();
    slider->currentGroupIndex = pointer->group->Index;
    slider->GoToCurrentGroup();
}

void VimbaQorviUIEvents::PrintClickEvent() {
    if (auto* print = Engine::FindObjectOfType<VimbaQorviWebPrint>()) print->PrintScreen();
}

void VimbaQorviUIEvents::ShowTrashConfirmDialog() {
    // As in DisableGameManager, a press still held on the drawing area keeps input enabled while
    // the dialog opens.
    if (!VimbaJalkGameManager::clickDownOnDrawArea) VimbaJalkGameManager::interactable = false;
    Engine::SceneObject* dialogObject = Engine::SceneObject::Find("TrashConfirmDialog");
    if (!dialogObject) return;
    if (auto* dialog = dialogObject->GetComponent<VimbaQorviConfirmDialog>()) dialog->Show();
}

void VimbaQorviUIEvents::TrashConfirmDialogEvent(Engine::SceneObject* button) {
    if (!button) return;
    // The button's object name decides the action, so renaming either button in the scene changes
    // what it does. Only "YesButton" clears the drawing; a button with any other name just closes
    // the dialog and gives input back.
    if (button->name == "YesButton") {
        Engine::Debug::Log("Trash Confirm Dialog : Yes button clicked");
        if (auto* gameManager = GameManager()) gameManager->CleanCurrentShapeScreen();
        InterstitialTick();
    } else if (button->name == "NoButton") {
        Engine::Debug::Log("Trash Confirm Dialog : No button clicked");
        InterstitialTick();
    }
    // The dialog is found through the button's parents, so the button has to sit inside the
    // dialog's hierarchy for it to be hidden. Input is enabled last, after any clearing has been
    // requested.
    if (auto* dialog = button->GetComponentInParent<VimbaQorviConfirmDialog>()) dialog->Hide();
    VimbaJalkGameManager::interactable = true;
}

} // namespace SVimba::Zorrin::Logic
