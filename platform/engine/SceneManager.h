// Scenes by name, built by registered builder functions; loading, unloading, the active scene,
// objects kept across loads, and the scene-wide queries.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace engine {

// A scene load or unload in progress. It completes during a later App::Step; an empty
// operation (a load of an unknown scene) is done at once, reads false and never completes.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit operator bool() const { return _state != nullptr; }
    float progress() const { return _state ? _state->progress : 0.f; }
    bool isDone() const { return !_state || _state->done; }
    // Raised once, when the operation is done.
    Event<>& completed() const;

private:
    friend class SceneManager;
    struct State {
        float progress = 0.f;
        bool done = false;
        Event<> completed;
    };
    std::shared_ptr<State> _state;
};

class SceneManager {
public:
    // Registering a name again replaces its builder.
    static void RegisterScene(std::string name, std::function<void(Scene&)> builder);
    static bool IsSceneRegistered(std::string_view name);
    static std::vector<std::string> RegisteredScenes();

    // Builds the scene now; without additive, the loaded scenes are unloaded first. False (and
    // an error logged) for an unknown name.
    static bool LoadScene(std::string_view name, bool additive = false);
    // The same, done during the next App::Step.
    static AsyncOperation LoadSceneAsync(std::string_view name, bool additive = false);
    // Destroys the scene's objects during the next App::Step; the last loaded scene stays.
    static AsyncOperation UnloadSceneAsync(std::string_view name);

    // The scene new root objects go to. When nothing is loaded it is an empty "Untitled" scene.
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
    static int sceneCount();                              // loaded scenes, without the kept objects'
    // Moves a root object (with its children) to the scene that loads never unload.
    static void DontDestroyOnLoad(GameObject* object);

    static Event<Scene&>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();

    // Queries over every loaded scene and the kept objects, in creation order. Without
    // includeInactive, components of objects inactive in the hierarchy are skipped. They read the
    // list the scene keeps of the objects that have had a T, not every object.
    template <typename T>
    static T* FindFirstObjectByType(bool includeInactive = false) {
        for (GameObject* go : ListedInOrder(TypeListOf<T>())) {
            if (includeInactive ? !IsLive(go) : !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> FindObjectsByType(bool includeInactive = false) {
        std::vector<T*> found;
        for (GameObject* go : ListedInOrder(TypeListOf<T>())) {
            if (includeInactive ? !IsLive(go) : !go->activeInHierarchy()) continue;
            go->AppendComponents(found);
        }
        return found;
    }
    // The objects those queries read for T: every one that has had a T since T was first asked
    // for, inactive and destroyed ones too (until their memory goes), in the order of the queries.
    template <typename T>
    static const std::vector<GameObject*>& ObjectsListedFor() {
        return ListedInOrder(TypeListOf<T>());
    }
    // Active objects only.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls visit over every live object while it returns true.
    static void ForEachObject(bool includeInactive, const std::function<bool(GameObject*)>& visit);
    // Where a live object comes in the order ForEachObject visits objects in, as a key that sorts
    // so: for code that keeps its own list of some objects and needs them in that order. False
    // for an object ForEachObject does not visit (destroyed, or in an unloaded scene).
    static bool QueryOrder(const GameObject* object, std::pair<std::size_t, std::uint64_t>& key);

private:
    // The objects that have had a component of one type since the type was first asked for, in
    // the order ForEachObject visits them; destroyed ones go before their memory does.
    template <typename T>
    static std::size_t TypeListOf() {
        static const std::size_t index = AddTypeList([](Component* c) { return ComponentCast<T>(c) != nullptr; });
        return index;
    }
    static std::size_t AddTypeList(bool (*isA)(Component*));
    static const std::vector<GameObject*>& ListedInOrder(std::size_t list);
    static void NoteComponent(GameObject* object, Component* component);  // a component put on an object
    static void DropDeadFromTypeLists();

    friend class App;
    friend class GameObject;
    friend class Lifecycle;
    friend class Transform;
    static Scene* LoadNow(std::string_view name, bool additive);
    static void UnloadNow(Scene& scene);
    static Scene& SceneForNewObject();
    static void MoveToScene(GameObject* object, Scene& scene);
    static void ProcessPending();  // App::Step: the async loads and unloads due
    static void FreeDestroyed();   // App::Step: releases destroyed objects' memory
    static void Reset();           // App::ResetAll: every scene and object gone, no hooks
};

}  // namespace engine
