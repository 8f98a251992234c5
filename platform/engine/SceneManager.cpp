#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TreeChanges.h"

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

// A scene's active objects as a visit of active objects found them, in the scene's order, with
// where each stands in it; good while the tree has not changed (TreeChanges) and the scenes'
// lists have not been reordered (generation). Filled as far as a visit scanned.
struct ActiveObjects {
    const Scene* scene = nullptr;
    std::uint64_t changes = 0;
    std::uint64_t generation = 0;
    std::size_t scanned = 0;  // of the scene's objects, looked at so far
    std::vector<std::pair<std::size_t, GameObject*>> found;
};

// The objects that have had a component of one type. Entries are added as components are put on
// objects, in no order and maybe twice; the list is sorted into visit order (and each object kept
// once) when it is next read after an addition or a move between scenes.
struct TypeList {
    bool (*isA)(Component*) = nullptr;
    std::vector<GameObject*> objects;
    bool sorted = true;
    std::uint64_t movesAtSort = 0;
};

// Which type lists a component type slot is in, worked out for the lists there were then.
struct SlotLists {
    std::size_t known = 0;
    std::vector<std::uint32_t> lists;
};

// An object as the record of which objects had a type keeps it: twelve bytes, not sixteen (the
// record holds an entry per object and type, tens of thousands late in a session).
#pragma pack(push, 4)
struct Had {
    GameObject* object;
    int id;
    friend bool operator<(const Had& a, const Had& b) {
        return std::less<const GameObject*>()(a.object, b.object) || (a.object == b.object && a.id < b.id);
    }
    friend bool operator==(const Had& a, const Had& b) { return a.object == b.object && a.id == b.id; }
};
#pragma pack(pop)
static_assert(sizeof(Had) == 12);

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
    std::vector<ActiveObjects> actives;  // one per scene visited for its active objects
    std::uint64_t generation = 1;        // bumped as objects leave or are taken out of a scene's list
    int visiting = 0;                    // visits running: one inside another scans as things stand
    std::vector<TypeList> typeLists;     // by the index TypeListOf gave; kept across resets, emptied
    std::vector<SlotLists> listsBySlot;  // by component type slot
    std::uint64_t moves = 0;             // objects moved to another scene: their visit order changed
    std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, GameObject*>> sortKeys;  // reused
    // By component type slot, the objects given a component of it, until their memory goes (a
    // type list asked for late fills from here, not from a walk of every object and component).
    // Freed objects leave in batches: they are noted in freed (their id tells them from a later
    // object at the same address) and taken out once enough were.
    std::vector<std::vector<Had>> objectsBySlot;
    std::vector<Had> freed;
    std::size_t slotEntries = 0;
};

Scenes& S() {
    static Scenes& s = engine::ProcessState::Make<Scenes>();
    return s;
}

// Takes the freed objects out of the record of which objects had a type.
void DropFreedFromSlots(Scenes& s) {
    if (s.freed.empty()) return;
    std::sort(s.freed.begin(), s.freed.end());
    s.slotEntries = 0;
    for (std::vector<Had>& had : s.objectsBySlot) {
        std::erase_if(had, [&s](const Had& h) { return std::binary_search(s.freed.begin(), s.freed.end(), h); });
        s.slotEntries += had.size();
    }
    s.freed.clear();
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
    std::erase_if(s.actives, [&](const ActiveObjects& a) { return a.scene == &scene; });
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
    // Every object from index i on, as they stand (the visit may change them).
    auto visitFrom = [&](Scene& scene, std::size_t i) {
        for (; i < scene._objects.size(); ++i) {
            GameObject* go = scene._objects[i].get();
            if (!IsLive(go) || (!includeInactive && !go->activeInHierarchy())) continue;
            if (!visit(go)) return false;
        }
        return true;
    };
    // The active ones: those found by earlier visits while nothing changed, then the scan goes on
    // where they stopped. Once a visit changes the tree, the rest is visited as it then stands.
    auto visitActive = [&](Scene& scene) {
        const std::uint64_t changes = TreeChanges();
        ActiveObjects* list = nullptr;
        for (ActiveObjects& a : s.actives)
            if (a.scene == &scene) list = &a;
        if (list == nullptr) {
            list = &s.actives.emplace_back();
            list->scene = &scene;
        }
        if (list->changes != changes || list->generation != s.generation) {
            list->changes = changes;
            list->generation = s.generation;
            list->scanned = 0;
            list->found.clear();
        }
        for (std::size_t k = 0; k < list->found.size(); ++k) {
            const auto [i, go] = list->found[k];
            if (!visit(go)) return false;
            if (TreeChanges() != changes || list->generation != s.generation) {
                list->changes = ~changes;
                return visitFrom(scene, i + 1);
            }
        }
        for (std::size_t& i = list->scanned; i < scene._objects.size(); ++i) {
            GameObject* go = scene._objects[i].get();
            if (!go->activeInHierarchy()) continue;
            list->found.emplace_back(i, go);
            if (!visit(go)) {
                ++i;
                return false;
            }
            if (TreeChanges() != changes || list->generation != s.generation) {
                list->changes = ~changes;
                return visitFrom(scene, i + 1);
            }
        }
        return true;
    };
    const bool plain = includeInactive || s.visiting > 0;
    auto visitScene = [&](Scene& scene) { return plain ? visitFrom(scene, 0) : visitActive(scene); };
    struct Visiting {
        int& count;
        explicit Visiting(int& c) : count(c) { ++count; }
        ~Visiting() { --count; }
    } visiting(s.visiting);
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
    ++S().generation;
    ++S().moves;
    Scene& from = object->scene();
    std::size_t at = object->_sceneIndex;
    if (at >= from._objects.size() || from._objects[at].get() != object) {
        const auto it =
            std::find_if(from._objects.begin(), from._objects.end(), [&](auto& p) { return p.get() == object; });
        at = std::size_t(it - from._objects.begin());
    }
    if (at < from._objects.size()) {
        object->_sceneOrder = ++GameObject::s_sceneOrders;
        object->_sceneIndex = scene._objects.size();
        scene._objects.push_back(std::move(from._objects[at]));
        from._objects.erase(from._objects.begin() + std::ptrdiff_t(at));
        for (std::size_t i = at; i < from._objects.size(); ++i) from._objects[i]->_sceneIndex = i;
        if (from._firstDead != Scene::npos && from._firstDead > at) --from._firstDead;
    }
    object->_scene = &scene;
    if (object->_hasDeadComponents || !IsLive(object)) scene.NoteDeadAt(object->_sceneIndex);
    for (Transform* child : object->transform()->_children) MoveToScene(child->gameObject(), scene);
}

void SceneManager::FreeDestroyed() {
    if (!Lifecycle::TakeAnyDead()) return;
    DropDeadFromTypeLists();
    auto& s = S();
    // Only scenes where something died: the kept templates' scene is swept only when one of its own dies.
    // One pass: dead objects dropped, the live ones' dead components with them.
    auto sweep = [&s](Scene& scene) {
        if (scene._firstDead == Scene::npos) return;
        const std::size_t first = std::min(scene._firstDead, scene._objects.size());
        scene._firstDead = Scene::npos;
        ++s.generation;
        auto& objects = scene._objects;
        auto kept = objects.begin() + std::ptrdiff_t(first);
        for (auto it = kept; it != objects.end(); ++it) {
            GameObject* go = it->get();
            if (!IsLive(go)) {
                s.freed.push_back({go, go->GetInstanceID()});
                continue;
            }
            if (go->_hasDeadComponents) {
                auto& owned = go->_owned;
                owned.erase(std::remove_if(owned.begin(), owned.end(), [](auto& c) { return !IsLive(c.get()); }),
                            owned.end());
                go->_hasDeadComponents = false;
            }
            if (kept != it) *kept = std::move(*it);
            go->_sceneIndex = std::size_t(kept - objects.begin());
            ++kept;
        }
        objects.erase(kept, objects.end());
    };
    for (auto& scene : s.loaded) sweep(*scene);
    for (auto& scene : s.unloaded) sweep(*scene);
    if (s.kept) sweep(*s.kept);
    // The record keeps a freed object until an eighth of its entries are: its upkeep stays in
    // proportion to the objects made and freed, and what it holds near what lives.
    if (s.freed.size() >= 1024 && s.freed.size() * 8 >= s.slotEntries) DropFreedFromSlots(s);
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
    s.actives.clear();
    s.objectsBySlot.clear();
    s.freed.clear();
    s.slotEntries = 0;
    for (TypeList& list : s.typeLists) {
        list.objects.clear();
        list.sorted = true;
    }
    ++s.generation;
}

std::size_t SceneManager::AddTypeList(bool (*isA)(Component*)) {
    auto& s = S();
    TypeList& list = s.typeLists.emplace_back();
    list.isA = isA;
    // The objects there are now, from the record of which objects had each type (later ones are
    // added as their components come): a live object of a loaded or the kept scene with a live
    // component of a type that is a T. The answer depends on the component's type alone: asked
    // once a type slot, of the first component of it found. Only the slots that are a T are read
    // through, and lose their freed objects first.
    std::sort(s.freed.begin(), s.freed.end());
    const auto freed = [&s](const Had& h) {
        return !s.freed.empty() && std::binary_search(s.freed.begin(), s.freed.end(), h);
    };
    const auto listed = [&s](const Scene* scene) {
        if (scene == s.kept.get()) return true;
        for (const auto& loaded : s.loaded)
            if (loaded.get() == scene) return true;
        return false;
    };
    for (std::size_t slot = 1; slot < s.objectsBySlot.size(); ++slot) {
        std::vector<Had>& had = s.objectsBySlot[slot];
        enum : std::uint8_t { kUnasked, kIs, kIsNot } answer = kUnasked;
        for (std::size_t k = 0; k < had.size() && answer == kUnasked; ++k) {
            if (freed(had[k])) continue;
            for (Component* c : had[k].object->_components)
                if (c->typeSlot() == slot) {
                    answer = isA(c) ? kIs : kIsNot;
                    break;
                }
        }
        if (answer != kIs) continue;
        const std::size_t before = had.size();
        std::erase_if(had, freed);
        s.slotEntries -= before - had.size();
        for (const Had& h : had) {
            GameObject* go = h.object;
            if (!IsLive(go) || !listed(go->_scene)) continue;
            for (Component* c : go->_components)
                if (c->typeSlot() == slot && IsLive(c)) {
                    list.objects.push_back(go);
                    break;
                }
        }
    }
    list.sorted = false;
    return s.typeLists.size() - 1;
}

void SceneManager::NoteComponent(GameObject* object, Component* component) {
    auto& s = S();
    const std::uint32_t slot = component->typeSlot();
    if (slot == 0) return;
    if (slot >= s.objectsBySlot.size()) s.objectsBySlot.resize(std::size_t(slot) + 16);
    std::vector<Had>& had = s.objectsBySlot[slot];
    if (had.empty() || had.back().object != object) {
        had.push_back({object, object->GetInstanceID()});
        ++s.slotEntries;
    }
    if (s.typeLists.empty()) return;
    if (slot >= s.listsBySlot.size()) s.listsBySlot.resize(std::size_t(slot) + 16);
    SlotLists& in = s.listsBySlot[slot];
    for (; in.known < s.typeLists.size(); ++in.known)
        if (s.typeLists[in.known].isA(component)) in.lists.push_back(std::uint32_t(in.known));
    for (const std::uint32_t index : in.lists) {
        TypeList& list = s.typeLists[index];
        if (!list.objects.empty() && list.objects.back() == object) continue;
        list.objects.push_back(object);
        list.sorted = false;
    }
}

const std::vector<GameObject*>& SceneManager::ListedInOrder(std::size_t index) {
    auto& s = S();
    TypeList& list = s.typeLists[index];
    if (list.sorted && list.movesAtSort == s.moves) return list.objects;
    // Scenes keep their relative order as others load and unload, and a scene's objects are in
    // the order they joined it: only an addition or a move between scenes asks for a sort.
    auto& keys = s.sortKeys;
    keys.clear();
    for (GameObject* go : list.objects)
        if (std::pair<std::size_t, std::uint64_t> key; QueryOrder(go, key)) keys.emplace_back(key, go);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    list.objects.clear();
    for (const auto& [key, go] : keys)
        if (list.objects.empty() || list.objects.back() != go) list.objects.push_back(go);
    list.sorted = true;
    list.movesAtSort = s.moves;
    return list.objects;
}

void SceneManager::DropDeadFromTypeLists() {
    for (TypeList& list : S().typeLists) std::erase_if(list.objects, [](const GameObject* go) { return !IsLive(go); });
}

}  // namespace engine
