// A bindable event: calls bound in scene data (a target component or object, an operation name and
// at most one fixed argument), then listeners added in code, in the order they were added.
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

    void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    std::size_t ListenerCount() const { return listeners.size(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners;
};

} // namespace Engine
