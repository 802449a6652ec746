/*
 * Runs a capture as one routine spread over frames: hide the listed objects and show the logo,
 * read the screen once the frame is drawn, flash, wait a second, then restore the interface and
 * pass the encoded picture on. The static running flag is held by a guard inside the routine's
 * frame, so it spans both waits. The order matters, since whatever is visible at the read ends up
 * in the picture.
 */
#include "shell/VimbaQorviWebPrint.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Reflect.h"
#include "platform/ScreenCapture.h"
#include "platform/Services.h"

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviWebPrint, t) {
    t.Field("flashEffect", &VimbaQorviWebPrint::flashEffect);
    t.Field("flashSFX", &VimbaQorviWebPrint::flashSFX);
    t.Field("objects", &VimbaQorviWebPrint::objects);
    t.Field("bottomLogo", &VimbaQorviWebPrint::bottomLogo);
    t.Method("PrintScreen", &VimbaQorviWebPrint::PrintScreen);
    t.Routine("PrintScreenCoroutine", &VimbaQorviWebPrint::PrintScreenCoroutine);
}

namespace {
// Clears the print flag however the capture ends: normally, or with its host deactivated or
// destroyed mid-way (the engine then destroys the routine's frame). Otherwise drawing input would
// stay suspended for the rest of the run.
struct RunningFlagGuard {
    RunningFlagGuard() { VimbaQorviWebPrint::isRunning = true; }
    ~RunningFlagGuard() { VimbaQorviWebPrint::isRunning = false; }
    RunningFlagGuard(const RunningFlagGuard&) = delete;
    RunningFlagGuard& operator=(const RunningFlagGuard&) = delete;
};
} // namespace

void VimbaQorviWebPrint::OnStart() {
    // The flag is static and outlives a scene's components, so each start clears it.
    isRunning = false;
}

void VimbaQorviWebPrint::PrintScreen() {}

Engine::Routine VimbaQorviWebPrint::PrintScreenCoroutine() {
    RunningFlagGuard running;
    HideObjects();
    if (bottomLogo) bottomLogo->gameObject()->SetActive(true);
    // Named before the waits, so the time is that of the capture, not of the later hand-over.
    std::string imageName = ImageName(std::time(nullptr));
    // The changes above show only in a newly rendered frame; reading at once would catch the old
    // one.
    co_await Engine::WaitForEndOfFrame{};

    Engine::Texture texture =
        Engine::ScreenCapture::ReadScreen(Engine::Screen::width, Engine::Screen::height);
    // Triggered after the read, which keeps the flash out of the picture.
    if (flashEffect) flashEffect->SetTrigger("Run");
    if (flashSFX) Engine::AudioSource::PlayClipAtPoint(flashSFX, Engine::Vector3{0, 0, 0}, 1);
    co_await Engine::WaitForSeconds{1};

    ShowObjects();
    if (bottomLogo) bottomLogo->gameObject()->SetActive(false);
    std::string image = Engine::ScreenCapture::ToBase64(Engine::ScreenCapture::EncodeToPNG(texture));
    texture = {};
    Engine::HostPage::Get().Call("PrintImage", image, imageName);
}

std::string VimbaQorviWebPrint::ImageName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern yields 19 characters for a four-digit year, 20 with the terminator.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string("Brushwix-") + text;
}

void VimbaQorviWebPrint::HideObjects() {
    for (auto& o : objects)
        if (o) o->gameObject()->SetActive(false);
}

void VimbaQorviWebPrint::ShowObjects() {
    for (auto& o : objects)
        if (o) o->gameObject()->SetActive(true);
}

} // namespace SVimba::Zorrin::Logic
