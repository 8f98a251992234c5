// A reference to a scene object or component that reads as absent (null) once the object is
// destroyed; it never dereferences freed memory because it checks the object's liveness token.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/CopyRemap.h"
#include "platform/engine/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() { Note(); }
    Ref(std::nullptr_t) { Note(); }
    Ref(T* object) : _object(object) {
        if (object) {
            _token = static_cast<const Object*>(object)->liveToken();
            _retarget = &Retarget;
        }
        Note();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    Ref(const Ref& other) : _object(other._object), _token(other._token), _retarget(other._retarget) { Note(); }
    Ref(Ref&& other) noexcept : _object(other._object), _token(std::move(other._token)), _retarget(other._retarget) {
        Note();
    }
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() {
        if (detail::CopyRemap* remap = detail::CopyRemap::Active()) remap->Forget(this);
    }

    // Null when empty or destroyed.
    T* get() const { return (_token && *_token) ? _object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() {
        _object = nullptr;
        _token.reset();
    }

    // Two references are equal when they read the same object (all absent ones are equal), or
    // an original's part and its copy while a CopyComparison says so.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get() || (get() != nullptr && other.get() != nullptr &&
                                        detail::CopyComparison::SameCopy(_token.get(), other._token.get()));
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <typename U>
    friend class Ref;

    // Inside Instantiate a Ref made by a Clone hook is noted, so that it can be turned to the
    // copy's own part once the copy is complete (CopyRemap.h).
    void Note() {
        if (detail::CopyRemap* remap = detail::CopyRemap::Active()) remap->Note(this, &Ref::Rebind);
    }
    static void Rebind(void* self, const detail::CopyRemap& remap) {
        Ref& ref = *static_cast<Ref*>(self);
        if (ref._retarget != nullptr && ref.get() != nullptr) ref._retarget(ref, remap);
    }
    // Made where T is complete (a Ref to a forward-declared type is noted like any other).
    static void Retarget(Ref& ref, const detail::CopyRemap& remap) {
        Object* copy = remap.CopyOf(static_cast<const Object*>(ref._object));
        if (copy == nullptr) return;
        if (T* typed = dynamic_cast<T*>(copy)) {
            ref._object = typed;
            ref._token = copy->liveToken();
        }
    }

    T* _object = nullptr;
    std::shared_ptr<const bool> _token;
    void (*_retarget)(Ref&, const detail::CopyRemap&) = nullptr;
};

}  // namespace engine
