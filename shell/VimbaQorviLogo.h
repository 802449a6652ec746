// The logo scene: loads the next scene after a delay.
#pragma once

#include "platform/SceneObject.h"

#include <string>

namespace SVimba::Zorrin::Logic {

class VimbaQorviLogo : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviLogo)
public:
    float sleepTime = 5;
    std::string nextSceneName;

    void OnStart() override;

    // Reached through the delayed call by name; the call by name needs it registered, hence public.
    void LoadScene();
};

} // namespace SVimba::Zorrin::Logic
