// The stroke component on a brush stroke object: collects the accepted points, keeps the line
// renderer's vertices in step (smoothed through a Bezier chain) and spawns paint lines.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

#include "core/VimbaQorviBezierPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaJalkGameManager;

class VimbaQorviLine : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviLine)
public:
    VimbaQorviLine() = default;
    VimbaQorviLine(const VimbaQorviLine&) = default;

    std::shared_ptr<Engine::Material> material;
    Engine::Gradient color;
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    Engine::Ref<Engine::SceneObject> paintLinePrefab;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    float offsetBetweenPoints = 0.05f;
    float pointZPosition = 0;
    int sortingOrder = 0;
    bool useBezier = true;
    bool createPaintLines = false;
    std::vector<Engine::Vector3> points;

    // Runs inside the instancing of the stroke template.
    void OnCreate() override;
    void OnUpdate() override;

    void Init();
    // Accepts a point by the spacing rule and refits the stroke. A point with a coordinate that is
    // not finite or beyond kMaxCoordinate is skipped (logged once per stroke): its curve could not
    // be sampled in float.
    void AddPoint(Engine::Vector3 point);
    static constexpr float kMaxCoordinate = 1e18f;
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    void SetWidth(float startWidth, float endWidth);
    void SetColor(const Engine::Gradient& color);
    void SetSortingOrder(int sortingOrder);
    // Refits the whole stroke and replaces the vertices with the sampled curve.
    void BezierInterpolate();
    // The same result after the stroke gained one point through AddPoint: only the curves whose
    // control points change (the last two) are sampled again. When `points` or the vertex count
    // changed otherwise since the last fit, it refits the whole stroke instead.
    void BezierInterpolateGrown();
    int GetPointsCount() const;
    void RunMaterialAnimation();

    // The latest smoothing result of whichever stroke ran last.
    static const std::vector<Engine::Vector3>& BezierDrawingPoints() { return bezierDrawingPoints; }
    // Drops the class-wide state kept between strokes (tests start from a clean process state).
    static void ResetStatics();

private:
    void CreatePaintLine(Engine::Vector3 position);

    float previousTime = 0;
    bool skippedPointLogged = false;
    // The last fit: its control points, how many points it covered, and where each curve's drawing
    // points end in the renderer's positions (and in the class-wide drawing points when this stroke
    // wrote them last).
    VimbaQorviBezierPath fit;
    std::size_t fittedPoints = 0;
    Engine::Vector3 fittedLastPoint;
    std::vector<std::size_t> curveEnds;
    inline static const VimbaQorviLine* drawingPointsOwner = nullptr;
    inline static std::uint64_t drawingPointsStamp = 0; // bumped by every refit of any stroke
    std::uint64_t myDrawingPointsStamp = 0;

    inline static Engine::Ref<VimbaJalkGameManager> gameManager;
    inline static std::vector<Engine::Vector3> bezierDrawingPoints;
};

} // namespace SVimba::Zorrin::Logic
