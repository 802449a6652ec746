/*
 * Runs an event's bound calls and then its code listeners, looking each bound operation up by name
 * at the moment of the call.
 */
#include "platform/Event.h"

#include "platform/Debug.h"
#include "platform/World.h"

namespace Engine {

void Event::Invoke() {
    // Copies: a handler may rebind or destroy the event's owner.
    std::vector<PersistentCall> bound = calls;
    // A listener added by a handler during this run waits for the next Invoke.
    std::vector<std::function<void()>> added = listeners;
    for (auto& call : bound) {
        if (call.target) {
            if (!World::CallByName(*call.target, call.method, call.argument))
                Debug::LogWarning("No operation '" + call.method + "' on " + call.target->GetType().name);
            // A live component target settles the call: targetObject is not tried, even after a
            // failure.
            continue;
        }
        if (!call.targetObject) continue; // unset target: nothing to call
        bool called = false;
        for (auto& c : call.targetObject->Components())
            if (World::CallByName(*c, call.method, call.argument)) {
                called = true;
                break;
            }
        if (!called)
            Debug::LogWarning("No operation '" + call.method + "' on object " + call.targetObject->name);
    }
    for (auto& fn : added) fn();
}

} // namespace Engine
