/*
 * Moves the content of scroll views by drag, wheel and remaining velocity, and reports page
 * changes. BeginDrag records where the pointer and the content are, Drag places the content from
 * those two, and Step turns movement into velocity during a drag and velocity into movement after
 * it. SettlePages relies on the lastMove that Step writes, so Step runs first in a frame. The
 * state is kept on the ScrollView itself.
 */
#include "platform/ui/ScrollViewMotion.h"

#include "platform/World.h"
#include "platform/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Drags are measured in the view's local space, so that content keeps pace with the pointer when
// the canvas is scaled. Without a view rect, screen pixels are used as they are.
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

// Called at the press, before any drag begins, so touching a gliding view stops it.
void ScrollViewMotion::InitializePotentialDrag(ScrollView& v) {
    v.velocity = {};
}

void ScrollViewMotion::BeginDrag(ScrollView& v, Vector2 screen) {
    if (!v.content) return;
    v.pointerStartLocal = PointerLocal(v, screen);
    v.contentStartPosition = v.content->anchoredPosition;
    v.dragging = true;
}

// Works from the start of the drag instead of adding up steps, so no error builds up: pointer from
// 40 to 55 with content starting at 100 gives 115.
void ScrollViewMotion::Drag(ScrollView& v, Vector2 screen) {
    if (!v.dragging || !v.content) return;
    Vector2 delta = PointerLocal(v, screen) - v.pointerStartLocal;
    SetContentPosition(v, v.contentStartPosition + delta);
}

// Leaves the velocity in place for Step to continue with.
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
        // Without this first baseline, the initial position would count as movement.
        if (!v->hasPrevPosition) {
            v->prevPosition = pos;
            v->hasPrevPosition = true;
        }
        if (dt > 0) {
            if (!v->dragging && !(v->velocity == Vector2{})) {
                if (v->inertia) {
                    // The rate is the share of velocity left after one second, whatever the frame
                    // rate: at 0.25, two steps of 0.5 seconds each keep half.
                    float keep = std::pow(v->decelerationRate, dt);
                    v->velocity = v->velocity * keep;
                    // The decay alone only approaches zero; this cut lets the view come to rest.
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
                // Smooths uneven frames: at dt 0.02 the velocity moves a fifth of the way to the
                // measured one, and from 0.1 up it takes it over entirely.
                v->velocity = Vector2::Lerp(v->velocity, measured, Mathf::Clamp01(dt * 10));
            }
        }
        Vector2 moved = pos - v->prevPosition;
        v->lastMove = std::fabs(v->horizontal ? moved.x : 0) + std::fabs(v->vertical ? moved.y : 0);
        v->prevPosition = pos;
    }
}

namespace {

// Near its slot and slow: a page that passes the view's centre on its way elsewhere is neither
// (eased motion that slows near a page is still fast a third of a page out).
constexpr float kRestOffset = 0.3f; // of a page step
constexpr float kRestSpeed = 3.0f;  // page steps per second

// The centre of a rect along the scroll axis, in the view's local space.
float CentreInView(const RectTransform& view, const RectTransform& rt, bool horizontal) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Vector3 local = view.InverseTransformPoint((c[0] + c[2]) * 0.5f);
    return horizontal ? local.x : local.y;
}

} // namespace

void ScrollViewMotion::SettlePages(World& world, float dt) {
    for (ScrollView* v : world.Active<ScrollView>()) {
        if (!v->enabled || !v->content) continue;
        // Clearing the flag makes the first pass after release check the page, even if the content
        // no longer moves.
        if (v->dragging) {
            v->pageChecked = false;
            continue;
        }
        if (v->pageChecked && v->lastMove == 0) continue; // still at rest where it was checked
        RectTransform* view = v->ViewRect();
        if (!view) continue;
        Transform* content = v->content.Get();
        Rect r = view->rect();
        bool horizontal = v->horizontal || !v->vertical;
        float centre = horizontal ? r.x + r.width * 0.5f : r.y + r.height * 0.5f;
        // Null for an index out of range, an inactive child or one without a rect transform, so
        // callers can probe neighbours freely.
        auto pageAt = [&](int i) -> const RectTransform* {
            auto* page =
                i >= 0 && i < content->childCount() ? AsRectTransform(content->GetChild(i)) : nullptr;
            return page && page->gameObject()->activeSelf() ? page : nullptr;
        };
        int best = -1;
        float bestCentre = 0;
        for (int i = 0; i < content->childCount(); ++i)
            if (const RectTransform* page = pageAt(i)) {
                float c = CentreInView(*view, *page, horizontal);
                // On a tie the lower index stays.
                if (best < 0 || std::fabs(c - centre) < std::fabs(bestCentre - centre)) {
                    best = i;
                    bestCentre = c;
                }
            }
        if (best < 0) continue;
        // A page step: the distance to a neighbour, or the page's own size when it is alone.
        float step = 0;
        for (int i : {best - 1, best + 1})
            if (const RectTransform* page = pageAt(i))
                step = std::max(step, std::fabs(CentreInView(*view, *page, horizontal) - bestCentre));
        if (step <= 0) {
            Rect pr = pageAt(best)->rect();
            step = horizontal ? pr.width : pr.height;
        }
        float bestOffset = std::fabs(bestCentre - centre);
        // Movement with no elapsed time counts as infinitely fast, so it does not pass for rest
        // when there is a page step.
        float speed = v->lastMove == 0 ? 0 : dt > 0 ? v->lastMove / dt : INFINITY;
        // With a step of 800, the page must be within 240 units of the centre and move at most
        // 2400 units per second.
        bool resting = step <= 0 || (bestOffset <= kRestOffset * step && speed <= kRestSpeed * step);
        if (!resting) {
            v->pageChecked = false;
            continue;
        }
        // A page accepted while still creeping is checked again until the content has stopped.
        v->pageChecked = v->lastMove == 0;
        if (v->restingPage == best) continue;
        // A negative restingPage means none is known yet; the first page found is stored without
        // an event. It is stored before the event, so a handler reads the new page.
        bool first = v->restingPage < 0;
        v->restingPage = best;
        if (!first) v->onPageChanged.Invoke();
    }
}

} // namespace Engine
