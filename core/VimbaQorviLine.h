// The stroke component on a brush stroke object: collects the accepted points, keeps the line
// renderer's vertices in step (smoothed through a Bezier chain) and spawns paint lines.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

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
    void AddPoint(Engine::Vector3 point);
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    void SetWidth(float startWidth, float endWidth);
    void SetColor(const Engine::Gradient& color);
    void SetSortingOrder(int sortingOrder);
    // Refits the whole stroke and replaces the vertices with the sampled curve.
    void BezierInterpolate();
    int GetPointsCount() const;
    void RunMaterialAnimation();

    // The latest smoothing result of whichever stroke ran last.
    static const std::vector<Engine::Vector3>& BezierDrawingPoints() { return bezierDrawingPoints; }
    // Drops the class-wide state kept between strokes (tests start from a clean process state).
    static void ResetStatics();

private:
    void CreatePaintLine(Engine::Vector3 position);

    float previousTime = 0;

    inline static Engine::Ref<VimbaJalkGameManager> gameManager;
    inline static std::vector<Engine::Vector3> bezierDrawingPoints;
};

} // namespace SVimba::Zorrin::Logic
