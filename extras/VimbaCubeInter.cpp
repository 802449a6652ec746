/*
 * Exposes the interpolation delay through reflection; the serialisation and per-frame callbacks do
 * nothing.
 */
#include "extras/VimbaCubeInter.h"

#include "platform/Reflect.h"

ENGINE_REFLECT(VimbaCubeInter, t) {
    t.Field("InterpolationDelay", &VimbaCubeInter::InterpolationDelay);
}

void VimbaCubeInter::OnSerializeState(Engine::NetworkStream&) {}

void VimbaCubeInter::OnUpdate() {}
