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

// Set while Clone assigns a component's values: Transient members keep their own then. Set
// while SameSceneValues compares two components: any two Transient members are equal then.
// Outside them a Transient copies, assigns and compares as a plain T.
inline thread_local bool t_copyingComponent = false;
inline thread_local bool t_comparingComponents = false;

struct FlagScope {
    explicit FlagScope(bool& flag) : _flag(flag), _was(flag) { _flag = true; }
    ~FlagScope() { _flag = _was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& _flag;
    bool _was;
};

// Whether T's == can be instantiated (a container's == is declared for any element type).
template <typename T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <typename A, typename B>
struct Comparable<std::pair<A, B>> : std::bool_constant<Comparable<A>::value && Comparable<B>::value> {};
template <typename T>
requires requires {
    typename T::value_type;
} &&(!std::is_scalar_v<T>)struct Comparable<T>
    : std::bool_constant<std::equality_comparable<T> && Comparable<typename T::value_type>::value> {};

template <typename T>
bool TransientEqual(const T& a, const T& b) {
    if (t_comparingComponents) return true;
    if constexpr (Comparable<T>::value) return a == b;
    else return &a == &b;
}

// Transient of a class type: is a T (members and operators read as usual).
template <typename T>
class TransientObject : public T {
public:
    using T::T;
    TransientObject() = default;
    TransientObject(const T& value) : T(value) {}
    TransientObject(T&& value) : T(std::move(value)) {}
    TransientObject(const TransientObject&) = default;
    TransientObject(TransientObject&&) = default;
    TransientObject& operator=(const TransientObject& other) {
        if constexpr (std::is_copy_assignable_v<T>) {
            if (!t_copyingComponent) T::operator=(static_cast<const T&>(other));
        }
        return *this;
    }
    TransientObject& operator=(TransientObject&& other) noexcept {
        if (!t_copyingComponent) T::operator=(static_cast<T&&>(other));
        return *this;
    }
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, TransientObject>) TransientObject& operator=(U&& value) {
        T::operator=(std::forward<U>(value));
        return *this;
    }

    template <typename U>
    requires std::same_as<U, TransientObject>
    friend bool operator==(const U& a, const U& b) { return TransientEqual<T>(a, b); }
};

// Transient of a scalar (number, flag, enum, pointer): converts to and from T.
template <typename T>
class TransientValue {
public:
    TransientValue() = default;
    explicit TransientValue(T value) : _value(value) {}  // explicit: a ?: with a T stays a T
    TransientValue(const TransientValue&) = default;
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
    T operator->() const requires std::is_pointer_v<T> { return _value; }
    template <typename U>
    TransientValue& operator+=(const U& d) {
        _value += d;
        return *this;
    }
    template <typename U>
    TransientValue& operator-=(const U& d) {
        _value -= d;
        return *this;
    }
    TransientValue& operator++() {
        ++_value;
        return *this;
    }
    TransientValue& operator--() {
        --_value;
        return *this;
    }
    T operator++(int) { return _value++; }
    T operator--(int) { return _value--; }

    template <typename U>
    requires std::same_as<U, TransientValue>
    friend bool operator==(const U& a, const U& b) { return TransientEqual<T>(a._value, b._value); }

private:
    T _value{};
};

}  // namespace detail

// Runtime state of a component: a component's copy keeps what its own constructor made, and it
// takes no part in the comparison of scene values. Elsewhere it reads as a plain T.
template <typename T>
using Transient = std::conditional_t<std::is_class_v<T>, detail::TransientObject<T>, detail::TransientValue<T>>;

// An owned part held by pointer (null or one T) that copies and compares as its value: a copy
// owns a copy of the part.
template <typename T>
class CopiedPtr : public std::unique_ptr<T> {
public:
    using std::unique_ptr<T>::unique_ptr;
    using std::unique_ptr<T>::operator=;
    CopiedPtr() = default;
    CopiedPtr(std::unique_ptr<T> owned) : std::unique_ptr<T>(std::move(owned)) {}
    CopiedPtr(const CopiedPtr& other) : std::unique_ptr<T>(other ? std::make_unique<T>(*other) : nullptr) {}
    CopiedPtr(CopiedPtr&&) noexcept = default;
    CopiedPtr& operator=(const CopiedPtr& other) {
        if (this != &other) this->reset(other ? new T(*other) : nullptr);
        return *this;
    }
    CopiedPtr& operator=(CopiedPtr&&) noexcept = default;

    template <typename U>
    requires std::same_as<U, CopiedPtr>
    friend bool operator==(const U& a, const U& b) { return (!a && !b) || (a && b && *a == *b); }
};

template <typename Derived, typename Base = Behaviour>
class Cloneable : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        // A subclass not on Cloneable itself is not copied as its base: it is left out, as any
        // component without a Clone.
        if (typeid(*this) != typeid(Derived)) return nullptr;
        auto copy = std::make_unique<Derived>();
        detail::FlagScope copying(detail::t_copyingComponent);
        *copy = self();
        return copy;
    }

    std::optional<bool> SameSceneValues(const Component& other) const override {
        using Own = decltype(&Derived::operator==);
        static_assert(std::is_same_v<Own, bool (Derived::*)(const Derived&) const> ||
                          std::is_same_v<Own, bool (Derived::*)(const Derived&) const noexcept>,
                      "a Cloneable component declares bool operator==(const Self&) const = default;");
        if (typeid(*this) != typeid(Derived)) return std::nullopt;  // a subclass not on Cloneable
        if (typeid(other) != typeid(Derived)) return false;
        detail::FlagScope comparing(detail::t_comparingComponents);
        return self() == static_cast<const Derived&>(other);
    }

    bool operator==(const Cloneable&) const = default;

protected:
    Cloneable() = default;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace engine
