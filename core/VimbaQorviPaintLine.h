// A short drip under a stroke point: a two-vertex line whose second end eases toward a target below
// the first and whose end width eases toward a target width.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviPaintLine : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviPaintLine)
public:
    VimbaQorviPaintLine() = default;
    VimbaQorviPaintLine(const VimbaQorviPaintLine&) = default;

    Engine::Ref<Engine::LineRenderer> lineRenderer;

    void OnCreate() override;
    void OnUpdate() override;

    Engine::LineRenderer* GetLineRenderer() const;
    void SetWidthDetails(float startWidth, float targetWidth);
    void SetPointsDetails(Engine::Vector3 firstPoint, Engine::Vector3 targetPoint);
    void SetMoveLerpSpeed(float moveLerpSpeed);
    void SetWidthLerpSpeed(float widthLerpSpeed);
    void Begin();

    bool IsLerping() const { return isLerping; }

private:
    bool isLerping = false;
    float startWidth = 0;
    float endWidth = 0;
    float targetWidth = 0;
    float widthLerpSpeed = 0;
    float moveLerpSpeed = 0;
    Engine::Vector3 firstPoint;
    Engine::Vector3 secondPoint;
    Engine::Vector3 targetPoint;
};

} // namespace SVimba::Zorrin::Logic
