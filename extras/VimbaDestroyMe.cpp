/*
 * Destroys its object in one of two ways: after aliveTime once the bongBong reference is empty, or
 * at once on a trigger contact with a tag that counts.
 */
#include "extras/VimbaDestroyMe.h"

#include "platform/Reflect.h"
#include "platform/World.h"

ENGINE_REFLECT(VimbaDestroyMe, t) {
    t.Field("aliveTime", &VimbaDestroyMe::aliveTime);
    t.Field("bongBong", &VimbaDestroyMe::bongBong);
    t.Field("Effect", &VimbaDestroyMe::Effect);
}

void VimbaDestroyMe::OnUpdate() {
    // Repeated every frame; the engine keeps the earliest due time.
    if (!bongBong) Engine::Destroy(gameObject(), aliveTime);
}

void VimbaDestroyMe::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    const std::string& tag = other->gameObject()->tag;
    // A box counts only while bongBong still exists; the other three tags count at any time.
    const bool counts = tag == "pos" || (tag == "box" && bongBong) || tag == "Player" || tag == "PlayerIce";
    if (!counts) return;
    if (Effect) Engine::Instantiate(Effect.Get(), transform()->position(), transform()->rotation());
    Engine::Destroy(gameObject());
}

void VimbaDestroyMe::PDesTroy() {
    Engine::Destroy(gameObject());
}
