// Removes its object on a beginning trigger contact with a tagged body, leaving an effect in its
// place, and some time after its partner object is gone.
#pragma once

#include "platform/Physics.h"
#include "platform/SceneObject.h"

class VimbaDestroyMe : public Engine::Component {
    ENGINE_COMPONENT(VimbaDestroyMe)
public:
    float aliveTime = 0;
    Engine::Ref<Engine::SceneObject> bongBong;
    Engine::Ref<Engine::SceneObject> Effect;

    void OnUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    void PDesTroy();
};
