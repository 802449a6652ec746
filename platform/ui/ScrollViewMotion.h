// The scroll view's behaviour: the content follows a dragging pointer along the enabled axes, and
// after release keeps its velocity, slowed by the deceleration rate, while inertia is on. The
// velocity is measured once per frame (in the layout step), so a drag-end handler reads the
// velocity of the last frames of the drag.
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
};

} // namespace Engine
