/*
 * Registers the adapter's settings and advert calls under their names, so they can be reached by
 * name although the calls do nothing.
 */
#include "shell/VimbaAdPokkt.h"

#include "platform/Reflect.h"

ENGINE_REFLECT(VimbaAdPokkt, t) {
    t.Field("bannerStatus", &VimbaAdPokkt::bannerStatus);
    t.Field("androidPokktAppId", &VimbaAdPokkt::androidPokktAppId);
    t.Field("androidPokktSecurityKey", &VimbaAdPokkt::androidPokktSecurityKey);
    t.Field("screenName", &VimbaAdPokkt::screenName);
    t.Method("init", &VimbaAdPokkt::init);
    // Only init is overridden in this class; these calls resolve to the base's empty bodies.
    t.Method("cacheAdVideo", &VimbaAdPokkt::cacheAdVideo);
    t.Method("showAdVideo", &VimbaAdPokkt::showAdVideo);
    t.Method("cacheInterstitialVideo", &VimbaAdPokkt::cacheInterstitialVideo);
    t.Method("showInterstitialVideo", &VimbaAdPokkt::showInterstitialVideo);
    t.Method("loadBanner", &VimbaAdPokkt::loadBanner);
    t.Method("showBanner", &VimbaAdPokkt::showBanner);
    t.Method("hideBanner", &VimbaAdPokkt::hideBanner);
}

void VimbaAdPokkt::init() {}

// The count only grows; nothing in this class resets it.
void VimbaAdPokkt::FailedVideo() {
    ++loadFailedCount;
}
