#include "core/VimbaQorviLine.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviBezierPath.h"
#include "core/VimbaQorviPaintLine.h"
#include "core/VimbaQorviTool.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

using namespace Engine;

namespace {

std::shared_ptr<Material> DefaultMaterial() {
    return std::make_shared<Material>(Shader::Find("Sprites/Default"));
}

void ResetAnchoredPosition(Transform* t) {
    if (auto* rect = dynamic_cast<RectTransform*>(t)) rect->SetAnchoredPosition3D({0, 0, 0});
}

} // namespace

void VimbaQorviLine::OnCreate() {
    if (!gameManager) gameManager = FindObjectOfType<VimbaJalkGameManager>();
    previousTime = Time::time;
    Init();
}

void VimbaQorviLine::OnUpdate() {}

void VimbaQorviLine::Init() {
    if (!material) material = DefaultMaterial();
    points = {};
    lineRenderer = GetComponent<LineRenderer>();
    ResetAnchoredPosition(transform());
    if (LineRenderer* renderer = lineRenderer.Get()) {
        renderer->material = material;
        renderer->startWidth = startWidth;
        renderer->endWidth = endWidth;
    }
}

void VimbaQorviLine::AddPoint(Vector3 point) {
    LineRenderer* renderer = lineRenderer.Get();
    if (!renderer) return;
    Vector3 q{point.x, point.y, pointZPosition};
    // The first two points are always kept, so a press held still still leaves a dot.
    if (points.size() >= 2 && Vector3::Distance(q, points.back()) < offsetBetweenPoints) return;
    points.push_back(q);
    if (createPaintLines && Time::time - previousTime >= 0.15f) {
        previousTime = Time::time;
        CreatePaintLine(q);
    }
    renderer->SetPositionCount(static_cast<int>(points.size()));
    renderer->SetPosition(static_cast<int>(points.size()) - 1, q);
    if (useBezier) BezierInterpolate();
}

void VimbaQorviLine::SetMaterial(std::shared_ptr<Material> material_) {
    material = std::move(material_);
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->material = material;
}

void VimbaQorviLine::SetWidth(float startWidth_, float endWidth_) {
    if (LineRenderer* renderer = lineRenderer.Get()) {
        renderer->startWidth = startWidth_;
        renderer->endWidth = endWidth_;
    }
    startWidth = startWidth_;
    endWidth = endWidth_;
}

void VimbaQorviLine::SetColor(const Gradient& color_) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->colorGradient = color_;
    color = color_;
}

void VimbaQorviLine::SetSortingOrder(int sortingOrder_) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->sortingOrder = sortingOrder_;
    sortingOrder = sortingOrder_;
}

void VimbaQorviLine::BezierInterpolate() {
    // A fresh fit of the whole stroke each time: earlier points get new neighbours' handles.
    VimbaQorviBezierPath path;
    path.Interpolate(points, 0.3f);
    bezierDrawingPoints = path.GetDrawingPoints2();
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->SetPositions(bezierDrawingPoints);
}

int VimbaQorviLine::GetPointsCount() const {
    return static_cast<int>(points.size());
}

void VimbaQorviLine::RunMaterialAnimation() {}

void VimbaQorviLine::ResetStatics() {
    gameManager.Reset();
    bezierDrawingPoints.clear();
}

void VimbaQorviLine::CreatePaintLine(Vector3 position) {
    SceneObject* prefab = paintLinePrefab.Get();
    if (!prefab) return;
    SceneObject* drop = Engine::Instantiate(prefab, Vector3{0, 0, 0}, Quaternion::identity());
    if (!drop) return;
    drop->name = "PaintLine";
    drop->transform()->SetParent(transform(), true);
    ResetAnchoredPosition(drop->transform());

    auto* paintLine = drop->GetComponent<VimbaQorviPaintLine>();
    if (!paintLine) return;
    if (LineRenderer* renderer = paintLine->GetLineRenderer()) {
        renderer->material = material;
        renderer->colorGradient = color;
        renderer->sortingOrder = sortingOrder;
        if (gameManager && gameManager->currentTool && !gameManager->currentTool->roundedEdges)
            renderer->numCapVertices = 0;
    }
    float s = startWidth;
    float dropDistance = Random::Range(0.2f, 1.3f);
    float width = Random::Range(0.2f * s, 0.7f * s);
    float targetWidth = Random::Range(0.1f * s, 0.4f * s);
    float speed = Random::Range(0.1f, 6.0f);
    paintLine->SetWidthDetails(width, targetWidth);
    paintLine->SetMoveLerpSpeed(speed);
    paintLine->SetWidthLerpSpeed(speed);
    paintLine->SetPointsDetails(position, {position.x, position.y - dropDistance, position.z});
    paintLine->Begin();
}

ENGINE_REFLECT(VimbaQorviLine, t) {
    t.Field("material", &VimbaQorviLine::material);
    t.Field("color", &VimbaQorviLine::color);
    t.Field("lineRenderer", &VimbaQorviLine::lineRenderer);
    t.Field("paintLinePrefab", &VimbaQorviLine::paintLinePrefab);
    t.Field("startWidth", &VimbaQorviLine::startWidth);
    t.Field("endWidth", &VimbaQorviLine::endWidth);
    t.Field("offsetBetweenPoints", &VimbaQorviLine::offsetBetweenPoints);
    t.Field("pointZPosition", &VimbaQorviLine::pointZPosition);
    t.Field("sortingOrder", &VimbaQorviLine::sortingOrder);
    t.Field("useBezier", &VimbaQorviLine::useBezier);
    t.Field("createPaintLines", &VimbaQorviLine::createPaintLines);
    t.Field("points", &VimbaQorviLine::points);
    t.Method("Init", &VimbaQorviLine::Init);
    t.Method("SetSortingOrder", &VimbaQorviLine::SetSortingOrder);
    t.Method("BezierInterpolate", &VimbaQorviLine::BezierInterpolate);
    t.Method("RunMaterialAnimation", &VimbaQorviLine::RunMaterialAnimation);
}

} // namespace SVimba::Zorrin::Logic
