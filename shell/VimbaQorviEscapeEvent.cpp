/*
 * Fires escapeEvent once per press, on the frame the key goes down, not while it is held;
 * OnEscapeClick fires the same event for callers that use its registered name.
 */
#include "shell/VimbaQorviEscapeEvent.h"

#include "platform/Input.h"
#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviEscapeEvent, t) {
    t.Field("escapeEvent", &VimbaQorviEscapeEvent::escapeEvent);
    t.Method("OnEscapeClick", &VimbaQorviEscapeEvent::OnEscapeClick);
}

void VimbaQorviEscapeEvent::OnUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) escapeEvent.Invoke();
}

void VimbaQorviEscapeEvent::OnEscapeClick() {
    escapeEvent.Invoke();
}

} // namespace SVimba::Zorrin::Logic
