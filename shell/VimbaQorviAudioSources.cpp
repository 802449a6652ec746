/*
 * The first instance records itself in audioSourcesInstance and is kept across scene loads; a
 * later copy destroys its whole object instead.
 */
#include "shell/VimbaQorviAudioSources.h"

#include "platform/Reflect.h"
#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviAudioSources, t) {}

void VimbaQorviAudioSources::OnCreate() {
    if (audioSourcesInstance) {
        Engine::Destroy(gameObject());
        return;
    }
    audioSourcesInstance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

} // namespace SVimba::Zorrin::Logic
