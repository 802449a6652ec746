/*
 * Keeps a linear list of actions and a pointer to the last applied one: entries up to the pointer
 * are in effect, later ones are undone and can be redone. Undo works on the entry at the pointer
 * and then steps back, while redo steps forward first. Adding an action drops the undone tail, so
 * there is only one line of history. Each change to the list or pointer ends by setting the two
 * buttons to match.
 */
#include "core/VimbaQorviHistory.h"

#include "core/VimbaQorviShapePart.h"
#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/World.h"

namespace SVimba::Zorrin::Logic {

// An element whose object was destroyed by other means keeps its place in the pool, so that the
// pointer and the buttons follow the same rules; only the work on the object is skipped.

void VimbaQorviHistory::UnDo() {
    if (pointer < 0) return;
    const VimbaElement& e = pool[static_cast<std::size_t>(pointer)];
    Engine::Transform* target = e.transform.Get();
    if (target) {
        std::int32_t order = e.sortingOrder;
        if (e.type == VimbaElement::EType::Color) {
            auto* part = target->GetComponent<VimbaQorviShapePart>();
            // The colour to restore comes from the nearest earlier colour entry of the same part.
            // With red at index 0 and blue at index 2 on one part, undoing blue finds red; undoing
            // red finds nothing and falls back to white and the part's initial order.
            const VimbaElement* prev = getPreviousElementOf(e, pointer - 1);
            if (prev) {
                if (part) part->targetColor = prev->color;
                order = prev->sortingOrder;
            } else {
                if (part) {
                    part->targetColor = Engine::Color::white();
                    order = part->initialSortingOrder;
                }
            }
        } else if (target->gameObject()->activeSelf()) {
            // The object is only hidden, so that redo can show it again; it is destroyed when a
            // new action drops its entry.
            target->gameObject()->SetActive(false);
        }
        SetSortingOrder(target, order);
    }
    --pointer;
    CheckUnDoRedoButtonsStatus();
}

void VimbaQorviHistory::Redo() {
    std::int32_t i = pointer + 1;
    if (i >= GetPoolSize()) return;
    pointer = i;
    const VimbaElement& e = pool[static_cast<std::size_t>(i)];
    if (Engine::Transform* target = e.transform.Get()) {
        if (e.type == VimbaElement::EType::Color) {
            if (auto* part = target->GetComponent<VimbaQorviShapePart>()) part->targetColor = e.color;
        } else {
            target->gameObject()->SetActive(!target->gameObject()->activeSelf());
        }
        SetSortingOrder(target, e.sortingOrder);
    }
    CheckUnDoRedoButtonsStatus();
}

const VimbaQorviHistory::VimbaElement* VimbaQorviHistory::getPreviousElementOf(const VimbaElement& element,
                                                                               std::int32_t index) const {
    // Undoing the entry at index 0 passes -1, which means there is no earlier entry.
    if (index < 0 || index >= GetPoolSize()) return nullptr;
    Engine::Transform* object = element.transform.Get();
    for (std::int32_t i = index; i >= 0; --i) {
        const VimbaElement& candidate = pool[static_cast<std::size_t>(i)];
        // The null test keeps two entries whose objects are gone from matching each other, since
        // both would yield null.
        if (candidate.type == element.type && object && candidate.transform.Get() == object)
            return &candidate;
    }
    return nullptr;
}

void VimbaQorviHistory::AddToPool(const VimbaElement& element) {
    if (!gameObject() || gameObject()->IsPendingDestroy()) return;
    VimbaElement added = element; // the argument may refer into the tail dropped below
    // Runs from the end so that erasing leaves the lower indices valid. With five entries and the
    // pointer at 2, it drops 4 and then 3, and the new entry lands at index 3.
    for (std::int32_t i = GetPoolSize() - 1; i >= pointer + 1; --i) {
        const VimbaElement& dropped = pool[static_cast<std::size_t>(i)];
        // Redo can no longer reach a dropped object entry, so its hidden object goes too. A colour
        // entry refers to a shape part, which must stay.
        if (dropped.type == VimbaElement::EType::Object && dropped.transform)
            Engine::Destroy(dropped.transform->gameObject());
        pool.erase(pool.begin() + i);
    }
    // Taken before the push, when the size equals the index the new entry will get.
    pointer = GetPoolSize();
    pool.push_back(std::move(added));
    CheckUnDoRedoButtonsStatus();
}

// Drops the newest entry without reverting its effect or destroying its object.
void VimbaQorviHistory::RemoveLastElement() {
    if (pool.empty()) return;
    pool.pop_back();
    // Removing an undone element of an all-undone pool leaves nothing applied: the pointer stays at -1,
    // never below, or the next redo or new action would index before the pool.
    if (pointer > -1) --pointer;
    CheckUnDoRedoButtonsStatus();
}

// Only the list is emptied: the objects its entries refer to are neither destroyed nor shown or
// hidden here.
void VimbaQorviHistory::CleanPool() {
    pool.clear();
    pointer = -1;
    CheckUnDoRedoButtonsStatus();
}

std::int32_t VimbaQorviHistory::GetPoolSize() const {
    return static_cast<std::int32_t>(pool.size());
}

std::int32_t VimbaQorviHistory::GetPointer() const {
    return pointer;
}

void VimbaQorviHistory::CheckUnDoRedoButtonsStatus() {
    auto findButton = [](const char* name) -> Engine::Button* {
        Engine::SceneObject* o = Engine::SceneObject::Find(name);
        return o ? o->GetComponent<Engine::Button>() : nullptr;
    };
    // The buttons are looked up by name on first need and then kept; while one is missing, each
    // call tries again.
    if (!undoBtn) undoBtn = findButton("UndoButton");
    if (!redoBtn) redoBtn = findButton("RedoButton");
    if (!undoBtn || !redoBtn) {
        Engine::Debug::LogError("Undefined Undo/Redo references");
        return;
    }
    std::int32_t n = GetPoolSize();
    // The empty pool must be tested first: its pointer of -1 equals n - 1, so the next branch
    // would enable undo with nothing to undo.
    if (n == 0) {
        DisableButton(undoBtn.Get());
        DisableButton(redoBtn.Get());
    } else if (pointer == n - 1) {
        EnableButton(undoBtn.Get());
        DisableButton(redoBtn.Get());
    } else if (pointer == -1) {
        DisableButton(undoBtn.Get());
        EnableButton(redoBtn.Get());
    } else {
        EnableButton(undoBtn.Get());
        EnableButton(redoBtn.Get());
    }
}

// The result may be an undone entry, as the pointer is not consulted, and it is valid only until
// the pool next changes.
const VimbaQorviHistory::VimbaElement* VimbaQorviHistory::GetLastElement() const {
    return pool.empty() ? nullptr : &pool.back();
}

void VimbaQorviHistory::EnableButton(Engine::Button* btn) {
    if (btn) btn->interactable = true;
}

void VimbaQorviHistory::DisableButton(Engine::Button* btn) {
    if (btn) btn->interactable = false;
}

void VimbaQorviHistory::SetSortingOrder(Engine::Transform* target, std::int32_t sortingOrder) {
    if (!target) return;
    // The line renderer is tried only when there is no sprite renderer; a target with neither is
    // left as it is.
    if (auto* sprite = target->GetComponent<Engine::SpriteRenderer>())
        sprite->sortingOrder = sortingOrder;
    else if (auto* line = target->GetComponent<Engine::LineRenderer>())
        line->sortingOrder = sortingOrder;
}

ENGINE_REFLECT(VimbaQorviHistory, t) {
    t.Field("undoBtn", &VimbaQorviHistory::undoBtn);
    t.Field("redoBtn", &VimbaQorviHistory::redoBtn);
    t.Method("UnDo", &VimbaQorviHistory::UnDo);
    t.Method("Redo", &VimbaQorviHistory::Redo);
    t.Method("RemoveLastElement", &VimbaQorviHistory::RemoveLastElement);
    t.Method("CleanPool", &VimbaQorviHistory::CleanPool);
    t.Method("CheckUnDoRedoButtonsStatus", &VimbaQorviHistory::CheckUnDoRedoButtonsStatus);
}

} // namespace SVimba::Zorrin::Logic
