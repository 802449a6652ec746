#include "platform/Input.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {
struct State {
    std::array<bool, 3> held{}, down{}, up{};
    Vector3 mouse;
    float wheel = 0;
    std::set<int> keysHeld, keysDown, keysUp;
    std::vector<Touch> touches;
    int mouseFinger = -1; // the touch that pressed mouse button 0, while it lasts
    std::string text;
    // Capture: what everyone but the owner sees of a press they had already seen, in the capturing frame.
    const void* captureOwner = nullptr;
    std::array<bool, 3> cancelUp{};
    std::vector<Touch> canceledTouches;
    bool keysBlocked = false; // keys and wheel read as still for this frame
    // Releases that came in the frame of their press, with whatever followed them for the same
    // button, key or finger: they open the next frame, so every press is held for a frame.
    std::vector<InputEvents::Button> heldOverButtons;
    std::vector<InputEvents::Key> heldOverKeys;
    std::vector<InputEvents::Finger> heldOverFingers;
};
State state;

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

bool PressInProgress() {
    if (std::any_of(state.held.begin(), state.held.end(), [](bool h) { return h; })) return true;
    return std::any_of(state.touches.begin(), state.touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

const std::vector<Touch>& VisibleTouches() {
    return state.captureOwner ? state.canceledTouches : state.touches;
}
} // namespace

bool Input::RawMouseButtonDown(int b) {
    return ValidButton(b) && state.down[static_cast<std::size_t>(b)];
}
bool Input::RawMouseButton(int b) {
    return ValidButton(b) && state.held[static_cast<std::size_t>(b)];
}
bool Input::RawMouseButtonUp(int b) {
    return ValidButton(b) && state.up[static_cast<std::size_t>(b)];
}
int Input::RawTouchCount() {
    return static_cast<int>(state.touches.size());
}
Touch Input::RawTouch(int i) {
    if (i < 0 || i >= RawTouchCount()) return {};
    return state.touches[static_cast<std::size_t>(i)];
}

bool Input::GetMouseButtonDown(int b) {
    return !state.captureOwner && RawMouseButtonDown(b);
}
bool Input::GetMouseButton(int b) {
    return !state.captureOwner && RawMouseButton(b);
}
bool Input::GetMouseButtonUp(int b) {
    if (state.captureOwner) return ValidButton(b) && state.cancelUp[static_cast<std::size_t>(b)];
    return RawMouseButtonUp(b);
}
Vector3 Input::mousePosition() {
    return state.mouse;
}
Vector2 Input::mouseScrollDelta() {
    return {0, state.wheel};
}
int Input::touchCount() {
    return static_cast<int>(VisibleTouches().size());
}
Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) return {};
    return VisibleTouches()[static_cast<std::size_t>(i)];
}

bool Input::Capture(const void* owner) {
    if (!owner) return false;
    if (state.captureOwner) return state.captureOwner == owner;
    state.captureOwner = owner;
    // Presses that began in an earlier frame were seen: they end for everyone else now. A press
    // that begins this frame is never seen at all.
    for (std::size_t i = 0; i < state.held.size(); ++i)
        state.cancelUp[i] = !state.down[i] && (state.held[i] || state.up[i]);
    for (const Touch& t : state.touches) {
        if (t.phase == TouchPhase::Began) continue;
        Touch seen = t;
        if (seen.phase != TouchPhase::Ended) seen.phase = TouchPhase::Canceled;
        state.canceledTouches.push_back(seen);
    }
    return true;
}

const void* Input::capturedBy() {
    return state.captureOwner;
}
void Input::BlockKeys() {
    state.keysBlocked = true;
}
bool Input::GetKeyDown(KeyCode k) {
    return !state.keysBlocked && state.keysDown.count(static_cast<int>(k)) > 0;
}
bool Input::GetKey(KeyCode k) {
    return !state.keysBlocked && state.keysHeld.count(static_cast<int>(k)) > 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return !state.keysBlocked && state.keysUp.count(static_cast<int>(k)) > 0;
}
float Input::GetAxis(std::string_view name) {
    return name == "Mouse ScrollWheel" && !state.keysBlocked ? state.wheel : 0.f;
}
const std::string& Input::inputString() {
    return state.text;
}

void Input::Reset() {
    state = State{};
}

void Input::BeginFrame(const InputEvents& ev) {
    // A capture lasts until the end of the frame in which its press ended.
    if (state.captureOwner && !PressInProgress()) state.captureOwner = nullptr;
    state.cancelUp = {};
    state.canceledTouches.clear();
    state.keysBlocked = false;
    state.down = {};
    state.up = {};
    state.keysDown.clear();
    state.keysUp.clear();
    state.wheel = ev.wheel;
    state.text = ev.text;
    if (ev.hasMouse) state.mouse = ev.mousePosition;

    // Held-over events happened before this frame's.
    std::vector<InputEvents::Button> buttons = std::move(state.heldOverButtons);
    std::vector<InputEvents::Key> keys = std::move(state.heldOverKeys);
    std::vector<InputEvents::Finger> fingers = std::move(state.heldOverFingers);
    state.heldOverButtons.clear();
    state.heldOverKeys.clear();
    state.heldOverFingers.clear();
    buttons.insert(buttons.end(), ev.buttons.begin(), ev.buttons.end());
    keys.insert(keys.end(), ev.keys.begin(), ev.keys.end());
    fingers.insert(fingers.end(), ev.fingers.begin(), ev.fingers.end());

    std::array<bool, 3> buttonHeldOver{};
    for (auto& b : buttons) {
        if (b.button < 0 || b.button > 2) continue;
        auto i = static_cast<std::size_t>(b.button);
        if (buttonHeldOver[i]) {
            state.heldOverButtons.push_back(b);
        } else if (b.down) {
            state.down[i] = true;
            state.held[i] = true;
        } else if (state.held[i] && state.down[i]) {
            buttonHeldOver[i] = true; // pressed this frame: released in the next
            state.heldOverButtons.push_back(b);
        } else if (state.held[i] || state.down[i]) {
            state.up[i] = true;
            state.held[i] = false;
        }
    }
    std::set<int> keyHeldOver;
    for (auto& k : keys) {
        int code = static_cast<int>(k.key);
        if (keyHeldOver.count(code)) {
            state.heldOverKeys.push_back(k);
        } else if (k.down) {
            if (!state.keysHeld.count(code)) state.keysDown.insert(code);
            state.keysHeld.insert(code);
        } else if (state.keysDown.count(code)) {
            keyHeldOver.insert(code);
            state.heldOverKeys.push_back(k);
        } else if (state.keysHeld.count(code)) {
            state.keysUp.insert(code);
            state.keysHeld.erase(code);
        }
    }

    // Touches: ended ones leave, survivors become Stationary unless moved this frame.
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : state.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::set<int> beganNow;
    std::set<int> fingerHeldOver;
    for (auto& f : fingers) {
        if (fingerHeldOver.count(f.fingerId)) {
            state.heldOverFingers.push_back(f);
            continue;
        }
        auto it = std::find_if(state.touches.begin(), state.touches.end(),
                               [&](const Touch& t) { return t.fingerId == f.fingerId; });
        if (it == state.touches.end()) {
            if (!f.down) continue;
            state.touches.push_back({f.fingerId, f.position, {}, TouchPhase::Began});
            beganNow.insert(f.fingerId);
            continue;
        }
        if (!f.down && beganNow.count(f.fingerId)) {
            fingerHeldOver.insert(f.fingerId); // a tap within one frame ends in the next
            state.heldOverFingers.push_back(f);
            continue;
        }
        if (f.down) {
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = TouchPhase::Ended;
        }
        it->deltaPosition = f.position - it->position;
        it->position = f.position;
    }

    // Only a touch that begins as the first touch presses mouse 0, and only that touch releases it:
    // a second finger never clicks, and lifting it never releases a press it did not make.
    if (touchDrivesMouse && !state.touches.empty()) {
        const Touch& first = state.touches.front();
        state.mouse = {first.position.x, first.position.y, 0};
        if (state.mouseFinger < 0 && beganNow.count(first.fingerId)) {
            state.mouseFinger = first.fingerId;
            state.down[0] = true;
            state.held[0] = true;
        }
        auto owner = std::find_if(state.touches.begin(), state.touches.end(),
                                  [](const Touch& t) { return t.fingerId == state.mouseFinger; });
        if (state.mouseFinger >= 0 && (owner == state.touches.end() || owner->phase == TouchPhase::Ended ||
                                       owner->phase == TouchPhase::Canceled)) {
            state.mouseFinger = -1;
            state.up[0] = true;
            state.held[0] = false;
        }
    }
}

} // namespace Engine
