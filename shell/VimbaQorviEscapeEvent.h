// Turns a press of the escape key (or a bound on-screen button) into a bindable event.
#pragma once

#include "platform/Event.h"
#include "platform/SceneObject.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviEscapeEvent : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviEscapeEvent)
public:
    Engine::Event escapeEvent;

    void OnUpdate() override;

    void OnEscapeClick();
};

} // namespace SVimba::Zorrin::Logic
