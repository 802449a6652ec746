// One page pointer dot of the album; pressing it sends the album to its page.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace SVimba::Zorrin::Logic {

class VimbaGroup;

class VimbaPointer : public Engine::Component {
    ENGINE_COMPONENT(VimbaPointer)
public:
    // The page this dot stands for.
    Engine::Ref<VimbaGroup> group;

    // Makes the dot of page groupIndex under pointersParent, named "Pointer-" plus the two-digit page
    // number; nothing when the page, the template or the parent is absent.
    static void CreatePointer(int groupIndex, Engine::SceneObject* levelsGroup,
                              Engine::SceneObject* pointerPrefab, Engine::Transform* pointersParent);
};

} // namespace SVimba::Zorrin::Logic
