// The cost of one headless frame (software renderer, 640 x 480) that draws N sprites and M strokes
// of K points each, so we see how frame cost grows with each.
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Engine;

namespace {

// The 32-pixel square texture at 32 pixels per unit makes each sprite exactly one world unit wide.
// BuildScene calls this once, so all sprites of a scene share a single texture.
std::shared_ptr<Sprite> MakeSprite() {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 32;
    for (int i = 0; i < 32 * 32; ++i) tex->pixels.insert(tex->pixels.end(), {200, 80, 40, 255});
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, 32, 32};
    s->pixelsPerUnit = 32;
    return s;
}

void BuildScene(int sprites, int strokes, int points) {
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 0, -10});
    camObj->AddComponent<Camera>()->orthographicSize = 5;
    auto sprite = MakeSprite();
    for (int i = 0; i < sprites; ++i) {
        SceneObject* o = SceneObject::Create("Stamp");
        // The two steps wrap at different widths, which scatters the sprites over x from -6 to 6
        // and y from -4 to 4, inside the view of an orthographic size of 5 at 640 x 480. For i =
        // 100, 37 wraps to 1 and 53 to 5, giving (-5, 1).
        o->transform()->SetPosition({std::fmod(i * 0.37f, 12.f) - 6, std::fmod(i * 0.53f, 8.f) - 4, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 7;
    }
    for (int s = 0; s < strokes; ++s) {
        auto* line = SceneObject::Create("QorviLine")->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int k = 0; k < points; ++k) {
            // Dividing by the count keeps t below 1: with 16 points the last t is 15/16, so the
            // line ends at x = 5.25 whereas 256 points reach about 5.95.
            float t = static_cast<float>(k) / static_cast<float>(points);
            pts.push_back({-6 + 12 * t, std::sin(t * 12 + static_cast<float>(s)) * 3, 0});
        }
        line->SetPositions(pts);
        line->startWidth = line->endWidth = 0.3f;
        line->numCapVertices = 5;
        line->numCornerVertices = 3;
        line->colorGradient.Edit().SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
        line->sortingOrder = s;
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    World world;
    if (!Sdl::CreateHeadless(world, 640, 480)) {
        state.SkipWithError("no headless screen");
        return;
    }
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    // One frame runs before the timed loop, so work done only on the first frame stays out of the
    // figures.
    world.Step(1.f / 60);
    for (auto _ : state) world.Step(1.f / 60);
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["strokes"] = static_cast<double>(state.range(1));
    state.counters["points"] = static_cast<double>(state.range(2));
}

// The product gives 18 runs. With M = 0 no line is built, so K changes nothing there and the two K
// runs measure the same scene.
BENCHMARK(BM_HeadlessFrame)
    ->ArgNames({"N", "M", "K"})
    ->ArgsProduct({{0, 100, 1000}, {0, 10, 100}, {16, 256}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
