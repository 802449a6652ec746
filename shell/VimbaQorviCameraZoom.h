// Zooms the drawing view: a target orthographic size changed by pinch, wheel and held zoom
// buttons, kept within a range, and eased toward after every frame's updates.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace SVimba::Zorrin::Logic {

class VimbaJalkGameManager;

class VimbaQorviCameraZoom : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviCameraZoom)
    friend struct VimbaQorviCameraZoomTestAccess;

public:
    // Set on every frame the pinch step sees two or more touches; the drag clears it when it
    // re-anchors a one-finger pan after a pinch.
    static inline bool zoomStartedBefore = false;
    static inline bool isCameraZooming = false;
    Engine::Ref<Engine::Camera> targetCamera;
    Engine::Vector2 cameraScope{2, 5};
    float speed = 5;

private:
    Engine::Vector2 firstTouchPosition;
    Engine::Vector2 secondTouchPosition;
    bool twoTouchesOrMoreDetected = false;

public:
    static inline bool isRunning = false;
    bool enableWheelZoom = true;
    // The target size; the drag bounds its pan by it.
    static inline float currentOrthographicSize = 0;

private:
    static inline bool zoomInPress = false;
    static inline bool zoomOutPress = false;
    static inline float initialOrthographicSize = 0;
    float currentDistance = 0;
    float initialDistance = 0;
    float offset = 0;
    static inline float factor = 0.01f;

public:
    Engine::Ref<VimbaJalkGameManager> gameManager;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    static void ResetZoom();
    static void ZoomIn(float value);
    static void ZoomOut(float value);

    void OnZoomInPress();
    void OnZoomInPressRelease();
    void OnZoomOutPress();
    void OnZoomOutPressRelease();

private:
    void OnScreenTouches();
    void LerpToSize();
    bool CurrentToolIsHand() const;
};

} // namespace SVimba::Zorrin::Logic
