// Object identity and the handle every component keeps to another object.
//
// A Ref<T> never dangles: it shares a small token with its target, and the engine empties the token
// when the target is really destroyed (at the end of the frame, or when a scene unloads). A Ref
// therefore reads as unset when it is empty or its target is gone, which is the presence test the
// game code uses everywhere. Nothing outside the engine keeps a raw pointer across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

class Object;

struct ObjectToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&);            // a copy is a new object with a new identity
    Object& operator=(const Object&); // keeps this object's identity
    virtual ~Object();

    std::int64_t GetInstanceID() const { return instanceId; }
    const std::shared_ptr<ObjectToken>& Token() const { return token; }

protected:
    // Takes over another object's identity, so that its handles now reach this object (a plain
    // transform replaced by a rect transform). The other object gets a fresh identity.
    void TakeIdentityFrom(Object& other);

private:
    friend class World;
    friend class SceneObject;
    std::shared_ptr<ObjectToken> token;
    std::int64_t instanceId;
};

class RefBase;

// While a subtree is copied, every handle constructed inside the copy registers here, so that
// handles pointing into the original subtree can be turned to the matching copy afterwards.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    static CloneScope* Active();
    void Map(const Object* original, Object* copy);
    // Turns every registered handle that points at a mapped original to its copy.
    void Remap();

private:
    friend class RefBase;
    std::unordered_set<RefBase*> refs;
    std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>> map;
    CloneScope* previous;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : token(o.token) { Register(); }
    RefBase(RefBase&& o) noexcept : token(std::move(o.token)) { Register(); }
    RefBase& operator=(const RefBase& o) {
        token = o.token;
        Register();
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        token = std::move(o.token);
        Register();
        return *this;
    }
    ~RefBase();

    Object* RawTarget() const { return token ? token->target : nullptr; }
    void Reset() { token.reset(); }

protected:
    explicit RefBase(const Object* o) : token(o ? o->Token() : nullptr) { Register(); }
    friend class CloneScope;
    void Register();
    std::shared_ptr<ObjectToken> token;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(AsObject(p)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<const RefBase&>(o)) {}

    T* Get() const { return static_cast<T*>(RawTarget()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return RawTarget() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Narrowing conversion: an empty Ref when the target is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
    static const Object* AsObject(T* p) { return p; }
};

} // namespace Engine
