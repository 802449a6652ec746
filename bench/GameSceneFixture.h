// The real Game scene, headless at 1280 x 720, reached as a player reaches it (logo, album, the
// entry shown first), holding N finished pencil strokes on the current shape.
//
// A stroke goes through the game's own brush path: a real press on the drawing area (the game makes
// the stroke, records it in the history and adds the first point), every further point through the
// stroke's AddPoint with the pointer's world position (what the brush feature does once per frame),
// then a real release (the release rules run and the stroke component goes at the end of that
// frame). Points per stroke: 50 to 300, from a fixed seed; the same seed gives the same drawing.
//
// Building thousands of strokes takes long, so benchmarks share one fixture per process and grow it:
//   GameSceneFixture& f = GameSceneFixture::Shared(1000); // at least 1,000 strokes from here on
//   for (auto _ : state) f.LogicFrame();
// With no screen the frame runs every pass but draws nothing; call Driver().EnableScreen() once to
// draw as well (that fixture then keeps its screen).
#pragma once

#include "tests/app/SceneDriver.h"
#include "tests/core/GameFixture.h"

#include "core/VimbaQorviHistory.h"
#include "platform/Debug.h"
#include "platform/Rendering.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace GameSceneBench {

class GameSceneFixture {
public:
    GameSceneFixture() {
        Engine::Debug::echoToStderr = false;
        ok = driver.StartAtAlbum() && driver.OpenShownEntry() && driver.TapTool("Pencil");
        driver.Step(10);
    }

    // The process-wide fixture, grown to at least `strokes` finished strokes.
    static GameSceneFixture& Shared(int strokes) {
        static std::unique_ptr<GameSceneFixture> shared;
        if (!shared) shared = std::make_unique<GameSceneFixture>();
        shared->GrowTo(strokes);
        return *shared;
    }

    // False when the scene, the pencil or a stroke could not be reached as a player would.
    bool Ok() const { return ok; }
    E2e::SceneDriver& Driver() { return driver; }
    int Strokes() const { return strokes; }

    // Adds finished strokes until there are `target`; then a few frames let the scene settle.
    void GrowTo(int target) {
        if (!ok || strokes >= target) return;
        while (ok && strokes < target) AddStroke();
        driver.Step(5);
        E2e::L::VimbaQorviHistory* history = driver.CurrentHistory();
        ok = ok && history && history->GetPoolSize() == strokes;
    }

    // One frame with the pointer moving over the picture and no press: the cursor and the
    // magnifier follow it, every engine pass runs.
    __attribute__((noinline)) void LogicFrame() {
        float t = static_cast<float>(frame++ % 360) * 0.0174533f;
        driver.MoveTo({640 + 60 * std::cos(t), 360 + 60 * std::sin(t)});
    }

private:
    using Vector2 = Engine::Vector2;

    std::uint32_t Next() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() & 0xffff) / 65535.f;
    }

    void AddStroke() {
        const int count = 50 + static_cast<int>(Next() % 251);
        Vector2 p{Uniform(440, 840), Uniform(160, 560)};
        float heading = Uniform(0, 6.2831853f);
        driver.Press(p);
        E2e::L::VimbaQorviLine* line =
            E2e::L::VimbaJalkGameManagerTestAccess::currentLine(*driver.GameManager());
        Engine::Camera* camera = Engine::Camera::main();
        if (!line || !camera) {
            ok = false;
            return;
        }
        for (int i = 1; i < count; ++i) {
            // A wandering path kept inside the box, 6 pixels a step (above the stroke's spacing).
            heading += Uniform(-0.35f, 0.35f);
            Vector2 q{p.x + 6 * std::cos(heading), p.y + 6 * std::sin(heading)};
            if (q.x < 440 || q.x > 840 || q.y < 160 || q.y > 560) {
                heading += 3.1415927f;
                q = {p.x + 6 * std::cos(heading), p.y + 6 * std::sin(heading)};
            }
            p = q;
            Engine::Vector3 w = camera->ScreenToWorldPoint({p.x, p.y, 0});
            line->AddPoint({w.x, w.y, 0});
        }
        driver.Release(p);
        ++strokes;
    }

    E2e::SceneDriver driver;
    bool ok = false;
    int strokes = 0;
    int frame = 0;
    std::uint32_t seed = 20261230u;
};

} // namespace GameSceneBench
