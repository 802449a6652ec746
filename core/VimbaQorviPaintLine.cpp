/*
 * Animates a drip by moving its second point and end width a fraction of the remaining way each
 * frame. The setters only store values; Begin writes them to the renderer and lets OnUpdate run.
 */
#include "core/VimbaQorviPaintLine.h"

#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace SVimba::Zorrin::Logic {

using namespace Engine;

void VimbaQorviPaintLine::OnCreate() {
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
}

void VimbaQorviPaintLine::OnUpdate() {
    if (!isLerping) return;
    LineRenderer* renderer = lineRenderer.Get();
    // Example: speed 6 and a frame of 0.02 seconds give 0.12, so a gap of 1.0 shrinks to 0.88,
    // then to about 0.77. The clamp keeps a long frame from overshooting the target.
    float f = Mathf::Clamp01(moveLerpSpeed * Time::smoothDeltaTime);
    secondPoint.x = secondPoint.x + (targetPoint.x - secondPoint.x) * f;
    secondPoint.y = secondPoint.y + (targetPoint.y - secondPoint.y) * f;
    float g = Mathf::Clamp01(widthLerpSpeed * Time::smoothDeltaTime);
    endWidth = endWidth + (targetWidth - endWidth) * g;
    if (!renderer) return;
    // Vertex 1 exists because Begin set the count to 2 before isLerping became true.
    renderer->SetPosition(1, secondPoint);
    renderer->startWidth = startWidth;
    renderer->endWidth = endWidth;
}

LineRenderer* VimbaQorviPaintLine::GetLineRenderer() const {
    return lineRenderer.Get();
}

// Both ends start equally wide; only the end width eases afterwards, so startWidth stays fixed.
void VimbaQorviPaintLine::SetWidthDetails(float startWidth_, float targetWidth_) {
    startWidth = startWidth_;
    endWidth = startWidth_;
    targetWidth = targetWidth_;
}

// The second point starts on the first, so the drip grows from zero length.
void VimbaQorviPaintLine::SetPointsDetails(Vector3 firstPoint_, Vector3 targetPoint_) {
    firstPoint = firstPoint_;
    secondPoint = firstPoint_;
    targetPoint = targetPoint_;
}

void VimbaQorviPaintLine::SetMoveLerpSpeed(float moveLerpSpeed_) {
    moveLerpSpeed = moveLerpSpeed_;
}

void VimbaQorviPaintLine::SetWidthLerpSpeed(float widthLerpSpeed_) {
    widthLerpSpeed = widthLerpSpeed_;
}

void VimbaQorviPaintLine::Begin() {
    if (LineRenderer* renderer = lineRenderer.Get()) {
        renderer->SetPositionCount(2);
        renderer->SetPosition(0, firstPoint);
        renderer->SetPosition(1, secondPoint);
        renderer->startWidth = startWidth;
        renderer->endWidth = endWidth;
    }
    isLerping = true;
}

ENGINE_REFLECT(VimbaQorviPaintLine, t) {
    t.Field("lineRenderer", &VimbaQorviPaintLine::lineRenderer);
    t.Method("SetMoveLerpSpeed", &VimbaQorviPaintLine::SetMoveLerpSpeed);
    t.Method("SetWidthLerpSpeed", &VimbaQorviPaintLine::SetWidthLerpSpeed);
    t.Method("Begin", &VimbaQorviPaintLine::Begin);
}

} // namespace SVimba::Zorrin::Logic
