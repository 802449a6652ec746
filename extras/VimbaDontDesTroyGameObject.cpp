/*
 * On creation, each component marks its own object to survive scene loads, so either one is
 * enough.
 */
#include "extras/VimbaDontDesTroyGameObject.h"

#include "platform/Reflect.h"
#include "platform/World.h"

ENGINE_REFLECT(VimbaDontDesTroyGameObject, t) {}
ENGINE_REFLECT(VimbaDDOL, t) {}

void VimbaDontDesTroyGameObject::OnCreate() {
    Engine::DontDestroyOnLoad(gameObject());
}

void VimbaDDOL::OnCreate() {
    Engine::DontDestroyOnLoad(gameObject());
}
