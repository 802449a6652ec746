// The shape catalogue: the ordered shape records and the index of the current shape, kept for the
// whole process. Also the marker component that shape objects may carry.
#pragma once

#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"

#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviShapesManager : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviShapesManager)
public:
    // One shape: its template, and once the shapes canvas has made its copies, the live copy.
    // A record without an object is an empty record: every user treats it as absent.
    class VimbaQorviShape {
    public:
        bool showContents = true;
        Engine::Ref<Engine::SceneObject> gamePrefab;

        static void Reflect(Engine::StructFields<VimbaQorviShape>& f);
    };

    std::vector<VimbaQorviShape> shapes;
    std::int32_t lastSelectedShape = 0;

    static inline Engine::Ref<VimbaQorviShapesManager> instance;

    void OnCreate() override;
};

// Marker of a shape object; no behaviour.
class VimbaQorviShape : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviShape)
public:
    static inline std::int32_t currentShapeIndex = 0;
};

} // namespace SVimba::Zorrin::Logic
