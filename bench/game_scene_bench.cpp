// The logic-only frame of the real Game scene (every pass, nothing drawn) with 0, 100, 1,000 and
// 5,000 finished strokes, each reported as a ratio to the frame with none, measured in the same run
// (counters "x_none" for wall time and "x_none_cpu" for the thread's CPU time, and a table at the end).
//
// Instruction counts per frame: run one count under callgrind with collection off at the start;
// only the timed loop is collected, so the total divided by the printed iterations is per frame:
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no build/release/bench/game_scene_bench
//     --benchmark_filter='LogicFrame/1000$' --benchmark_min_time=50x
#include "bench/BenchClock.h"
#include "bench/GameSceneFixture.h"

#include <benchmark/benchmark.h>

#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_COLLECT_ON()                                                                                   \
    do {                                                                                                     \
        CALLGRIND_START_INSTRUMENTATION;                                                                     \
        CALLGRIND_TOGGLE_COLLECT;                                                                            \
    } while (0)
#define BENCH_COLLECT_OFF()                                                                                  \
    do {                                                                                                     \
        CALLGRIND_TOGGLE_COLLECT;                                                                            \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                      \
    } while (0)
#else
#define BENCH_COLLECT_ON() (void)0
#define BENCH_COLLECT_OFF() (void)0
#endif

namespace {

using GameSceneBench::GameSceneFixture;

// Time per frame by stroke count, from the last run of each count.
std::map<int, BenchClock::Sample>& FrameTimes() {
    static std::map<int, BenchClock::Sample> times;
    return times;
}

void BM_GameSceneLogicFrame(benchmark::State& state) {
    const int strokes = static_cast<int>(state.range(0));
    GameSceneFixture& f = GameSceneFixture::Shared(strokes);
    if (!f.Ok() || f.Strokes() != strokes) {
        state.SkipWithError("the game scene or its strokes could not be reached");
        return;
    }
    BenchClock::Sample sample;
    BenchClock::Stopwatch watch;
    watch.Start();
    BENCH_COLLECT_ON();
    for (auto _ : state) f.LogicFrame();
    BENCH_COLLECT_OFF();
    watch.Stop(sample);
    sample.wallNs /= static_cast<double>(state.iterations());
    sample.cpuNs /= static_cast<double>(state.iterations());
    FrameTimes()[strokes] = sample;
    state.counters["strokes"] = strokes;
    if (FrameTimes().count(0)) {
        state.counters["x_none"] = sample.wallNs / FrameTimes()[0].wallNs;
        state.counters["x_none_cpu"] = sample.cpuNs / FrameTimes()[0].cpuNs;
    }
}
// Ascending, so the shared fixture only grows.
BENCHMARK(BM_GameSceneLogicFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchClock::PrintTable("logic-only frame of the Game scene (1280 x 720, no screen)", "strokes", "frame",
                           FrameTimes(), 0);
    return 0;
}
