// Fixed texts: links, documentation paths under the data folder, the store name and the version.
#pragma once

#include <string>

namespace Kestrilo::Brushwix::Utility {

class VimbaJalkLinks {
public:
    VimbaJalkLinks() = default;

    // The folder the engine loads the game's data from.
    static std::string DataFolder();

    inline static const std::string kestriloWebsiteURL;
    inline static const std::string kestriloStoreURL;
    inline static const std::string kestriloContactUsURL;
    inline static const std::string packageURL;
    inline static const std::string docPath = DataFolder() + "/Brushwix Extra/Docs/Manual.pdf";
    inline static const std::string authorPath = DataFolder() + "/Brushwix Extra/Author/Profile.pdf";
    inline static const std::string versionChangesPath = DataFolder() + "/Brushwix Extra/Version Changes.txt";
    inline static const std::string readMePath = DataFolder() + "/Brushwix Extra/ReadMe.txt";
    inline static const std::string storeName = "Engine Add-on Store";
    inline static const std::string versionCode = "v1.1.1";
};

} // namespace Kestrilo::Brushwix::Utility
