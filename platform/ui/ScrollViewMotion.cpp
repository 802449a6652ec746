#include "platform/ui/ScrollViewMotion.h"

#include "platform/World.h"
#include "platform/ui/CanvasLayout.h"

#include <cmath>

namespace Engine {

namespace {

Vector2 PointerLocal(ScrollView& v, Vector2 screen) {
    RectTransform* view = v.ViewRect();
    if (!view) return screen;
    return CanvasLayout::ScreenToLocal(CanvasLayout::RootCanvas(view->gameObject()), view, screen);
}

// Moves the content, only along the enabled axes.
void SetContentPosition(ScrollView& v, Vector2 p) {
    Vector2 cur = v.content->anchoredPosition;
    v.content->anchoredPosition = {v.horizontal ? p.x : cur.x, v.vertical ? p.y : cur.y};
}

} // namespace

void ScrollViewMotion::InitializePotentialDrag(ScrollView& v) {
    v.velocity = {};
}

void ScrollViewMotion::BeginDrag(ScrollView& v, Vector2 screen) {
    if (!v.content) return;
    v.pointerStartLocal = PointerLocal(v, screen);
    v.contentStartPosition = v.content->anchoredPosition;
    v.dragging = true;
}

void ScrollViewMotion::Drag(ScrollView& v, Vector2 screen) {
    if (!v.dragging || !v.content) return;
    Vector2 delta = PointerLocal(v, screen) - v.pointerStartLocal;
    SetContentPosition(v, v.contentStartPosition + delta);
}

void ScrollViewMotion::EndDrag(ScrollView& v) {
    v.dragging = false;
}

void ScrollViewMotion::Scroll(ScrollView& v, float wheel) {
    if (!v.content) return;
    // A horizontal-only view scrolls sideways with the wheel; wheel up moves the content up.
    Vector2 delta = v.vertical ? Vector2{0, -wheel} : Vector2{-wheel, 0};
    SetContentPosition(v, v.content->anchoredPosition + delta * v.scrollSensitivity);
}

void ScrollViewMotion::Step(World& world, float dt) {
    for (ScrollView* v : world.Active<ScrollView>()) {
        if (!v->enabled || !v->content) continue;
        Vector2 pos = v->content->anchoredPosition;
        if (!v->hasPrevPosition) {
            v->prevPosition = pos;
            v->hasPrevPosition = true;
        }
        if (dt > 0) {
            if (!v->dragging && !(v->velocity == Vector2{})) {
                if (v->inertia) {
                    float keep = std::pow(v->decelerationRate, dt);
                    v->velocity = v->velocity * keep;
                    if (std::fabs(v->velocity.x) < 1) v->velocity.x = 0;
                    if (std::fabs(v->velocity.y) < 1) v->velocity.y = 0;
                    if (!v->horizontal) v->velocity.x = 0;
                    if (!v->vertical) v->velocity.y = 0;
                    SetContentPosition(*v, pos + v->velocity * dt);
                    pos = v->content->anchoredPosition;
                } else {
                    v->velocity = {};
                }
            }
            if (v->dragging && v->inertia) {
                Vector2 measured = (pos - v->prevPosition) / dt;
                v->velocity = Vector2::Lerp(v->velocity, measured, Mathf::Clamp01(dt * 10));
            }
        }
        v->prevPosition = pos;
    }
}

} // namespace Engine
