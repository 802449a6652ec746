// A chain of cubic Bezier curves through an ordered list of points, and its sampling into drawing
// points: adaptively (more points where the curve bends) or uniformly (ten steps per curve).
#pragma once

#include "platform/Math.h"

#include <vector>

class VimbaQorviBezierPath {
public:
    VimbaQorviBezierPath() = default;

    void SetControlPoints(const std::vector<Engine::Vector3>& newControlPoints);
    // The path's own list, not a copy.
    std::vector<Engine::Vector3>& GetControlPoints();
    // Control points of a curve chain through every given point; handles at scale times the
    // distance to the neighbour on their side.
    void Interpolate(const std::vector<Engine::Vector3>& segmentPoints, float scale);
    // Thins a dense list, then fits the kept points.
    void SamplePoints(const std::vector<Engine::Vector3>& sourcePoints, float minSqrDistance,
                      float maxSqrDistance, float scale);
    // curveIndex must name an existing curve.
    Engine::Vector3 CalculateBezierPoint(int curveIndex, float t) const;
    std::vector<Engine::Vector3> GetDrawingPoints0() const;
    std::vector<Engine::Vector3> GetDrawingPoints1() const;
    std::vector<Engine::Vector3> GetDrawingPoints2() const;

private:
    static constexpr int SEGMENTS_PER_CURVE = 10;
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    static constexpr float DIVISION_THRESHOLD = -0.99f;

    static Engine::Vector3 CalculateBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                                Engine::Vector3 p2, Engine::Vector3 p3);
    std::vector<Engine::Vector3> FindDrawingPoints(int curveIndex) const;
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Engine::Vector3>& pointList,
                          int insertionIndex) const;
    void RecountCurves();

    std::vector<Engine::Vector3> controlPoints;
    int curveCount = 0;
};
