// The scroll view's behaviour: the content follows a dragging pointer along the enabled axes, and
// after release keeps its velocity, slowed by the deceleration rate, while inertia is on. The
// velocity is measured once per frame (in the layout step), so a drag-end handler reads the
// velocity of the last frames of the drag. A view also tells when its content came to rest on
// another page, whatever moved it (a drag, a fling, or code that sets the content's position).
#pragma once

#include "platform/UI.h"

namespace Engine {

class World;

class ScrollViewMotion {
public:
    static void InitializePotentialDrag(ScrollView& view);
    static void BeginDrag(ScrollView& view, Vector2 screen);
    static void Drag(ScrollView& view, Vector2 screen);
    static void EndDrag(ScrollView& view);
    static void Scroll(ScrollView& view, float wheel);
    // Inertia and velocity measuring for every active scroll view.
    static void Step(World& world, float dt);
    // After layout: raises onPageChanged for each view whose content came to rest on another page.
    static void SettlePages(World& world, float dt);
};

} // namespace Engine
