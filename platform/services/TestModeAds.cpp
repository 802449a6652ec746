/*
 * Requests set plain state that the accessors expose for drawing, and nothing closes an
 * interstitial but Tick. ShowInterstitial has no clock, so it leaves openedAt at -1 and the next
 * Tick fills in the time.
 */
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
    // Runs before Initialize returns, with the flag already set, so the handler sees initialized()
    // as true.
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
    // A repeated request while one is shown keeps a press already begun, but restarts the timer.
    if (!interstitial) pressOnInterstitial = false;
    interstitial = true;
    openedAt = -1;
}

void TestModeAdService::Tick(float now, bool pressBegan, bool pressEnded) {
    if (!interstitial) return;
    if (openedAt < 0) {
        // The first tick after opening ignores the pointer: it may be the press that asked for it.
        openedAt = now;
        return;
    }
    // Noted before the release is tested, so a press and release within one frame still close it.
    // Untouched, one first ticked at 10 closes at the first tick from 15 on.
    if (pressBegan) pressOnInterstitial = true;
    bool byPress = pressOnInterstitial && pressEnded;
    if (byPress || now - openedAt >= interstitialSeconds) {
        interstitial = false;
        pressOnInterstitial = false;
        Debug::Log(std::string("Adverts (test mode): interstitial closed") + (byPress ? " by a press" : ""));
    }
}

} // namespace Engine
