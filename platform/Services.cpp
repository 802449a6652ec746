/*
 * Keeps the process-wide advert service and host page, falling back to defaults built on first
 * use. Installed objects are not owned here, so they must outlive their use or be replaced through
 * Set.
 */
#include "platform/Services.h"

#include "platform/services/DesktopHostPage.h"
#include "platform/services/TestModeAds.h"

namespace Engine {

namespace {
class NoAds : public AdService {
public:
    // Reports completion at once, so a caller waiting for it goes on with adverts off.
    void Initialize(std::function<void()> onDone) override {
        if (onDone) onDone();
    }
    void ShowBanner(AdPosition, AdSize) override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
};

TestModeAdService& DefaultAds() {
    static TestModeAdService s;
    return s;
}
DesktopHostPage& DefaultHost() {
    static DesktopHostPage h;
    return h;
}
NoAds noAds;
AdService* ads = nullptr;
HostPage* host = nullptr;
bool adsEnabled = true;
} // namespace

AdService& AdService::Get() {
    // Checked first and leaves `ads` alone, so switching adverts on again brings back the
    // installed service.
    if (!adsEnabled) return noAds;
    return ads ? *ads : DefaultAds();
}
void AdService::Set(AdService* s) {
    ads = s;
}
void AdService::SetEnabled(bool enabled) {
    adsEnabled = enabled;
}
bool AdService::IsEnabled() {
    return adsEnabled;
}
HostPage& HostPage::Get() {
    return host ? *host : DefaultHost();
}
void HostPage::Set(HostPage* h) {
    host = h;
}

} // namespace Engine
