// The two canvases kept for the whole process: the shapes canvas, which holds one live, inactive
// copy of every shape and the shape counter text, and the draw canvas, under which the game scene
// places its drawing area.
#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

namespace SVimba::Zorrin::Logic {

class VimbaQorviShapesCanvas : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviShapesCanvas)
public:
    static inline Engine::Ref<VimbaQorviShapesCanvas> instance;
    Engine::Ref<Engine::Transform> shapesContainer;
    static inline Engine::Ref<Engine::Text> shapeOrder;

    void OnCreate() override;
    // Replaces every record's object by a fresh inactive copy under shapesContainer.
    void InstantiateShapes();

private:
    static void SetShapeOrderReference();
};

class VimbaQorviDrawCanvas : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviDrawCanvas)
public:
    static inline Engine::Ref<VimbaQorviDrawCanvas> instance;

    void OnCreate() override;
};

// Gives every scene the manager objects it needs, unless an active object of the same name exists.
class VimbaQorviSingletonManager : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviSingletonManager)
public:
    std::vector<Engine::Ref<Engine::SceneObject>> values;

    void OnCreate() override;

private:
    void InitManagers();
};

} // namespace SVimba::Zorrin::Logic
