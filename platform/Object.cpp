/*
 * Keeps object identity in shared tokens, so handles are redirected by changing tokens and no
 * object has to know its handles.
 */
#include "platform/Object.h"

namespace Engine {

namespace {
std::int64_t nextInstanceId = 1;
CloneScope* activeScope = nullptr;
} // namespace

Object::Object() : token(std::make_shared<ObjectToken>(ObjectToken{this})), instanceId(nextInstanceId++) {}

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) {
    return *this;
}

Object::~Object() {
    if (token) token->target = nullptr;
}

// Exchanges both tokens and ids, then repairs the targets: handles to either object now reach the
// other one.
void Object::TakeIdentityFrom(Object& other) {
    token->target = nullptr;
    std::swap(token, other.token);
    std::swap(instanceId, other.instanceId);
    token->target = this;
    other.token->target = &other;
}

CloneScope::CloneScope() : previous(activeScope) {
    activeScope = this;
}

// Scopes nest, so they must end in reverse order of creation.
CloneScope::~CloneScope() {
    activeScope = previous;
}

CloneScope* CloneScope::Active() {
    return activeScope;
}

void CloneScope::Map(const Object* original, Object* copy) {
    map[original->Token().get()] = copy->Token();
}

void CloneScope::Remap() {
    for (RefBase* r : refs) {
        // Handles to objects outside the copied subtree find no entry and keep their target.
        if (!r->token) continue;
        auto it = map.find(r->token.get());
        if (it != map.end()) r->token = it->second;
    }
    refs.clear();
}

void RefBase::Register() {
    if (activeScope && token) activeScope->refs.insert(this);
}

// Without this, Remap could write to a handle that no longer exists.
RefBase::~RefBase() {
    if (activeScope) activeScope->refs.erase(this);
}

} // namespace Engine
