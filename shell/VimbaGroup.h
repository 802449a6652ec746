// One album page: a grid of entries that the album slider pages through.
#pragma once

#include "platform/Component.h"

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace SVimba::Zorrin::Logic {

class VimbaGroup : public Engine::Component {
    ENGINE_COMPONENT(VimbaGroup)
public:
    // 0-based page index, set when the page is made.
    int Index = 0;

    // Makes page groupIndex from the page template under groupsParent, a grid of columnsPerGroup
    // columns named "Group-" plus the two-digit page number; nullptr without a template.
    static Engine::SceneObject* CreateGroup(Engine::SceneObject* levelsGroupPrefab,
                                            Engine::Transform* groupsParent, int groupIndex,
                                            int columnsPerGroup);
};

} // namespace SVimba::Zorrin::Logic
