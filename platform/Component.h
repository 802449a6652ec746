// Scene objects and their components (declarations; include platform/SceneObject.h).
//
// A SceneObject has a name, a tag, a layer, an own active flag, a transform and ordered children
// (kept by its transform). Components are owned by their object. The lifecycle, the frame order
// and the deferred destruction are written down in platform/World.h.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/TypeInfo.h"
#include "platform/Watched.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class Collider2D;
class Routine;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual const TypeInfo& GetType() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Lifecycle hooks, in the order the engine calls them (see platform/World.h).
    virtual void OnCreate() {}     // when the object is created (first active)
    virtual void OnEnable() {}     // every time it becomes active and enabled
    virtual void OnStart() {}      // once, before its first frame
    virtual void OnUpdate() {}     // every frame
    virtual void OnLateUpdate() {} // after every frame's updates
    virtual void OnGUI() {}        // when the immediate-mode GUI is drawn
    virtual void OnDisable() {}    // when it stops being active and enabled
    virtual void OnDestroy() {}    // when destroyed (only if it was created)
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    SceneObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;

    // Enabled and on an active object.
    bool isActiveAndEnabled() const;

    // Starts a routine hosted on this component; it runs synchronously up to its first wait.
    void StartCoroutine(Routine routine);
    // Starts a routine registered under this name; an unknown name logs an error.
    void StartCoroutine(const std::string& routineName);
    void StopAllCoroutines();
    // Calls the operation registered under this name after a delay of game time.
    void Invoke(const std::string& methodName, float seconds);
    void CancelInvoke();

    template <class T> T* GetComponent() const;

    Watched<bool, Component> enabled{this, true};

protected:
    // `enabled` was written with a new value (a renderer tells the frame's draw list).
    virtual void EnabledChanged() {}

private:
    template <class, class> friend class Watched;
    // Tells the start pass and the object's tree too (Transform::TreeStamp).
    void FieldChanged();
    void StartWhenEnabled(); // tells the world's start pass (World.cpp)
    friend class SceneObject;
    friend class World;
    SceneObject* owner = nullptr;
    bool created = false;
    bool started = false;
    bool enabledHookRan = false; // OnEnable ran without a matching OnDisable
    bool pendingDestroy = false;
    std::int64_t order = 0; // creation order, for stable sorts
    // The world's lists of active components (see World::Active): this component's place in each
    // list it is in (-1: not in it), and its position in scene order when they were last sorted.
    static constexpr int kListKinds = 6; // its type, two base types, update, late update, GUI
    std::int32_t listSlot[kListKinds] = {-1, -1, -1, -1, -1, -1};
    std::int64_t sceneOrder = 0;
};

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "New Game Object");
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    // A new empty active root object in the running world, created synchronously.
    static SceneObject* Create(const std::string& name);

    std::string name;
    std::string tag = "Untagged";
    // Which cameras see the object's renderers: a change is one a frame cannot trace to a few of
    // them, so it checks every renderer then.
    Watched<int, SceneObject> layer{this, 0};

    bool activeSelf() const { return ownActive; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Transform* transform() const { return transformPtr; }
    bool IsPendingDestroy() const { return pendingDestroy; }
    bool IsTemplate() const { return isTemplate; }
    // Whether the object survives scene loads: its root was handed to DontDestroyOnLoad.
    bool KeptAcrossLoads() const;

    template <class T> T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const; // nearest self-or-ancestor
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Sends a message to every component that registered an operation of this name; no receiver is no error.
    void SendMessage(const std::string& methodName, const Value& arg = {}, bool requireReceiver = false);

    // Lookups over the running world's active objects.
    static SceneObject* Find(const std::string& name);
    static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class, class> friend class Watched;
    void FieldChanged();
    void AttachTransform(std::unique_ptr<Transform> t);
    std::vector<std::unique_ptr<Component>> components;
    Transform* transformPtr = nullptr;
    bool ownActive = true;
    bool pendingDestroy = false;
    bool isTemplate = false;
    bool kept = false;              // survives scene loads (roots only)
    bool listed = false;            // in the active hierarchy: its components are in the world's lists
    std::int64_t sceneIndex = 0;    // its place in scene order when the lists were last sorted
    std::uint64_t pendingSince = 0; // the world's pass count when it was marked for destruction
};

template <class T> T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

// The component as T when it is one (T with type information of its own; compares type ids).
template <class T> T* ComponentCast(Component* c) {
    return c && c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}
template <class T> const T* ComponentCast(const Component* c) {
    return c && c->GetType().IsA(T::StaticType()) ? static_cast<const T*>(c) : nullptr;
}

// Classes with type information of their own are found by comparing type ids; others (interfaces,
// abstract game classes) by a cast.
template <class T> T* SceneObject::GetComponent() const {
    if constexpr (OwnTypeInfo<T>) {
        const TypeInfo& type = T::StaticType();
        for (auto& c : components)
            if (c->GetType().IsA(type)) return static_cast<T*>(c.get());
    } else {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (OwnTypeInfo<T>) {
        const TypeInfo& type = T::StaticType();
        for (auto& c : components)
            if (c->GetType().IsA(type)) out.push_back(static_cast<T*>(c.get()));
    } else {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

} // namespace Engine
