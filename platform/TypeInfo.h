// Run-time type information of components: the one place where a component class declares its
// settings (read from scene files) and its operations callable by name (UI bindings, delayed calls,
// routines started by name, messages). Headers use ENGINE_COMPONENT inside the class; the class's
// source file lists the settings and operations in ENGINE_REFLECT (see platform/Reflect.h).
#pragma once

#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

class Component;
class SceneObject;
class Routine;
class LoadContext;

// The argument of a call by name: nothing, a number, a text or a reference.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, Ref<Component>>;

std::string ValueToString(const Value& v);

struct FieldInfo {
    std::string name;
    // Reads the setting from scene data (an nlohmann::json behind the void pointer).
    std::function<void(void* owner, const void* json, LoadContext& ctx)> load;
};

// The per-frame hooks a class overrides; the world lists only those components for each pass.
enum HookMask : std::uint32_t {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookGUI = 1u << 2,
};

struct TypeInfo {
    std::string name;
    int executionOrder = 0; // lower starts first; ties keep scene order
    // A small number, unique in the process, given at registration (0: not registered yet).
    int id = 0;
    // The engine base class that declared itself with ENGINE_BASE (Renderer, Graphic, ...), if any.
    const TypeInfo* base = nullptr;
    std::uint32_t hooks = 0; // HookMask bits
    // Whether a component is of this C++ type; only for checking the ids against the class tree.
    bool (*isInstance)(const Component&) = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&, const Value&)>> methods;
    std::map<std::string, std::function<Routine(Component&)>> routines;

    const FieldInfo* FindField(const std::string& n) const;
    // This type or one derived from `other` (compares identities, no names).
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

class TypeRegistry {
public:
    static void Add(const TypeInfo* info);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
    // Type ids: 1, 2, ... in registration order; IdLimit is one more than the highest given so far.
    static int NewId();
    static int IdLimit();
};

template <class T> class TypeBuilder;
template <class S> class StructFields;

} // namespace Engine

// clang-format off
namespace Engine {
// A class that declares its own type information (ENGINE_COMPONENT or ENGINE_BASE in its body), so
// that its components are found by comparing type ids.
template <class T>
concept OwnTypeInfo = requires { typename T::EngineSelf; } && std::is_same_v<typename T::EngineSelf, T>;
// The type information of T's nearest base class that declares its own: every such class adds an
// overload as a hidden friend (found through T's base classes, the nearest one preferred); this one
// answers when there is none.
inline const TypeInfo* EngineNearestType(const void*, const void*) {
    return nullptr;
}
} // namespace Engine

// Declares the type information of class T (inside ENGINE_COMPONENT and ENGINE_BASE).
#define ENGINE_TYPE_DECLARATIONS(T)                                                                          \
public:                                                                                                      \
    using EngineSelf = T;                                                                                    \
    static const ::Engine::TypeInfo& StaticType();                                                           \
    template <class EngineQuery>                                                                             \
        requires(!std::is_same_v<EngineQuery, T>)                                                            \
    friend const ::Engine::TypeInfo* EngineNearestType(const T*, EngineQuery*) {                             \
        return &T::StaticType();                                                                             \
    }
// clang-format on

// Inside a component class: declares its type information and its copy.
#define ENGINE_COMPONENT(T)                                                                                  \
    ENGINE_TYPE_DECLARATIONS(T)                                                                              \
    const ::Engine::TypeInfo& GetType() const override {                                                     \
        return StaticType();                                                                                 \
    }                                                                                                        \
    std::unique_ptr<::Engine::Component> Clone() const override {                                            \
        return std::make_unique<T>(*this);                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

// Inside an abstract engine base class (Renderer, Graphic, Collider2D, Collider): gives it type
// information of its own (its source file defines it with ENGINE_REFLECT), so that the world can list
// every component derived from it.
#define ENGINE_BASE(T)                                                                                       \
    ENGINE_TYPE_DECLARATIONS(T)                                                                              \
                                                                                                             \
private:
