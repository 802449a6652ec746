// The input model: one state per frame, fixed for the whole frame, so every reader sees the same
// edges. A source (scripted input in tests and the headless runner, the window backend on the
// desktop) fills the next frame's events; the frame loop turns them into this state. The first touch
// also drives mouse button 0, so that a release of the press is seen on touch screens too.
// A release that arrives in the frame of its press (a quick tap or click on a slow frame), and
// whatever follows it in that frame for the same button, key or finger, is held over to the next
// frame: every press reads as held for at least one frame, whoever reads it and whenever.
//
// Pointer capture: something drawn over the game (a full-screen advert, a GUI window under the
// press) takes a press for itself by calling Capture in the frame's input step (platform/World.h).
// From then until the end of the frame in which that press ends, every mouse button reads as not
// down, held or up and there are no touches, for the UI dispatch and game code alike; the mouse
// position still follows the pointer. A press others already saw when it is captured reads as
// released (mouse: button up; touches: Canceled) in the capturing frame, so nobody is left holding
// it. Without a press in progress a capture lasts the frame it is made in: an owner that blocks
// every press captures each frame. The owner reads the pointer through the Raw readers.
#pragma once

#include "platform/Math.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    Z = 122,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    Menu = 319,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Raw events of one frame, as a source reports them.
struct InputEvents {
    struct Button {
        int button;
        bool down;
    };
    struct Key {
        KeyCode key;
        bool down;
    };
    struct Finger {
        int fingerId;
        Vector2 position;
        bool down; // true: pressed or moved; false: lifted
    };
    std::vector<Button> buttons;
    std::vector<Key> keys;
    std::vector<Finger> fingers;
    bool hasMouse = false;
    Vector3 mousePosition;
    float wheel = 0;
    std::string text; // typed characters
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // "Mouse ScrollWheel": the wheel's movement this frame; other names read 0.
    static float GetAxis(std::string_view axisName);
    static const std::string& inputString();
    static inline bool touchDrivesMouse = true;

    // For this frame only, keys and the wheel read as still for everyone (a full-screen advert).
    static void BlockKeys();
    // Takes the pointer for owner (see above); false when another owner holds it.
    static bool Capture(const void* owner);
    static const void* capturedBy();
    // The pointer as the source reported it, captured or not.
    static bool RawMouseButtonDown(int button);
    static bool RawMouseButton(int button);
    static bool RawMouseButtonUp(int button);
    static int RawTouchCount();
    static Touch RawTouch(int index);

    // Frame loop: turns the next frame's events into this frame's state.
    static void BeginFrame(const InputEvents& events);
    static void Reset();
};

} // namespace Engine
