// Pans the drawing view: a press anchors the pan, the camera moves opposite to the pointer while
// it lasts and glides on after the release; the camera stays within bounds that grow with the zoom.
#pragma once

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace SVimba::Zorrin::Logic {

class VimbaJalkGameManager;

class VimbaQorviCameraDrag : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviCameraDrag)
    friend struct VimbaQorviCameraDragTestAccess;

public:
    Engine::Ref<Engine::Camera> targetCamera;

private:
    Engine::Touch touch;
    Engine::Vector3 currentTouchPosition;
    Engine::Vector3 previousTouchPosition;
    Engine::Vector3 offset;
    Engine::Vector3 firstTouchPosition;
    Engine::Vector3 targetCameraPosition;
    Engine::Vector2 yClamp;
    Engine::Vector2 xClamp;

public:
    float speed = 10;

private:
    float maxSpeed = 0;
    static constexpr float releaseFactor = 5.0f;
    float xDistance = 0, yDistance = 0;
    float xMirrorPosition = 0, yMirrorPosition = 0;
    float initialOrthographicSize = 0;
    float difference = 0;

public:
    static inline bool touchBegan = false;
    // Whether the drag handles the left button (desktop) or touches (mobile).
    static inline bool isRunning = false;

private:
    bool rightClickBegan = false;

public:
    Engine::Ref<VimbaJalkGameManager> gameManager;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    Engine::Vector3 GetTargetPosition() const { return targetCameraPosition; }

private:
    void OnSceeenTouch();
    void TouchBegan(Engine::Vector3 screenTouchPosition);
    void TouchMoved(Engine::Vector3 screenTouchPosition);
    void TouchRelease();
    void LerpToTouchPosition();
    Engine::Vector3 DragPoint(Engine::Vector3 screenPosition) const;
    bool CurrentToolIsHand() const;
};

} // namespace SVimba::Zorrin::Logic
