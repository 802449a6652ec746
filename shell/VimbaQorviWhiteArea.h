// The dimming backdrop behind dialogs: the first one created records its animator for all.
#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviWhiteArea : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviWhiteArea)
public:
    void OnCreate() override;
    void OnEnable() override;

    static void Show();
    static void Hide();

private:
    friend struct VimbaQorviWhiteAreaTestAccess;
    static inline Engine::Ref<Engine::Animator> WhiteAreaAnimator;
};

} // namespace SVimba::Zorrin::Logic
