// Recording fakes of the outside services for tests: install with AdService::Set(&fake) /
// HostPage::Set(&fake), and Set(nullptr) when done.
#pragma once

#include "platform/Services.h"

#include <string>
#include <vector>

namespace Engine {

// Counts calls and keeps the latest banner arguments. Nothing resets them, so a fresh fake gives a
// test clean counts.
class RecordingAdService : public AdService {
public:
    void Initialize(std::function<void()> onDone) override {
        ++initializeCalls;
        // Turned off, this plays a service that never reports back. An empty onDone is skipped,
        // since calling one throws.
        if (callInitializeHandler && onDone) onDone();
    }
    void ShowBanner(AdPosition position, AdSize size) override {
        ++showBannerCalls;
        lastPosition = position;
        lastSize = size;
    }
    void HideBanner() override { ++hideBannerCalls; }
    void ShowInterstitial() override { ++interstitialCalls; }

    int initializeCalls = 0, showBannerCalls = 0, hideBannerCalls = 0, interstitialCalls = 0;
    // A real request can carry these same starting values, so check showBannerCalls before relying
    // on them.
    AdPosition lastPosition = AdPosition::Bottom;
    AdSize lastSize = AdSize::SmartBanner;
    bool callInitializeHandler = true;
};

class RecordingHostPage : public HostPage {
public:
    struct Entry {
        std::string function, arg1, arg2;
    };
    void Call(const std::string& function, const std::string& arg1, const std::string& arg2) override {
        // The strings are copied, so entries stay valid after the caller's arguments are gone.
        calls.push_back({function, arg1, arg2});
    }
    std::vector<Entry> calls;
};

} // namespace Engine
