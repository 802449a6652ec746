// Keeps the first object carrying the game's sound players alive across scene loads.
#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviAudioSources : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviAudioSources)
public:
    static inline Engine::Ref<VimbaQorviAudioSources> audioSourcesInstance;

    void OnCreate() override;
};

} // namespace SVimba::Zorrin::Logic
