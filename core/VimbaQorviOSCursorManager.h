// A status setting for the system cursor; the game draws its own cursor and nothing reads it.
#pragma once

#include "platform/Component.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviOSCursorManager : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviOSCursorManager)
public:
    enum class CursorStatus : int { ENABLED = 0, DISABLED = 1 };

    VimbaQorviOSCursorManager() = default;
    VimbaQorviOSCursorManager(const VimbaQorviOSCursorManager&) = default;

    CursorStatus status = CursorStatus::ENABLED;

    void OnStart() override;
};

} // namespace SVimba::Zorrin::Logic
