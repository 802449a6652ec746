// The drawn frame of the real Game scene (logic + software render, headless at 1280 x 720), each
// reported as a ratio to the frame with no strokes measured in the same run (counter "x_empty", and
// a table at the end):
//   Frame/N     the pointer moving over the picture (the cursor follows it), N finished strokes;
//   Idle/N      nothing changes at all;
//   Drawing/N   a stroke being drawn over N finished strokes: the pointer held down and moving, one
//               point a frame; every 60 frames the stroke is released and undone (not timed).
// Run in order, the one fixture grows from 0 to 5,000 strokes with its screen on. A filter that
// starts at a larger count builds the strokes before the screen exists (quicker where every frame
// draws everything): then run the empty frame in its own process to compare.
//
// Each frame's time is the main thread's CPU time (counter "frame_ms"): the process's CPU time that
// Google Benchmark reports also counts the picture decoding worker, busy for a while after the scene
// opens, and the wall time counts whatever else the shared machine runs.
//
// Instruction counts per frame (collection only around the timed frames):
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//     build/release/bench/game_render_bench --benchmark_filter='Frame/1000$' --frames=10
// then divide the collected total by the printed iterations.
#include "bench/BenchClock.h"
#include "bench/GameSceneFixture.h"

#include "platform/backends/sdl/SdlPlatform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

using Engine::Vector2;
using GameSceneBench::GameSceneFixture;

enum Mode { kFrame = 0, kIdle = 1, kDrawing = 2 };
const char* const kModeNames[] = {"Frame", "Idle", "Drawing"};

// Nanoseconds per frame by (mode, strokes), from the last run of each.
std::map<std::pair<int, int>, double>& FrameNs() {
    static std::map<std::pair<int, int>, double> ns;
    return ns;
}

GameSceneFixture* DrawnFixture(int strokes) {
    GameSceneFixture& f = GameSceneFixture::Shared(strokes);
    static bool screen = false;
    if (!screen) {
        screen = f.Driver().EnableScreen();
        f.Driver().Step(180); // past the scene's opening effects
    }
    if (!screen || !f.Ok() || f.Strokes() != strokes) return nullptr;
    f.Driver().Step(3);
    return &f;
}

// The drawing pointer: a small circle over the middle of the picture.
Vector2 DrawPoint(int frame) {
    float t = static_cast<float>(frame) * 0.1f;
    return {640 + 80 * std::cos(t), 360 + 80 * std::sin(t)};
}

void BM_GameRender(benchmark::State& state, int strokes, Mode mode) {
    GameSceneFixture* f = DrawnFixture(strokes);
    if (!f) {
        state.SkipWithError("the game scene, its screen or its strokes could not be reached");
        return;
    }
    E2e::SceneDriver& d = f->Driver();
    int frame = 0;
    if (mode == kDrawing) d.Press(DrawPoint(frame++));
    double ns = 0;
    for (auto _ : state) {
        double begin = BenchClock::ThreadCpuNs();
        BENCH_COLLECT_ON();
        if (mode == kFrame)
            f->LogicFrame();
        else if (mode == kIdle)
            d.Step();
        else
            d.MoveTo(DrawPoint(frame++));
        BENCH_COLLECT_OFF();
        ns += BenchClock::ThreadCpuNs() - begin;
        if (mode == kDrawing && frame % 60 == 0) {
            state.PauseTiming();
            d.Release(DrawPoint(frame));
            d.TapObject("UndoButton");
            d.Step(2);
            d.Press(DrawPoint(frame++));
            state.ResumeTiming();
        }
    }
    if (mode == kDrawing) {
        d.Release(DrawPoint(frame));
        d.TapObject("UndoButton");
        d.Step(2);
    }
    ns /= static_cast<double>(state.iterations());
    FrameNs()[{mode, strokes}] = ns;
    state.counters["strokes"] = strokes;
    state.counters["frame_ms"] = ns / 1e6;
    if (FrameNs().count({kFrame, 0})) state.counters["x_empty"] = ns / FrameNs()[{kFrame, 0}];
}
// In this order, so that the shared fixture only grows. frames > 0: that many frames each.
void Register(int frames) {
    const std::pair<int, Mode> runs[] = {{0, kFrame},    {0, kIdle},    {0, kDrawing},    {100, kFrame},
                                         {1000, kFrame}, {1000, kIdle}, {1000, kDrawing}, {5000, kFrame}};
    for (auto [strokes, mode] : runs) {
        std::string name = std::string("GameRender/") + kModeNames[mode] + "/" + std::to_string(strokes);
        auto* b = benchmark::RegisterBenchmark(name.c_str(), BM_GameRender, strokes, mode);
        b->Unit(benchmark::kMillisecond);
        if (frames > 0) b->Iterations(frames);
    }
}

} // namespace

int main(int argc, char** argv) {
    // --frames=N: a fixed number of frames per benchmark (for instruction counts).
    int frames = 0;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--frames=", 0) == 0) {
            frames = std::atoi(argv[i] + 9);
            for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    Register(frames);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (FrameNs().empty()) return 0;
    bool haveEmpty = FrameNs().count({kFrame, 0}) > 0;
    std::printf("\nGame scene frame, logic + software render (1280 x 720)\n%-8s %8s %12s %8s\n", "frame",
                "strokes", "CPU ms/frame", "x empty");
    for (auto& [key, ns] : FrameNs()) {
        std::string ratio = haveEmpty ? std::to_string(ns / FrameNs()[{kFrame, 0}]).substr(0, 6) : "-";
        std::printf("%-8s %8d %12.3f %8s\n", kModeNames[key.first], key.second, ns / 1e6, ratio.c_str());
    }
    return 0;
}
