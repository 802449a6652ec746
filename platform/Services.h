// Outside services game code calls: the advertising service and the host page. Each is an
// interface with a default installed at start-up (desktop test-mode adverts, a host page that saves
// prints as files); tests install recording fakes (platform/services/RecordingServices.h).
#pragma once

#include <functional>
#include <string>

namespace Engine {

enum class AdPosition { Top = 0, Bottom = 1 };
enum class AdSize { Standard = 0, SmartBanner = 1 };

class TestModeAdService;

class AdService {
public:
    virtual ~AdService() = default;
    // The service drawn as on-screen placeholders, when it is one (asked every frame, so not by RTTI).
    virtual TestModeAdService* AsTestMode() { return nullptr; }
    virtual void Initialize(std::function<void()> onDone) = 0;
    virtual void ShowBanner(AdPosition position, AdSize size) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;

    // The installed service; while adverts are off, a silent one.
    static AdService& Get();
    static void Set(AdService* service); // nullptr: back to the default
    // Adverts off (the runner's flag): every request is ignored, whatever service is installed.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
};

class HostPage {
public:
    virtual ~HostPage() = default;
    // Calls a function of the hosting page with two text arguments.
    virtual void Call(const std::string& function, const std::string& arg1, const std::string& arg2) = 0;

    static HostPage& Get();
    static void Set(HostPage* host); // nullptr: back to the default
};

} // namespace Engine
