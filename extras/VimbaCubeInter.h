// The interpolated cube of the networking demo: it owns a buffer of timed states and answers the
// state serialisation with nothing.
#pragma once

#include "platform/Math.h"
#include "platform/Network.h"
#include "platform/SceneObject.h"

#include <vector>

class VimbaCubeInter : public Engine::Component, public Engine::NetworkCallbacks {
    ENGINE_COMPONENT(VimbaCubeInter)
public:
    struct State {
        double timestamp = 0;
        Engine::Vector3 pos;
        Engine::Quaternion rot{0, 0, 0, 0};
    };

private:
    friend struct VimbaCubeInterProbe;

    std::vector<State> m_BufferedState = std::vector<State>(20);
    int m_TimestampCount = 0;

public:
    double InterpolationDelay = 0.15;

    void OnSerializeState(Engine::NetworkStream& stream) override;
    void OnUpdate() override;
};
