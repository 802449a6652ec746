/*
 * Keeps the first catalogue created alive across scenes and destroys the object of any later one.
 */
#include "core/VimbaQorviShapesManager.h"

#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

void VimbaQorviShapesManager::VimbaQorviShape::Reflect(Engine::StructFields<VimbaQorviShape>& f) {
    f.Field("showContents", &VimbaQorviShape::showContents);
    f.Field("gamePrefab", &VimbaQorviShape::gamePrefab);
}

void VimbaQorviShapesManager::OnCreate() {
    // Returns before the index is reset, so a later copy leaves the kept catalogue's shapes and
    // current selection untouched.
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    lastSelectedShape = 0;
}

ENGINE_REFLECT(VimbaQorviShapesManager, t) {
    t.Field("shapes", &VimbaQorviShapesManager::shapes);
}

ENGINE_REFLECT(VimbaQorviShape, t) {}

} // namespace SVimba::Zorrin::Logic
