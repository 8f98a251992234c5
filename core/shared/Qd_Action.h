// A callback with an identity, so the same callback can be unsubscribed again: two actions are
// the same when they call the same function, or the same member function on the same object, or
// carry the same caller-given key.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Qd {

template <typename... Args>
class Qd_Action {
public:
    Qd_Action() = default;

    Qd_Action(void (*function)(Args...)) : _call(function), _target(nullptr), _kind(typeid(void)) {
        StoreBytes(function);
    }

    template <typename C>
    Qd_Action(C* object, void (C::*method)(Args...))
        : _call([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }),
          _target(object),
          _kind(typeid(method)) {
        StoreBytes(method);
    }

    // A lambda or other callable; actions built with the same key are the same.
    Qd_Action(const void* key, std::function<void(Args...)> call)
        : _call(std::move(call)), _target(key), _kind(typeid(Qd_Action)) {}

    void operator()(Args... args) const { _call(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_call); }

    bool operator==(const Qd_Action& other) const {
        return _target == other._target && _kind == other._kind && _bytes == other._bytes;
    }

private:
    template <typename TPointer>
    void StoreBytes(const TPointer& pointer) {
        static_assert(sizeof(TPointer) <= sizeof(_bytes), "callable identity does not fit");
        std::memcpy(_bytes.data(), &pointer, sizeof(TPointer));
    }

    std::function<void(Args...)> _call;
    const void* _target = nullptr;
    std::type_index _kind{typeid(void)};
    std::array<unsigned char, 2 * sizeof(void*)> _bytes{};
};

}  // namespace Qd
