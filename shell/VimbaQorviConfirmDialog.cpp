#include "shell/VimbaQorviConfirmDialog.h"

#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviConfirmDialog, t) {
    t.Field("animator", &VimbaQorviConfirmDialog::animator);
    t.Field("visible", &VimbaQorviConfirmDialog::visible);
    t.Field("whiteAreaAnimator", &VimbaQorviConfirmDialog::whiteAreaAnimator);
    t.Method("Show", &VimbaQorviConfirmDialog::Show);
    t.Method("Hide", &VimbaQorviConfirmDialog::Hide);
}

void VimbaQorviConfirmDialog::OnStart() {
    if (!animator) animator = GetComponent<Engine::Animator>();
    if (!whiteAreaAnimator) {
        if (Engine::SceneObject* whiteArea = Engine::SceneObject::Find("whiteArea"))
            whiteAreaAnimator = whiteArea->GetComponent<Engine::Animator>();
    }
}

// "On", "Off" and "Running" are fired as triggers by one operation and cleared by the other, so
// the controllers never see a stale trigger from the opposite transition.
void VimbaQorviConfirmDialog::Show() {
    visible = true;
    if (whiteAreaAnimator) whiteAreaAnimator->SetTrigger("Running");
    if (animator) {
        animator->SetBool("Off", false);
        animator->SetTrigger("On");
    }
}

void VimbaQorviConfirmDialog::Hide() {
    visible = false;
    if (whiteAreaAnimator) whiteAreaAnimator->SetBool("Running", false);
    if (animator) {
        animator->SetBool("On", false);
        animator->SetTrigger("Off");
    }
}

} // namespace SVimba::Zorrin::Logic
