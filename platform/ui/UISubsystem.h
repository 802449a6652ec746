// The UI subsystem, created for every world: pointer dispatch in the UI dispatch step; in the layout
// step scroll-view inertia, animator effects and the layout pass. It installs the hook behind
// Canvas::ForceUpdateCanvases.
#pragma once

#include "platform/World.h"
#include "platform/ui/PointerDispatch.h"

namespace Engine {

class UISubsystem : public Subsystem {
public:
    UISubsystem();
    int Order() const override { return -100; } // layout before physics and drawing
    void UIDispatch() override;
    void Layout() override;
    void SceneLoaded(const std::string& scene) override;
    PointerDispatch& Pointer() { return pointer; }

private:
    PointerDispatch pointer;
};

} // namespace Engine
