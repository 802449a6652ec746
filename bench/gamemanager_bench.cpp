// The cost of one game-manager frame (cursor, open gate, the brush feature reading the pointer, the
// shape parts easing) while the current shape carries 0, 100 or 1,000 finished strokes.
#include "tests/core/GameFixture.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace CoreTest;

namespace {

// Draws `strokes` finished four-point strokes on the current shape, then opens the gate.
void DrawStrokes(GameFixture& f, benchmark::State& state, int strokes) {
    f.Step();
    for (int i = 0; i < strokes; ++i) {
        float y = -4 + 8.f * static_cast<float>(i) / static_cast<float>(strokes > 1 ? strokes : 1);
        f.Stroke({{-3, y}, {-1, y + 0.2f}, {1, y - 0.2f}, {3, y}});
    }
    f.Step(); // the released strokes' components go at the end of a frame
    if (f.History()->GetPoolSize() != strokes) state.SkipWithError("strokes were not recorded");
    f.OpenGate();
}

// A whole frame of the game scene: the engine's passes over every object included.
void BM_GameManagerFrame(benchmark::State& state) {
    Engine::Debug::echoToStderr = false;
    GameFixture f;
    const int strokes = static_cast<int>(state.range(0));
    DrawStrokes(f, state, strokes);
    int frame = 0;
    for (auto _ : state) {
        // The pointer moves every frame, with no press: the cursor follows and the feature polls.
        float t = static_cast<float>(frame++ % 360) * 0.0174533f;
        f.MouseAt(3 * std::cos(t), 3 * std::sin(t));
        f.Step();
    }
    state.counters["strokes"] = static_cast<double>(strokes);
}

// The game manager's own frame callback alone (cursor, gate, feature poll).
void BM_GameManagerUpdateOnly(benchmark::State& state) {
    Engine::Debug::echoToStderr = false;
    GameFixture f;
    const int strokes = static_cast<int>(state.range(0));
    DrawStrokes(f, state, strokes);
    f.Move(1, 1);
    for (auto _ : state) f.gm->OnUpdate();
    state.counters["strokes"] = static_cast<double>(strokes);
}

} // namespace

BENCHMARK(BM_GameManagerFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameManagerUpdateOnly)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
