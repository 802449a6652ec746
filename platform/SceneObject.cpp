/*
 * Implements objects and their components, handing coroutines, delayed calls, searches and
 * activation changes to the current World. An object owns its components and keeps a direct
 * pointer to the one that is its transform. The hierarchy exists only between transforms, so
 * questions about parents, such as whether an object is active, are answered by walking them.
 * Templates change state without the world being told.
 */
#include "platform/SceneObject.h"

#include "platform/Debug.h"
#include "platform/RenderChanges.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace Engine {

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

void Component::FieldChanged() {
    // Covers a component that was disabled until now and has not started yet; one that has started
    // is not started again.
    if (enabled && !started) StartWhenEnabled();
    EnabledChanged();
    if (Transform* t = transform()) t->TellTree();
}

const std::string& Component::name() const {
    static const std::string none;
    return owner ? owner->name : none;
}

bool Component::isActiveAndEnabled() const {
    return enabled && owner && owner->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    World::Current().StartRoutine(this, std::move(routine));
}

void Component::StartCoroutine(const std::string& routineName) {
    auto it = GetType().routines.find(routineName);
    if (it == GetType().routines.end()) {
        Debug::LogError("Coroutine '" + routineName + "' couldn't be started: no such routine on " +
                        GetType().name);
        return;
    }
    StartCoroutine(it->second(*this));
}

void Component::StopAllCoroutines() {
    World::Current().StopRoutines(this);
}

void Component::Invoke(const std::string& methodName, float seconds) {
    World::Current().InvokeLater(this, methodName, seconds);
}

void Component::CancelInvoke() {
    World::Current().CancelInvokes(this);
}

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

void SceneObject::FieldChanged() {
    RenderChanges::NoteAll();
}

SceneObject::~SceneObject() {
    // Components go first (their destructors may still read the transform), the transform last.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (it->get() != transformPtr) it->reset();
    // The loop left empty slots and the transform; this destroys the transform, after everything
    // that might read it.
    components.clear();
}

SceneObject* SceneObject::Create(const std::string& name) {
    return World::Current().CreateObject(name);
}

bool SceneObject::activeInHierarchy() const {
    // One inactive ancestor is enough: a child whose own flag is true still counts as inactive
    // below it.
    for (const Transform* t = transformPtr; t; t = t->parent())
        if (!t->gameObject()->ownActive) return false;
    return true;
}

bool SceneObject::KeptAcrossLoads() const {
    // Only the root's flag counts, so setting it on a child has no effect on that child.
    return transformPtr && transformPtr->root()->gameObject()->kept;
}

void SceneObject::SetActive(bool value) {
    if (ownActive == value) return;
    // Taken before the write, so the world can compare. Below an inactive parent it is false both
    // before and after, and nothing has really changed.
    bool wasActive = activeInHierarchy();
    ownActive = value;
    if (!isTemplate && World::HasCurrent()) World::Current().ActiveStateChanged(this, wasActive);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // Ownership passes from the Component pointer to a Transform pointer; without the release
        // both would delete it.
        c.release();
        AttachTransform(std::unique_ptr<Transform>(t));
        return transformPtr;
    }
    raw->owner = this;
    raw->order = World::HasCurrent() ? World::Current().NextOrder() : 0;
    components.push_back(std::move(c));
    // Comes after the owner, the order and the list entry are set, so the world is told of a fully
    // attached component.
    if (!isTemplate && World::HasCurrent()) World::Current().ComponentAdded(raw);
    return raw;
}

void SceneObject::AttachTransform(std::unique_ptr<Transform> t) {
    t->owner = this;
    if (!transformPtr) {
        transformPtr = t.get();
        components.insert(components.begin(), std::move(t));
        return;
    }
    // Replace the old transform in place: same identity, same place in the hierarchy.
    Transform* old = transformPtr;
    Transform* fresh = t.get();
    // Both transforms exist side by side until the end of this function. Parent and children are
    // relinked to the new one first, so no link in the hierarchy is left on the old one.
    fresh->TakeIdentityFrom(*old);
    fresh->localRot = old->localRot;
    fresh->localScl = old->localScl;
    fresh->parentPtr = old->parentPtr;
    fresh->children = old->children;
    for (Transform* c : fresh->children) c->parentPtr = fresh;
    if (fresh->parentPtr)
        for (auto& sib : fresh->parentPtr->children)
            if (sib == old) sib = fresh;
    Vector3 p = old->localPosition();
    transformPtr = fresh;
    fresh->SetLocalPosition(p);
    // Filling the slot destroys the old transform, so everything taken from it must be read before
    // this.
    for (auto& c : components)
        if (c.get() == old) c = std::move(t);
}

void SceneObject::SendMessage(const std::string& methodName, const Value& arg, bool requireReceiver) {
    bool received = false;
    // Copy the list: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    // A component added by a receiver during the loop is not in this list and does not get the
    // message.
    for (auto& c : components) targets.emplace_back(c.get());
    for (auto& c : targets)
        if (c && World::CallByName(*c, methodName, arg)) received = true;
    if (!received && requireReceiver)
        Debug::LogError("SendMessage " + methodName + " has no receiver on " + name);
}

SceneObject* SceneObject::Find(const std::string& n) {
    return World::Current().FindByName(n);
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& t) {
    return World::Current().FindWithTag(t);
}

} // namespace Engine
