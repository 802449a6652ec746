// The logic-only frame of the real Game scene (every pass, nothing drawn) with 0, 100, 1,000 and
// 5,000 finished strokes, each reported as a ratio to the frame with none, measured in the same run
// (counter "x_none", and a table at the end).
//
// Instruction counts per frame: run one count under callgrind with collection off at the start;
// only the timed loop is collected, so the total divided by the printed iterations is per frame:
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no build/release/bench/game_scene_bench
//     --benchmark_filter='LogicFrame/1000$' --benchmark_min_time=50x
#include "bench/GameSceneFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// Nanoseconds per frame by stroke count, from the last run of each count.
std::map<int, double>& FrameNs() {
    static std::map<int, double> ns;
    return ns;
}

void BM_GameSceneLogicFrame(benchmark::State& state) {
    const int strokes = static_cast<int>(state.range(0));
    GameSceneFixture& f = GameSceneFixture::Shared(strokes);
    if (!f.Ok() || f.Strokes() != strokes) {
        state.SkipWithError("the game scene or its strokes could not be reached");
        return;
    }
    auto begin = std::chrono::steady_clock::now();
    BENCH_COLLECT_ON();
    for (auto _ : state) f.LogicFrame();
    BENCH_COLLECT_OFF();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count() /
                static_cast<double>(state.iterations());
    FrameNs()[strokes] = ns;
    state.counters["strokes"] = strokes;
    if (FrameNs().count(0)) state.counters["x_none"] = ns / FrameNs()[0];
}
// Ascending, so the shared fixture only grows.
BENCHMARK(BM_GameSceneLogicFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (FrameNs().empty()) return 0;
    std::printf("\nlogic-only frame of the Game scene (1280 x 720, no screen)\n%8s %12s %8s\n", "strokes",
                "us/frame", "x none");
    for (auto& [n, ns] : FrameNs()) {
        if (FrameNs().count(0))
            std::printf("%8d %12.2f %8.2f\n", n, ns / 1000, ns / FrameNs()[0]);
        else
            std::printf("%8d %12.2f %8s\n", n, ns / 1000, "-");
    }
    return 0;
}
