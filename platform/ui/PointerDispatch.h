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

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;

class PointerDispatch {
public:
    static constexpr float dragThreshold = 10;

    // Every raycast-target graphic under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(World& world, Vector2 screen);
    // What RaycastAll gives, from the last cast kept: at the same point, under the same structure,
    // screen and canvas views, only the graphics on or under the transforms told changed since
    // (Transform::TakeTold: a placement, an enabled or raycast flag) are tested again.
    const std::vector<Graphic*>& Raycast(World& world, Vector2 screen);

    // One frame of dispatch from the current input state.
    void Step(World& world);
    void Reset();

    // The object the pointer is over (topmost raycast target), if any.
    SceneObject* Hovered() const { return hovered.empty() ? nullptr : hovered.front().Get(); }

private:
    // A root canvas as the casts see it; another view tests everything again.
    struct RootView {
        const Canvas* canvas = nullptr;
        bool enabled = false;
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        int sortingOrder = 0;
        const Camera* camera = nullptr;
        std::uint64_t cameraStamp = 0;
        bool orthographic = false;
        float orthographicSize = 0, fieldOfView = 0;
        Rect rect;
        const void* target = nullptr;
        int targetWidth = 0, targetHeight = 0;
        bool operator==(const RootView&) const = default;
    };
    static RootView ViewOf(const Canvas* root);
    // Each graphic the last cast visited, in list order, and what it found.
    struct Target {
        const Graphic* graphic = nullptr;
        std::int64_t id = 0;
        const Transform* transform = nullptr;
        const RectTransform* rect = nullptr; // the transform when it is a rect transform
        Ref<Canvas> root;
        bool inside = false;
    };
    // Tests the targets of the graphics on and under t again; false when one is not a target.
    bool TestAgainUnder(const Transform* t);
    void Test(Target& t);
    void CastAll(World& world);
    void SortHits(World& world);

    std::vector<Target> targets;
    std::unordered_map<const Graphic*, std::uint32_t> targetOf; // a graphic's place in targets
    std::vector<const Transform*> openScratch;                  // TestAgainUnder's, kept for its storage
    std::vector<RootView> roots;
    std::vector<Graphic*> hits;
    Vector2 castAt;
    std::uint64_t castStructure = 0;
    int castWidth = 0, castHeight = 0;
    bool castKept = false;

    std::vector<Ref<SceneObject>> hovered; // hit object first, then its parents
    Ref<SceneObject> pressObject, dragObject;
    Vector2 pressPosition, lastPosition, seenPosition;
    bool pointerDown = false, dragging = false;
    bool present = false; // the pointer has reported a position (and is not a lifted finger)
};

} // namespace Engine
