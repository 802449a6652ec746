// The desktop's advertising service: a test mode, as advert kits offer. It logs each request and
// keeps what a real service would show, so a backend can draw clearly labelled placeholders: a
// banner while one is requested, and a full-screen interstitial that closes when a press on it is
// released or after interstitialSeconds. No advert is ever fetched.
#pragma once

#include "platform/Services.h"

namespace Engine {

class TestModeAdService : public AdService {
public:
    TestModeAdService* AsTestMode() override { return this; }
    void Initialize(std::function<void()> onDone) override;
    void ShowBanner(AdPosition position, AdSize size) override;
    void HideBanner() override;
    void ShowInterstitial() override;

    // Once per frame, in the input step of whatever draws the placeholders: now in seconds, and
    // whether the pointer went down / up this frame. Only a press that began while the interstitial
    // was shown, after the frame it opened in, closes it, on its release: the press that asked for
    // it does not dismiss it.
    void Tick(float now, bool pressBegan, bool pressEnded);

    bool initialized() const { return isInitialized; }
    bool bannerVisible() const { return banner; }
    AdPosition bannerPosition() const { return position; }
    AdSize bannerSize() const { return size; }
    bool interstitialVisible() const { return interstitial; }

    static constexpr float interstitialSeconds = 5;

private:
    bool isInitialized = false;
    bool banner = false;
    AdPosition position = AdPosition::Top;
    AdSize size = AdSize::Standard;
    bool interstitial = false;
    float openedAt = -1; // set by the first tick after opening
    bool pressOnInterstitial = false;
};

} // namespace Engine
