/*
 * Keeps a wanted size in currentOrthographicSize and lets the camera follow it. Pinch and wheel
 * change it in OnUpdate, held buttons in OnLateUpdate, and LerpToSize alone clamps it and writes
 * the camera. The size and the button flags are static, so the zoom calls need no instance, and
 * VimbaQorviCameraDrag reads the same size for its bounds. The two classes also steer each other
 * through static flags: a pinch holds off touch panning, and the zoom buttons switch panning off
 * and on.
 */
#include "shell/VimbaQorviCameraZoom.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shell/VimbaQorviCameraDrag.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviCameraZoom, t) {
    t.Field("targetCamera", &VimbaQorviCameraZoom::targetCamera);
    t.Field("cameraScope", &VimbaQorviCameraZoom::cameraScope);
    t.Field("speed", &VimbaQorviCameraZoom::speed);
    t.Field("enableWheelZoom", &VimbaQorviCameraZoom::enableWheelZoom);
    t.Field("gameManager", &VimbaQorviCameraZoom::gameManager);
    t.Method("OnZoomInPress", &VimbaQorviCameraZoom::OnZoomInPress);
    t.Method("OnZoomInPressRelease", &VimbaQorviCameraZoom::OnZoomInPressRelease);
    t.Method("OnZoomOutPress", &VimbaQorviCameraZoom::OnZoomOutPress);
    t.Method("OnZoomOutPressRelease", &VimbaQorviCameraZoom::OnZoomOutPressRelease);
}

void VimbaQorviCameraZoom::OnStart() {
    isRunning = true;
    gameManager = Engine::FindObjectOfType<VimbaJalkGameManager>();
    zoomInPress = zoomOutPress = false;
    zoomStartedBefore = isCameraZooming = false;
    // Without a camera the static size keeps the value it already had, and that becomes the reset
    // size.
    if (targetCamera) currentOrthographicSize = targetCamera->orthographicSize;
    initialOrthographicSize = currentOrthographicSize;
}

void VimbaQorviCameraZoom::OnUpdate() {
    if (!isRunning || !VimbaJalkGameManager::pointerInDrawArea) return;
    OnScreenTouches();
    // With the factor of 0.01, 1200 means 12 units a second, or 0.2 in a frame of 1/60 s.
    if (enableWheelZoom) {
        // Only the sign counts, whatever the wheel's magnitude.
        if (Engine::Input::GetAxis("Mouse ScrollWheel") > 0)
            ZoomIn(1200);
        else if (Engine::Input::GetAxis("Mouse ScrollWheel") < 0)
            ZoomOut(1200);
    }
}

// A held button moves the target 5 units a second. If both flags are set, zooming in wins. The
// target may step past the range here; the next LerpToSize pulls it back before easing.
void VimbaQorviCameraZoom::OnLateUpdate() {
    LerpToSize();
    // Applied after the ease, so a held button's change shows from the next frame on.
    if (zoomInPress)
        ZoomIn(500);
    else if (zoomOutPress)
        ZoomOut(500);
}

void VimbaQorviCameraZoom::OnScreenTouches() {
    // zoomStartedBefore stays set on purpose: the drag still has to see that a pinch came before
    // the remaining finger's move.
    if (Engine::Input::touchCount() < 2) {
        twoTouchesOrMoreDetected = false;
        isCameraZooming = false;
        return;
    }
    zoomStartedBefore = isCameraZooming = true;
    firstTouchPosition = Engine::Input::GetTouch(0).position;
    secondTouchPosition = Engine::Input::GetTouch(1).position;
    currentDistance = Engine::Vector2::Distance(firstTouchPosition, secondTouchPosition);
    // The first two-finger frame only records the distance, so the offset is 0 and the view
    // doesn't jump when the second finger lands.
    if (!twoTouchesOrMoreDetected) {
        initialDistance = currentDistance;
        twoTouchesOrMoreDetected = true;
    }
    offset = initialDistance - currentDistance;
    if (offset == 0) return;
    // Frame-to-frame change of the finger distance, not scaled by frame time.
    initialDistance = currentDistance;
    // Fingers moving 40 apart give an offset of -40 and shrink the size by 0.4, which zooms in.
    currentOrthographicSize += offset * factor;
}

void VimbaQorviCameraZoom::LerpToSize() {
    if (currentOrthographicSize < cameraScope.x)
        currentOrthographicSize = cameraScope.x;
    else if (currentOrthographicSize > cameraScope.y)
        currentOrthographicSize = cameraScope.y;
    if (!targetCamera) return;
    float t = Engine::Mathf::Clamp01(speed * Engine::Time::smoothDeltaTime);
    float size = targetCamera->orthographicSize;
    // With a size of 4, a target of 2 and t at 0.08, the camera goes to 3.84. The steps shrink as
    // it gets closer.
    targetCamera->orthographicSize = size + (currentOrthographicSize - size) * t;
}

// Only the target is reset; the camera eases back over the following frames.
void VimbaQorviCameraZoom::ResetZoom() {
    currentOrthographicSize = initialOrthographicSize;
}

void VimbaQorviCameraZoom::ZoomIn(float value) {
    currentOrthographicSize -= (factor * value) * Engine::Time::deltaTime;
}

void VimbaQorviCameraZoom::ZoomOut(float value) {
    currentOrthographicSize += (factor * value) * Engine::Time::deltaTime;
}

// Without a game manager or a current tool there is no Hand tool to suspend panning for.
bool VimbaQorviCameraZoom::CurrentToolIsHand() const {
    return gameManager && gameManager->currentTool &&
           gameManager->currentTool->feature == VimbaQorviTool::ToolFeature::Hand;
}

void VimbaQorviCameraZoom::OnZoomInPress() {
    zoomInPress = true;
    // With the Hand tool the left button pans, so panning pauses while the zoom button is held.
    if (CurrentToolIsHand()) VimbaQorviCameraDrag::isRunning = false;
}

void VimbaQorviCameraZoom::OnZoomInPressRelease() {
    zoomInPress = false;
    if (CurrentToolIsHand()) VimbaQorviCameraDrag::isRunning = true;
}

void VimbaQorviCameraZoom::OnZoomOutPress() {
    zoomOutPress = true;
    VimbaQorviCameraDrag::isRunning = false;
}

void VimbaQorviCameraZoom::OnZoomOutPressRelease() {
    zoomOutPress = false;
    // Panning comes back only for the Hand tool; with another tool the left button must not start
    // to pan.
    if (CurrentToolIsHand()) VimbaQorviCameraDrag::isRunning = true;
}

} // namespace SVimba::Zorrin::Logic
