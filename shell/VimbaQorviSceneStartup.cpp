#include "shell/VimbaQorviSceneStartup.h"

#include "platform/Application.h"
#include "platform/Reflect.h"
#include "platform/Services.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviSceneStartup, t) {
    t.Method("ShowAd", &VimbaQorviSceneStartup::ShowAd);
}

void VimbaQorviSceneStartup::OnStart() {
    ShowAd();
    // The album leads to the game: its pictures get decoded while the child looks for a page.
    if (Engine::SceneManager::GetActiveScene().name == "Album") Engine::SceneManager::PrefetchScene("Game");
}

void VimbaQorviSceneStartup::ShowAd() {
    if (Engine::SceneManager::GetActiveScene().name == "Album") {
        Engine::AdService::Get().ShowBanner(Engine::AdPosition::Top, Engine::AdSize::Standard);
        return;
    }
    if (Engine::SceneManager::GetActiveScene().name == "Game") Engine::AdService::Get().HideBanner();
}

} // namespace SVimba::Zorrin::Logic
