// Pointer events for the UI: one pointer (mouse button 0 and the mouse position; the input model
// makes the first touch drive both) raycast against the UI graphics that are raycast targets.
// The topmost hit (higher canvas first: overlays above camera and world canvases, then the canvas
// sorting order, then hierarchy order, later on top) receives the events; each event goes to the
// first object from the hit upwards that handles it (a button handles down, up and click; a scroll
// view begin-drag, drag, end-drag and scroll; an event trigger the types it has entries for).
//
// Per frame, in this order: press (down), enter/exit along the hovered chain, drag (begins after
// the pointer moved 10 pixels; a drag taken by another object than the pressed one cancels the
// press), release (up, click when released over the pressed object, end drag), wheel scroll.
// A pointer hovers nothing until it first reports (moves, presses or touches); a lifted finger
// exits everything it was over in the next frame, after the lift frame's updates. A captured
// pointer (platform/Input.h) presses nothing; a press in progress when it is captured is released
// without a click, and its drag ends.
#pragma once

#include "platform/Object.h"
#include "platform/UI.h"

#include <vector>

namespace Engine {

class World;

class PointerDispatch {
public:
    static constexpr float dragThreshold = 10;

    // Every raycast-target graphic under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(World& world, Vector2 screen);

    // One frame of dispatch from the current input state.
    void Step(World& world);
    void Reset();

    // The object the pointer is over (topmost raycast target), if any.
    SceneObject* Hovered() const { return hovered.empty() ? nullptr : hovered.front().Get(); }

private:
    std::vector<Ref<SceneObject>> hovered; // hit object first, then its parents
    Ref<SceneObject> pressObject, dragObject;
    Vector2 pressPosition, lastPosition, seenPosition;
    bool pointerDown = false, dragging = false;
    bool present = false; // the pointer has reported a position (and is not a lifted finger)
};

} // namespace Engine
