// The cost of one accepted stroke point while the stroke grows: every accepted point refits and
// resamples the whole stroke, so the cost per point rises with the stroke's length.
#include "core/VimbaQorviBezierPath.h"
#include "core/VimbaQorviLine.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaQorviLine;

namespace {

// A wavy pointer path whose points are all further apart than the stroke's spacing (0.05).
Vector3 PathPoint(int i) {
    float x = static_cast<float>(i) * 0.06f;
    return {x, std::sin(x * 1.5f) * 2.0f, 0};
}

std::vector<Vector3> PathPoints(int n) {
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(PathPoint(i));
    return out;
}

// One accepted point on a stroke that already holds n - 1 points; the stroke is kept at that
// length so every iteration measures the same point.
void BM_StrokeAcceptedPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WorldDef def;
    def.defaultSubsystems = false; // the stroke alone: no window, renderer or audio
    World world(def);
    SceneObject* strokeTemplate = world.CreateObject("LineTemplate", true);
    strokeTemplate->AddComponent<RectTransform>();
    strokeTemplate->AddComponent<LineRenderer>();
    strokeTemplate->AddComponent<VimbaQorviLine>();
    SceneObject* stroke = Instantiate(strokeTemplate, Vector3{0, 0, 0}, Quaternion::identity());
    auto* line = stroke->GetComponent<VimbaQorviLine>();

    line->useBezier = false; // build the first n - 1 points without refitting each time
    for (int i = 0; i < n - 1; ++i) line->AddPoint(PathPoint(i));
    line->useBezier = true;
    const Vector3 last = PathPoint(n - 1);

    for (auto _ : state) {
        line->AddPoint(last);
        state.PauseTiming();
        line->points.pop_back();
        state.ResumeTiming();
    }
    state.counters["drawingPoints"] =
        static_cast<double>(line->GetComponent<LineRenderer>()->positionCount());
}
BENCHMARK(BM_StrokeAcceptedPoint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The smoothing alone: a fresh fit and adaptive sampling of n points.
void BM_BezierFitAndSample(benchmark::State& state) {
    const std::vector<Vector3> points = PathPoints(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        VimbaQorviBezierPath path;
        path.Interpolate(points, 0.3f);
        std::vector<Vector3> drawing = path.GetDrawingPoints2();
        benchmark::DoNotOptimize(drawing.data());
    }
}
BENCHMARK(BM_BezierFitAndSample)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
