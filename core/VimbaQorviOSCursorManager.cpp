/*
 * Registers the cursor status by name; the start hook is empty, so the component only holds data.
 */
#include "core/VimbaQorviOSCursorManager.h"

#include "platform/Reflect.h"

namespace SVimba::Zorrin::Logic {

void VimbaQorviOSCursorManager::OnStart() {}

ENGINE_REFLECT(VimbaQorviOSCursorManager, t) {
    t.Field("status", &VimbaQorviOSCursorManager::status);
}

} // namespace SVimba::Zorrin::Logic
