// Declaring a component's settings and named operations, in its source file:
//
//   ENGINE_REFLECT(VimbaQorviTool, t) {
//       t.ExecutionOrder(0);                          // optional: lower starts first
//       t.Field("feature", &VimbaQorviTool::feature); // a setting read from scene files
//       t.Method("EnableSelection", &VimbaQorviTool::EnableSelection); // callable by name, 0 or 1 argument
//       t.Routine("RecordMouse", &Recorder::RecordMouse);              // routine started by name
//   }
//
// Setting types: bool, integers, float, double, enums (by number), std::string, Vector2/3/4,
// Color, Quaternion (Euler degrees), Rect, Gradient, Event, Ref<T> to objects and components,
// std::shared_ptr to Sprite, Texture, Material, AudioClip and Font, std::vector of any of these, and
// structs that declare `static void Reflect(Engine::StructFields<S>&)`. The scene-file format is
// described in platform/SceneFile.h.
#pragma once

#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Gradient.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

using Json = nlohmann::json;
class World;

// Where a setting is read: for log lines naming file, object and field, and for references.
class LoadContext {
public:
    std::string file;
    std::string object;
    std::string field;

    void Error(const std::string& what) const;
    // Error lines written through this context so far: a setter applies its value only when
    // reading it wrote none.
    int ErrorCount() const { return errors; }
    // Only the names (file, object, field), for a deferred log line. A deferred step must keep this,
    // never a whole copy: a copy holds the steps deferred so far, each holding its own copy, so
    // copies of copies would grow exponentially with the references in a file.
    LoadContext Location() const {
        LoadContext l;
        l.file = file;
        l.object = object;
        l.field = field;
        l.world = world;
        return l;
    }
    // References resolve after every object of the file exists.
    void Defer(std::function<void()> fn) { fixups.push_back(std::move(fn)); }
    void RunFixups();

    // A reference value: {"ref": id}, a bare id, {"template": "templates/x.json"} (its root), or
    // {"template": "...", "ref": id} (an object or component inside that template).
    Object* Resolve(const Json& v);
    std::map<long long, Object*> ids;
    World* world = nullptr;

private:
    std::vector<std::function<void()>> fixups;
    mutable int errors = 0;
};

// Numbers of scene data. A whole number (an integer, or a float without a fraction) from lo to hi;
// a finite number whose magnitude is at most `limit`. Anything else is one error line and false.
bool ReadWholeNumber(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx);
bool ReadFiniteNumber(const Json& j, double limit, double& out, LoadContext& ctx);
// A value as a log line shows it: short, and a value nested deep is not written out (writing it
// out recurses once per level).
std::string ShortText(const Json& j);
// A reference value reduced to what resolving it reads ({"ref", "template"}), so a deferred step
// keeps a small copy whatever else the value holds; false with an error line when it is no
// reference.
bool ReferenceValue(const Json& j, Json& out, LoadContext& ctx);

template <class T> struct FieldCodec;

template <class T>
concept HasStructReflect = requires(StructFields<T>& f) {
    T::Reflect(f);
};

template <class S> class StructFields {
public:
    template <class M> StructFields& Field(const char* name, M S::*member) {
        fields.push_back({name, [member](void* owner, const void* j, LoadContext& ctx) {
                              FieldCodec<M>::Read(*static_cast<const Json*>(j),
                                                  static_cast<S*>(owner)->*member, ctx);
                          }});
        return *this;
    }
    std::vector<FieldInfo> fields;
};

// Reads every key of `obj` as the setting of that name; keys listed in `skipped` are not settings.
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& obj, LoadContext& ctx,
                const std::string& typeName, std::initializer_list<std::string_view> skipped = {});

template <class T> struct FieldCodec {
    // The range of an integer type as long long (the top of unsigned 64-bit types is cut).
    template <class I> static constexpr long long Lowest() {
        return static_cast<long long>(std::numeric_limits<I>::min());
    }
    template <class I> static constexpr long long Highest() {
        if constexpr (std::numeric_limits<I>::digits >= std::numeric_limits<long long>::digits)
            return std::numeric_limits<long long>::max();
        else
            return static_cast<long long>(std::numeric_limits<I>::max());
    }
    static void Read(const Json& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return ctx.Error("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            long long v = 0;
            if (ReadWholeNumber(j, Lowest<T>(), Highest<T>(), v, ctx)) out = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            double v = 0;
            if (ReadFiniteNumber(j, static_cast<double>(std::numeric_limits<T>::max()), v, ctx))
                out = static_cast<T>(v);
        } else if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) return ctx.Error("expected an enumeration value (a number)");
            using U = std::underlying_type_t<T>;
            long long v = 0;
            if (ReadWholeNumber(j, Lowest<U>(), Highest<U>(), v, ctx)) out = static_cast<T>(v);
        } else if constexpr (HasStructReflect<T>) {
            if (!j.is_object()) return ctx.Error("expected an object");
            StructFields<T> f;
            T::Reflect(f);
            ReadFields(f.fields, &out, j, ctx, "struct");
        } else {
            static_assert(sizeof(T) == 0, "no scene-file codec for this setting type");
        }
    }
};

template <> struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx);
};
template <> struct FieldCodec<Vector2> { static void Read(const Json& j, Vector2& out, LoadContext& ctx); };
template <> struct FieldCodec<Vector3> { static void Read(const Json& j, Vector3& out, LoadContext& ctx); };
template <> struct FieldCodec<Vector4> { static void Read(const Json& j, Vector4& out, LoadContext& ctx); };
template <> struct FieldCodec<Color> { static void Read(const Json& j, Color& out, LoadContext& ctx); };
template <> struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& out, LoadContext& ctx);
};
template <> struct FieldCodec<Rect> { static void Read(const Json& j, Rect& out, LoadContext& ctx); };
template <> struct FieldCodec<Gradient> { static void Read(const Json& j, Gradient& out, LoadContext& ctx); };
template <> struct FieldCodec<Event> { static void Read(const Json& j, Event& out, LoadContext& ctx); };
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(const Json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx);
};
template <> struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(const Json& j, std::shared_ptr<Texture>& out, LoadContext& ctx);
};
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
};
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const Json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
};
template <> struct FieldCodec<std::shared_ptr<Font>> {
    static void Read(const Json& j, std::shared_ptr<Font>& out, LoadContext& ctx);
};

template <class U> struct FieldCodec<Ref<U>> {
    static void Read(const Json& j, Ref<U>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        Json ref;
        if (!ReferenceValue(j, ref, ctx)) return;
        LoadContext where = ctx.Location();
        ctx.Defer([&out, j = std::move(ref), where, &ctx]() mutable {
            Object* o = ctx.Resolve(j);
            if (!o) return where.Error("reference not found: " + j.dump());
            if (auto* t = dynamic_cast<U*>(o)) {
                out = Ref<U>(t);
                return;
            }
            if constexpr (std::is_base_of_v<Component, U>) {
                SceneObject* so = dynamic_cast<SceneObject*>(o);
                if (!so)
                    if (auto* c = dynamic_cast<Component*>(o)) so = c->gameObject();
                if (so) {
                    if constexpr (std::is_base_of_v<Transform, U>) {
                        if (auto* t = dynamic_cast<U*>(so->transform())) {
                            out = Ref<U>(t);
                            return;
                        }
                    }
                    if (auto* c = so->GetComponent<U>()) {
                        out = Ref<U>(c);
                        return;
                    }
                }
            } else if constexpr (std::is_same_v<U, SceneObject>) {
                if (auto* c = dynamic_cast<Component*>(o)) {
                    out = Ref<U>(c->gameObject());
                    return;
                }
            }
            where.Error("reference has the wrong type: " + j.dump());
        });
    }
};

// A watched field reads as its value and is written once, so that only a new value counts as a change.
template <class V, class O> struct FieldCodec<Watched<V, O>> {
    static void Read(const Json& j, Watched<V, O>& out, LoadContext& ctx) {
        V v = out;
        FieldCodec<V>::Read(j, v, ctx);
        out = std::move(v);
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list");
        out.clear();
        out.reserve(j.size()); // references into the elements are deferred: no reallocation after this
        for (std::size_t i = 0; i < j.size(); ++i) {
            out.emplace_back();
            std::string field = ctx.field;
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Read(j[i], out.back(), ctx);
            ctx.field = field;
        }
    }
};

// Conversion of a call's argument to an operation's parameter.
template <class A> bool ValueTo(const Value& v, A& out) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        if (auto* f = std::get_if<float>(&v)) {
            // Only a float the parameter can hold (cut to a whole number, as a cast does).
            using N = typename std::conditional_t<std::is_enum_v<D>, std::underlying_type<D>,
                                                  std::type_identity<D>>::type;
            const double d = std::trunc(static_cast<double>(*f));
            if (!(d >= static_cast<double>(std::numeric_limits<N>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<N>::max())))
                return false;
            return out = static_cast<D>(static_cast<N>(d)), true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<D>(*f), true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<D, Value>) {
        out = v;
        return true;
    } else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_pointer_t<D>;
        Object* o = nullptr;
        if (auto* r = std::get_if<Ref<SceneObject>>(&v)) o = r->Get();
        if (auto* r = std::get_if<Ref<Component>>(&v)) o = r->Get();
        out = nullptr;
        if (!o) return true; // an absent argument reaches the operation as none
        if constexpr (std::is_same_v<P, SceneObject>) {
            if (auto* so = dynamic_cast<SceneObject*>(o))
                out = so;
            else if (auto* c = dynamic_cast<Component*>(o))
                out = c->gameObject();
        } else {
            if (auto* t = dynamic_cast<P*>(o))
                out = t;
            else if (auto* so = dynamic_cast<SceneObject*>(o))
                out = so->template GetComponent<P>();
            else if (auto* c = dynamic_cast<Component*>(o))
                out = c->template GetComponent<P>();
        }
        return true;
    } else {
        static_assert(sizeof(D) == 0, "unsupported parameter type for a call by name");
    }
}

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& i) : info(i) {}

    TypeBuilder& ExecutionOrder(int order) {
        info.executionOrder = order;
        return *this;
    }
    template <class M, class B> TypeBuilder& Field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        info.fields.push_back({name, [member](void* owner, const void* j, LoadContext& ctx) {
                                   B* self = static_cast<T*>(static_cast<Component*>(owner));
                                   FieldCodec<M>::Read(*static_cast<const Json*>(j), self->*member, ctx);
                               }});
        return *this;
    }
    // A setting applied through code rather than stored in one member. A setter that returns a
    // text checks the value: a non-empty text refuses it and is the error line (the setting keeps
    // what it had).
    template <class V, class Fn> TypeBuilder& Setter(const char* name, Fn fn) {
        info.fields.push_back({name, [fn](void* owner, const void* j, LoadContext& ctx) {
                                   V v{};
                                   int errors = ctx.ErrorCount();
                                   FieldCodec<V>::Read(*static_cast<const Json*>(j), v, ctx);
                                   // A value that could not be read is not applied: the setting keeps
                                   // what it had.
                                   if (ctx.ErrorCount() != errors) return;
                                   T& self = *static_cast<T*>(static_cast<Component*>(owner));
                                   if constexpr (std::is_void_v<std::invoke_result_t<Fn&, T&, V&>>) {
                                       fn(self, v);
                                   } else {
                                       std::string refused = fn(self, v);
                                       if (!refused.empty()) ctx.Error(refused);
                                   }
                               }});
        return *this;
    }
    template <class Fn> TypeBuilder& Setter(const char* name, Fn fn) {
        return SetterDeduced(name, fn, &Fn::operator());
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*fn)()) {
        info.methods[name] = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class C, class A> TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
        info.methods[name] = [fn, n = std::string(name)](Component& c, const Value& v) {
            std::remove_cvref_t<A> a{};
            if (!ValueTo(v, a)) {
                LogBadArgument(n, c);
                return;
            }
            (static_cast<T&>(c).*fn)(a);
        };
        return *this;
    }
    template <class C> TypeBuilder& Routine(const char* name, ::Engine::Routine (C::*fn)()) {
        info.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    template <class Fn, class L, class R, class V>
    TypeBuilder& SetterDeduced(const char* name, Fn fn, R (L::*)(T&, V) const) {
        return Setter<std::remove_cvref_t<V>>(name, fn);
    }
    static void LogBadArgument(const std::string& method, Component& c);
    TypeInfo& info;
};

void LogBadCallArgument(const std::string& method, const std::string& type);
template <class T> void TypeBuilder<T>::LogBadArgument(const std::string& method, Component& c) {
    LogBadCallArgument(method, c.GetType().name);
}

// The hooks a class overrides: the member pointer names the class that declares the one it inherits.
template <class T> constexpr std::uint32_t OverriddenHooks() {
    std::uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) hooks |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) hooks |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) hooks |= HookGUI;
    return hooks;
}

template <class T> const TypeInfo& BuildType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    static TypeInfo info;
    if (info.name.empty()) {
        info.name = name;
        if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
        info.base = EngineNearestType(static_cast<const T*>(nullptr), static_cast<T*>(nullptr));
        info.hooks = OverriddenHooks<T>();
        info.id = TypeRegistry::NewId();
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> b(info);
        reflect(b);
        TypeRegistry::Add(&info);
    }
    return info;
}

} // namespace Engine

// Defines the component's type information and registers it; the body lists settings and operations.
#define ENGINE_REFLECT(T, builder)                                                                           \
    static void EngineReflect_##T(::Engine::TypeBuilder<T>& builder);                                        \
    const ::Engine::TypeInfo& T::StaticType() {                                                              \
        static const ::Engine::TypeInfo& info = ::Engine::BuildType<T>(#T, &EngineReflect_##T);              \
        return info;                                                                                         \
    }                                                                                                        \
    [[maybe_unused]] static const bool engineRegistered_##T = (T::StaticType(), true);                       \
    static void EngineReflect_##T([[maybe_unused]] ::Engine::TypeBuilder<T>& builder)
