/*
 * Builds one album page from a template: instantiate, parent, name, fit to the parent, then number
 * it and fix its column count. A missing component skips only its own step, so a template without
 * a grid still gives a page.
 */
#include "shell/VimbaGroup.h"

#include "core/VimbaJalkCommonUtil.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

using Kestrilo::Brushwix::Utility::VimbaJalkCommonUtil;

ENGINE_REFLECT(VimbaGroup, t) {
    t.Field("Index", &VimbaGroup::Index);
}

Engine::SceneObject* VimbaGroup::CreateGroup(Engine::SceneObject* levelsGroupPrefab,
                                             Engine::Transform* groupsParent, int groupIndex,
                                             int columnsPerGroup) {
    if (!levelsGroupPrefab) return nullptr;
    Engine::SceneObject* levelsGroup =
        Engine::Instantiate(levelsGroupPrefab, Engine::Vector3::zero(), Engine::Quaternion::identity());
    if (!levelsGroup) return nullptr;
    levelsGroup->transform()->SetParent(groupsParent, true);
    // The name counts from 1 and Index from 0: groupIndex 0 gives "Group-01".
    levelsGroup->name = "Group-" + VimbaJalkCommonUtil::IntToString(groupIndex + 1);
    // Set after parenting, so that the page has unit scale relative to its new parent.
    levelsGroup->transform()->SetLocalScale(Engine::Vector3::one());
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(levelsGroup->transform())) {
        // Zero offsets put the corners on the anchors, so the anchors alone decide the page's
        // size.
        rect->SetOffsetMax({0, 0});
        rect->SetOffsetMin({0, 0});
    }
    if (auto* group = levelsGroup->GetComponent<VimbaGroup>()) group->Index = groupIndex;
    if (auto* grid = levelsGroup->GetComponent<Engine::GridLayout>()) {
        grid->constraint = Engine::GridConstraint::FixedColumnCount;
        grid->constraintCount = columnsPerGroup;
    }
    return levelsGroup;
}

} // namespace SVimba::Zorrin::Logic
