// Initialises the advertising service when its object starts.
#pragma once

#include "platform/SceneObject.h"

class inters : public Engine::Component {
    ENGINE_COMPONENT(inters)
public:
    void OnStart() override;

    // Completion handler of the initialisation; nothing waits for it.
    void OnInitialized();
};
