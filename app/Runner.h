// The brushwix program: its command line and the run it makes.
//
//   brushwix [--scene NAME] [--frames N] [--seed N] [--assets DIR] [--no-adverts]
//            [--window WxH | --fullscreen] [--full-redraw]          the game in a window
//   brushwix --headless --scene NAME --frames N [--dt SECONDS] [--seed N] [--input FILE]
//            [--screenshot FILE] [--assets DIR]                     a scripted run without a window
//
// Headless, the scene is stepped N frames at the fixed step (1/60 s unless --dt), the input script
// is replayed (app/InputScript.h) and the log goes to stderr. Without --headless the window backend
// runs the game, until the window is closed or, with --frames, for N frames; when no window can be
// opened the run falls back to headless and says so.
// --no-adverts turns every advert request off (banners and interstitials are not shown).
// --window WIDTHxHEIGHT opens the window at that size (shrunk to the display if larger), --fullscreen
// covers the display; without either the window is the largest 16:9 (9:16 upright) that fits.
// Headless, --window sets the screen's size (1280 x 720 otherwise).
// --full-redraw draws every frame from scratch instead of only what changed (same pixels, slower).
// Exit codes: 0 done, 1 the run failed (screenshot not written), 2 bad arguments, script or scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace BrushwixApp {

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool noAdverts = false;
    bool fullscreen = false;
    bool fullRedraw = false;
    int windowWidth = 0, windowHeight = 0; // 0: fit the display
    std::string scene;                     // empty: the start scene (windowed only)
    std::optional<int> frames; // required headless; in a window the run's length (else until closed)
    float dt = 1 / 60.f;
    std::optional<std::uint32_t> seed;
    std::string inputFile;
    std::string screenshotFile;
    std::string assetsDir; // empty: the build's assets folder
};

struct ParsedArguments {
    bool ok = false;
    RunnerOptions options;
    std::string error; // why the arguments were refused
};

// Parses the arguments after the program name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);
std::string UsageText();

// The scene a windowed run starts with when none is given: the first of these that is registered.
const std::vector<std::string>& StartScenes();
// Frames a windowed run falls back to when no window can be opened and --frames is not given.
constexpr int kFallbackFrames = 600;

int Run(const RunnerOptions& options);
// Parses, prints the usage line on bad arguments (exit 2), runs.
int Main(const std::vector<std::string>& args);

} // namespace BrushwixApp
