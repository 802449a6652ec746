#include "platform/backends/sdl/SdlPlatform.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/ScreenCapture.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Engine::Sdl {

namespace {

// The window's input source lives as long as its render subsystem; kept apart so the world's
// raw pointer to it stays valid until the screen closes.
std::unique_ptr<SdlInputSource> inputSource;
World* screenWorld = nullptr;

class ScreenOwner : public SdlRenderSubsystem {
public:
    using SdlRenderSubsystem::SdlRenderSubsystem;
    ~ScreenOwner() override {
        ScreenCapture::readPixels = nullptr;
        if (screenWorld && inputSource) screenWorld->SetInputSource(nullptr);
        inputSource.reset();
        screenWorld = nullptr;
    }
};

// Copies a screen rectangle (origin bottom-left) of the last frame into the top-left of `out`.
bool ReadRect(const Rect& r, Texture& out) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreen(rgba, w, h)) return false;
    int x0 = static_cast<int>(r.x), top = h - static_cast<int>(r.y + r.height);
    std::size_t need = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4;
    if (out.pixels.size() != need) out.pixels.assign(need, 0);
    for (int y = 0; y < out.height && y < static_cast<int>(r.height); ++y) {
        int sy = top + y;
        if (sy < 0 || sy >= h) continue;
        for (int x = 0; x < out.width && x < static_cast<int>(r.width); ++x) {
            int sx = x0 + x;
            if (sx < 0 || sx >= w) continue;
            std::size_t si =
                (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) *
                4;
            std::size_t di = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                              static_cast<std::size_t>(x)) *
                             4;
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(si), 4,
                        out.pixels.begin() + static_cast<std::ptrdiff_t>(di));
        }
    }
    ++out.version;
    return true;
}

// A windowed frame's length: the display's refresh with vsync (60 Hz when the display does not
// say), else the application's target frame rate (60 when unset). The loop waits out what a frame
// leaves of it: a present that waits for the display leaves nothing, and one that does not (virtual
// displays, some compositors, a skipped present) cannot spin the loop at full speed.
double FramePeriod(SDL_Window* window, bool vsync) {
    if (!vsync || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0)
        return 1.0 / (Application::targetFrameRate > 0 ? Application::targetFrameRate : 60);
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    return 1.0 / (refresh > 0 ? refresh : 60);
}

// The longest an idle window sleeps without input: what times itself by the clock alone, outside
// the world's schedule (the advert placeholders' timeout), is seen at least this often.
constexpr double kLongestIdleSleep = 1.0;

// Whether nothing moves: the last frame recorded what the frame before it did (not only drew the
// same pixels: a pulse between two whole pixels is still under way), no button or finger is held
// (a held press may be timed by the game) and the world has no work before the next frame is due.
bool NothingMoves(const World& world, const SdlRenderSubsystem& sub, double period) {
    if (sub.LastFrameMoved() || Input::touchCount() > 0) return false;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButton(b)) return false;
    return world.SecondsUntilScheduledWork() > period;
}

// The display the window opens on: the one under the pointer, as a desktop opens new windows.
int DisplayForNewWindow() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect b{};
        SDL_Point p{x, y};
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) return i;
    }
    return 0;
}

WindowRect UsableArea(int display) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return {0, 0, 1280, 720};
    return {r.x, r.y, r.w, r.h};
}

bool Refuse(World& world) {
    if (SdlRenderSubsystem::Current()) {
        Debug::LogError("An SDL screen is open already; close it first");
        return true;
    }
    (void)world;
    return false;
}

} // namespace

WindowRect PlaceWindow(WindowRect area, int width, int height) {
    constexpr int kSmallest = 160;
    long long aw = std::max(area.width, kSmallest), ah = std::max(area.height, kSmallest);
    long long w = width, h = height;
    bool bareShape = width <= 0 || height <= 0;
    if (bareShape) {
        w = ah > aw ? 9 : 16;
        h = ah > aw ? 16 : 9;
    }
    // A bare shape grows to the area, a size that does not fit shrinks to it: the tighter side wins.
    if (bareShape || w > aw || h > ah) {
        if (w * ah >= h * aw) {
            h = std::max(1LL, h * aw / w);
            w = aw;
        } else {
            w = std::max(1LL, w * ah / h);
            h = ah;
        }
    }
    return {area.x + static_cast<int>((aw - w) / 2), area.y + static_cast<int>((ah - h) / 2),
            static_cast<int>(w), static_cast<int>(h)};
}

bool CreateHeadless(World& world, int width, int height) {
    if (Refuse(world)) return false;
    if (width <= 0 || height <= 0) {
        Debug::LogError("Headless screen size must be positive: " + std::to_string(width) + "x" +
                        std::to_string(height));
        return false;
    }
    // No display is needed: SDL's software renderer draws into a surface in memory, the same
    // pixels on every machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Debug::LogError(std::string("Headless surface could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Debug::LogError(std::string("Software renderer could not start: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    screenWorld = &world;
    world.AddSubsystem(std::make_unique<ScreenOwner>(nullptr, r, surface));
    ScreenCapture::readPixels = &ReadRect;
    return true;
}

bool CreateWindowed(World& world, const WindowDef& def) {
    if (Refuse(world)) return false;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The click that brings the window to the front is a press like any other (a child's first tap).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window's surface straight to the display (X11: shared memory, rectangle by rectangle),
    // not through a texture of a GL renderer that uploads and presents the whole of it.
    if (def.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("No display for a window: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int display = DisplayForNewWindow();
    WindowRect area = UsableArea(display);
    WindowRect place = PlaceWindow(area, def.width, def.height);
    SDL_Window* w = SDL_CreateWindow(def.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (w && !def.fullscreen) {
        // The frame the window manager adds is known once the window is shown: keep the whole
        // framed window, title bar included, inside the usable area.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0) {
            WindowRect inner{area.x + left, area.y + top, area.width - left - right,
                             area.height - top - bottom};
            WindowRect again = PlaceWindow(inner, def.width, def.height);
            SDL_SetWindowSize(w, again.width, again.height);
            SDL_SetWindowPosition(w, again.x, again.y);
        }
    }
    if (!w) {
        Debug::LogError(std::string("Window could not be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = nullptr;
    if (!def.softwareRenderer) r = SDL_CreateRenderer(w, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, rflags | SDL_RENDERER_SOFTWARE);
    if (!r) {
        Debug::LogError(std::string("Renderer could not start: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    screenWorld = &world;
    inputSource = std::make_unique<SdlInputSource>(w);
    world.AddSubsystem(std::make_unique<ScreenOwner>(w, r, nullptr));
    world.SetInputSource(inputSource.get());
    ScreenCapture::readPixels = &ReadRect;
    return true;
}

bool RunWindowed(World& world, int frames) {
    auto* sub = SdlRenderSubsystem::Current();
    if (!sub || !sub->Window()) {
        Debug::LogError("RunWindowed needs a window (CreateWindowed)");
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sub->Renderer(), &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto since = [freq](Uint64 t) { return static_cast<double>(SDL_GetPerformanceCounter() - t) / freq; };
    Uint64 start = SDL_GetPerformanceCounter();
    float dt = 1.f / 60;
    for (int done = 0;
         (frames < 0 || done < frames) && !world.QuitRequested() && !Application::quitRequested(); ++done) {
        world.Step(dt);
        if (frames >= 0 && done + 1 >= frames) break;
        double period = FramePeriod(sub->Window(), vsync);
        if (NothingMoves(world, *sub, period)) {
            // Sleep until input comes or the world's next timed work is due; that time passes in
            // the game too, and the next frame is a frame's length after it. A run of a given
            // length counts the frames slept through, so it lasts as long as a busy one.
            double sleep =
                std::min(kLongestIdleSleep, static_cast<double>(world.SecondsUntilScheduledWork()));
            if (frames >= 0) sleep = std::min(sleep, (frames - done - 1) * period);
            Uint64 before = SDL_GetPerformanceCounter();
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(sleep * 1000)));
            double slept = since(before);
            world.PassIdleTime(static_cast<float>(slept));
            done += static_cast<int>(slept / period);
            start = SDL_GetPerformanceCounter();
            dt = static_cast<float>(period);
            continue;
        }
        if (double spent = since(start); spent < period)
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - start) / freq);
        dt = dt < 0 ? 0 : (dt > 0.1f ? 0.1f : dt);
        start = now;
    }
    return true;
}

bool HasScreen() {
    return SdlRenderSubsystem::Current() != nullptr;
}
bool IsWindowed() {
    return HasScreen() && SdlRenderSubsystem::Current()->Window() != nullptr;
}

bool ReadScreen(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    auto* sub = SdlRenderSubsystem::Current();
    if (!sub) {
        Debug::LogError("No screen to read: create a window or a headless screen first");
        return false;
    }
    return sub->ReadScreen(rgba, w, h);
}

std::vector<std::uint8_t> ReadScreenPng() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreen(rgba, w, h)) return {};
    return EncodePng(rgba.data(), w, h);
}

bool SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> png = ReadScreenPng();
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out); // the caller reports a failure
}

void SetFullRedraw(bool on) {
    SdlRenderSubsystem::SetFullRedraw(on);
}

bool LastFrameChanged() {
    auto* sub = SdlRenderSubsystem::Current();
    return !sub || sub->LastFrameChanged();
}

void ScreenDrawnOver() {
    if (auto* sub = SdlRenderSubsystem::Current()) sub->ScreenDrawnOver();
}

SDL_Renderer* Renderer() {
    return SdlRenderSubsystem::Current() ? SdlRenderSubsystem::Current()->Renderer() : nullptr;
}
SDL_Window* Window() {
    return SdlRenderSubsystem::Current() ? SdlRenderSubsystem::Current()->Window() : nullptr;
}

void AddToFrameDigest(const void* data, std::size_t size) {
    if (auto* sub = SdlRenderSubsystem::Current()) sub->AddToDigest(data, size);
}

} // namespace Engine::Sdl
