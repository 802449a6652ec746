// The window's input source: SDL events to the input model's raw events. Positions are drawable
// pixels with y from the bottom; touch fingers become touches (the input model lets the first drive
// mouse button 0), so SDL's own touch-to-mouse events are switched off. A resize sets
// Screen::width/height to the new drawable size at once, so the frame it arrives in lays out,
// hits and draws at that size.
#pragma once

#include "platform/World.h"

#include <SDL.h>

namespace Engine::Sdl {

class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(SDL_Window* window) : window(window) {}
    void Poll(InputEvents& out) override;
    // Translates one event; false when the window asked to close.
    bool Translate(const SDL_Event& e, InputEvents& out);
    static KeyCode MapKey(SDL_Keycode key);
    bool quit = false;

private:
    Vector2 ToScreen(float windowX, float windowY) const;
    SDL_Window* window;
    // Mouse buttons pressed and not yet released, bit per button of the input model: a window
    // that loses the focus mid-press never hears the release, so it is made up then.
    unsigned heldButtons = 0;
};

} // namespace Engine::Sdl
