// Adapter for the Pokkt advert network; inert like its base.
#pragma once

#include "shell/VimbaAdNetwork.h"

#include <cstdint>
#include <string>

class VimbaAdPokkt : public VimbaAdNetwork {
    ENGINE_COMPONENT(VimbaAdPokkt)
public:
    std::string androidPokktAppId;
    std::string androidPokktSecurityKey;

private:
    bool _listenerAttached = false;

public:
    std::string screenName = "Default";

    void init() override;

private:
    friend struct VimbaAdPokktTestAccess;
    std::int32_t loadFailedCount = 0;
    void FailedVideo();
};
