/*
 * Two pressure-button components that move a rope and the button itself, nutbam, between two
 * points each. Trigger callbacks keep one flag per accepted tag, and the per-frame step combines
 * the flags into down and moves both objects by a frame's worth toward pos2 and pos2nut, or back.
 * The first component can also hold the rope for a countdown after release, shown on a slider; the
 * second sends it back at once.
 */
#include "extras/VimbacontrollerRope2.h"

#include "platform/Reflect.h"
#include "platform/Time.h"

#include <cmath>

ENGINE_REFLECT(VimbacontrollerRope2, t) {
    t.Field("Rope", &VimbacontrollerRope2::Rope);
    t.Field("pos1", &VimbacontrollerRope2::pos1);
    t.Field("pos2", &VimbacontrollerRope2::pos2);
    t.Field("pos1nut", &VimbacontrollerRope2::pos1nut);
    t.Field("pos2nut", &VimbacontrollerRope2::pos2nut);
    t.Field("nutbam", &VimbacontrollerRope2::nutbam);
    t.Field("timeSlider", &VimbacontrollerRope2::timeSlider);
    t.Field("timeOpen", &VimbacontrollerRope2::timeOpen);
    t.Field("deNut", &VimbacontrollerRope2::deNut);
}

ENGINE_REFLECT(VimbaControllRope3, t) {
    t.Field("Rope", &VimbaControllRope3::Rope);
    t.Field("pos1", &VimbaControllRope3::pos1);
    t.Field("pos2", &VimbaControllRope3::pos2);
    t.Field("pos1nut", &VimbaControllRope3::pos1nut);
    t.Field("pos2nut", &VimbaControllRope3::pos2nut);
    t.Field("nutbam", &VimbaControllRope3::nutbam);
}

namespace {

// Moves the object toward the point's world position by at most one unit per second of frame time,
// landing exactly on it when it is that close. A missing object or point leaves the step undone.
void StepToward(const Engine::Ref<Engine::SceneObject>& mover, const Engine::Ref<Engine::Transform>& point) {
    if (!mover || !point) return;
    Engine::Transform* tr = mover->transform();
    const Engine::Vector3 current = tr->position();
    const Engine::Vector3 target = point->position();
    const float maxDelta = Engine::Time::deltaTime;
    const Engine::Vector3 d = target - current;
    const float sqrDist = d.SqrMagnitude();
    // Zero distance has to be caught before the division below. The sign test is needed because
    // squaring a negative step would make it look like a reachable distance.
    if (sqrDist == 0 || (maxDelta >= 0 && sqrDist <= maxDelta * maxDelta)) {
        tr->SetPosition(target);
        return;
    }
    // Dividing by the distance leaves a direction of length 1, so the step's length is the frame
    // time: at 0.02 s and a distance of 4, the object moves 0.02.
    const float dist = std::sqrt(sqrDist);
    tr->SetPosition(current + d / dist * maxDelta);
}

void MakeRoot(const Engine::Ref<Engine::Transform>& point) {
    if (point) point->SetParent(nullptr, true);
}

// The flag each tag drives, in the order the tags are tested.
void SetContactFlags(Engine::Collider2D* other, bool value, bool& player, bool& playerIce, bool& box) {
    if (!other || !other->gameObject()) return;
    const std::string& tag = other->gameObject()->tag;
    // One flag per tag, so a box leaving does not release the button while the player is still on
    // it. Other tags change nothing.
    if (tag == "Player") player = value;
    if (tag == "PlayerIce") playerIce = value;
    if (tag == "box") box = value;
}

} // namespace

// ---- VimbacontrollerRope2 ----------------------------------------------------------------------

void VimbacontrollerRope2::OnStart() {
    // Free the points so that moving the rope or the button no longer carries them along.
    MakeRoot(pos1);
    MakeRoot(pos2);
    MakeRoot(pos1nut);
    MakeRoot(pos2nut);
    down = down1 = down2 = down3 = false;
}

// The flags are raised for as long as a contact lasts, not just when it begins, and the exit
// callback lowers them.
void VimbacontrollerRope2::OnTriggerStay2D(Engine::Collider2D* other) {
    SetContactFlags(other, true, down1, down2, down3);
}

void VimbacontrollerRope2::OnTriggerExit2D(Engine::Collider2D* other) {
    SetContactFlags(other, false, down1, down2, down3);
}

void VimbacontrollerRope2::SetSliderValue(float value) {
    if (timeSlider) timeSlider->value = value;
}

void VimbacontrollerRope2::OnUpdate() {
    down = down1 || down2 || down3;
    if (down) {
        StepToward(Rope, pos2);
        StepToward(nutbam, pos2nut);
        // The countdown is refilled on each pressed frame, so it runs from the full timeOpen once
        // the button is released.
        if (deNut) {
            t = timeOpen;
            if (timeSlider) timeSlider->maxValue = timeOpen;
            SetSliderValue(t);
        }
        return;
    }
    // The button returns at once in both modes; only the rope waits when deNut is set.
    StepToward(nutbam, pos1nut);
    if (!deNut) StepToward(Rope, pos1);
    // Started on each released frame, because one run of the routine makes just one step of the
    // countdown.
    if (deNut) StartCoroutine(stopTime());
}

// Takes one frame's time off t and, once it is used up, moves the rope one step back. With
// timeOpen at 2 and frames of 0.02 s, the rope stays put for about 100 runs.
Engine::Routine VimbacontrollerRope2::stopTime() {
    co_await Engine::WaitForSeconds{0};
    t -= Engine::Time::deltaTime;
    SetSliderValue(t);
    if (t < 0) {
        // Back at 0, the next run falls below zero again as soon as it subtracts a positive frame
        // time, so the rope keeps moving step by step while the slider stays at 0.
        t = 0;
        SetSliderValue(0);
        StepToward(Rope, pos1);
    }
}

// ---- VimbaControllRope3 ------------------------------------------------------------------------

void VimbaControllRope3::OnStart() {
    MakeRoot(pos1);
    MakeRoot(pos2);
    MakeRoot(pos1nut);
    MakeRoot(pos2nut);
    down = down1 = down2 = down3 = false;
}

void VimbaControllRope3::OnTriggerStay2D(Engine::Collider2D* other) {
    SetContactFlags(other, true, down1, down2, down3);
}

void VimbaControllRope3::OnTriggerExit2D(Engine::Collider2D* other) {
    SetContactFlags(other, false, down1, down2, down3);
}

// The same press logic without a countdown: the rope starts back on the first frame in which all
// three flags are down.
void VimbaControllRope3::OnUpdate() {
    down = down1 || down2 || down3;
    if (down) {
        StepToward(Rope, pos2);
        StepToward(nutbam, pos2nut);
    } else {
        StepToward(Rope, pos1);
        StepToward(nutbam, pos1nut);
    }
}
