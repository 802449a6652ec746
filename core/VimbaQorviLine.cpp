/*
 * Turns a growing list of points into the vertices of a line renderer. AddPoint filters each
 * point, may spawn a drip, then either appends one vertex or hands over to the Bezier refit, which
 * samples only the end of the stroke again when it can and the whole stroke otherwise. AddPoint
 * does nothing without a renderer, which Init looks up. The smoothed vertices also go to a list
 * shared by all strokes, with an owner and a stamp telling which stroke wrote it last.
 */
#include "core/VimbaQorviLine.h"

#include "core/VimbaJalkGameManager.h"
#include "core/VimbaQorviBezierPath.h"
#include "core/VimbaQorviPaintLine.h"
#include "core/VimbaQorviTool.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace SVimba::Zorrin::Logic {

using namespace Engine;

namespace {

std::shared_ptr<Material> DefaultMaterial() {
    return std::make_shared<Material>(Shader::Find("Sprites/Default"));
}

// Compares without tolerance: the smallest move of a fitted point counts as a change, and a NaN
// coordinate is never equal.
bool SamePoint(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void ResetAnchoredPosition(Transform* t) {
    if (auto* rect = dynamic_cast<RectTransform*>(t)) rect->SetAnchoredPosition3D({0, 0, 0});
}

} // namespace

void VimbaQorviLine::OnCreate() {
    if (!gameManager) gameManager = FindObjectOfType<VimbaJalkGameManager>();
    // The paint line interval counts from creation, so no drip appears in the first 0.15 seconds.
    previousTime = Time::time;
    Init();
}

void VimbaQorviLine::OnUpdate() {}

void VimbaQorviLine::Init() {
    if (!material) material = DefaultMaterial();
    // Drops the points but not the notes of the last fit. The next AddPoint brings the count to 1,
    // which cannot follow a fit of two or more points, so the whole stroke is fitted again.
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
    // The incoming z is replaced. While pointZPosition stays the same, the spacing below is
    // therefore measured in x and y only.
    Vector3 q{point.x, point.y, pointZPosition};
    auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; };
    if (!usable(q.x) || !usable(q.y) || !usable(q.z)) {
        if (!skippedPointLogged)
            Debug::LogWarning("Stroke \"" + gameObject()->name + "\": point (" + std::to_string(q.x) + ", " +
                              std::to_string(q.y) + ", " + std::to_string(q.z) +
                              ") is beyond the drawable range; skipped");
        skippedPointLogged = true;
        return;
    }
    // The first two points are always kept, so a press held still still leaves a dot.
    if (points.size() >= 2 && Vector3::Distance(q, points.back()) < offsetBetweenPoints) return;
    points.push_back(q);
    // Example: for a stroke created at time 10.00, a point accepted at 10.10 spawns nothing, one
    // at 10.20 spawns a drip, and the next drip can come from about 10.35 on.
    if (createPaintLines && Time::time - previousTime >= 0.15f) {
        previousTime = Time::time;
        CreatePaintLine(q);
    }
    if (useBezier) {
        BezierInterpolateGrown(); // replaces every vertex
        return;
    }
    renderer->SetPositionCount(static_cast<int>(points.size()));
    renderer->SetPosition(static_cast<int>(points.size()) - 1, q);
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

// Without a renderer only the field changes. Init passes on material and widths but not colour or
// sorting order, so those two setters need the renderer to be known already.
void VimbaQorviLine::SetColor(const Gradient& color_) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->colorGradient = color_;
    color = color_;
}

void VimbaQorviLine::SetSortingOrder(int sortingOrder_) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->sortingOrder = sortingOrder_;
    sortingOrder = sortingOrder_;
}

void VimbaQorviLine::BezierInterpolate() {
    // A fresh fit of the whole stroke, its curves' drawing points noted for the next grown refit.
    fit.RefitFrom(points, 0, 0.3f);
    std::vector<Vector3> drawing;
    curveEnds.clear();
    for (int curve = 0; curve < fit.CurveCount(); ++curve) {
        fit.AppendDrawingPoints(curve, drawing);
        // Stores running totals, not lengths: curves of 10, 12 and 9 drawing points give the ends
        // 10, 22 and 31.
        curveEnds.push_back(drawing.size());
    }
    fittedPoints = points.size();
    fittedLastPoint = points.empty() ? Vector3{} : points.back();
    bezierDrawingPoints = drawing;
    drawingPointsOwner = this;
    myDrawingPointsStamp = ++drawingPointsStamp;
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->SetPositions(drawing);
}

void VimbaQorviLine::BezierInterpolateGrown() {
    LineRenderer* renderer = lineRenderer.Get();
    const std::size_t drawn = curveEnds.empty() ? 0 : curveEnds.back();
    // Only a fit of exactly the points before the new one, with its vertices untouched, is kept.
    if (!renderer || fittedPoints < 2 || points.size() != fittedPoints + 1 ||
        !SamePoint(points[fittedPoints - 1], fittedLastPoint) ||
        static_cast<std::size_t>(renderer->positionCount()) != drawn) {
        BezierInterpolate();
        return;
    }
    // The new point changes the handles of the old last point: the curves before it keep theirs.
    const std::size_t fromPoint = fittedPoints - 1;
    fit.RefitFrom(points, fromPoint, 0.3f);
    // Example: with 5 fitted points and a sixth added, fromPoint is 4, curves 0 to 2 are kept, and
    // curves 3 and 4 are sampled again. With 2 fitted points no curve is kept, hence the zero case
    // below.
    const std::size_t keptCurves = fromPoint - 1;
    const std::size_t keptDrawing = keptCurves == 0 ? 0 : curveEnds[keptCurves - 1];
    curveEnds.resize(keptCurves);
    std::vector<Vector3> tail;
    for (int curve = static_cast<int>(keptCurves); curve < fit.CurveCount(); ++curve) {
        fit.AppendDrawingPoints(curve, tail);
        curveEnds.push_back(keptDrawing + tail.size());
    }
    fittedPoints = points.size();
    fittedLastPoint = points.back();

    // Relies on the renderer keeping its first keptDrawing vertices when the count changes; only
    // the tail is written after them.
    renderer->SetPositionCount(static_cast<int>(keptDrawing + tail.size()));
    for (std::size_t i = 0; i < tail.size(); ++i)
        renderer->SetPosition(static_cast<int>(keptDrawing + i), tail[i]);
    // The class-wide copy follows in place while this stroke is the one that wrote it last.
    if (drawingPointsOwner == this && myDrawingPointsStamp == drawingPointsStamp &&
        bezierDrawingPoints.size() == drawn) {
        bezierDrawingPoints.resize(keptDrawing);
        bezierDrawingPoints.insert(bezierDrawingPoints.end(), tail.begin(), tail.end());
    } else {
        bezierDrawingPoints = renderer->Positions();
    }
    // Owner and stamp must both match before the shared list is extended in place: a copied stroke
    // carries the same stamp at another address, and a new stroke at a reused address starts with
    // stamp 0, which no refit hands out.
    drawingPointsOwner = this;
    myDrawingPointsStamp = ++drawingPointsStamp;
}

int VimbaQorviLine::GetPointsCount() const {
    return static_cast<int>(points.size());
}

void VimbaQorviLine::RunMaterialAnimation() {}

void VimbaQorviLine::ResetStatics() {
    gameManager.Reset();
    bezierDrawingPoints.clear();
    drawingPointsOwner = nullptr;
    // Moving the stamp on keeps a stroke from before the reset from matching as the last writer.
    ++drawingPointsStamp;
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
        // Caps are only removed here: for a tool with rounded edges, or when no tool is known, the
        // prefab's own setting stays.
        if (gameManager && gameManager->currentTool && !gameManager->currentTool->roundedEdges)
            renderer->numCapVertices = 0;
    }
    float s = startWidth;
    float dropDistance = Random::Range(0.2f, 1.3f);
    // With startWidth 0.2 the drip starts 0.04 to 0.14 wide and its end eases toward 0.02 to 0.08.
    // The ranges overlap, so a drip can also widen, for instance from 0.05 to 0.07.
    float width = Random::Range(0.2f * s, 0.7f * s);
    float targetWidth = Random::Range(0.1f * s, 0.4f * s);
    float speed = Random::Range(0.1f, 6.0f);
    // Begin comes last because it copies the widths and points set here to the renderer and starts
    // the easing.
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
