// The magnifier follower: keeps its object over the point of the middle camera's world that matches
// the cursor's place in the main camera's view.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/Transform.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviCursorZoomCamera : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviCursorZoomCamera)
public:
    VimbaQorviCursorZoomCamera() = default;
    VimbaQorviCursorZoomCamera(const VimbaQorviCursorZoomCamera&) = default;

    void OnStart() override;
    void OnUpdate() override;

private:
    float GetValue(float currentValue, float targetValue) const;

    Engine::Ref<Engine::Transform> cursor;

public:
    float speed = 10;

private:
    Engine::Vector3 tempVector;
    Engine::Vector2 newPosition;
    Engine::Ref<Engine::Camera> middleCam;
    Engine::Ref<Engine::Camera> mainCam;
};

} // namespace SVimba::Zorrin::Logic
