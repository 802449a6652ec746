// Run-time type information of components: the one place where a component class declares its
// settings (read from scene files) and its operations callable by name (UI bindings, delayed calls,
// routines started by name, messages). Headers use ENGINE_COMPONENT inside the class; the class's
// source file lists the settings and operations in ENGINE_REFLECT (see platform/Reflect.h).
#pragma once

#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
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

struct TypeInfo {
    std::string name;
    int executionOrder = 0; // lower starts first; ties keep scene order
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&, const Value&)>> methods;
    std::map<std::string, std::function<Routine(Component&)>> routines;

    const FieldInfo* FindField(const std::string& n) const;
};

class TypeRegistry {
public:
    static void Add(const TypeInfo* info);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
};

template <class T> class TypeBuilder;
template <class S> class StructFields;

} // namespace Engine

// Inside a component class: declares its type information and its copy.
#define ENGINE_COMPONENT(T)                                                                                  \
public:                                                                                                      \
    static const ::Engine::TypeInfo& StaticType();                                                           \
    const ::Engine::TypeInfo& GetType() const override {                                                     \
        return StaticType();                                                                                 \
    }                                                                                                        \
    std::unique_ptr<::Engine::Component> Clone() const override {                                            \
        return std::make_unique<T>(*this);                                                                   \
    }                                                                                                        \
                                                                                                             \
private:
