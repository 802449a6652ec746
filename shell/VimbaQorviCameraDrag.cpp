/*
 * Pans targetCamera in two stages that share the touch points. OnUpdate turns mouse or touch input
 * into an anchor point, a current point and a previous point; OnLateUpdate works out the bounds
 * from the zoom's target size and eases the camera toward the mirrored pointer. The second stage
 * also runs with no press and with the pointer outside the draw area, which is what lets the
 * camera glide after a release.
 */
#include "shell/VimbaQorviCameraDrag.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviTool.h"
#include "platform/Application.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "shell/VimbaQorviCameraZoom.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviCameraDrag, t) {
    t.Field("targetCamera", &VimbaQorviCameraDrag::targetCamera);
    t.Field("speed", &VimbaQorviCameraDrag::speed);
    t.Field("gameManager", &VimbaQorviCameraDrag::gameManager);
}

void VimbaQorviCameraDrag::OnStart() {
    touchBegan = isRunning = false;
    rightClickBegan = false;
    if (!gameManager) gameManager = Engine::FindObjectOfType<VimbaJalkGameManager>();
    // speed is a working value that a release halves, so the configured one is kept in maxSpeed
    // for the next press.
    maxSpeed = speed;
    if (targetCamera) initialOrthographicSize = targetCamera->orthographicSize;
}

void VimbaQorviCameraDrag::OnUpdate() {
    if (!VimbaJalkGameManager::pointerInDrawArea) return;
    // Drag points need both cameras; without them no press, move or release is taken.
    if (!targetCamera || !Engine::Camera::main()) return;
    // The right button pans whatever the current tool is, so it switches isRunning on itself; its
    // release switches it off again unless the Hand tool is current.
    if (!Engine::Application::isMobilePlatform && Engine::Input::GetMouseButtonDown(1)) {
        rightClickBegan = true;
        isRunning = true;
        TouchBegan(Engine::Input::mousePosition());
    }
    if (!isRunning) return;
    if (Engine::Application::isMobilePlatform) {
        OnSceeenTouch();
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        TouchBegan(Engine::Input::mousePosition());
    } else if (Engine::Input::GetMouseButtonUp(0) || Engine::Input::GetMouseButtonUp(1)) {
        // TouchRelease clears both flags, so the TouchMoved call below is skipped and can't
        // overwrite the thrown point.
        if (rightClickBegan) {
            TouchRelease();
            if (!CurrentToolIsHand()) isRunning = false;
        } else if (touchBegan) {
            TouchRelease();
        }
    }
    if (touchBegan || rightClickBegan) TouchMoved(Engine::Input::mousePosition());
}

void VimbaQorviCameraDrag::OnSceeenTouch() {
    if (Engine::Input::touchCount() != 1 || VimbaQorviCameraZoom::isCameraZooming) return;
    touch = Engine::Input::GetTouch(0);
    Engine::Vector3 position{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
    case Engine::TouchPhase::Began:
        TouchBegan(position);
        break;
    case Engine::TouchPhase::Moved:
        if (VimbaQorviCameraZoom::zoomStartedBefore) {
            // The pan re-anchors where the finger is after a pinch.
            VimbaQorviCameraZoom::zoomStartedBefore = false;
            TouchBegan(position);
        } else {
            TouchMoved(position);
        }
        break;
    case Engine::TouchPhase::Ended:
        // A finger lifted after a pinch without having moved throws nothing, because the stored
        // points date from before the pinch.
        if (!VimbaQorviCameraZoom::zoomStartedBefore && touchBegan) TouchRelease();
        break;
    default:
        break;
    }
}

// The pointer's world point in the main camera, rescaled to the target camera's units.
Engine::Vector3 VimbaQorviCameraDrag::DragPoint(Engine::Vector3 screenPosition) const {
    // OnUpdate has checked both cameras before any path leads here. With a main size of 5 and a
    // target size of 2.5, a world x of 4 becomes 2.
    const Engine::Camera* main = Engine::Camera::main();
    Engine::Vector3 w = main->ScreenToWorldPoint(screenPosition);
    return w * (1.0f / main->orthographicSize) * targetCamera->orthographicSize;
}

void VimbaQorviCameraDrag::TouchBegan(Engine::Vector3 screenTouchPosition) {
    speed = maxSpeed;
    touchBegan = true;
    targetCameraPosition = targetCamera->transform()->position();
    Engine::Vector3 d = DragPoint(screenTouchPosition);
    currentTouchPosition = previousTouchPosition = firstTouchPosition = d;
    // The offset makes the first aim equal to the camera's own position, so a press alone doesn't
    // move the view.
    offset = d - targetCameraPosition;
}

void VimbaQorviCameraDrag::TouchMoved(Engine::Vector3 screenTouchPosition) {
    previousTouchPosition = currentTouchPosition;
    currentTouchPosition = DragPoint(screenTouchPosition);
}

void VimbaQorviCameraDrag::TouchRelease() {
    rightClickBegan = false;
    touchBegan = false;
    speed = maxSpeed * 0.5f;
    // The last step is extended five times to throw the view: from 1.0 to 1.2 the point goes on to
    // 2.2. The halved speed makes the glide softer.
    currentTouchPosition.x += (currentTouchPosition.x - previousTouchPosition.x) * releaseFactor;
    currentTouchPosition.y += (currentTouchPosition.y - previousTouchPosition.y) * releaseFactor;
}

void VimbaQorviCameraDrag::OnLateUpdate() {
    if (!targetCamera) return;
    // The bounds are centred on the origin. With a start size of 5, a zoom target of 3 and an
    // aspect of 1.5, x may reach 3 either way and y 2; at the start size both are 0 and the camera
    // stays centred.
    difference = initialOrthographicSize - VimbaQorviCameraZoom::currentOrthographicSize;
    float m = Engine::Mathf::Abs(difference);
    float a = targetCamera->aspect();
    xClamp = {-m * a, m * a};
    yClamp = {-m, m};
    LerpToTouchPosition();
}

void VimbaQorviCameraDrag::LerpToTouchPosition() {
    Engine::Vector3 pos = targetCamera->transform()->position();
    targetCameraPosition = pos;
    xDistance = currentTouchPosition.x - firstTouchPosition.x;
    yDistance = currentTouchPosition.y - firstTouchPosition.y;
    // Camera at 0.5, press at 2 and offset 1.5: a pointer moved to 3 gives 2 - (1 + 1.5) = -0.5,
    // one unit left of where the camera was.
    xMirrorPosition = firstTouchPosition.x - (xDistance + offset.x);
    yMirrorPosition = firstTouchPosition.y - (yDistance + offset.y);
    // Clamped so that a long frame lands on the aim instead of passing it: speed 10 over 0.2 s
    // would give 2.
    float t = Engine::Mathf::Clamp01(speed * Engine::Time::smoothDeltaTime);

    float x = pos.x + (xMirrorPosition - pos.x) * t;
    if (x < xClamp.x)
        x = xClamp.x;
    else if (x > xClamp.y)
        x = xClamp.y;
    float y = pos.y + (yMirrorPosition - pos.y) * t;
    if (y < yClamp.x)
        y = yClamp.x;
    else if (y > yClamp.y)
        y = yClamp.y;

    // At an edge the aim is pinned there, so pushing on builds up nothing and moving back acts at once.
    if (x == xClamp.x || x == xClamp.y) {
        firstTouchPosition.x = currentTouchPosition.x;
        // With the new anchor the mirror formula yields x itself: at the edge 3 with the pointer
        // at 7, the offset is 4 and the aim is 7 - 4 = 3.
        offset.x = currentTouchPosition.x - x;
    }
    if (y == yClamp.x || y == yClamp.y) {
        firstTouchPosition.y = currentTouchPosition.y;
        offset.y = currentTouchPosition.y - y;
    }
    targetCameraPosition = {x, y, pos.z};
    targetCamera->transform()->SetPosition(targetCameraPosition);
}

// Without a game manager or a current tool, a right-button pan ends like with any non-Hand tool.
bool VimbaQorviCameraDrag::CurrentToolIsHand() const {
    return gameManager && gameManager->currentTool &&
           gameManager->currentTool->feature == VimbaQorviTool::ToolFeature::Hand;
}

} // namespace SVimba::Zorrin::Logic
