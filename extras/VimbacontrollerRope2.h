// Push-button controllers: while a body tagged "Player", "PlayerIce" or "box" stays on the button's
// trigger, the button and its rope walk to their pressed points, and back to their rest points when
// no such body is left. VimbacontrollerRope2 can hold the rope for a while after release, shown on a
// countdown slider; VimbaControllRope3 shares its contact flags across all its instances.
#pragma once

#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

class VimbacontrollerRope2 : public Engine::Component {
    ENGINE_COMPONENT(VimbacontrollerRope2)
public:
    Engine::Ref<Engine::SceneObject> Rope;
    Engine::Ref<Engine::Transform> pos1;
    Engine::Ref<Engine::Transform> pos2;
    Engine::Ref<Engine::Transform> pos1nut;
    Engine::Ref<Engine::Transform> pos2nut;
    Engine::Ref<Engine::SceneObject> nutbam;

private:
    bool down = false;
    bool down1 = false;
    bool down2 = false;
    bool down3 = false;

public:
    Engine::Ref<Engine::Slider> timeSlider;
    float timeOpen = 0;
    Engine::Ref<Engine::SceneObject> deNut;

private:
    float t = 0;

public:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerStay2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;

private:
    // One run: a single countdown decrement on a later frame, and at most one step of the rope.
    Engine::Routine stopTime();
    void SetSliderValue(float value);
};

class VimbaControllRope3 : public Engine::Component {
    ENGINE_COMPONENT(VimbaControllRope3)
public:
    Engine::Ref<Engine::SceneObject> Rope;
    Engine::Ref<Engine::Transform> pos1;
    Engine::Ref<Engine::Transform> pos2;
    Engine::Ref<Engine::Transform> pos1nut;
    Engine::Ref<Engine::Transform> pos2nut;
    Engine::Ref<Engine::SceneObject> nutbam;

    // One set of flags for the whole class: a contact on any instance moves every instance.
    static inline bool down = false;
    static inline bool down1 = false;
    static inline bool down2 = false;
    static inline bool down3 = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerStay2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
};
