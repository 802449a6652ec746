#include "platform/ui/UISubsystem.h"

#include "platform/Time.h"
#include "platform/ui/AnimatorEffects.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/ScrollViewMotion.h"

namespace Engine {

namespace {
void ForceUpdate() {
    if (World::HasCurrent()) CanvasLayout::UpdateAll(World::Current());
}

const bool registered = [] {
    World::RegisterSubsystemFactory([] { return std::make_unique<UISubsystem>(); });
    Canvas::forceUpdateHook = &ForceUpdate;
    return true;
}();
} // namespace

UISubsystem::UISubsystem() {
    Canvas::forceUpdateHook = &ForceUpdate;
}

void UISubsystem::UIDispatch() {
    World& w = World::Current();
    // Objects made or moved since the last frame's layout are hit where they now are.
    CanvasLayout::UpdateAll(w);
    pointer.Step(w);
}

void UISubsystem::Layout() {
    World& w = World::Current();
    ScrollViewMotion::Step(w, Time::deltaTime);
    AnimatorEffects::Step(w, Time::deltaTime);
    CanvasLayout::UpdateAll(w);
    // Pages are where the layout just put them.
    ScrollViewMotion::SettlePages(w, Time::deltaTime);
}

void UISubsystem::SceneLoaded(const std::string&) {
    pointer.Reset();
}

} // namespace Engine
