/*
 * Drains SDL's event queue into one InputEvents batch, in screen pixels with y up from the bottom
 * edge. Poll hands each event to Translate, which appends to the batch and answers false only when
 * the program is to end. The held-button mask and the quit flag live in the source rather than the
 * batch, so they carry over from one Poll to the next. A resize updates Screen at once, and
 * positions translated after it use the new size.
 */
#include "platform/backends/sdl/SdlInput.h"

#include "platform/Application.h"
#include "platform/backends/sdl/SdlRenderer.h"

namespace Engine::Sdl {

KeyCode SdlInputSource::MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_MENU:
    case SDLK_APPLICATION: // the PC keyboard's menu key
        return KeyCode::Menu;
    default:
        break;
    }
    // Digits and letters are mapped by offset, so KeyCode must keep Alpha0 to Alpha9 and A to Z
    // contiguous and in order: SDLK_c is 2 past SDLK_a and gives A + 2. SDL's letter keycodes are
    // the lower-case ones even with shift held.
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    return KeyCode::None;
}

// Mouse events come in window units, which differ from output pixels on a high-density display.
// With a 400x300 window and an 800x600 Screen, (100, 50) becomes (200, 600 - 100) = (200, 500).
Vector2 SdlInputSource::ToScreen(float x, float y) const {
    int ww = Screen::width, wh = Screen::height;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(Screen::width) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(Screen::height) / static_cast<float>(wh) : 1;
    return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

bool SdlInputSource::Translate(const SDL_Event& e, InputEvents& out) {
    auto mouseButton = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : (b == SDL_BUTTON_RIGHT ? 1 : (b == SDL_BUTTON_MIDDLE ? 2 : -1));
    };
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            if (window && SdlRenderSubsystem::OutputSizeOf(SDL_GetRenderer(window), w, h)) {
                Screen::width = w;
                Screen::height = h;
            }
        }
        // The window shows what was presented last; these ask for the picture again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            if (SdlRenderSubsystem* sub = SdlRenderSubsystem::Current()) sub->RequestPresent();
        // A release outside the window may never arrive, so buttons still held are let go here.
        // With left and middle down the mask is 101 in binary, and releases go out for 0 and 2.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            for (int b = 0; b < 3; ++b)
                if (heldButtons & (1u << b)) out.buttons.push_back({b, false});
            heldButtons = 0;
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL also sends touches as mouse events; the finger cases below report them already.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.hasMouse = true;
        out.mousePosition = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = mouseButton(e.button.button);
        out.hasMouse = true;
        out.mousePosition = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Other buttons map to -1: they move the pointer but report no press, and must not reach
        // the shift.
        if (b >= 0) {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            out.buttons.push_back({b, down});
            heldButtons = down ? heldButtons | (1u << b) : heldButtons & ~(1u << b);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // One wheel notch reads 0.1 on the axis.
        out.wheel += 0.1f * e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives a single press.
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k != KeyCode::None) out.keys.push_back({k, e.type == SDL_KEYDOWN});
        break;
    }
    case SDL_TEXTINPUT:
        out.text += e.text.text;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window with y down, so they scale by Screen
        // directly: y = 0.25 on a height of 800 gives 600.
        Vector2 p{e.tfinger.x * static_cast<float>(Screen::width),
                  (1 - e.tfinger.y) * static_cast<float>(Screen::height)};
        out.fingers.push_back({static_cast<int>(e.tfinger.fingerId), p, e.type != SDL_FINGERUP});
        break;
    }
    default:
        break;
    }
    return true;
}

void SdlInputSource::Poll(InputEvents& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!Translate(e, out)) quit = true;
    // The flag is not cleared here, so a quit that came while no world was current is passed on by
    // a later Poll.
    if (quit && World::HasCurrent()) World::Current().RequestQuit();
}

} // namespace Engine::Sdl
