#include "shell/VimbaQorviLogo.h"

#include "platform/Application.h"
#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviLogo, t) {
    t.Field("sleepTime", &VimbaQorviLogo::sleepTime);
    t.Field("nextSceneName", &VimbaQorviLogo::nextSceneName);
    t.Method("LoadScene", &VimbaQorviLogo::LoadScene);
}

void VimbaQorviLogo::OnStart() {
    // The wait is the time to get the next scene's pictures ready.
    if (!nextSceneName.empty()) Engine::SceneManager::PrefetchScene(nextSceneName);
    Invoke("LoadScene", sleepTime);
}

void VimbaQorviLogo::LoadScene() {
    if (!nextSceneName.empty()) Engine::SceneManager::LoadScene(nextSceneName);
}

} // namespace SVimba::Zorrin::Logic
