// Two interchangeable scripts that keep their object alive across scene loads.
#pragma once

#include "platform/SceneObject.h"

class VimbaDontDesTroyGameObject : public Engine::Component {
    ENGINE_COMPONENT(VimbaDontDesTroyGameObject)
public:
    void OnCreate() override;
};

class VimbaDDOL : public Engine::Component {
    ENGINE_COMPONENT(VimbaDDOL)
public:
    void OnCreate() override;
};
