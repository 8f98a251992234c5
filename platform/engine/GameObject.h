// A named object in a scene: a tag, a layer, an active flag, a Transform (always its first
// component) and more components. Game objects are owned by their scene and created with Create.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Object.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // Creates an active object under parent, or at the root of the active scene (of the scene
    // being built while a scene builder runs).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a Transform subclass in place of the plain Transform (RectTransform for UI):
    // GameObject::Create<RectTransform>("Panel", canvas).
    template <typename TTransform, typename... Args>
    static GameObject* Create(std::string name, Transform* parent = nullptr, Args&&... args) {
        static_assert(TTransform::kIsTransform, "Create<T> takes a Transform type");
        return CreateWithTransform(std::move(name), std::make_unique<TTransform>(std::forward<Args>(args)...), parent);
    }
    ~GameObject() override;

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) {
        _tag = std::move(tag);
        NotePlaceChange();  // which camera is the main one
        ++detail::tagChanges;
    }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    // Kept by SetActive and SetParent over the whole subtree, so a query walks no parents.
    bool activeInHierarchy() const { return _activeInHierarchy && IsLive(this); }
    void SetActive(bool active);

    Transform* transform() const { return _transform; }
    Scene& scene() const { return *_scene; }

    // Adds a component; on an active object a Behaviour gets Awake and OnEnable before this returns.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        static_assert(!T::kIsTransform, "an object has one Transform: use GameObject::Create<T>");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // Type queries over live components, in the order they were added.
    template <typename T>
    T* GetComponent() const {
        for (Component* c : _components)
            if (T* t = Match<T>(c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (Component* c : _components)
            if (T* t = Match<T>(c)) found.push_back(t);
        return found;
    }
    // Adds the live T components to found, in order: GetComponents without a list of its own.
    template <typename T>
    void AppendComponents(std::vector<T*>& found) const {
        for (Component* c : _components)
            if (T* t = Match<T>(c)) found.push_back(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitHierarchy(includeInactive, [&](const GameObject* go) {
            go->AppendComponents(found);
            return true;
        });
        return found;
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    // Every live component, the Transform first.
    const std::vector<Component*>& components() const { return _components; }
    // Rises with each component added, so a note of what the components do holds while it stays.
    std::uint32_t componentAdds() const { return _componentAdds; }
    // The trigger contacts' note: the hooks (Behaviour::TriggerHook bits) that no behaviour here
    // has, as found while componentAdds() was at. A component destroyed since only
    // takes hooks away, so the note still holds.
    struct QuietHooks {
        std::uint32_t at = 0;
        std::uint8_t hooks = 0;
    };
    QuietHooks& quietTriggerHooks() const { return _quietTriggerHooks; }
    // The canvas groups' note: whether any component here was a canvas group while
    // componentAdds() was at (walks up the groups pass the objects without one).
    struct GroupNote {
        std::uint32_t at = 0;
        bool any = false;
    };
    GroupNote& canvasGroupNote() const { return _canvasGroupNote; }

private:
    friend class Lifecycle;
    friend class SceneManager;
    friend class Transform;
    friend class Scene;
    friend class Prefabs;
    friend void WatchActivity(GameObject* object, int slot);

    GameObject(std::string name, Scene* scene);
    static GameObject* CreateWithTransform(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void Attach(std::unique_ptr<Component> component);
    const GameObject* ParentObject() const;
    // Sets the cached hierarchy flag of this object and its descendants from the active flags.
    void RefreshActiveInHierarchy();
    // Calls visit(object) over this object and its descendants while it returns true.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const;

    template <typename T>
    static T* Match(Component* c) {
        if (!IsLive(c)) return nullptr;
        return ComponentCast<T>(c);
    }

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // this and every ancestor active
    bool _destroyQueued = false;
    bool _hasDeadComponents = false;
    unsigned char _activityWatched = 0;  // a bit per slot, see ActivityWatch.h
    Scene* _scene = nullptr;
    // Rises with each object placed in a scene's list: a scene's list is in this order.
    std::uint64_t _sceneOrder = 0;
    std::size_t _sceneIndex = 0;  // where it stands in its scene's list
    static inline std::uint64_t s_sceneOrders = 0;
    Transform* _transform = nullptr;
    std::vector<Component*> _components;  // live ones, in order
    std::uint32_t _componentAdds = 1;
    mutable QuietHooks _quietTriggerHooks;
    mutable GroupNote _canvasGroupNote;
    std::vector<std::unique_ptr<Component>> _owned;  // live and destroyed, freed at frame end
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
