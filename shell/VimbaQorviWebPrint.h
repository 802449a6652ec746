// Screen print for the host page: reads the screen with some interface objects hidden, plays a
// flash and hands the picture to the page's "PrintImage" function.
#pragma once

#include "platform/Assets.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviWebPrint : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviWebPrint)
public:
    // True while a capture runs; the game manager suspends drawing input meanwhile.
    static inline bool isRunning = false;

    Engine::Ref<Engine::Animator> flashEffect;
    std::shared_ptr<Engine::AudioClip> flashSFX;
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::Ref<Engine::Transform> bottomLogo;

    void OnStart() override;

    // The hub's print command; does nothing.
    void PrintScreen();
    // A new capture routine bound to this component, not yet started.
    Engine::Routine PrintScreenCoroutine();

    // "Brushwix-" plus the local time as yyyy-MM-dd_HH-mm-ss.
    static std::string ImageName(std::time_t now);

private:
    void HideObjects();
    void ShowObjects();
};

} // namespace SVimba::Zorrin::Logic
