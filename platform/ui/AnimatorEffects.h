// Runs the small effects that animator parameters drive, once per frame in the layout step:
//   "pulse"   while the bool is on, the target's scale swings up by `amount` and back, one swing
//             per 2 x `duration`; it returns to its own scale when off;
//   "show"    a fired trigger (or a bool set on) fades and scales the target in over `duration`;
//   "hide"    the same, out; a hidden target has scale 0, so it takes no pointer events;
//   "visible" shown while the bool is on, hidden while off (tweened like show and hide);
//   "flash"   a fired trigger dims the target's alpha by `amount` and back over `duration`.
// Show, hide and visible start from Animator::startVisible. Alpha effects apply to the animator's
// own subtree; scale effects to the target (the animator's object when none).
#pragma once

#include "platform/UI.h"

namespace Engine {

class World;

class AnimatorEffects {
public:
    static void Step(World& world, float dt);
    static void Step(Animator& animator, float dt);
};

} // namespace Engine
