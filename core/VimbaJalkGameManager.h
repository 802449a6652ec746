// The controller of the game scene: builds the drawing contents of every shape once per process,
// prepares cursor, tools and palette, shows the current shape, and every frame moves the cursor and,
// while the input gate is open, runs the current tool's feature (brush, fill, stamp).
#pragma once

#include "core/VimbaQorviLine.h"
#include "core/VimbaQorviTool.h"
#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviUIEvents;
class VimbaQorviDrawingContents;

class VimbaJalkGameManager : public Engine::Component {
    ENGINE_COMPONENT(VimbaJalkGameManager)
    friend struct VimbaJalkGameManagerTestAccess;

    std::int32_t linesCount = 0;

public:
    Engine::Ref<Engine::SceneObject> cursor;
    Engine::Ref<Engine::SceneObject> linePrefab;
    Engine::Ref<Engine::SceneObject> stampPrefab;

private:
    Engine::Ref<VimbaQorviLine> currentLine;

public:
    Engine::Ref<Engine::Transform> drawingArea;
    Engine::Ref<Engine::Transform> toolContentsParent;
    // The input gate: the frame loop reads input and runs a feature only while it is open.
    static inline bool interactable = false;
    static inline bool pointerInDrawArea = false;
    static inline bool clickDownOnDrawArea = false;

private:
    Engine::Vector3 cursorDefaultSize;
    Engine::Vector3 cursorClickSize;

public:
    std::shared_ptr<Engine::Sprite> arrowSprite;
    std::shared_ptr<Engine::Sprite> currentCursorSprite;
    Engine::Ref<VimbaQorviTool> currentTool;
    std::vector<Engine::Ref<VimbaQorviTool>> tools;
    Engine::Ref<VimbaQorviToolContent> currentToolContent;
    Engine::Ref<VimbaQorviThicknessSize> currentThickness;
    std::vector<Engine::Ref<Engine::Image>> thicknessSizeImages;
    static inline Engine::Ref<VimbaQorviUIEvents> uiEvents;
    Engine::Ref<Engine::Camera> drawCamera;
    Engine::Ref<Engine::RawImage> CursorZoomOutput;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Takes drawing contents placed under an object that dies with the scene out from under it.
    void KeepDrawingContents();
    void HandleInput();
    Engine::Vector3 GetCurrentPlatformClickPosition(const Engine::Camera* camera) const;
    void UseLineFeature();
    void LineFeatureOnClickBegan();
    void LineFeatureOnClickReleased();
    void UseStampFeature();
    void StampFeatureOnClickBegan();
    void StampFeatureOnClickReleased();
    void UseFillFeature();
    void FillFeatureOnClickBegan();
    void FillFeatureOnClickReleased();
    // Stamp and fill act alike on the pointer: the press acts, the release restores the cursor.
    void UsePressFeature(void (VimbaJalkGameManager::*began)(), void (VimbaJalkGameManager::*released)());
    void DrawCursor(Engine::Vector3 clickPosition);

public:
    void SetCursorDefaultSize();
    void SetCursorClickSize();
    void SetCursorSprite(std::shared_ptr<Engine::Sprite> sprite);
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();
    void ChangeThicknessSizeColor();

private:
    void InstantiateDrawingContents();

public:
    void InstantiateToolsContents();
    void LoadCurrentToolContents();
    void SelectToolContent(VimbaQorviToolContent* content);
    void SetShapeOrder();
    void SetShapeOrderColor();
    void LoadCurrentShape();
    void NextShape();
    void PreviousShape();
    void HideToolContents(VimbaQorviTool* tool);
    void ShowToolContents(VimbaQorviTool* tool);
    void CleanCurrentShapeScreen();
    void CleanShapes();

private:
    // The drawing contents of the current shape, or nullptr when there is none.
    static VimbaQorviDrawingContents* CurrentDrawingContents();
    void CleanShapeAt(std::int32_t index);
};

} // namespace SVimba::Zorrin::Logic
