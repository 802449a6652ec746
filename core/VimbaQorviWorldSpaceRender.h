// Switches its object's canvas to world-space rendering before the first frame, keeping the layout
// the canvas's rect transform had in screen space.
#pragma once

#include "platform/Component.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviWorldSpaceRender : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviWorldSpaceRender)
public:
    VimbaQorviWorldSpaceRender() = default;
    VimbaQorviWorldSpaceRender(const VimbaQorviWorldSpaceRender&) = default;

    void OnStart() override;
};

} // namespace SVimba::Zorrin::Logic
