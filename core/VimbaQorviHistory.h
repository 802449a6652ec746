// Undo and redo of one shape: the ordered pool of its actions (strokes and stamps placed, parts
// filled), the index of the last applied one, and the state of the scene's undo and redo buttons.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <cstdint>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviHistory : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviHistory)
public:
    class VimbaElement {
    public:
        enum class EType : std::int32_t { Object = 0, Color = 1 };

        EType type = EType::Object;
        Engine::Ref<Engine::Transform> transform;
        Engine::Color color;
        std::int32_t sortingOrder = 0;
    };

private:
    std::int32_t pointer = -1;
    std::vector<VimbaElement> pool;

public:
    Engine::Ref<Engine::Button> undoBtn;
    Engine::Ref<Engine::Button> redoBtn;

    void UnDo();
    void Redo();
    void AddToPool(const VimbaElement& element);
    void RemoveLastElement();
    void CleanPool();
    std::int32_t GetPoolSize() const;
    std::int32_t GetPointer() const;
    void CheckUnDoRedoButtonsStatus();
    // The last element of the pool (applied or undone), or nullptr when the pool is empty. Valid
    // until the pool next changes.
    const VimbaElement* GetLastElement() const;

private:
    const VimbaElement* getPreviousElementOf(const VimbaElement& element, std::int32_t index) const;
    void EnableButton(Engine::Button* btn);
    void DisableButton(Engine::Button* btn);
    void SetSortingOrder(Engine::Transform* target, std::int32_t sortingOrder);
};

} // namespace SVimba::Zorrin::Logic
