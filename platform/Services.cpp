#include "platform/Services.h"

#include "platform/Debug.h"

namespace Engine {

namespace {
// Until a backend installs something better: log each request and do nothing else.
class LoggingAds : public AdService {
public:
    void Initialize(std::function<void()> onDone) override {
        Debug::Log("Adverts: initialise");
        if (onDone) onDone();
    }
    void ShowBanner(AdPosition, AdSize) override { Debug::Log("Adverts: show banner"); }
    void HideBanner() override { Debug::Log("Adverts: hide banner"); }
    void ShowInterstitial() override { Debug::Log("Adverts: show interstitial"); }
};
class NoHost : public HostPage {
public:
    void Call(const std::string& function, const std::string&, const std::string&) override {
        Debug::Log("Host page: no host for " + function);
    }
};
LoggingAds defaultAds;
NoHost defaultHost;
AdService* ads = &defaultAds;
HostPage* host = &defaultHost;
} // namespace

AdService& AdService::Get() { return *ads; }
void AdService::Set(AdService* s) { ads = s ? s : &defaultAds; }
HostPage& HostPage::Get() { return *host; }
void HostPage::Set(HostPage* h) { host = h ? h : &defaultHost; }

} // namespace Engine
