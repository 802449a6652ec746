#include "platform/ui/AnimatorEffects.h"

#include "platform/World.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Engine {

void AnimatorEffects::Step(World& world, float dt) {
    for (Animator* a : world.Active<Animator>())
        if (a->enabled && !a->Resting()) Step(*a, dt);
}

void AnimatorEffects::Step(Animator& an, float dt) {
    if (an.visibility < 0) an.visibility = an.startVisible ? 1.f : 0.f;
    float& goal = an.visibilityGoal;
    if (!an.effectsStarted) {
        an.effectsStarted = true;
        goal = an.visibility;
    }
    // One clock per effect, by its place in the list.
    if (an.effectTime.size() != an.effects.size()) an.effectTime.resize(an.effects.size(), 0.f);
    const float alphaBefore = an.alpha;
    float alpha = 1; // written once: the fade is watched, and an unchanged one is no change
    const std::vector<Animator::ResolvedEffect>& resolved = an.Resolved();
    // Scale factors by target, in the order first met; an animator has a handful of effects.
    std::vector<std::pair<SceneObject*, float>> factor;
    auto scale = [&factor](SceneObject* target, float f) {
        for (auto& [t, v] : factor)
            if (t == target) return void(v *= f);
        factor.emplace_back(target, f);
    };
    float visibilityDuration = 0;
    std::vector<SceneObject*> visibilityTargets;
    bool underWay = false; // an effect that moves on by itself next step

    for (std::size_t i = 0; i < an.effects.size(); ++i) {
        const AnimatorEffect& e = an.effects[i];
        const Animator::ResolvedEffect& r = resolved[i];
        SceneObject* target = e.target ? e.target.Get() : an.gameObject();
        float duration = e.duration > 1e-4f ? e.duration : 1e-4f;
        float& t = an.effectTime[i];
        switch (r.kind) {
        case AnimatorEffectKind::Pulse: {
            float f = 1;
            if (an.SlotValue(r.slot)) {
                underWay = true;
                t += dt;
                f = 1 + e.amount * (0.5f - 0.5f * std::cos(Mathf::PI * t / duration));
            } else {
                t = 0;
            }
            scale(target, f);
            break;
        }
        case AnimatorEffectKind::Show:
        case AnimatorEffectKind::Hide:
        case AnimatorEffectKind::Visible:
            if (r.kind == AnimatorEffectKind::Visible)
                goal = an.SlotValue(r.slot) ? 1.f : 0.f;
            else if (an.TakeSlot(r.slot))
                goal = r.kind == AnimatorEffectKind::Show ? 1.f : 0.f;
            visibilityDuration = duration;
            visibilityTargets.push_back(target);
            break;
        case AnimatorEffectKind::Flash:
            if (an.TakeSlot(r.slot)) t = 1e-6f; // running; 0 is idle
            if (t > 0) {
                alpha *= 1 - e.amount * std::sin(Mathf::PI * Mathf::Clamp01(t / duration));
                t += dt;
                if (t >= duration) t = 0;
            }
            underWay = underWay || t > 0;
            break;
        case AnimatorEffectKind::None:
            break;
        }
    }
    if (!visibilityTargets.empty()) {
        an.visibility = Mathf::MoveTowards(an.visibility, goal, dt / visibilityDuration);
        underWay = underWay || an.visibility != goal;
        float v = an.visibility;
        float eased = v * v * (3 - 2 * v);
        alpha *= v;
        for (SceneObject* target : visibilityTargets) scale(target, eased);
    }
    an.alpha = alpha;

    // Scale effects write the target's scale only while they change it, so that other code may set
    // the scale of a resting target; the scale it had before is restored when they come to rest.
    for (auto& [target, f] : factor) {
        underWay = underWay || f != 1; // a hidden target's scale is held at 0
        if (!target) continue;
        Transform* tr = target->transform();
        auto it = an.baseScale.find(target);
        if (f != 1) {
            if (it == an.baseScale.end()) it = an.baseScale.emplace(target, tr->localScale()).first;
            tr->SetLocalScale(it->second * f);
        } else if (it != an.baseScale.end()) {
            tr->SetLocalScale(it->second);
            an.baseScale.erase(it);
        }
    }
    // A fade that came to its end this step is at rest only once a step gives it again.
    an.rest.on = !underWay && an.baseScale.empty() && an.alpha == alphaBefore;
}

} // namespace Engine
