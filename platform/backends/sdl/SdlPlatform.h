// The SDL2 platform: a window with its event pump, or a headless screen, drawn by the render
// subsystem on SDL_Renderer; screen read-back, PNG and base64; image decoding.
//
// Nothing here is created by default: a World draws nothing until one of these is called.
//
//   Engine::World world;
//   Engine::Sdl::CreateWindowed(world);                            // or CreateHeadless(world, 1280, 720)
//   world.LoadSceneNow("Game");
//   Engine::Sdl::RunWindowed(world);                               // until the window closes or Quit
//
// CreateWindowed  opens a resizable, high-DPI aware window drawn by SDL's software renderer on the
//                 window's surface (or an accelerated, vsync-paced renderer: WindowDef)
//                 inside the display's usable area (taskbars and docks left free): the size asked
//                 for, else the largest 16:9 window (9:16 on an upright display) that fits, or the
//                 whole display when fullscreen; installs the window's input source
//                 (mouse, wheel as the "Mouse ScrollWheel" axis, keys, typed text, touch fingers;
//                 screen y from the bottom) and sets Screen::width/height to the drawable size.
//                 False, with a log line, when no window can be opened (no display).
// CreateHeadless  draws into an off-screen w x h surface with SDL's software renderer, so pictures
//                 are the same on every machine; no input source (queue input on the world).
// RunWindowed     steps the world with the measured frame time (at most 0.1 s) until the window is
//                 closed or the world or the application asks to quit, or after `frames` frames when
//                 that is not negative (frames slept through while idle count, below); false without
//                 a window.
//                 Paced to the display's refresh with vsync, else (and while the window is hidden or
//                 minimised) to Application::targetFrameRate; a frame with the picture unchanged is
//                 not presented, and on the window's surface only the rectangles that changed are. When
//                 nothing moves (the picture unchanged, no press held, no timed work of the world due within
//                 a frame) the loop sleeps until input comes or the world's next timed work is due (a second
//                 at most) and lets that time pass in the game (World::PassIdleTime). A resize is seen in the
//                 frame it happens.
// ReadScreen / ReadScreenPng / SaveScreenshot   the last drawn frame (after the frame's GUI pass) as
//                 RGBA8 rows from the top, as PNG bytes, or written to a PNG file (false, without a
//                 log line, when nothing is drawn or the file cannot be written).
// Only one SDL screen exists at a time; it belongs to its world and closes with it.
//
// The render subsystem draws, in the frame's render step: every enabled camera by depth (lower
// first) into its target texture or the screen, clearing its viewport with its background colour,
// then the sprite and line renderers on layers in its culling mask together with the camera and
// world canvases it shows, all by sorting order (ties by hierarchy order); then the screen-space
// overlay canvases by sorting order. Its AfterFrame presents the window (order 1000: last).
#pragma once

#include "platform/Assets.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class World;

namespace Sdl {

struct WindowDef {
    std::string title = "Brushwix";
    int width = 0, height = 0; // window size in screen points; 0: fit the display (above)
    bool fullscreen = false;   // the whole display, at the desktop's resolution
    bool vsync = true;
    // SDL's software renderer on the window's own surface: the headless screen's pixels, and a frame
    // that mended a few rectangles sends only those to the display. False: an accelerated renderer
    // when there is one (without a GPU, that is software GL copying and presenting whole frames).
    bool softwareRenderer = true;
};

bool CreateWindowed(World& world, const WindowDef& def = {});
// Where a window of the given size (0 x 0: the largest 16:9, or 9:16 when the area is upright)
// goes inside an area: centred, and shrunk to fit it, keeping its shape.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowRect PlaceWindow(WindowRect area, int width, int height);
bool CreateHeadless(World& world, int width, int height);
bool RunWindowed(World& world, int frames = -1);
// Whether a screen (window or headless) exists, and whether it is a window.
bool HasScreen();
bool IsWindowed();

bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);
std::vector<std::uint8_t> ReadScreenPng();
bool SaveScreenshot(const std::string& path);

// PNG of RGBA8 pixels (rows from the top); empty on failure.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height);
// Standard alphabet, padded, no line breaks.
std::string Base64(const std::uint8_t* data, std::size_t size);
std::string Base64(const std::vector<std::uint8_t>& data);

// The decoder installed as Assets::decodeImage from program start: PNG (and what SDL_image reads)
// and SVG rasterised at width x height (0: the picture's own size), into RGBA8 rows from the top.
// Safe off the main thread for SVG; with `error` given a failure goes there instead of the log.
bool DecodeImage(Texture& texture, const std::string& fullPath, int width, int height,
                 std::string* error = nullptr);

// Retained drawing: a frame draws only what changed since the one before. With full redraw on,
// every frame draws everything from scratch (the plain path, for tests comparing the two).
void SetFullRedraw(bool on);
// Whether the last drawn frame's picture differs from the one before; true without a screen.
bool LastFrameChanged();
// Other backends that draw over the frame's screen (the immediate-mode GUI) say so first.
void ScreenDrawnOver();

// For other backends that draw into the same frame (immediate-mode GUI): null without a screen.
SDL_Renderer* Renderer();
SDL_Window* Window();
// What such a backend drew this frame, mixed into the frame's picture digest (see
// SdlRenderSubsystem::LastFramePictureChanged); nothing without a screen.
void AddToFrameDigest(const void* data, std::size_t size);

} // namespace Sdl
} // namespace Engine
