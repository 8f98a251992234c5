// Copies of components without hand-written field lists. A component derives from
// Cloneable<Self, Base> and declares `bool operator==(const Self&) const = default;`: Clone then
// default-constructs a component (its constructor runs as for any new one) and gives it the
// original's values by the implicit copy assignment, and SameSceneValues is the defaulted
// equality, so every member is copied and compared. Runtime state is held in Transient<T>: a
// copy keeps the value its own constructor gave it, and any two compare equal.
#pragma once
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"

namespace engine {

namespace detail {

// Set while Clone assigns a component's values: Transient members keep their own then. Outside
// it a Transient assigned from another takes its value, as a plain member would.
inline thread_local bool t_copyingComponent = false;

// Transient of a class type: is a T (members and operators read as usual).
template <typename T>
class TransientObject : public T {
public:
    using T::T;
    TransientObject() = default;
    TransientObject(const T& value) : T(value) {}
    TransientObject(T&& value) : T(std::move(value)) {}
    TransientObject(const TransientObject&) : T() {}
    TransientObject(TransientObject&&) noexcept : T() {}
    TransientObject& operator=(const TransientObject& other) {
        if (!t_copyingComponent) T::operator=(static_cast<const T&>(other));
        return *this;
    }
    TransientObject& operator=(TransientObject&& other) noexcept {
        if (!t_copyingComponent) T::operator=(static_cast<T&&>(other));
        return *this;
    }
    using T::operator=;

    template <typename U>
        requires std::same_as<U, TransientObject>
    friend bool operator==(const U&, const U&) {
        return true;
    }
};

// Transient of a scalar (number, flag, enum, pointer): converts to and from T.
template <typename T>
class TransientValue {
public:
    TransientValue() = default;
    TransientValue(T value) : _value(value) {}
    TransientValue(const TransientValue&) {}
    TransientValue& operator=(const TransientValue& other) {
        if (!t_copyingComponent) _value = other._value;
        return *this;
    }
    TransientValue& operator=(T value) {
        _value = value;
        return *this;
    }
    operator T&() { return _value; }
    operator const T&() const { return _value; }
    T& get() { return _value; }
    const T& get() const { return _value; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return _value;
    }
    template <typename U> TransientValue& operator+=(const U& d) { _value += d; return *this; }
    template <typename U> TransientValue& operator-=(const U& d) { _value -= d; return *this; }
    TransientValue& operator++() { ++_value; return *this; }
    TransientValue& operator--() { --_value; return *this; }
    T operator++(int) { return _value++; }
    T operator--(int) { return _value--; }

    template <typename U>
        requires std::same_as<U, TransientValue>
    friend bool operator==(const U&, const U&) {
        return true;
    }

private:
    T _value{};
};

}  // namespace detail

// Runtime state of a component: a copy keeps what its constructor made, and it takes no part in
// the comparison of scene values.
template <typename T>
using Transient = std::conditional_t<std::is_class_v<T>, detail::TransientObject<T>, detail::TransientValue<T>>;

template <typename Derived, typename Base = Behaviour>
class Cloneable : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Derived>();
        struct Copying {
            Copying() { detail::t_copyingComponent = true; }
            ~Copying() { detail::t_copyingComponent = false; }
        } copying;
        *copy = self();
        return copy;
    }

    std::optional<bool> SameSceneValues(const Component& other) const override {
        using Own = decltype(&Derived::operator==);
        static_assert(std::is_same_v<Own, bool (Derived::*)(const Derived&) const> ||
                          std::is_same_v<Own, bool (Derived::*)(const Derived&) const noexcept>,
                      "a Cloneable component declares bool operator==(const Self&) const = default;");
        if (typeid(other) != typeid(Derived)) return false;
        return self() == static_cast<const Derived&>(other);
    }

    bool operator==(const Cloneable&) const = default;

protected:
    Cloneable() = default;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace engine
