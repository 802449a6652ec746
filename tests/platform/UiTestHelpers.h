// Small builders for UI tests: an overlay canvas of a given screen size, rect-transform children,
// and pointer input queued frame by frame.
#pragma once

#include "platform/Application.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace UiTest {

using namespace Engine;

// Builds the canvas, rectangles and pointer input that UI tests share. MakeCanvas also sets the
// global screen size, which a test has to put back when it ends. The rectangles are parented as
// they are made, and Pointer turns each press, move or release into one stepped frame.
inline Canvas* MakeCanvas(int screenW, int screenH, const std::string& name = "Canvas",
                          int sortingOrder = 0) {
    Screen::width = screenW;
    Screen::height = screenH;
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                               Vector2 anchoredPosition = {}) {
    SceneObject* o = SceneObject::Create(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    return rt;
}

// A centred rectangle on a parent, with an image that takes pointer events.
inline RectTransform* MakeBox(const std::string& name, Transform* parent, Vector2 center, Vector2 size) {
    // Both anchors sit on the parent's lower left corner, so the centre is measured from there and
    // the size is the full size.
    RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, size, center);
    rt->gameObject()->AddComponent<Image>();
    return rt;
}

struct Pointer {
    World& world;
    float dt = 1.f / 60;
    void Move(Vector2 p) {
        world.NextInput().hasMouse = true;
        world.NextInput().mousePosition = {p.x, p.y, 0};
        world.Step(dt);
    }
    void Press(Vector2 p) {
        // Queued before Move, because Move steps the world and that frame has to see the button
        // together with the position.
        world.NextInput().buttons.push_back({0, true});
        Move(p);
    }
    void Release(Vector2 p) {
        world.NextInput().buttons.push_back({0, false});
        Move(p);
    }
    // Takes two frames, with the press and the release at the same point.
    void Click(Vector2 p) {
        Press(p);
        Release(p);
    }
};

} // namespace UiTest
