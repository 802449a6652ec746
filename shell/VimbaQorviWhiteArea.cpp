#include "shell/VimbaQorviWhiteArea.h"

#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

// Show and Hide are static: scenes cannot bind them, so there is nothing to register.
ENGINE_REFLECT(VimbaQorviWhiteArea, t) {}

void VimbaQorviWhiteArea::OnCreate() {
    if (!WhiteAreaAnimator) WhiteAreaAnimator = GetComponent<Engine::Animator>();
}

void VimbaQorviWhiteArea::OnEnable() {
    Hide();
}

void VimbaQorviWhiteArea::Show() {
    if (WhiteAreaAnimator) WhiteAreaAnimator->SetTrigger("Running");
}

void VimbaQorviWhiteArea::Hide() {
    if (WhiteAreaAnimator) WhiteAreaAnimator->SetBool("Running", false);
}

} // namespace SVimba::Zorrin::Logic
