// A bindable event: calls bound in scene data (a target component or object, an operation name and
// at most one fixed argument), then listeners added in code, in the order they were added.
// The copy of an object (Instantiate) takes only the bound calls of its events: they are settings,
// while the listeners belong to the code that added them, which subscribes the copy again if it
// wants to. Copying an event by itself copies both.
#pragma once

#include "platform/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct PersistentCall {
    Ref<Component> target;         // this component, or
    Ref<SceneObject> targetObject; // the first component of this object that has the operation
    std::string method;
    Value argument;
};

class Event {
public:
    std::vector<PersistentCall> calls;

    Event() = default;
    Event(const Event& other) : calls(other.calls) {
        if (!CloneScope::Active()) listeners = other.listeners;
    }
    Event& operator=(const Event& other) {
        if (this == &other) return *this;
        calls = other.calls;
        listeners = CloneScope::Active() ? std::vector<std::function<void()>>{} : other.listeners;
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;
    ~Event() = default;

    void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    std::size_t ListenerCount() const { return listeners.size(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners;
};

} // namespace Engine
