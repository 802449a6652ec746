#include "app/Runner.h"

#include "app/InputScript.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/World.h"

#ifdef BRUSHWIX_HAVE_SDL
#include "platform/backends/sdl/SdlPlatform.h"
#endif

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace BrushwixApp {

using Engine::Debug;

namespace {

bool ToInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool ToFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

ParsedArguments Refuse(std::string why) {
    ParsedArguments p;
    p.error = std::move(why);
    return p;
}

// An input script larger than this is refused rather than read: a million-frame script is a few
// megabytes.
constexpr std::size_t kMaxInputScriptBytes = 64u << 20;

// Reads a script file; only a regular file of bounded size (a folder, a device or a pipe never
// ends or never holds a script). Returns the reason on failure, empty on success.
std::string ReadScriptFile(const std::string& path, std::string& out) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "Input script not found: " + path;
    if (!std::filesystem::is_regular_file(status)) return "Input script is not a regular file: " + path;
    const std::string tooLarge =
        "Input script is larger than " + std::to_string(kMaxInputScriptBytes >> 20) + " MiB: " + path;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxInputScriptBytes) return tooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "Input script could not be read: " + path;
    // Bounded read as well: the file may have been swapped or grown since the test above.
    out.clear();
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (out.size() > kMaxInputScriptBytes) return tooLarge;
    }
    if (in.bad()) return "Input script could not be read: " + path;
    return {};
}

// Steps the world the given number of frames at the fixed step; stops early on quit.
int StepHeadless(Engine::World& world, int frames, float dt) {
    int done = 0;
    for (; done < frames && !world.QuitRequested(); ++done) world.Step(dt);
    return done;
}

// A window needs a display; without one SDL may still "open" a window on a driver nobody sees.
// An explicit SDL_VIDEODRIVER is the user's choice and is tried as given.
bool DisplayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

} // namespace

std::string UsageText() {
    return "usage: brushwix [--headless --scene NAME --frames N] [--dt SECONDS] [--seed N] [--input FILE] "
           "[--screenshot FILE] [--assets DIR] [--no-adverts] [--window WIDTHxHEIGHT | --fullscreen] "
           "[--full-redraw]";
}

const std::vector<std::string>& StartScenes() {
    // The logo scene first once it exists; the sandbox until then.
    static const std::vector<std::string> names = {"Logo", "Album", "Sandbox"};
    return names;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments p;
    RunnerOptions& o = p.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--no-adverts") {
            o.noAdverts = true;
            continue;
        }
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        if (a == "--full-redraw") {
            o.fullRedraw = true;
            continue;
        }
        static const char* const withValue[] = {"--scene", "--frames",     "--dt",     "--seed",
                                                "--input", "--screenshot", "--assets", "--window"};
        bool known = false;
        for (const char* w : withValue) known = known || a == w;
        if (!known) return Refuse("unknown argument '" + a + "'");
        if (i + 1 >= args.size() || args[i + 1].empty()) return Refuse(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--scene") {
            o.scene = v;
        } else if (a == "--frames") {
            long long n = 0;
            if (!ToInt(v, n) || n < 0 || n > 100'000'000)
                return Refuse("--frames takes a whole number of frames");
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            float dt = 0;
            if (!ToFloat(v, dt) || dt <= 0 || dt > 10)
                return Refuse("--dt takes a step in seconds (above 0)");
            o.dt = dt;
        } else if (a == "--seed") {
            long long n = 0;
            if (!ToInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
                return Refuse("--seed takes a whole number (0 to 4294967295)");
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--input") {
            o.inputFile = v;
        } else if (a == "--screenshot") {
            o.screenshotFile = v;
        } else if (a == "--assets") {
            o.assetsDir = v;
        } else if (a == "--window") {
            std::size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) ||
                w < 160 || h < 160 || w > 16384 || h > 16384)
                return Refuse("--window takes WIDTHxHEIGHT in pixels (160 to 16384 each)");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        }
    }
    if (o.fullscreen && o.windowWidth > 0) return Refuse("--window and --fullscreen exclude each other");
    if (o.help) {
        p.ok = true;
        return p;
    }
    if (o.headless && o.scene.empty()) return Refuse("--headless needs --scene NAME");
    if (o.headless && !o.frames) return Refuse("--headless needs --frames N");
    p.ok = true;
    return p;
}

int Run(const RunnerOptions& o) {
    if (!o.assetsDir.empty() && !std::filesystem::is_directory(o.assetsDir)) {
        Debug::LogError("Assets folder not found: " + o.assetsDir);
        return 2;
    }
    std::vector<InputCommand> script;
    if (!o.inputFile.empty()) {
        std::string text;
        if (std::string why = ReadScriptFile(o.inputFile, text); !why.empty()) {
            Debug::LogError(why);
            return 2;
        }
        InputScriptError err;
        if (!ParseInputScript(text, script, err)) {
            Debug::LogError(o.inputFile + ":" + std::to_string(err.line) + ": " + err.message);
            return 2;
        }
    }

    // A run without a window plays no sound either (and does not look for a sound card).
    const bool tryWindow = !o.headless && DisplayAvailable();
    if (!tryWindow) setenv("SDL_AUDIODRIVER", "dummy", 0);

    Engine::WorldDef def;
    def.assetsRoot = o.assetsDir;
    if (o.seed) {
        def.seed = *o.seed;
    } else if (!o.headless) {
        // A played game draws different random colours each run; scripted runs stay reproducible.
        def.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Engine::World world(def);
    // Without a window, --window is the size of the screen the scenes lay out for and draw on.
    if (o.windowWidth > 0 && (o.headless || !tryWindow)) {
        Engine::Screen::width = o.windowWidth;
        Engine::Screen::height = o.windowHeight;
    }
    world.RegisterScenesIn("scenes");
    Engine::AdService::SetEnabled(!o.noAdverts);
#ifdef BRUSHWIX_HAVE_SDL
    Engine::Sdl::SetFullRedraw(o.fullRedraw);
#endif

    std::string scene = o.scene;
    if (scene.empty())
        for (const std::string& s : StartScenes())
            if (world.HasScene(s)) {
                scene = s;
                break;
            }
    if (scene.empty() || !world.HasScene(scene)) {
        Debug::LogError("Scene '" + (scene.empty() ? std::string("(start scene)") : scene) +
                        "' is not among the scenes in " + (o.assetsDir.empty() ? "assets" : o.assetsDir) +
                        "/scenes");
        return 2;
    }

    bool windowed = false;
    if (!o.headless) {
        // ---- Window mode ---------------------------------------------------------------------
        // The SDL window backend (platform/backends/sdl) opens the window, installs its input source
        // and draws; without it, or without a display, the run continues headless.
#ifdef BRUSHWIX_HAVE_SDL
        Engine::Sdl::WindowDef window;
        window.width = o.windowWidth;
        window.height = o.windowHeight;
        window.fullscreen = o.fullscreen;
        if (tryWindow) windowed = Engine::Sdl::CreateWindowed(world, window);
#endif
        if (!windowed) {
            int frames = o.frames.value_or(kFallbackFrames);
            Debug::Log("No window could be opened (no display, or no window backend in this build): running "
                       "scene '" +
                       scene + "' headless for " + std::to_string(frames) + " frames");
        }
    }

    bool canCapture = false;
    if (!o.screenshotFile.empty() && !windowed) {
#ifdef BRUSHWIX_HAVE_SDL
        // An off-screen software screen, so the frames are drawn and can be read back.
        canCapture = Engine::Sdl::CreateHeadless(world, Engine::Screen::width, Engine::Screen::height);
#endif
        if (!canCapture) Debug::LogWarning("Screenshots are not available: no render backend in this build");
    }

    InputScriptSource source(std::move(script));
    if (!windowed && !o.inputFile.empty()) world.SetInputSource(&source);
    if (windowed && !o.inputFile.empty()) Debug::LogWarning("The input script is ignored in a window");

    if (!world.LoadSceneNow(scene)) return 2;

    int exitCode = 0;
#ifdef BRUSHWIX_HAVE_SDL
    if (windowed) {
        // --frames ends a windowed run too (a window no one sees, as under SDL's dummy driver).
        std::int64_t first = Engine::Time::frameCount;
        if (!Engine::Sdl::RunWindowed(world, o.frames.value_or(-1))) exitCode = 1;
        // Frames slept through while nothing moved count, so fewer may have been drawn.
        if (o.frames && !world.QuitRequested() && !Engine::Application::quitRequested())
            Debug::Log("Ran " + std::to_string(*o.frames) + " frames of scene '" + world.ActiveSceneName() +
                       "' in a window (" + std::to_string(Engine::Time::frameCount - first) + " drawn)");
        if (!o.screenshotFile.empty() && !Engine::Sdl::SaveScreenshot(o.screenshotFile)) {
            Debug::LogError("Screenshot could not be written: " + o.screenshotFile);
            exitCode = 1;
        }
    }
#endif
    if (!windowed) {
        int frames = o.frames.value_or(kFallbackFrames);
        int done = StepHeadless(world, frames, o.dt);
        Debug::Log("Ran " + std::to_string(done) + " frames of scene '" + world.ActiveSceneName() + "' (" +
                   std::to_string(Engine::Time::time) + " s of game time)");
        if (canCapture) {
#ifdef BRUSHWIX_HAVE_SDL
            if (Engine::Sdl::SaveScreenshot(o.screenshotFile)) {
                Debug::Log("Screenshot written: " + o.screenshotFile);
            } else {
                Debug::LogError("Screenshot could not be written: " + o.screenshotFile);
                exitCode = 1;
            }
#endif
        }
    }
    world.SetInputSource(nullptr);
    return exitCode;
}

int Main(const std::vector<std::string>& args) {
    ParsedArguments p = ParseArguments(args);
    if (!p.ok) {
        std::fprintf(stderr, "brushwix: %s\n%s\n", p.error.c_str(), UsageText().c_str());
        return 2;
    }
    if (p.options.help) {
        std::printf("%s\n", UsageText().c_str());
        return 0;
    }
    return Run(p.options);
}

} // namespace BrushwixApp
