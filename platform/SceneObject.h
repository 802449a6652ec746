// Scene objects and their components.
//
// A SceneObject has a name, a tag, a layer, an own active flag, a transform and ordered children
// (kept by its transform). Components are owned by their object. The lifecycle, the frame order
// and the deferred destruction are written down in platform/World.h.
#pragma once

#include "platform/Component.h"
#include "platform/Transform.h"

namespace Engine {

template <class T> T* SceneObject::AddComponent() {
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transformPtr)) return existing;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        AttachTransform(std::move(t));
        return raw;
    } else {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (Transform* t = transformPtr; t; t = t->parent())
        if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (int i = 0; i < transformPtr->childCount(); ++i) {
        SceneObject* child = transformPtr->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf()) continue;
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

} // namespace Engine
