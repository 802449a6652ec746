/*
 * Builds the album at start from the shape catalogue: a page for each run of shapesPerGroup
 * shapes, an optional dot per page, and one entry per shape holding a stripped picture copy of it.
 * A press stores the shape's index when pages hold several shapes, then passes the entry to the UI
 * hub, which loads the game scene. The catalogue's lastSelectedShape is read again at start, where
 * dividing it by the page size gives the slider's first page. While the album is open, page
 * changes move the texture prefetch from the old page to the new one.
 */
#include "shell/VimbaQorviShapesTable.h"

#include "core/VimbaQorviShapesManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shell/VimbaGroup.h"
#include "shell/VimbaPointer.h"
#include "shell/VimbaQorviScrollSlider.h"
#include "shell/VimbaQorviTableShape.h"
#include "shell/VimbaQorviUIEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviShapesTable, t) {
    t.Field("createGroupsPointers", &VimbaQorviShapesTable::createGroupsPointers);
    t.Field("saveLastSelectedGroup", &VimbaQorviShapesTable::saveLastSelectedGroup);
    t.Field("groupsParent", &VimbaQorviShapesTable::groupsParent);
    t.Field("pointersParent", &VimbaQorviShapesTable::pointersParent);
    t.Field("shapeBright", &VimbaQorviShapesTable::shapeBright);
    t.Field("shapePrefab", &VimbaQorviShapesTable::shapePrefab);
    t.Field("shapesGroupPrefab", &VimbaQorviShapesTable::shapesGroupPrefab);
    t.Field("pointerPrefab", &VimbaQorviShapesTable::pointerPrefab);
    t.Field("shapesPerGroup", &VimbaQorviShapesTable::shapesPerGroup);
    t.Field("columnsPerGroup", &VimbaQorviShapesTable::columnsPerGroup);
    t.Field("contentScaleRatio", &VimbaQorviShapesTable::contentScaleRatio);
    t.Field("EnableGroupGridLayout", &VimbaQorviShapesTable::EnableGroupGridLayout);
    // The slider's changeGroupCallBack defaults to this same string, so the two names have to
    // change together.
    t.Method("OnChangeGroup", &VimbaQorviShapesTable::OnChangeGroup);
    // The album slider collects the pages built here once, at its own start.
    t.ExecutionOrder(-10);
}

namespace {

// The tolerance is relative: values near 1000 count as equal when they differ by less than about
// 0.001. The tiny fixed floor is there for zeros, because comparing 0 with 0 would otherwise give
// a tolerance of 0 and fail the strict less-than.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

// The entry's click: opens its shape in the game scene through the first hub.
void PressEntry(const Engine::Ref<Engine::SceneObject>& entry, int shapesPerGroup) {
    if (!entry) return;
    auto* hub = Engine::FindObjectOfType<VimbaQorviUIEvents>();
    if (!hub) return;
    auto* tableShape = entry->GetComponent<VimbaQorviTableShape>();
    // With several shapes per page the page index is not a shape index: open the pressed one.
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    // IDs are 1-based and the stored index is 0-based, so ID 14 stores 13. The range test keeps an
    // unset ID of -1, or one past the catalogue's end, from replacing the stored choice. The store
    // comes before the hub call because that call starts the scene load.
    if (shapesPerGroup > 1 && catalogue && tableShape && tableShape->ID >= 1 &&
        tableShape->ID <= static_cast<int>(catalogue->shapes.size()))
        catalogue->lastSelectedShape = tableShape->ID - 1;
    hub->AlbumShapeEvent(tableShape);
}

void AddPressHandler(Engine::Button* button, Engine::SceneObject* entry, int shapesPerGroup) {
    // The lambda keeps a Ref to the entry, which PressEntry tests on every click, and the page
    // size as it was at build time, already raised to at least 1.
    button->onClick.AddListener([self = Engine::Ref<Engine::SceneObject>(entry), shapesPerGroup] {
        PressEntry(self, shapesPerGroup);
    });
}

} // namespace

void VimbaQorviShapesTable::OnStart() {
    // The list is static and can still hold the entries of an earlier table. CreateShapes returns
    // before its own clear when there is no catalogue, so the list is emptied here first.
    shapes = {};
    CreateShapes();
    auto* slider = Engine::FindObjectOfType<VimbaQorviScrollSlider>();
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    if (saveLastSelectedGroup && catalogue && slider) {
        // The catalogue holds a shape index; the slider wants the page that shows it.
        int perGroup = std::max(1, shapesPerGroup);
        // Integer division picks the page: with 12 shapes per page, index 25 gives page 2. The
        // lower bound of 1 keeps a zero field from becoming the divisor.
        slider->currentGroupIndex = catalogue->lastSelectedShape / perGroup;
    }
}

void VimbaQorviShapesTable::OnUpdate() {
    if (!lastShape || !shapeBright) return;
    Engine::Vector3 target = lastShape->position();
    if (!Approximately(target.Magnitude(), shapeBright->position().Magnitude()))
        shapeBright->SetPosition(target);
}

void VimbaQorviShapesTable::OnChangeGroup(int currentGroup) {
    if (currentGroup != prefetchedPage) {
        // prefetchedPage starts at -1, which PrefetchParts ignores, so the first message only
        // requests textures. The old page is cancelled before the new one is requested, so a
        // texture used on both pages ends with a request, not a cancel.
        PrefetchParts(prefetchedPage, false);
        PrefetchParts(currentGroup, true);
        prefetchedPage = currentGroup;
    }
    if (!saveLastSelectedGroup) return;
    if (VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get())
        catalogue->lastSelectedShape = currentGroup;
}

void VimbaQorviShapesTable::PrefetchParts(int page, bool wanted) {
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    if (!catalogue || page < 0) return;
    int perGroup = std::max(1, shapesPerGroup);
    int count = static_cast<int>(catalogue->shapes.size());
    // With 30 shapes and 12 per page, page 2 covers indices 24 to 29: the min cuts the short last
    // page. A page past the end runs no iterations.
    for (int i = page * perGroup; i < std::min(count, (page + 1) * perGroup); ++i) {
        // The textures are found through the catalogue's prefabs, because the album's own copies
        // have their Parts child destroyed.
        Engine::SceneObject* shape = catalogue->shapes[static_cast<std::size_t>(i)].gamePrefab.Get();
        Engine::Transform* parts = shape ? shape->transform()->Find("Parts") : nullptr;
        if (!parts) continue;
        for (int k = 0; k < parts->childCount(); ++k) {
            auto* renderer = parts->GetChild(k)->gameObject()->GetComponent<Engine::SpriteRenderer>();
            if (!renderer || !renderer->sprite) continue;
            if (wanted)
                Engine::Assets::Prefetch(renderer->sprite->texture);
            else
                Engine::Assets::CancelPrefetch(renderer->sprite->texture);
        }
    }
}

void VimbaQorviShapesTable::CreateShapes() {
    VimbaQorviShapesManager* catalogue = VimbaQorviShapesManager::instance.Get();
    if (!catalogue) return;
    shapes.clear();

    const std::string where = "VimbaQorviShapesTable on '" + gameObject()->name + "': ";
    int count = static_cast<int>(catalogue->shapes.size());
    if (count > 0 && (!shapePrefab || !shapesGroupPrefab)) {
        Engine::Debug::LogError(where + (!shapePrefab ? "shapePrefab" : "shapesGroupPrefab") +
                                " is undefined; no album is built");
        return;
    }
    // Only this local is raised to 1. The field keeps its value, which is why OnStart and
    // PrefetchParts apply their own lower bound.
    int perGroup = shapesPerGroup;
    if (perGroup < 1) {
        Engine::Debug::LogWarning(where + "shapesPerGroup " + std::to_string(perGroup) +
                                  " is below 1; 1 is used");
        perGroup = 1;
    }

    if (count > 0) {
        // Missing template parts are reported once; every entry is still built.
        const std::string entryTemplate = where + "shapePrefab '" + shapePrefab->name + "' ";
        if (!shapePrefab->GetComponent<VimbaQorviTableShape>())
            Engine::Debug::LogWarning(entryTemplate + "has no VimbaQorviTableShape; the entries get no ID");
        if (!shapePrefab->GetComponent<Engine::Button>())
            Engine::Debug::LogWarning(entryTemplate + "has no Button; the entries cannot be pressed");
        if (!shapePrefab->transform()->Find("Content"))
            Engine::Debug::LogWarning(entryTemplate +
                                      "has no child \"Content\"; the shapes sit under the entry");
        const std::string pageTemplate = where + "shapesGroupPrefab '" + shapesGroupPrefab->name + "' ";
        if (!shapesGroupPrefab->GetComponent<VimbaGroup>())
            Engine::Debug::LogWarning(pageTemplate + "has no VimbaGroup; the pages carry no index");
        if (!shapesGroupPrefab->CompareTag("Group"))
            Engine::Debug::LogWarning(pageTemplate +
                                      "is not tagged \"Group\"; the album slider will not find the pages");
        if (createGroupsPointers && pointerPrefab) {
            const std::string dotTemplate = where + "pointerPrefab '" + pointerPrefab->name + "' ";
            if (!pointerPrefab->GetComponent<VimbaPointer>())
                Engine::Debug::LogWarning(dotTemplate + "has no VimbaPointer; the dots stand for no page");
            if (!pointerPrefab->CompareTag("Pointer"))
                Engine::Debug::LogWarning(
                    dotTemplate + "is not tagged \"Pointer\"; the album slider will not find the dots");
        }
    }

    // The picture scale follows the screen's aspect: a ratio of 0.5 gives about 0.89 at 1920 by
    // 1080 and about 0.28 at 1080 by 1920. The casts avoid integer division, and the max avoids
    // dividing by a zero height.
    float scale = contentScaleRatio * (static_cast<float>(Engine::Screen::width) /
                                       static_cast<float>(std::max(1, Engine::Screen::height)));
    Engine::SceneObject* page = nullptr;
    for (int i = 0; i < count; ++i) {
        // Thirty shapes at 12 per page open pages at i = 0, 12 and 24, the last one holding 6
        // entries. Index 0 always opens a page, so page is assigned before the first entry is
        // attached to it.
        if (i % perGroup == 0) {
            int pageIndex = i / perGroup;
            page = VimbaGroup::CreateGroup(shapesGroupPrefab.Get(), groupsParent.Get(), pageIndex,
                                           columnsPerGroup);
            if (!EnableGroupGridLayout)
                if (auto* grid = page->GetComponent<Engine::GridLayout>()) grid->enabled = false;
            if (createGroupsPointers)
                VimbaPointer::CreatePointer(pageIndex, page, pointerPrefab.Get(), pointersParent.Get());
        }

        Engine::SceneObject* entry =
            Engine::Instantiate(shapePrefab.Get(), Engine::Vector3::zero(), Engine::Quaternion::identity());
        entry->transform()->SetParent(page->transform(), true);
        auto* tableShape = entry->GetComponent<VimbaQorviTableShape>();
        // With the ID set here, the entry's own OnStart leaves it alone. The name below ends in
        // the same number, so parsing it would agree.
        if (tableShape) tableShape->ID = i + 1;
        entry->name = "QorviShape-" + std::to_string(i + 1);
        // Scale and offsets are relative to the parent, so they are written after SetParent. Zero
        // offsets put the rectangle's edges on its anchors.
        entry->transform()->SetLocalScale(Engine::Vector3::one());
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(entry->transform())) {
            rect->SetOffsetMax({0, 0});
            rect->SetOffsetMin({0, 0});
        }

        const Engine::Ref<Engine::SceneObject>& shapeObject =
            catalogue->shapes[static_cast<std::size_t>(i)].gamePrefab;
        Engine::SceneObject* copy = nullptr;
        // An entry without a shape still takes its slot, so the shapes after it keep their IDs and
        // page positions.
        if (!shapeObject) {
            Engine::Debug::LogWarning(where + "shape record " + std::to_string(i) +
                                      " has no gamePrefab; its entry stays empty");
        } else {
            copy = Engine::Instantiate(shapeObject.Get(), Engine::Vector3::zero(),
                                       Engine::Quaternion::identity());
            // The album's copy is a picture only: no pointer events, no hub, no colourable parts.
            if (auto* trigger = copy->GetComponent<Engine::EventTrigger>()) Engine::Destroy(trigger);
            if (auto* copyHub = copy->GetComponent<VimbaQorviUIEvents>()) Engine::Destroy(copyHub);
            if (Engine::Transform* parts = copy->transform()->Find("Parts"))
                Engine::Destroy(parts->gameObject());
            Engine::Transform* content = entry->transform()->Find("Content");
            copy->transform()->SetParent(content ? content : entry->transform(), true);
            copy->transform()->SetLocalScale({scale, scale, 0});
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(copy->transform())) {
                // Anchors from 0 to 1 with zero offsets stretch the copy over its parent, and the
                // local scale set above then sizes the picture within it.
                rect->anchorMin = {0, 0};
                rect->anchorMax = {1, 1};
                rect->SetOffsetMax({0, 0});
                rect->SetOffsetMin({0, 0});
            }
            if (auto* image = copy->GetComponent<Engine::Image>()) image->enabled = true;
        }
        if (auto* button = entry->GetComponent<Engine::Button>()) AddPressHandler(button, entry, perGroup);
        if (copy) copy->SetActive(true);
        if (tableShape) shapes.emplace_back(tableShape);
    }

    Engine::Debug::Log(count == 0 ? "There are no Shapes found" : "New shapes have been created");
}

} // namespace SVimba::Zorrin::Logic
