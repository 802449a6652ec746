// The album table: builds the pages, one entry per catalogue shape and a pointer dot per page,
// hands the album slider its start page and stores the page it moves to.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace SVimba::Zorrin::Logic {

class VimbaQorviTableShape;

class VimbaQorviShapesTable : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviShapesTable)
public:
    bool createGroupsPointers = true;
    bool saveLastSelectedGroup = true;
    // The entries in creation order, replaced at every start-up.
    static inline std::vector<Engine::Ref<VimbaQorviTableShape>> shapes;
    Engine::Ref<Engine::Transform> groupsParent;
    Engine::Ref<Engine::Transform> pointersParent;
    Engine::Ref<Engine::Transform> shapeBright;
    Engine::Ref<Engine::SceneObject> shapePrefab;
    Engine::Ref<Engine::SceneObject> shapesGroupPrefab;
    Engine::Ref<Engine::SceneObject> pointerPrefab;
    int shapesPerGroup = 12;
    int columnsPerGroup = 3;
    float contentScaleRatio = 0.5f;
    bool EnableGroupGridLayout = true;

    void OnStart() override;
    // Moves the highlight marker to its target.
    void OnUpdate() override;

    // The slider's page-change message. The shapes on the page shown are the ones a press opens
    // next: their parts are decoded ahead, and the page turned away from gives its parts back.
    void OnChangeGroup(int currentGroup);

private:
    void CreateShapes();
    void PrefetchParts(int page, bool wanted);

    int prefetchedPage = -1;

    Engine::Ref<Engine::Transform> lastShape;
};

} // namespace SVimba::Zorrin::Logic
