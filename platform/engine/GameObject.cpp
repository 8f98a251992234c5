/*
 * Creates game objects, attaches components to them and keeps each object's cached
 * active-in-hierarchy flag in step with the tree. Creation links the object and its Transform both
 * ways, gives the scene ownership, joins the parent's children or the scene's roots, and works out
 * the flag last. SetActive and Attach finish changing the object's own state before they call
 * Lifecycle. The activity and death watchers are process-wide function pointers, and a later
 * setter call replaces the earlier one.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ActivityWatch.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TreeChanges.h"

namespace engine {
namespace {

void (*s_activityWatchers[kActivitySlots])(GameObject*) = {};
void (*s_deathWatcher)(Component*) = nullptr;

}  // namespace

// The slot indexes the array unchecked, so it must lie from 0 to kActivitySlots - 1. A watcher
// hears of an object only once WatchActivity has set the same slot's bit on it.
void SetActivityWatcher(void (*watcher)(GameObject*), int slot) { s_activityWatchers[slot] = watcher; }
void WatchActivity(GameObject* object, int slot) { object->_activityWatched |= (1u << slot); }
void SetDeathWatcher(void (*watcher)(Component*)) { s_deathWatcher = watcher; }
void TellDeath(Component* component) {
    if (s_deathWatcher) s_deathWatcher(component);
}

GameObject::GameObject(std::string name, Scene* scene) : _scene(scene) { SetName(std::move(name)); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    if (parent && !IsLive(parent)) {
        Debug::LogError("GameObject::Create: the parent given for '" + name +
                        "' is destroyed; it was created at the root");
        parent = nullptr;
    }
    // Chosen after a destroyed parent has been dropped, so such a parent's scene is not used.
    Scene& scene = parent ? parent->gameObject()->scene() : SceneManager::SceneForNewObject();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), &scene));
    // The raw pointers are taken here because the moves below empty both unique_ptrs.
    GameObject* go = owned.get();
    Transform* t = transform.get();
    t->_gameObject = go;
    t->_transform = t;
    go->_transform = t;
    go->_components.push_back(t);
    go->_owned.push_back(std::move(transform));
    go->_sceneOrder = ++s_sceneOrders;
    // Read before the push, so it is the place the object lands in: with three objects already
    // listed, it is 3.
    go->_sceneIndex = scene._objects.size();
    scene._objects.push_back(std::move(owned));
    SceneManager::NoteComponent(go, t);
    t->_parent = parent;
    t->NoteHierarchyChange();
    if (parent) {
        parent->_children.push_back(t);
        parent->NoteHierarchyChange(true);
    } else {
        scene._roots.push_back(t);
    }
    // Needs the parent link set above. The flag starts out true, so this changes it only under an
    // inactive parent.
    go->RefreshActiveInHierarchy();
    return go;
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = ParentObject();
    const bool active = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return;  // the subtree already agrees
    _activeInHierarchy = active;
    // Watchers run once this object's flag is set but before its children are refreshed, so a
    // watcher that looks at descendants still finds their old flags.
    if (_activityWatched)
        for (int slot = 0; slot < kActivitySlots; ++slot)
            if ((_activityWatched & (1u << slot)) && s_activityWatchers[slot]) s_activityWatchers[slot](this);
    for (Transform* child : _transform->_children) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsLive(this)) return;
    const bool was = activeInHierarchy();
    _activeSelf = active;
    Transform::NoteTreeChangeAt(_transform);
    _transform->DropHitTestNote();
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so only the object's own flag changes and
    // Lifecycle is not called.
    if (was == now) return;
    if (now) Lifecycle::Activated(this);
    else Lifecycle::Deactivated(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_transform = _transform;
    _owned.push_back(std::move(component));
    if (!IsLive(this)) {
        // Kept (dead) until the object's memory goes, so the caller's pointer stays valid.
        Debug::LogError("AddComponent: '" + name() + "' is destroyed; the component was not added");
        c->MarkDead();
        return;
    }
    _components.push_back(c);
    ++_componentAdds;
    SceneManager::NoteComponent(this, c);
    Transform::NoteTreeChangeAt(_transform);
    if (_transform) _transform->DropHitTestNote();
    // Comes last, so GetComponent already finds the component when Lifecycle handles it.
    Lifecycle::Attached(c);
}

const GameObject* GameObject::ParentObject() const {
    return _transform && _transform->parent() ? _transform->parent()->gameObject() : nullptr;
}

namespace {

// Returns false once the visit asked to stop.
bool VisitFrom(const GameObject* go, bool includeInactive, const std::function<bool(const GameObject*)>& visit) {
    // Returning true skips this subtree but lets the visit go on with the siblings.
    if (!includeInactive && !go->activeInHierarchy()) return true;
    if (!visit(go)) return false;
    for (Transform* child : go->transform()->children())
        if (!VisitFrom(child->gameObject(), includeInactive, visit)) return false;
    return true;
}

}  // namespace

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const {
    if (IsLive(this)) VisitFrom(this, includeInactive, visit);
}

}  // namespace engine
