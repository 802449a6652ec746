// A modal dialog shown and hidden purely through animator parameters, with its dimming backdrop.
#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviConfirmDialog : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviConfirmDialog)
public:
    Engine::Ref<Engine::Animator> animator;
    bool visible = false;
    Engine::Ref<Engine::Animator> whiteAreaAnimator;

    void OnStart() override;

    void Show();
    void Hide();
};

} // namespace SVimba::Zorrin::Logic
