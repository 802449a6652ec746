// Named colours, as fractions of 255.
#pragma once

#include "platform/Math.h"

namespace Kestrilo::Brushwix::Utility {

// The colours are inline statics that can be written to: the whole program shares one copy of
// each, so assigning to one changes it for every later reader. Copy a colour before altering its
// alpha or channels.
class VimbaJalkColors {
public:
    VimbaJalkColors() = default;

    inline static Engine::Color paleGreen{181 / 255.f, 250 / 255.f, 152 / 255.f, 1};
    inline static Engine::Color greenColor{0, 1, 0, 1};
    inline static Engine::Color whiteColor{1, 1, 1, 1};
    inline static Engine::Color yellowColor{1, 235 / 255.f, 4 / 255.f, 1};
    inline static Engine::Color redColor{1, 0, 0, 1};
    inline static Engine::Color cyanColor{0, 1, 1, 1};
    inline static Engine::Color blueColor{0, 80 / 255.f, 1, 1};
    inline static Engine::Color orangleColor{1, 165 / 255.f, 0, 1};
    inline static Engine::Color transparent{0, 0, 0, 0};
};

} // namespace Kestrilo::Brushwix::Utility
