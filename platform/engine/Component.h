// A part of a game object. Components are owned by their game object and share its name;
// Behaviour adds the lifecycle hooks, Transform places the object.
//
// Copies: a component copied by Instantiate derives from engine::Cloneable<Self, Base>
// (Cloneable.h) and declares `bool operator==(const Self&) const = default;`. Its copy is a
// default-constructed component given the original's values by the implicit copy assignment, so
// every member is copied without a hand list; runtime state (subscriptions, routines, callbacks,
// caches, registry slots, spawned or owned objects) is held in engine::Transient<T>, which the
// copy leaves as its own constructor made it and which compares equal. A new designer value is
// thus copied and compared by default; only a new runtime member needs Transient.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"  // components hold each other through Ref<T>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    // Set on Transform and its subclasses: AddComponent refuses them at compile time.
    static constexpr bool kIsTransform = false;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const { return _transform; }

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Instantiate copies a component through this hook: return a fresh copy of the component's
    // values (not attached to any object), or nullptr when it cannot be copied (the default), in
    // which case the copy is left without it. Ref<T> members copied here that point into the
    // copied hierarchy are turned to the copy's parts by Instantiate; others stay.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Whether other (a copy of this component) holds the same scene values. Only components
    // derived from Cloneable can tell; the others answer nullopt.
    virtual std::optional<bool> SameSceneValues(const Component& other) const { return std::nullopt; }

    // The owner is not a value (see Object::operator==).
    bool operator==(const Component&) const { return true; }

    // A small number standing for the component's own type, given the first time it is asked
    // once the component is on an object (while it is built its type is not yet its own); 0
    // before. ComponentCast keys its kept offsets on it.
    std::uint32_t typeSlot() const {
        std::uint32_t slot = _typeSlot.value.load(std::memory_order_relaxed);
        if (slot == 0 && _gameObject != nullptr) {
            slot = TypeSlotOf(typeid(*this));
            _typeSlot.value.store(slot, std::memory_order_relaxed);
        }
        return slot;
    }
    // The number for a type, the same on every thread; a new type gets the next one.
    static std::uint32_t TypeSlotOf(const std::type_info& type);

protected:
    // Assigning values keeps the owner.
    Component& operator=(const Component&) { return *this; }

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // its object's, set with _gameObject
    bool _destroyQueued = false;
    // Kept by the component itself: a copy finds its own.
    struct TypeSlot {
        std::atomic<std::uint32_t> value{0};
        TypeSlot() = default;
        TypeSlot(const TypeSlot&) {}
        TypeSlot& operator=(const TypeSlot&) { return *this; }
    };
    mutable TypeSlot _typeSlot;
};

}  // namespace engine

#include "platform/engine/GameObject.h"
