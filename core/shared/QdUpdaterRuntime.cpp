/*
 * Holds the shared list of updaters and steps it once a frame. Registration creates the host on
 * demand, and its Awake claims the instance reference. Stopping only marks an updater; Update is
 * the one place that takes it off the list, after its step.
 */
#include "core/shared/QdUpdaterRuntime.h"

#include <utility>

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"

namespace Qd {

namespace {

engine::Ref<QdUpdaterRuntime>& InstanceRef() { return QdResettableStatic<engine::Ref<QdUpdaterRuntime>>(); }

}  // namespace

QdUpdaterRuntime* QdUpdaterRuntime::Instance() { return InstanceRef().get(); }

void QdUpdaterRuntime::AddUpdater(std::shared_ptr<IQdUpdater> updater) {
    if (!Instance()) engine::GameObject::Create(kObjectName)->AddComponent<QdUpdaterRuntime>();
    // Read again because the new component's Awake is what fills the reference.
    if (QdUpdaterRuntime* runtime = Instance()) runtime->_updaters.push_back(std::move(updater));
}

void QdUpdaterRuntime::RemoveUpdater(IQdUpdater* updater) {
    if (Instance() && updater) updater->Stop();
}

void QdUpdaterRuntime::Awake() {
    // A second runtime destroys its own object, leaving the first one's list untouched.
    if (Instance() && Instance() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = engine::Ref<QdUpdaterRuntime>(this);
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void QdUpdaterRuntime::OnEnable() {
    if (_sceneLoaded.Active()) return;
    _sceneLoaded = engine::SceneManager::sceneLoaded().SubscribeScoped([this](engine::Scene&) { OnSceneLoaded(); });
}

void QdUpdaterRuntime::OnDisable() { _sceneLoaded.Reset(); }

// Backwards, removing in place; updaters added during the pass are appended and wait for the
// next frame.
void QdUpdaterRuntime::Update() {
    for (std::size_t i = _updaters.size(); i-- > 0;) {
        // The raw pointer stays good if OnUpdate adds an updater and the vector reallocates; a
        // reference to the element would not.
        IQdUpdater* updater = _updaters[i].get();
        updater->OnUpdate();
        // Erasing at i shifts only entries already stepped or just added, so the next lower index
        // is still right.
        if (updater->IsUpdaterCompleted()) _updaters.erase(_updaters.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void QdUpdaterRuntime::OnSceneLoaded() {
    for (const auto& updater : _updaters)
        if (!updater->IsDontDestroyOnLoad()) updater->Stop();
}

}  // namespace Qd
