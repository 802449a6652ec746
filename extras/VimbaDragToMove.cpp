/*
 * Alternates between recording a path and playing it back. A press makes the per-frame step start
 * RecordMouse by name, which fills PositionsQueue for as long as the pointer is held. The
 * recording flag keeps playback out during that time; afterwards the per-frame step moves the
 * cubes from point to point.
 */
#include "extras/VimbaDragToMove.h"

#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

ENGINE_REFLECT(VimbaDragToMove, t) {
    t.Field("speed", &VimbaDragToMove::speed);
    t.Field("cubes", &VimbaDragToMove::cubes);
    t.Field("PositionsQueue", &VimbaDragToMove::PositionsQueue);
    t.Routine("RecordMouse", &VimbaDragToMove::RecordMouse);
}

namespace {
bool PointerHeld() {
    return Engine::Input::GetMouseButton(0) || Engine::Input::touchCount() > 0;
}
} // namespace

void VimbaDragToMove::OnStart() {
    cubeStartPositions.clear();
    // An empty slot still gets an entry, because playback reads both lists with the same index and
    // a skipped one would shift the offsets of the cubes after it.
    for (auto& cube : cubes) cubeStartPositions.push_back(cube ? cube->position() : Engine::Vector3{});
}

void VimbaDragToMove::OnEnable() {
    // No recording routine outlives a deactivation, and a copy gets none: a recording state left
    // over from one would freeze the recorder for good.
    recording = false;
    nextPosIndex = 0;
}

void VimbaDragToMove::OnUpdate() {
    if (recording) return;
    if (Engine::Input::GetMouseButtonDown(0) || Engine::Input::touchCount() > 0) {
        StartCoroutine("RecordMouse");
        return;
    }
    const int count = static_cast<int>(PositionsQueue.size());
    if (count == 0) return;
    if (nextPosIndex < 0 || nextPosIndex >= count) nextPosIndex = 0; // the list is open to other code

    // The segment ends at this point and starts at the one before it. For index 0 that is the last
    // point, which closes the loop: with four points the segments run 3 to 0, 0 to 1, 1 to 2 and 2
    // to 3.
    const Engine::Vector3 to = PositionsQueue[static_cast<std::size_t>(nextPosIndex)];
    const Engine::Vector3 from =
        PositionsQueue[static_cast<std::size_t>(nextPosIndex == 0 ? count - 1 : nextPosIndex - 1)];
    // Speed is in segments per second, whatever their length: at 5 each takes about 0.2 s, so
    // widely spaced points make the cubes move faster.
    lerpTime += Engine::Time::deltaTime * speed;
    const float t = Engine::Mathf::Clamp01(lerpTime);
    for (std::size_t i = 0; i < cubes.size() && i < cubeStartPositions.size(); ++i) {
        if (!cubes[i]) continue;
        const Engine::Vector3 start = cubeStartPositions[i];
        // Reduces to start + from + (to - from) * t. With start 1, from 2, to 6 and t 0.5 on one
        // axis, that is 3 + 4 * 0.5 = 5.
        cubes[i]->SetPosition((from + start) + ((to + start) - (from + start)) * t);
    }
    if (lerpTime > 1) {
        nextPosIndex = (nextPosIndex + 1) % count;
        lerpTime = 0;
    }
}

Engine::Routine VimbaDragToMove::RecordMouse() {
    // Set ahead of the first wait, so that OnUpdate does not start a second recording or read the
    // list while it is being filled.
    recording = true;
    PositionsQueue.clear();
    while (PointerHeld()) {
        // The wait comes before the sample, so a press released within 0.1 s still takes one
        // sample, at the pointer's position after the wait.
        co_await Engine::WaitForSeconds{0.1f};
        const Engine::Vector3 screen = Engine::Input::touchCount() > 0
                                           ? Engine::Vector3{Engine::Input::GetTouch(0).position.x,
                                                             Engine::Input::GetTouch(0).position.y, 0}
                                           : Engine::Input::mousePosition();
        // Without a main camera or a hit the sample is dropped; if none is left, the list stays
        // empty and the cubes stand still.
        if (Engine::Camera* cam = Engine::Camera::main()) {
            const Engine::Camera::Ray r = cam->ScreenPointToRay(screen);
            Engine::RaycastHit hit;
            if (Engine::Physics::Raycast(Engine::Ray{r.origin, r.direction}, hit))
                PositionsQueue.push_back(hit.point);
        }
    }
    nextPosIndex = 0;
    recording = false;
}
