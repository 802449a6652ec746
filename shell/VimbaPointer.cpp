/*
 * Builds one page dot and wires its button: the dot keeps a reference to its page, and a press
 * hands the dot to the scene's VimbaQorviUIEvents object. The page has to exist first, since its
 * VimbaGroup is read here.
 */
#include "shell/VimbaPointer.h"

#include "core/VimbaJalkCommonUtil.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaQorviUIEvents.h"

namespace SVimba::Zorrin::Logic {

using Kestrilo::Brushwix::Utility::VimbaJalkCommonUtil;

ENGINE_REFLECT(VimbaPointer, t) {
    t.Field("group", &VimbaPointer::group);
}

void VimbaPointer::CreatePointer(int groupIndex, Engine::SceneObject* levelsGroup,
                                 Engine::SceneObject* pointerPrefab, Engine::Transform* pointersParent) {
    if (!levelsGroup || !pointerPrefab || !pointersParent) return;
    Engine::SceneObject* pointer =
        Engine::Instantiate(pointerPrefab, Engine::Vector3::zero(), Engine::Quaternion::identity());
    if (!pointer) return;
    pointer->transform()->SetParent(pointersParent, true);
    pointer->name = "Pointer-" + VimbaJalkCommonUtil::IntToString(groupIndex + 1);
    pointer->transform()->SetLocalScale(Engine::Vector3::one());
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(pointer->transform())) {
        rect->SetOffsetMax({0, 0});
        rect->SetOffsetMin({0, 0});
    }
    // A page object without a VimbaGroup leaves the dot with an empty group.
    if (auto* vimbaPointer = pointer->GetComponent<VimbaPointer>())
        vimbaPointer->group = levelsGroup->GetComponent<VimbaGroup>();
    if (auto* button = pointer->GetComponent<Engine::Button>()) {
        // The listener holds a checked reference instead of the raw pointer, so a press after the
        // dot is gone does nothing. The receiver is looked up on each press, so it may be created
        // after the dot.
        button->onClick.AddListener([self = Engine::Ref<Engine::SceneObject>(pointer)] {
            if (!self) return;
            auto* hub = Engine::FindObjectOfType<VimbaQorviUIEvents>();
            if (hub) hub->PointerButtonEvent(self->GetComponent<VimbaPointer>());
        });
    }
}

} // namespace SVimba::Zorrin::Logic
