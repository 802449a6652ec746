// The command hub: the targets of the scenes' buttons, sliders and pointer-event triggers.
// Every command looks up its collaborators when it runs; nothing is kept between calls apart
// from the process-wide advert counter.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

#include <string>

namespace Engine {
class SceneObject;
}

namespace SVimba::Zorrin::Logic {

class VimbaQorviThicknessSize;
class VimbaQorviTool;
class VimbaQorviToolContent;
class VimbaQorviTableShape;
class VimbaPointer;

class VimbaQorviUIEvents : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviUIEvents)

public:
    // Drawing commands.
    void UndoClickEvent();
    void RedoClickEvent();
    void ThicknessSizeEvent(VimbaQorviThicknessSize* thicknessSize);
    void ToolClickEvent(VimbaQorviTool* tool);
    void ToolContentClickEvent(VimbaQorviToolContent* toolContent);
    void NextButtonClickEvent();
    void PreviousButtonClickEvent();
    void OnPointerEnterDrawArea();
    void OnPointerExitDrawArea();
    void OnDrawAreaClickDown();
    void OnDrawAreaClickUp();
    void EnableGameManager();
    void DisableGameManager();
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();

    // Scene, album, dialog and view commands.
    void AlbumShapeEvent(VimbaQorviTableShape* tableShape);
    void LoadGameScene();
    void LoadAlbumScene();
    void LeaveApp();
    void ResetZoom();
    void PointerButtonEvent(VimbaPointer* pointer);
    void PrintClickEvent();
    void ShowTrashConfirmDialog();
    void TrashConfirmDialogEvent(Engine::SceneObject* button);

private:
    friend struct VimbaQorviUIEventsTestAccess;

    // Asks for an interstitial on the 1st, 4th, 7th ... tick of the process.
    static void InterstitialTick();
    Engine::Routine LoadSceneAsync(std::string sceneName);

    inline static int loadCount = 0;
};

} // namespace SVimba::Zorrin::Logic
