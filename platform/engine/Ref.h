// A reference to a scene object or component that reads as absent (null) once the object is
// destroyed; it never dereferences freed memory because it checks the object's liveness token.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object) _token = static_cast<const Object*>(object)->liveToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // Null when empty or destroyed.
    T* get() const { return (_token && *_token) ? _object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() { _object = nullptr; _token.reset(); }

    // Two references are equal when they read the same object (all absent ones are equal).
    template <typename U>
    bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* _object = nullptr;
    std::shared_ptr<const bool> _token;
};

}  // namespace engine
