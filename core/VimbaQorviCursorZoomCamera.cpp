/*
 * Scales the cursor's world position by the ratio of the two cameras' orthographic sizes, shifts
 * it by the middle camera's position and moves this object part of the way there each frame. The
 * start step finds the cursor and cameras by name once, and the frame step reads them live from
 * then on.
 */
#include "core/VimbaQorviCursorZoomCamera.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace SVimba::Zorrin::Logic {

using namespace Engine;

void VimbaQorviCursorZoomCamera::OnStart() {
    if (SceneObject* o = SceneObject::Find("Cursor")) cursor = o->transform();
    if (SceneObject* o = SceneObject::Find("MiddleCamera")) middleCam = o->GetComponent<Camera>();
    if (SceneObject* o = SceneObject::Find("MainCamera")) mainCam = o->GetComponent<Camera>();
    if (!cursor || !middleCam || !mainCam)
        Debug::LogWarning(
            "VimbaQorviCursorZoomCamera on \"" + gameObject()->name +
            "\": needs active objects \"Cursor\", \"MiddleCamera\" and \"MainCamera\" (with cameras); "
            "the magnifier stays still");
}

void VimbaQorviCursorZoomCamera::OnUpdate() {
    // The scene provides the cursor and both cameras; without them there is nothing to follow.
    if (!cursor || !middleCam || !mainCam) return;
    Vector3 cursorPosition = cursor->position();
    Vector3 middlePosition = middleCam->transform()->position();
    float middleSize = middleCam->orthographicSize;
    float mainSize = mainCam->orthographicSize;
    // With middle size 2, main size 5 and the middle camera at x 100, a cursor at x 10 gives 10 *
    // 2 / 5 + 100 = 104.
    newPosition.x = cursorPosition.x * middleSize / mainSize + middlePosition.x;
    newPosition.y = cursorPosition.y * middleSize / mainSize + middlePosition.y;

    // Starting from the current position keeps z, since only x and y change below.
    tempVector = transform()->position();
    // The clamp stops a long frame from overshooting: at speed 10, a 0.2 second frame gives 2, cut
    // to 1, which reaches the target.
    float t = Mathf::Clamp01(speed * Time::deltaTime);
    tempVector.x = tempVector.x + (newPosition.x - tempVector.x) * t;
    tempVector.y = tempVector.y + (newPosition.y - tempVector.y) * t;
    transform()->SetPosition(tempVector);
}

float VimbaQorviCursorZoomCamera::GetValue(float currentValue, float targetValue) const {
    return currentValue + (targetValue - currentValue) * Mathf::Clamp01(speed * Time::deltaTime);
}

ENGINE_REFLECT(VimbaQorviCursorZoomCamera, t) {
    t.Field("speed", &VimbaQorviCursorZoomCamera::speed);
}

} // namespace SVimba::Zorrin::Logic
