#include "core/VimbaQorviBezierPath.h"

#include <cmath>
#include <cstddef>
#include <utility>

using Engine::Vector3;

namespace {

Vector3 Normalised(Vector3 v) {
    float length = v.Magnitude();
    return length > 0.00001f ? v / length : Vector3{};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void VimbaQorviBezierPath::RecountCurves() {
    curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

void VimbaQorviBezierPath::SetControlPoints(const std::vector<Vector3>& newControlPoints) {
    // Copy first: the argument may be this path's own list.
    std::vector<Vector3> copy(newControlPoints.begin(), newControlPoints.end());
    controlPoints = std::move(copy);
    RecountCurves();
}

std::vector<Vector3>& VimbaQorviBezierPath::GetControlPoints() {
    return controlPoints;
}

void VimbaQorviBezierPath::Interpolate(const std::vector<Vector3>& segmentPointsIn, float scale) {
    // The points may be this path's own control list, which is rebuilt below.
    std::vector<Vector3> ownCopy;
    if (&segmentPointsIn == &controlPoints) ownCopy = segmentPointsIn;
    const std::vector<Vector3>& segmentPoints =
        &segmentPointsIn == &controlPoints ? ownCopy : segmentPointsIn;
    RefitFrom(segmentPoints, 0, scale); // a refit from the first point is the whole fit
}

void VimbaQorviBezierPath::SamplePoints(const std::vector<Vector3>& sourcePoints, float minSqrDistance,
                                        float maxSqrDistance, float scale) {
    if (sourcePoints.size() < 2) return;
    std::vector<Vector3> stack;
    stack.push_back(sourcePoints[0]);
    Vector3 candidate = sourcePoints[1];
    for (std::size_t i = 2; i < sourcePoints.size(); ++i) {
        if ((candidate - sourcePoints[i]).SqrMagnitude() > minSqrDistance &&
            (stack.back() - sourcePoints[i]).SqrMagnitude() > maxSqrDistance)
            stack.push_back(candidate);
        candidate = sourcePoints[i];
    }
    const Vector3 end = candidate;
    // Pull the last kept point to even out the final two pieces; that needs a point before it.
    // With only the first point kept there is nothing to pull: the chain runs first point to end.
    if (stack.size() >= 2) {
        Vector3 q1 = stack.back();
        stack.pop_back();
        Vector3 q0 = stack.back();
        Vector3 direction = Normalised(q0 - end);
        Vector3 moved = q1 + direction * (((q1 - q0).Magnitude() - (end - q1).Magnitude()) * 0.5f);
        stack.push_back(moved);
    }
    stack.push_back(end);
    std::vector<Vector3> kept(stack.rbegin(), stack.rend());
    Interpolate(kept, scale);
}

Vector3 VimbaQorviBezierPath::CalculateBezierPoint(int curveIndex, float t) const {
    std::size_t first = static_cast<std::size_t>(curveIndex) * 3;
    return CalculateBezierPoint(t, controlPoints[first], controlPoints[first + 1], controlPoints[first + 2],
                                controlPoints[first + 3]);
}

Vector3 VimbaQorviBezierPath::CalculateBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    float u = 1 - t;
    float tt = t * t;
    float uu = u * u;
    Vector3 point = p0 * (uu * u);
    point += p1 * (3 * uu * t);
    point += p2 * (3 * u * tt);
    point += p3 * (tt * t);
    return point;
}

std::vector<Vector3> VimbaQorviBezierPath::GetDrawingPoints0() const {
    std::vector<Vector3> drawingPoints;
    for (int curve = 0; curve < curveCount; ++curve) {
        if (curve == 0) drawingPoints.push_back(CalculateBezierPoint(curve, 0));
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
            drawingPoints.push_back(CalculateBezierPoint(curve, static_cast<float>(j) / SEGMENTS_PER_CURVE));
    }
    return drawingPoints;
}

std::vector<Vector3> VimbaQorviBezierPath::GetDrawingPoints1() const {
    std::vector<Vector3> drawingPoints;
    int count = static_cast<int>(controlPoints.size());
    for (int i = 0; i < count - 3; i += 3) {
        std::size_t k = static_cast<std::size_t>(i);
        Vector3 p0 = controlPoints[k], p1 = controlPoints[k + 1], p2 = controlPoints[k + 2],
                p3 = controlPoints[k + 3];
        if (i == 0) drawingPoints.push_back(p0);
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
            drawingPoints.push_back(
                CalculateBezierPoint(static_cast<float>(j) / SEGMENTS_PER_CURVE, p0, p1, p2, p3));
    }
    return drawingPoints;
}

std::vector<Vector3> VimbaQorviBezierPath::GetDrawingPoints2() const {
    std::vector<Vector3> drawingPoints;
    for (int curve = 0; curve < curveCount; ++curve) {
        std::vector<Vector3> curvePoints = FindDrawingPoints(curve);
        // Every curve after the first starts at the joint the previous one ended on.
        auto from = curve == 0 ? curvePoints.begin() : curvePoints.begin() + 1;
        drawingPoints.insert(drawingPoints.end(), from, curvePoints.end());
    }
    return drawingPoints;
}

std::vector<Vector3> VimbaQorviBezierPath::FindDrawingPoints(int curveIndex) const {
    std::vector<Vector3> pointList;
    pointList.push_back(CalculateBezierPoint(curveIndex, 0));
    pointList.push_back(CalculateBezierPoint(curveIndex, 1));
    FindDrawingPoints(curveIndex, 0, 1, pointList, 1);
    return pointList;
}

int VimbaQorviBezierPath::FindDrawingPoints(int curveIndex, float t0, float t1,
                                            std::vector<Vector3>& pointList, int insertionIndex,
                                            int depth) const {
    Vector3 left = CalculateBezierPoint(curveIndex, t0);
    Vector3 right = CalculateBezierPoint(curveIndex, t1);
    // A distance float cannot hold (not a number, or a piece longer than float can square) stops
    // too: such a piece would be divided without end. Strokes never have one (their points are kept
    // within a range whose distances square finitely), so their sampling is as it always was.
    float sqrDistance = (left - right).SqrMagnitude();
    if (!(sqrDistance >= MINIMUM_SQR_DISTANCE) || !std::isfinite(sqrDistance)) return 0;
    float tMid = (t0 + t1) * 0.5f;
    Vector3 mid = CalculateBezierPoint(curveIndex, tMid);
    Vector3 leftDirection = Normalised(left - mid);
    Vector3 rightDirection = Normalised(right - mid);
    if (Vector3::Dot(leftDirection, rightDirection) > DIVISION_THRESHOLD ||
        std::fabs(tMid - 0.5f) < 0.0001f) {
        // A curve through points beyond float range, or a piece too short for float parameters to
        // split, would divide forever; every other curve is divided exactly as before.
        if (!Finite(left) || !Finite(right) || !Finite(mid) || !(tMid > t0 && tMid < t1) ||
            depth >= MAX_DIVISION_DEPTH)
            return 0;
        int inserted = FindDrawingPoints(curveIndex, t0, tMid, pointList, insertionIndex, depth + 1);
        pointList.insert(pointList.begin() + insertionIndex + inserted, mid);
        ++inserted;
        inserted += FindDrawingPoints(curveIndex, tMid, t1, pointList, insertionIndex + inserted, depth + 1);
        return inserted;
    }
    return 0;
}

void VimbaQorviBezierPath::RefitFrom(const std::vector<Vector3>& segmentPoints, std::size_t fromPoint,
                                     float scale) {
    if (segmentPoints.size() < 2) {
        controlPoints.clear();
        curveCount = 0;
        return;
    }
    // Point 0 owns two entries, every later point three (the last one two so far).
    std::size_t last = segmentPoints.size() - 1;
    if (fromPoint > last) fromPoint = last;
    controlPoints.resize(fromPoint == 0 ? 0 : 3 * fromPoint - 1);
    controlPoints.reserve(3 * segmentPoints.size() - 2);
    for (std::size_t i = fromPoint; i <= last; ++i) {
        const Vector3 p = segmentPoints[i];
        if (i == 0) {
            Vector3 next = segmentPoints[1];
            controlPoints.push_back(p);
            controlPoints.push_back(p + (next - p) * scale);
        } else if (i == last) {
            Vector3 prev = segmentPoints[i - 1];
            controlPoints.push_back(p - (p - prev) * scale);
            controlPoints.push_back(p);
        } else {
            Vector3 prev = segmentPoints[i - 1];
            Vector3 next = segmentPoints[i + 1];
            Vector3 tangent = Normalised(next - prev);
            controlPoints.push_back(p - (tangent * scale) * (p - prev).Magnitude());
            controlPoints.push_back(p);
            controlPoints.push_back(p + (tangent * scale) * (next - p).Magnitude());
        }
    }
    RecountCurves();
}

void VimbaQorviBezierPath::AppendDrawingPoints(int curveIndex, std::vector<Vector3>& out) const {
    std::vector<Vector3> curvePoints = FindDrawingPoints(curveIndex);
    out.insert(out.end(), curveIndex == 0 ? curvePoints.begin() : curvePoints.begin() + 1, curvePoints.end());
}
