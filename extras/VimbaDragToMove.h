// Records a path with the pointer (a 3D ray hit every 0.1 s while pressed) and then moves a set of
// objects along it in a closed loop, each offset by its start position.
#pragma once

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <vector>

class VimbaDragToMove : public Engine::Component {
    ENGINE_COMPONENT(VimbaDragToMove)
public:
    VimbaDragToMove() { PositionsQueue.reserve(20); }
    VimbaDragToMove(const VimbaDragToMove&) = default;

    float speed = 5;
    std::vector<Engine::Ref<Engine::Transform>> cubes;
    std::vector<Engine::Vector3> PositionsQueue;

    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;

    // Started by name from the per-frame step.
    Engine::Routine RecordMouse();

private:
    std::vector<Engine::Vector3> cubeStartPositions;
    int nextPosIndex = 0;
    float lerpTime = 0;
    bool recording = false;
};
