// The immediate-mode GUI on Dear ImGui: one ImGui frame per world frame, inside the frame's GUI step
// (none while no component has a GUI hook, no advert placeholder is shown and the last frame drew
// nothing: it would draw nothing again).
// The GUI subsystem (created with every world) feeds ImGui the screen size, the frame time and the
// pointer from Engine::Input (so injected input drives it headless, exactly as a window does), runs
// every active, enabled component's OnGUI between NewFrame and Render, and draws the result into
// the SDL backend's renderer when there is one: the render subsystem draws the frame in its render
// step and presents it in AfterFrame, after this pass, so the GUI lands on screen and in screenshots.
// In the input step it captures the pointer (platform/Input.h) for a press that begins on a GUI
// window or on-screen item, and for the advert placeholders: neither reaches the UI or the game.
//
// A program with its own SDL_Renderer (no SDL backend screen) calls Attach once its renderer exists
// and Detach before destroying it; the world's frame then draws the GUI into that renderer.
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class ImGuiLayer {
public:
    // Draws into this renderer from now on (window may be null: an off-screen renderer).
    static void Attach(SDL_Window* window, SDL_Renderer* renderer);
    static void Detach();
    // One GUI frame; the GUI subsystem calls these around the OnGUI hooks.
    static void NewFrame();
    static void Render();
    static bool InFrame();
    // Whether the pointer is over a GUI window (or dragging one) in the last frame.
    static bool WantsPointer();
    // Creates the context and builds the font atlas (text measuring works from here on).
    static void EnsureContext();
};

} // namespace Engine
