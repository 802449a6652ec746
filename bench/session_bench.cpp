// A player's session on the off-screen software screen (1280 x 720, the screenshot path), timed
// and weighed in one process: the logo's frames while the next scene's art loads (at 60 frames a
// second, as long as the logo shows), a second looking at the album's page, album to game
// and back (from the release to the first frame of the new scene, twice each), the heap in use
// before the first stroke, and the peak resident size after 1,000 strokes and 20 undos.
//
//   session_bench [ASSETS_DIR [STROKES]]      prints one "name value unit" line per figure
#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/ui/CanvasLayout.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

using namespace Engine;

namespace {

constexpr float kDt = 1.f / 60;

double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double HeapMb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1e3;
}

// Steps frames for `seconds` of wall time at 60 frames a second, as a window does when the
// frames take less than their period: the time a person looks at the screen before a press.
void Rest(World& w, double seconds) {
    double start = WallMs();
    for (int i = 1; i <= static_cast<int>(seconds * 60); ++i) {
        w.Step(kDt);
        double due = start + i * 1000.0 * kDt;
        while (WallMs() < due) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void Report(const char* name, double value, const char* unit) {
    std::printf("%s %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

Vector2 CenterOf(const std::string& name) {
    SceneObject* o = World::Current().FindByName(name);
    auto* rt = o ? dynamic_cast<RectTransform*>(o->transform()) : nullptr;
    Canvas* canvas = o ? CanvasLayout::RootCanvas(o) : nullptr;
    if (!rt || !canvas) return {-1, -1};
    Vector2 c[4];
    CanvasLayout::ScreenCorners(canvas, rt, c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

void Pointer(World& w, Vector2 p, int button) {
    InputEvents& in = w.NextInput();
    in.hasMouse = true;
    in.mousePosition = {p.x, p.y, 0};
    if (button > 0) in.buttons.push_back({0, true});
    if (button < 0) in.buttons.push_back({0, false});
    w.Step(kDt);
}

void Tap(World& w, Vector2 p) {
    Pointer(w, p, 0);
    Pointer(w, p, 1);
    Pointer(w, p, 0);
    Pointer(w, p, -1);
}

// Presses the named widget and, from the frame of the release, steps until `scene` has drawn its
// first frame; the wall and CPU milliseconds of that, or -1 when the scene never came.
bool SwitchTo(World& w, const std::string& button, const std::string& scene, double& wall, double& cpu) {
    Vector2 p = CenterOf(button);
    if (p.x < 0) {
        std::fprintf(stderr, "no %s on screen\n", button.c_str());
        return false;
    }
    Pointer(w, p, 0);
    Pointer(w, p, 1);
    Pointer(w, p, 0);
    double w0 = WallMs(), c0 = CpuMs();
    Pointer(w, p, -1);
    for (int i = 0; i < 120 && w.ActiveSceneName() != scene; ++i) w.Step(kDt);
    wall = WallMs() - w0;
    cpu = CpuMs() - c0;
    if (w.ActiveSceneName() != scene) return false;
    for (int i = 0; i < 30; ++i) w.Step(kDt);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    WorldDef def;
    def.assetsRoot = argc > 1 ? argv[1] : BRUSHWIX_ASSETS_DIR;
    def.seed = 7;
    const int strokes = argc > 2 ? std::atoi(argv[2]) : 1000;
    World world(def);
    world.RegisterScenesIn("scenes");
    AdService::SetEnabled(false);
    Screen::width = 1280;
    Screen::height = 720;
    if (!Sdl::CreateHeadless(world, 1280, 720)) return 1;

    double w0 = WallMs();
    world.LoadSceneNow("Logo");
    world.Step(kDt);
    Report("logo_first_frame_wall", WallMs() - w0, "ms");
    // The logo's frames at 60 a second, as on screen: its wait is the worker's time to decode.
    double longest = 0, start = WallMs();
    for (int i = 1; i <= 600 && world.ActiveSceneName() == "Logo"; ++i) {
        double f0 = WallMs();
        world.Step(kDt);
        if (world.ActiveSceneName() == "Logo") longest = std::max(longest, WallMs() - f0);
        while (WallMs() < start + i * 1000.0 * kDt)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Report("logo_longest_frame_wall", longest, "ms");
    if (world.ActiveSceneName() != "Album") return 1;
    Rest(world, 1.0); // a child looks at the page before pressing it

    double wall = 0, cpu = 0;
    for (int round = 1; round <= 2; ++round) {
        if (!SwitchTo(world, "QorviShape-1", "Game", wall, cpu)) return 1;
        std::string n = std::to_string(round);
        Report(("album_to_game_" + n + "_wall").c_str(), wall, "ms");
        Report(("album_to_game_" + n + "_cpu").c_str(), cpu, "ms");
        if (round == 1) Report("heap_before_first_stroke", HeapMb(), "MB");
        if (!SwitchTo(world, "AlbumButton", "Album", wall, cpu)) return 1;
        Report(("game_to_album_" + n + "_wall").c_str(), wall, "ms");
        Report(("game_to_album_" + n + "_cpu").c_str(), cpu, "ms");
    }
    if (!SwitchTo(world, "QorviShape-1", "Game", wall, cpu)) return 1;

    // 1,000 short strokes over the picture, then 20 undos.
    Camera* cam = Camera::main();
    Vector3 mid = cam ? cam->WorldToScreenPoint({0, 0, 0}) : Vector3{640, 360, 0};
    for (int s = 0; s < strokes; ++s) {
        float x = mid.x - 150 + static_cast<float>((s * 37) % 300);
        float y = mid.y - 150 + static_cast<float>((s * 53) % 300);
        Pointer(world, {x, y}, 1);
        Pointer(world, {x + 24, y + 10}, 0);
        Pointer(world, {x + 48, y + 20}, -1);
    }
    Vector2 undo = CenterOf("UndoButton");
    for (int i = 0; i < 20 && undo.x >= 0; ++i) Tap(world, undo);
    Report("strokes_drawn", static_cast<double>(world.FindObjectsOfType<LineRenderer>().size()), "lines");
    Report("peak_rss_1000_strokes", PeakRssMb(), "MB");
    Report("session_cpu", CpuMs() / 1e3, "s");
    Report("heap_after_1000_strokes", HeapMb(), "MB");
    return 0;
}
