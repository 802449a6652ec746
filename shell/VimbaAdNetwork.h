// Base of the per-network advert adapters. Inert: the game's adverts go through the advertising
// service; a scene may still place an adapter.
#pragma once

#include "platform/SceneObject.h"

#include <cstdint>

// Abstract: it declares no type of its own, so only adapters can be placed.
class VimbaAdNetwork : public Engine::Component {
public:
    enum class BANNER_STATUS : std::int32_t { LOADING = 0, LOADED = 1, SHOWED = 2, HIDE = 3, FAILED = 4 };

    BANNER_STATUS bannerStatus = BANNER_STATUS::LOADING;

    virtual void init() {}
    virtual bool isAdVideoAvailable() { return true; }
    virtual void cacheAdVideo() {}
    virtual void showAdVideo() {}
    virtual bool isInterstitialVideoAvailable() { return true; }
    virtual void cacheInterstitialVideo() {}
    virtual void showInterstitialVideo() {}
    virtual void loadBanner() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}

protected:
    VimbaAdNetwork() = default;
    VimbaAdNetwork(const VimbaAdNetwork&) = default;
};
