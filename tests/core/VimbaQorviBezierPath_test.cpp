/*
 * Checks how a list of points becomes a chain of cubic Bezier curves and how that chain is turned
 * back into points to draw. Interpolate, SamplePoints and SetControlPoints each write the path's
 * one control list, and the three samplers read it, so a fit has to come before sampling. Two
 * samplers take uniform steps, while the third splits curves according to their shape and size.
 * Expected values come from tables, from the cubic formula or from a second path fitted directly.
 */
#include "core/VimbaQorviBezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Engine::Vector3;
using Points = std::vector<Vector3>;

namespace {

// Half a unit in the fourth decimal, since the tables are rounded there: 0.7879 stands for about
// 0.78787.
constexpr float kFourDecimals = 0.00005f;

void ExpectPoints(const Points& actual, const Points& expected, const std::string& what) {
    // A size mismatch returns from this helper before the loop can index past the shorter list;
    // the calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kFourDecimals) << what << " [" << i << "] x";
        EXPECT_NEAR(actual[i].y, expected[i].y, kFourDecimals) << what << " [" << i << "] y";
        EXPECT_NEAR(actual[i].z, expected[i].z, kFourDecimals) << what << " [" << i << "] z";
    }
}

// An empty controlPoints list with two or more input points means that just the number of control
// points is checked.
struct FitCase {
    const char* name;
    Points input;
    Points controlPoints;
    Points drawingPoints; // adaptive samples
};

const std::vector<FitCase>& FitCases() {
    // With scale 0.3, a handle lies 0.3 of the segment length from its point. At the right-angle
    // corner the direction is that from first to last point, (1, 1) normalised, so each handle is
    // offset by 0.3 * 0.7071 = 0.2121 on x and y: (0.7879, -0.2121) before the corner and (1.2121,
    // 0.2121) after it.
    static const std::vector<FitCase> cases = {
        {"no point", {}, {}, {}},
        {"one point", {{1, 2, 0}}, {}, {}},
        {"two points at one place",
         {{1, 1, 0}, {1, 1, 0}},
         {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
         {{1, 1, 0}, {1, 1, 0}}},
        {"one straight segment",
         {{0, 0, 0}, {1, 0, 0}},
         {{0, 0, 0}, {0.3f, 0, 0}, {0.7f, 0, 0}, {1, 0, 0}},
         {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}},
        {"two straight segments",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {{0, 0, 0}, {0.3f, 0, 0}, {0.7f, 0, 0}, {1, 0, 0}, {1.3f, 0, 0}, {1.7f, 0, 0}, {2, 0, 0}},
         {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}}},
        {"right-angle corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0, 0},
          {0.3f, 0, 0},
          {0.7879f, -0.2121f, 0},
          {1, 0, 0},
          {1.2121f, 0.2121f, 0},
          {1, 0.7f, 0},
          {1, 1, 0}},
         {{0, 0, 0},
          {0.5330f, -0.0795f, 0},
          {0.7964f, -0.0895f, 0},
          {0.9084f, -0.0609f, 0},
          {0.9571f, -0.0350f, 0},
          {1, 0, 0},
          {1.0350f, 0.0429f, 0},
          {1.0609f, 0.0916f, 0},
          {1.0895f, 0.2036f, 0},
          {1.0795f, 0.4670f, 0},
          {1, 1, 0}}},
        {"points closer than the split distance",
         {{0, 0, 0}, {0.05f, 0.02f, 0}, {0.09f, -0.03f, 0}, {0.12f, 0.01f, 0}},
         {},
         {{0, 0, 0}, {0.05f, 0.02f, 0}, {0.09f, -0.03f, 0}, {0.12f, 0.01f, 0}}},
    };
    return cases;
}

} // namespace

TEST(VimbaQorviBezierPath, FitsAndSamplesAdaptively) {
    for (const FitCase& c : FitCases()) {
        VimbaQorviBezierPath path;
        path.Interpolate(c.input, 0.3f);
        if (!c.controlPoints.empty() || c.input.size() < 2)
            ExpectPoints(path.GetControlPoints(), c.controlPoints, std::string(c.name) + ": control points");
        else
            EXPECT_EQ(path.GetControlPoints().size(), 3 * c.input.size() - 2) << c.name;
        ExpectPoints(path.GetDrawingPoints2(), c.drawingPoints, std::string(c.name) + ": drawing points");
    }
}

TEST(VimbaQorviBezierPath, CornerCurveDipsBelowTheFirstSegment) {
    VimbaQorviBezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.3f);
    Points drawing = path.GetDrawingPoints2();
    ASSERT_EQ(drawing.size(), 11u);
    // Index 1 is the first curve's midpoint: x = (3 * 0.3 + 3 * 0.7879 + 1) / 8 = 0.533 and y = 3
    // * -0.2121 / 8 = -0.080.
    EXPECT_LT(drawing[1].y, 0.f);
    EXPECT_NEAR(drawing[1].x, 0.533f, 0.001f);
    EXPECT_NEAR(drawing[1].y, -0.080f, 0.001f);
}

TEST(VimbaQorviBezierPath, RefitWithTooFewPointsLeavesNoCurve) {
    VimbaQorviBezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 0.3f);
    ASSERT_FALSE(path.GetDrawingPoints2().empty());
    // Interpolate drops the old curve when it gets a single point, whereas SamplePoints keeps it.
    path.Interpolate({{5, 5, 0}}, 0.3f);
    EXPECT_TRUE(path.GetControlPoints().empty());
    EXPECT_TRUE(path.GetDrawingPoints0().empty());
    EXPECT_TRUE(path.GetDrawingPoints1().empty());
    EXPECT_TRUE(path.GetDrawingPoints2().empty());
}

TEST(VimbaQorviBezierPath, UniformSamplersTakeTenStepsPerCurve) {
    VimbaQorviBezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}}, 0.3f);
    // The term for the first control point is left out because its x is 0. At t = 0.5 the sum is
    // 0.1125 + 0.2625 + 0.125 = 0.5.
    auto cubicX = [](float t) {
        float u = 1 - t;
        return 3 * u * u * t * 0.3f + 3 * u * t * t * 0.7f + t * t * t;
    };
    for (const Points& samples : {path.GetDrawingPoints0(), path.GetDrawingPoints1()}) {
        ASSERT_EQ(samples.size(), 11u);
        for (int i = 0; i <= 10; ++i) EXPECT_NEAR(samples[i].x, cubicX(i / 10.f), kFourDecimals) << i;
    }

    path.Interpolate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.3f);
    Points uniform0 = path.GetDrawingPoints0();
    Points uniform1 = path.GetDrawingPoints1();
    // Three curves of ten steps plus the start point make 31. Joints are not doubled, so they fall
    // at indices 10 and 20.
    ASSERT_EQ(uniform0.size(), 31u);
    ExpectPoints(uniform1, uniform0, "both uniform samplers agree");
    EXPECT_NEAR(uniform0[10].x, 1, kFourDecimals);
    EXPECT_NEAR(uniform0[20].y, 1, kFourDecimals);
}

TEST(VimbaQorviBezierPath, SetControlPointsCopiesAndCountsCurves) {
    VimbaQorviBezierPath path;
    Points controls = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    path.SetControlPoints(controls);
    controls[0] = {9, 9, 9};
    EXPECT_EQ(path.GetControlPoints()[0], (Vector3{0, 0, 0}));
    // The two middle controls have y = 1 and a weight of 0.375 each at t = 0.5, hence 0.75.
    EXPECT_NEAR(path.CalculateBezierPoint(0, 0.5f).y, 0.75f, kFourDecimals);
    EXPECT_EQ(path.GetDrawingPoints0().size(), 11u);

    // Five entries hold one full curve; the spare entry is no curve.
    path.SetControlPoints({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(path.GetDrawingPoints0().size(), 11u);
    path.GetControlPoints().push_back({3, 0, 0});
    EXPECT_EQ(path.GetControlPoints().size(), 6u); // the live list, not a copy
}

TEST(VimbaQorviBezierPath, OnlyFullCurvesAreCounted) {
    // A curve takes four control points and shares its last with the next curve.
    const struct {
        // The curve count is (n - 1) / 3 rounded down: 6 gives 1, 7 gives 2, and 9 still gives 2.
        int controlPoints, curves;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.controlPoints) + " control points");
        Points controls;
        for (int i = 0; i < c.controlPoints; ++i) controls.push_back({static_cast<float>(i), 0, 0});
        VimbaQorviBezierPath path;
        path.SetControlPoints(controls);
        const std::size_t uniform = c.curves == 0 ? 0u : 1u + 10u * static_cast<std::size_t>(c.curves);
        EXPECT_EQ(path.GetDrawingPoints0().size(), uniform);
        EXPECT_EQ(path.GetDrawingPoints1().size(), uniform);
        Points adaptive = path.GetDrawingPoints2();
        if (c.curves == 0) {
            EXPECT_TRUE(adaptive.empty());
        } else {
            ASSERT_FALSE(adaptive.empty());
            EXPECT_EQ(adaptive.back(), controls[static_cast<std::size_t>(3 * c.curves)])
                << "ends on the last joint";
        }
    }
}

struct SampleCase {
    const char* name;
    Points source;
    Points kept; // the points the fit must pass through, in order
};

TEST(VimbaQorviBezierPath, SamplePointsThinsThenFits) {
    // The kept points run from last to first, the direction of the fitted curve. In the third row
    // (1 - 3) * 0.5 is -1, and -1 * -1 adds 1, so the middle point moves from x = 1 to x = 2.
    const std::vector<SampleCase> cases = {
        // Only the first point on the stack after the loop: fit first point to last point.
        {"two points", {{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {0, 0, 0}}},
        {"no candidate kept", {{0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}}, {{0.02f, 0, 0}, {0, 0, 0}}},
        // Candidate (1,0) kept, then pulled toward Q0 by half the difference of its two piece lengths.
        {"one candidate kept",
         {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}},
         {{4, 0, 0}, {1.0f + (-1.0f) * ((1.0f - 3.0f) * 0.5f), 0, 0}, {0, 0, 0}}},
    };
    for (const SampleCase& c : cases) {
        VimbaQorviBezierPath path;
        path.SamplePoints(c.source, 0.1f, 0.5f, 0.3f);
        VimbaQorviBezierPath expected;
        expected.Interpolate(c.kept, 0.3f);
        ExpectPoints(path.GetControlPoints(), expected.GetControlPoints(), c.name);
    }
}

TEST(VimbaQorviBezierPath, SamplePointsWithFewerThanTwoKeepsThePath) {
    VimbaQorviBezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}}, 0.3f);
    path.SamplePoints({{5, 5, 0}}, 0.1f, 0.5f, 0.3f);
    EXPECT_EQ(path.GetControlPoints().size(), 4u);
}

TEST(VimbaQorviBezierPath, AcceptsItsOwnControlListAsInput) {
    VimbaQorviBezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}}, 0.3f);
    // GetControlPoints returns the live list, so input and destination are the same object here.
    // Clearing the list before reading the input would lose the points.
    path.SetControlPoints(path.GetControlPoints());
    ExpectPoints(path.GetControlPoints(), {{0, 0, 0}, {0.3f, 0, 0}, {0.7f, 0, 0}, {1, 0, 0}},
                 "set from itself");

    path.Interpolate(path.GetControlPoints(), 0.5f); // four points on a line
    EXPECT_EQ(path.GetControlPoints().size(), 10u);
    EXPECT_EQ(path.GetControlPoints().back(), (Vector3{1, 0, 0}));
}

// Control points beyond float range (a stroke through such points, or a camera sized so) must not
// divide forever: sampling ends, and every curve of finite points is sampled as before.
TEST(VimbaQorviBezierPath, SamplingEndsOnCurvesBeyondFloatRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    // The third chain has finite points, but the difference between -3e38 and 3e38 is 6e38, which
    // overflows float to infinity. In the second, comparisons with NaN are false, so a split test
    // relying on them might not end.
    const Points chains[] = {
        {{0, 0, 0}, {inf, 1, 0}, {2, inf, 0}, {3, 0, 0}},
        {{0, 0, 0}, {nan, 1, 0}, {2, 1, 0}, {3, 0, 0}},
        {{-3e38f, 0, 0}, {3e38f, 3e38f, 0}, {-3e38f, 3e38f, 0}, {3e38f, 0, 0}},
    };
    for (const Points& controls : chains) {
        VimbaQorviBezierPath path;
        path.SetControlPoints(controls);
        // The limit is a loose ceiling; what matters is that sampling returns at all.
        EXPECT_LT(path.GetDrawingPoints2().size(), 1000u);
    }
}
