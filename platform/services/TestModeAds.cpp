#include "platform/services/TestModeAds.h"

#include "platform/Debug.h"

namespace Engine {

namespace {
const char* Name(AdPosition p) {
    return p == AdPosition::Top ? "top" : "bottom";
}
const char* Name(AdSize s) {
    return s == AdSize::Standard ? "standard" : "smart";
}
} // namespace

void TestModeAdService::Initialize(std::function<void()> onDone) {
    Debug::Log("Adverts (test mode): initialise");
    isInitialized = true;
    if (onDone) onDone();
}

void TestModeAdService::ShowBanner(AdPosition p, AdSize s) {
    Debug::Log(std::string("Adverts (test mode): show banner, ") + Name(p) + ", " + Name(s));
    banner = true;
    position = p;
    size = s;
}

void TestModeAdService::HideBanner() {
    Debug::Log("Adverts (test mode): hide banner");
    banner = false;
}

void TestModeAdService::ShowInterstitial() {
    Debug::Log("Adverts (test mode): show interstitial");
    interstitial = true;
    openedAt = -1;
}

void TestModeAdService::Tick(float now, bool pressed) {
    if (!interstitial) return;
    if (openedAt < 0) {
        openedAt = now;
        return;
    }
    if (pressed || now - openedAt >= interstitialSeconds) {
        interstitial = false;
        Debug::Log(std::string("Adverts (test mode): interstitial closed") + (pressed ? " by a press" : ""));
    }
}

} // namespace Engine
