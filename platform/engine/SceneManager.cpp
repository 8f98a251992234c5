#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <exception>
#include <map>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
constexpr const char* kDefaultSceneName = "Untitled";

struct PendingOp {
    bool load;
    std::string name;
    bool additive;
    std::shared_ptr<void> state;  // AsyncOperation::State, kept opaque here
};

struct Scenes {
    std::map<std::string, std::function<void(Scene&)>, std::less<>> builders;  // kept across resets
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept;                   // DontDestroyOnLoad
    std::vector<std::unique_ptr<Scene>> unloaded;  // kept so a Scene& stays valid until the reset
    Scene* active = nullptr;
    std::vector<Scene*> building;
    std::vector<PendingOp> pending;
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;
};

Scenes& S() {
    static Scenes& s = engine::ProcessState::Make<Scenes>();
    return s;
}

Scene* FindLoaded(std::string_view name) {
    for (auto& scene : S().loaded)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

}  // namespace

void SceneManager::UnloadNow(Scene& scene) {
    auto& s = S();
    for (GameObject* root : scene.GetRootGameObjects()) Lifecycle::DestroyNow(root);
    scene._loaded = false;
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != s.loaded.end()) {
        s.unloaded.push_back(std::move(*it));
        s.loaded.erase(it);
    }
    if (s.active == &scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    s.sceneUnloaded.Invoke(scene);
}

Scene* SceneManager::LoadNow(std::string_view name, bool additive) {
    App::RunPendingStartupHooks();
    auto& s = S();
    auto builder = s.builders.find(name);
    if (builder == s.builders.end()) {
        Debug::LogError("SceneManager: no scene named '" + std::string(name) +
                        "' is registered; register its builder with SceneManager::RegisterScene");
        return nullptr;
    }
    if (!additive) {
        while (!s.loaded.empty()) UnloadNow(*s.loaded.back());
    }
    s.loaded.push_back(std::make_unique<Scene>(std::string(name)));
    Scene& scene = *s.loaded.back();
    const auto build = builder->second;  // the builder may register scenes
    scene._building = true;
    s.building.push_back(&scene);
    try {
        build(scene);
    } catch (const std::exception& e) {
        Debug::LogError("SceneManager: building scene '" + scene.name() + "' failed: " + e.what());
    }
    s.building.pop_back();
    scene._building = false;
    scene._loaded = true;
    if (!additive || !s.active) s.active = &scene;
    // Awake and OnEnable once the whole scene is built, so builders can wire references first.
    for (GameObject* root : scene.GetRootGameObjects()) Lifecycle::Activated(root);
    s.sceneLoaded.Invoke(scene);
    return &scene;
}

Event<>& AsyncOperation::completed() const {
    static Event<>& none = engine::ProcessState::Make<Event<>>();
    return _state ? _state->completed : none;
}

void SceneManager::RegisterScene(std::string name, std::function<void(Scene&)> builder) {
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(std::string_view name) { return S().builders.count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : S().builders) names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name, bool additive) { return LoadNow(name, additive) != nullptr; }

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, bool additive) {
    if (!IsSceneRegistered(name)) {
        Debug::LogError("SceneManager: no scene named '" + std::string(name) +
                        "' is registered; register its builder with SceneManager::RegisterScene");
        return {};
    }
    AsyncOperation op;
    op._state = std::make_shared<AsyncOperation::State>();
    S().pending.push_back({true, std::string(name), additive, op._state});
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!FindLoaded(name)) {
        Debug::LogError("SceneManager: cannot unload '" + std::string(name) + "', no loaded scene has that name");
        return {};
    }
    if (S().loaded.size() == 1) {
        Debug::LogError("SceneManager: cannot unload '" + std::string(name) + "', it is the last loaded scene");
        return {};
    }
    AsyncOperation op;
    op._state = std::make_shared<AsyncOperation::State>();
    S().pending.push_back({false, std::string(name), false, op._state});
    return op;
}

void SceneManager::ProcessPending() {
    auto ops = std::move(S().pending);  // operations queued while these run wait a frame
    S().pending.clear();
    for (auto& op : ops) {
        if (op.load) {
            LoadNow(op.name, op.additive);
        } else if (Scene* scene = FindLoaded(op.name); scene && S().loaded.size() > 1) {
            UnloadNow(*scene);
        } else {
            Debug::LogError("SceneManager: could not unload '" + op.name + "'; it is not loaded or is the last scene");
        }
        auto* state = static_cast<AsyncOperation::State*>(op.state.get());
        state->progress = 1.f;
        state->done = true;
        state->completed.Invoke();
    }
}

Scene& SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        if (s.loaded.empty()) {
            s.loaded.push_back(std::make_unique<Scene>(kDefaultSceneName));
            s.loaded.back()->_loaded = true;
        }
        s.active = s.loaded.front().get();
    }
    return *s.active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == S().kept.get()) {
        Debug::LogError("SceneManager::SetActiveScene: '" + scene.name() + "' is not a loaded scene");
        return false;
    }
    S().active = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) { return FindLoaded(name); }

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!IsLive(object)) return;
    if (object->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad: only root objects can be kept, and '" + object->name() + "' has a parent",
                          object);
        return;
    }
    auto& s = S();
    if (!s.kept) {
        s.kept = std::make_unique<Scene>(kKeptSceneName);
        s.kept->_loaded = true;
    }
    if (&object->scene() == s.kept.get()) return;
    const bool wasHeld = object->scene()._building;
    object->transform()->Detach();
    MoveToScene(object, *s.kept);
    s.kept->_roots.push_back(object->transform());
    if (wasHeld) Lifecycle::Activated(object);  // it left a scene whose builder holds hooks back
}

Event<Scene&>& SceneManager::sceneLoaded() { return S().sceneLoaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }

GameObject* SceneManager::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject* go) {
        if (go->CompareTag(tag)) found = go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachObject(false, [&](GameObject* go) {
        if (go->CompareTag(tag)) found.push_back(go);
        return true;
    });
    return found;
}

void SceneManager::ForEachObject(bool includeInactive, const std::function<bool(GameObject*)>& visit) {
    auto& s = S();
    auto visitScene = [&](Scene& scene) {
        for (std::size_t i = 0; i < scene._objects.size(); ++i) {
            GameObject* go = scene._objects[i].get();
            if (!IsLive(go) || (!includeInactive && !go->activeInHierarchy())) continue;
            if (!visit(go)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < s.loaded.size(); ++i)
        if (!visitScene(*s.loaded[i])) return;
    if (s.kept) visitScene(*s.kept);
}

bool SceneManager::QueryOrder(const GameObject* object, std::pair<std::size_t, std::uint64_t>& key) {
    if (!IsLive(object)) return false;
    auto& s = S();
    const Scene* scene = object->_scene;
    for (std::size_t i = 0; i < s.loaded.size(); ++i)
        if (s.loaded[i].get() == scene) {
            key = {i, object->_sceneOrder};
            return true;
        }
    if (s.kept && s.kept.get() == scene) {
        key = {s.loaded.size(), object->_sceneOrder};
        return true;
    }
    return false;
}

Scene& SceneManager::SceneForNewObject() {
    auto& s = S();
    return s.building.empty() ? GetActiveScene() : *s.building.back();
}

void SceneManager::MoveToScene(GameObject* object, Scene& scene) {
    Scene& from = object->scene();
    auto it = std::find_if(from._objects.begin(), from._objects.end(), [&](auto& p) { return p.get() == object; });
    if (it != from._objects.end()) {
        object->_sceneOrder = ++GameObject::s_sceneOrders;
        scene._objects.push_back(std::move(*it));
        from._objects.erase(it);
    }
    object->_scene = &scene;
    if (object->_hasDeadComponents || !IsLive(object)) scene._anyDead = true;
    for (Transform* child : object->transform()->_children) MoveToScene(child->gameObject(), scene);
}

void SceneManager::FreeDestroyed() {
    if (!Lifecycle::TakeAnyDead()) return;
    // Only scenes where something died: the kept templates' scene is swept only when one of its own dies.
    auto sweep = [](Scene& scene) {
        if (!scene._anyDead) return;
        scene._anyDead = false;
        auto& objects = scene._objects;
        objects.erase(std::remove_if(objects.begin(), objects.end(), [](auto& go) { return !IsLive(go.get()); }),
                      objects.end());
        for (auto& go : objects) {
            if (!go->_hasDeadComponents) continue;
            auto& owned = go->_owned;
            owned.erase(std::remove_if(owned.begin(), owned.end(), [](auto& c) { return !IsLive(c.get()); }),
                        owned.end());
            go->_hasDeadComponents = false;
        }
    };
    auto& s = S();
    for (auto& scene : s.loaded) sweep(*scene);
    for (auto& scene : s.unloaded) sweep(*scene);
    if (s.kept) sweep(*s.kept);
}

void SceneManager::Reset() {
    auto& s = S();
    auto markAll = [](Scene& scene) {
        for (auto& go : scene._objects) Lifecycle::MarkDeadWithoutHooks(go.get());
    };
    for (auto& scene : s.loaded) markAll(*scene);
    for (auto& scene : s.unloaded) markAll(*scene);
    if (s.kept) markAll(*s.kept);
    s.loaded.clear();
    s.unloaded.clear();
    s.kept.reset();
    s.active = nullptr;
    s.building.clear();
    s.pending.clear();
    s.sceneLoaded.Clear();
    s.sceneUnloaded.Clear();
}

}  // namespace engine
