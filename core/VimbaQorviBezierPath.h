// A chain of cubic Bezier curves through an ordered list of points, and its sampling into drawing
// points: adaptively (more points where the curve bends) or uniformly (ten steps per curve).
#pragma once

#include "platform/Math.h"

#include <cstddef>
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

    // The same fit and sampling, redone only where a grown point list changes them. The control
    // points must hold a fit (Interpolate or RefitFrom) of the list's first fromPoint + 1 points;
    // the entries of points before fromPoint stay, those from fromPoint on are recomputed exactly as
    // Interpolate computes them (a point that was the last one gets its other handle).
    void RefitFrom(const std::vector<Engine::Vector3>& segmentPoints, std::size_t fromPoint, float scale);
    // Appends the adaptive drawing points of one curve as GetDrawingPoints2 lays them out: a curve
    // after the first starts at the joint the previous one ended on, which is not repeated.
    void AppendDrawingPoints(int curveIndex, std::vector<Engine::Vector3>& out) const;
    int CurveCount() const { return curveCount; }

private:
    static constexpr int SEGMENTS_PER_CURVE = 10;
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    static constexpr float DIVISION_THRESHOLD = -0.99f;
    // Subdivision stops here whatever the curve: no drawable stroke needs pieces finer than 2^-64.
    static constexpr int MAX_DIVISION_DEPTH = 64;

    static Engine::Vector3 CalculateBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                                Engine::Vector3 p2, Engine::Vector3 p3);
    std::vector<Engine::Vector3> FindDrawingPoints(int curveIndex) const;
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Engine::Vector3>& pointList,
                          int insertionIndex, int depth = 0) const;
    void RecountCurves();

    std::vector<Engine::Vector3> controlPoints;
    int curveCount = 0;
};
