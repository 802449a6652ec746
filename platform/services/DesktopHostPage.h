// The desktop's host page. The game's one host call, "PrintImage" with a base64 PNG and a name,
// saves the picture in the user's pictures folder (the XDG pictures directory, else the home
// folder) as <name>.png, the name reduced to letters, digits, "-" and "_" so it can never leave
// that folder; an existing file or link is never overwritten or followed (a "-2", "-3", ... suffix
// is added, up to maxNumber; past it nothing is saved). Every outcome is logged. Other functions
// have no host here and are logged as such.
#pragma once

#include "platform/Services.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class DesktopHostPage : public HostPage {
public:
    void Call(const std::string& function, const std::string& arg1, const std::string& arg2) override;

    // Where prints go: the folder set here (tests), else the XDG pictures directory, else $HOME;
    // empty when none exists.
    std::string PicturesDirectory() const;
    std::string directoryOverride;
    std::string lastSavedPath; // empty until a print was saved

    // Letters, digits, "-" and "_" only, at most maxNameLength of them; "print" when nothing is left.
    static std::string SafeFileName(const std::string& name);
    static constexpr std::size_t maxNameLength = 100;
    // The highest suffix tried: <name>-9999.png.
    static constexpr int maxNumber = 9999;
    // Standard alphabet, padding optional, line breaks ignored; false on any other character.
    static bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out);

private:
    void PrintImage(const std::string& base64Png, const std::string& name);
};

} // namespace Engine
