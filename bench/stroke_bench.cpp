// The cost of one accepted stroke point while the stroke grows, as a ratio to the cost at 100 points
// in the same run (counters "x_100" for wall time and "x_100_cpu" for CPU time, and a table at the
// end), and the smoothing of a whole stroke.
#include "bench/BenchClock.h"
#include "core/VimbaQorviBezierPath.h"
#include "core/VimbaQorviLine.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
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

// Time per accepted point by stroke length, from the last run of each length.
std::map<int, BenchClock::Sample>& PointTimes() {
    static std::map<int, BenchClock::Sample> times;
    return times;
}

// One accepted point on a stroke that already holds about n - 1 points: each iteration adds the
// next point of the path, and every kBlock points the stroke is cut back to n - 1 points (not timed),
// so every measured point lands on a stroke of n - 1 to n + kBlock - 2 points.
void BM_StrokeAcceptedPoint(benchmark::State& state) {
    constexpr int kBlock = 10;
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
    line->BezierInterpolate();

    int added = 0;
    BenchClock::Sample sample;
    BenchClock::Stopwatch watch;
    for (auto _ : state) {
        if (added == 0) watch.Start(); // one reading per block keeps the clocks' own cost out
        line->AddPoint(PathPoint(n - 1 + added));
        if (++added == kBlock) {
            watch.Stop(sample);
            state.PauseTiming();
            line->points.resize(static_cast<std::size_t>(n - 1));
            line->BezierInterpolate();
            added = 0;
            state.ResumeTiming();
        }
    }
    if (added > 0) watch.Stop(sample);
    sample.wallNs /= static_cast<double>(state.iterations());
    sample.cpuNs /= static_cast<double>(state.iterations());
    PointTimes()[n] = sample;
    state.counters["drawingPoints"] =
        static_cast<double>(line->GetComponent<LineRenderer>()->positionCount());
    if (PointTimes().count(100)) {
        state.counters["x_100"] = sample.wallNs / PointTimes()[100].wallNs;
        state.counters["x_100_cpu"] = sample.cpuNs / PointTimes()[100].cpuNs;
    }
}
// Ascending, so the ratio to 100 points is known when the longer strokes run.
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchClock::PrintTable("accepted stroke point", "points", "point", PointTimes(), 100);
    return 0;
}
