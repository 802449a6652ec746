// A field that tells its owner when a write changes it, so that what is kept from it (a renderer's
// mesh, its place in a frame's draw list) is checked only after a change rather than every frame.
//
// It reads as the value and is written by assignment; a write that leaves the value as it was does
// not count. A write calls `Owner::FieldChanged()` of the object the field belongs to, found from
// the field's own address: the field keeps its offset inside the owner, so it costs no pointer and
// the fields of a copied owner tell the copy. Parts of a value are changed through Edit(), which
// counts as a change. Only the owner copies a field: a loose copy would tell no owner.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

template <class T, class Owner> class Watched {
public:
    template <class... A>
    explicit Watched(Owner* owner, A&&... args)
        : value(std::forward<A>(args)...),
          offset(static_cast<std::uint32_t>(reinterpret_cast<const char*>(this) -
                                            reinterpret_cast<const char*>(owner))) {}
    ~Watched() = default;

    operator const T&() const { return value; }
    const T& Value() const { return value; }
    // Reaches into the value: a pointer's target, else the value's members (read only).
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return value;
        else if constexpr (requires { value.operator->(); })
            return value.operator->();
        else
            return &value;
    }
    decltype(auto) operator*() const requires requires(const T& v) { *v; }
    { return *value; }
    explicit operator bool() const requires requires(const T& v) { static_cast<bool>(v); }
    { return static_cast<bool>(value); }

    template <class U>
    requires(!std::is_same_v<U, Watched>) && requires(const T& v, const U& u) { v == u; }
    bool operator==(const U& u) const { return value == u; }

    bool operator==(const Watched& o) const { return value == o.value; }

    Watched& operator=(const T& v) {
        if (!(value == v)) {
            value = v;
            Changed();
        }
        return *this;
    }
    Watched& operator=(T&& v) {
        if (!(value == v)) {
            value = std::move(v);
            Changed();
        }
        return *this;
    }
    Watched& operator=(const Watched& o) { return *this = o.value; }
    Watched& operator++() { return *this = static_cast<T>(value + 1); }
    template <class U> Watched& operator+=(const U& u) { return *this = static_cast<T>(value + u); }
    template <class U> Watched& operator-=(const U& u) { return *this = static_cast<T>(value - u); }
    template <class U> Watched& operator*=(const U& u) { return *this = static_cast<T>(value * u); }
    template <class U> Watched& operator/=(const U& u) { return *this = static_cast<T>(value / u); }

    // Arithmetic on the value (a member operator of T is not found through the conversion).
    template <class U>
    friend auto operator+(const Watched& a, const U& b) -> decltype(std::declval<const T&>() + b) {
        return a.value + b;
    }
    template <class U>
    friend auto operator-(const Watched& a, const U& b) -> decltype(std::declval<const T&>() - b) {
        return a.value - b;
    }
    template <class U>
    friend auto operator*(const Watched& a, const U& b) -> decltype(std::declval<const T&>() * b) {
        return a.value * b;
    }
    template <class U>
    friend auto operator/(const Watched& a, const U& b) -> decltype(std::declval<const T&>() / b) {
        return a.value / b;
    }
    friend auto operator-(const Watched& a) requires requires(const T& v) { -v; }
    { return -a.value; }

    // The value to change in place (a gradient's keys): counted as a change now, before the write.
    T& Edit() {
        Changed();
        return value;
    }

private:
    friend Owner;
    Watched(const Watched& o) = default; // the same field of a copied owner: the same offset
    void Changed() {
        auto* at = reinterpret_cast<char*>(this) - offset;
        reinterpret_cast<Owner*>(at)->FieldChanged();
    }
    T value;
    std::uint32_t offset;
};

} // namespace Engine
