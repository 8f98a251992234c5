// A part of a game object. Components are owned by their game object and share its name;
// Behaviour adds the lifecycle hooks, Transform places the object.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"  // components hold each other through Ref<T>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    // Set on Transform and its subclasses: AddComponent refuses them at compile time.
    static constexpr bool kIsTransform = false;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Instantiate copies a component through this hook: return a fresh copy of the component's
    // values (not attached to any object), or nullptr when it cannot be copied (the default), in
    // which case the copy is left without it. Ref<T> members copied here that point into the
    // copied hierarchy are turned to the copy's parts by Instantiate; others stay.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    bool _destroyQueued = false;
};

}  // namespace engine

#include "platform/engine/GameObject.h"
