// Per-scene advert start-up: the banner is shown in the album and hidden in the game.
#pragma once

#include "platform/SceneObject.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviSceneStartup : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviSceneStartup)
public:
    void OnStart() override;

    void ShowAd();
};

} // namespace SVimba::Zorrin::Logic
