#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/tests/HookRecorder.h"

namespace engine::test {
namespace {

class Marker : public Behaviour {};
class OtherMarker : public Behaviour {};

// A scene with a marker on an active root, an inactive root, a child of the inactive root and
// an active child with a disabled marker.
void BuildMarkers(Scene&) {
    GameObject::Create("on")->AddComponent<Marker>();
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<Marker>();
    GameObject::Create("underOff", off->transform())->AddComponent<Marker>();
    GameObject* disabledHost = GameObject::Create("disabled");
    disabledHost->SetTag("Player");
    disabledHost->AddComponent<Marker>()->SetEnabled(false);
}

// The first object of that name, active or not, as a visit of every object finds it.
GameObject* FindByName(const std::string& name) {
    GameObject* found = nullptr;
    SceneManager::ForEachObject(true, [&](GameObject* go) {
        if (go->name() == name) found = go;
        return found == nullptr;
    });
    return found;
}

TEST(SceneManager, QueriesSkipInactiveObjectsUnlessAsked) {
    testing::Harness h;
    SceneManager::RegisterScene("Markers", BuildMarkers);
    ASSERT_TRUE(SceneManager::LoadScene("Markers"));

    struct Row {
        bool includeInactive;
        std::vector<std::string> owners;
    };
    for (const Row& row : {Row{false, {"on", "disabled"}}, Row{true, {"on", "off", "underOff", "disabled"}}}) {
        std::vector<std::string> owners;
        for (Marker* m : SceneManager::FindObjectsByType<Marker>(row.includeInactive)) owners.push_back(m->name());
        EXPECT_EQ(owners, row.owners) << "includeInactive " << row.includeInactive;
    }
    EXPECT_EQ(SceneManager::FindFirstObjectByType<Marker>()->name(), "on");
    EXPECT_EQ(SceneManager::FindFirstObjectByType<OtherMarker>(true), nullptr);
    EXPECT_EQ(SceneManager::FindWithTag("Player")->name(), "disabled");
    EXPECT_EQ(SceneManager::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(SceneManager::FindGameObjectsWithTag("Untagged").size(), 1u);  // "off" is inactive
}

TEST(SceneManager, ChildQueriesFollowTheSameRule) {
    testing::Harness h;
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Marker>();
    GameObject* hidden = GameObject::Create("hidden", root->transform());
    hidden->SetActive(false);
    GameObject* deep = GameObject::Create("deep", hidden->transform());
    deep->AddComponent<OtherMarker>();
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(true)->name(), "deep");
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 2u);
    EXPECT_EQ(deep->GetComponentInParent<Marker>()->name(), "root");
    EXPECT_EQ(deep->GetComponent<Transform>(), deep->transform());
}

TEST(SceneManager, BuildersWireBeforeAwakeAndLoadedFollows) {
    testing::Harness h;
    Journal j;
    SceneManager::RegisterScene("Level", [&](Scene& scene) {
        GameObject::Create("a")->AddComponent<HookRecorder>(&j, "a");
        j.push_back("built " + scene.name());
    });
    SceneManager::sceneLoaded().Subscribe([&](Scene& s) { j.push_back("loaded " + s.name()); });
    SceneManager::LoadScene("Level");
    EXPECT_EQ(j, (Journal{"built Level", "a:Awake", "a:OnEnable", "loaded Level"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST(SceneManager, ObjectsMovedOutOfABuildingSceneWakeAtOnce) {
    testing::Harness h;
    Journal j;
    SceneManager::RegisterScene("Boot", [&](Scene&) {
        GameObject* keeper = GameObject::Create("keeper");
        keeper->AddComponent<HookRecorder>(&j, "keeper");
        SceneManager::DontDestroyOnLoad(keeper);
        j.push_back("built");
    });
    SceneManager::LoadScene("Boot");
    EXPECT_EQ(j, (Journal{"keeper:Awake", "keeper:OnEnable", "built"}));
}

TEST(SceneManager, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    testing::Harness h;
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("fromA"); });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("fromB"); });
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded().Subscribe([&](Scene& s) { unloaded.push_back(s.name()); });

    SceneManager::LoadScene("A");
    Ref<GameObject> fromA(SceneManager::GetActiveScene().GetRootGameObjects().at(0));
    Ref<GameObject> kept(GameObject::Create("kept"));
    GameObject* child = GameObject::Create("child", kept->transform());
    SceneManager::DontDestroyOnLoad(child);  // not a root: refused with a warning
    SceneManager::DontDestroyOnLoad(kept.get());
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(&child->scene(), &kept->scene());

    SceneManager::LoadScene("B");
    EXPECT_FALSE(fromA);
    EXPECT_TRUE(kept);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_NE(SceneManager::FindWithTag("Untagged"), nullptr);
}

// Visits of the active objects one after another, with the tree changing between them and
// during them, find what a look at every object as it stands would find.
TEST(SceneManager, RepeatedActiveVisitsFollowTheTree) {
    testing::Harness h;
    SceneManager::RegisterScene("Main", [](Scene&) {
        GameObject::Create("a");
        GameObject* off = GameObject::Create("off");
        off->SetActive(false);
        GameObject::Create("underOff", off->transform());
        GameObject::Create("b");
    });
    SceneManager::LoadScene("Main");
    GameObject* kept = GameObject::Create("kept");
    SceneManager::DontDestroyOnLoad(kept);
    const auto names = [](bool stopAtB = false) {
        std::string seen;
        SceneManager::ForEachObject(false, [&](GameObject* go) {
            seen += go->name() + " ";
            return !(stopAtB && go->name() == "b");
        });
        return seen;
    };
    EXPECT_EQ(names(true), "a b ");  // a visit that stops early, then whole ones
    EXPECT_EQ(names(), "a b kept ");
    EXPECT_EQ(names(), "a b kept ");

    FindByName("off")->SetActive(true);
    EXPECT_EQ(names(), "a off underOff b kept ");
    FindByName("a")->SetActive(false);
    GameObject::Create("c");
    EXPECT_EQ(names(), "off underOff b c kept ");
    DestroyImmediate(FindByName("underOff"));
    EXPECT_EQ(names(), "off b c kept ");
    FindByName("b")->transform()->SetParent(kept->transform());  // into the kept scene, last
    EXPECT_EQ(names(), "off c kept b ");
    h.Step();  // the destroyed one freed
    EXPECT_EQ(names(), "off c kept b ");

    // Made and hidden during a visit: the rest of it sees them.
    std::string seen;
    SceneManager::ForEachObject(false, [&](GameObject* go) {
        seen += go->name() + " ";
        if (go->name() == "off") {
            FindByName("c")->SetActive(false);
            GameObject::Create("during");
        }
        return true;
    });
    EXPECT_EQ(seen, "off during kept b ");
    EXPECT_EQ(names(), "off during kept b ");
}

// QueryOrder sorts objects as ForEachObject visits them: scenes in load order, objects as made or
// moved in, the kept ones last; destroyed ones and those of an unloaded scene have no place.
TEST(SceneManager, QueryOrderSortsAsTheQueriesVisit) {
    testing::Harness h;
    SceneManager::RegisterScene("Main", [](Scene&) {
        GameObject* a = GameObject::Create("a");
        GameObject::Create("b");
        GameObject::Create("underA", a->transform());
    });
    SceneManager::RegisterScene("More", [](Scene&) { GameObject::Create("c"); });
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("More", true);
    GameObject* kept = GameObject::Create("kept");
    SceneManager::DontDestroyOnLoad(kept);
    GameObject* late = GameObject::Create("late");  // into the active scene, Main
    GameObject* gone = GameObject::Create("gone");
    DestroyImmediate(gone);

    std::vector<GameObject*> visited;
    SceneManager::ForEachObject(true, [&](GameObject* go) { return visited.push_back(go), true; });
    ASSERT_EQ(visited.size(), 6u);
    std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, GameObject*>> sorted;
    for (GameObject* go : visited) {
        std::pair<std::size_t, std::uint64_t> key;
        ASSERT_TRUE(SceneManager::QueryOrder(go, key)) << go->name();
        sorted.emplace_back(key, go);
    }
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(sorted[i].second, visited[i]) << i;
    EXPECT_EQ(visited.back(), kept);
    EXPECT_NE(std::find(visited.begin(), visited.end(), late), visited.end());
    std::pair<std::size_t, std::uint64_t> key;
    EXPECT_FALSE(SceneManager::QueryOrder(gone, key));
    SceneManager::LoadScene("More");  // Main unloads
    EXPECT_FALSE(SceneManager::QueryOrder(late, key));
}

// What a walk of every object finds for T, the way the type queries answer.
template <typename T>
std::vector<T*> ScannedByType(bool includeInactive) {
    std::vector<T*> found;
    SceneManager::ForEachObject(includeInactive, [&](GameObject* go) {
        for (T* t : go->GetComponents<T>()) found.push_back(t);
        return true;
    });
    return found;
}

template <typename T>
::testing::AssertionResult QueriesMatchAScan(const std::string& step) {
    for (const bool inactive : {false, true}) {
        const std::vector<T*> scanned = ScannedByType<T>(inactive);
        if (SceneManager::FindObjectsByType<T>(inactive) != scanned)
            return ::testing::AssertionFailure()
                   << "FindObjectsByType after " << step << " (inactive " << inactive << ")";
        if (SceneManager::FindFirstObjectByType<T>(inactive) != (scanned.empty() ? nullptr : scanned.front()))
            return ::testing::AssertionFailure()
                   << "FindFirstObjectByType after " << step << " (inactive " << inactive << ")";
    }
    return ::testing::AssertionSuccess();
}

class AskedLate : public Behaviour {};
class LateBase : public Behaviour {};
class LateA : public LateBase {};
class LateB : public LateBase {};

// The scene's lists per type answer as a walk of every object does through each kind of change:
// made, hidden, shown, moved to another scene or under another parent, a component or object
// destroyed and freed, scenes loaded additively and unloaded, and a type first asked for late.
TEST(SceneManager, TypeQueriesAnswerAsAWalkOfEveryObject) {
    testing::Harness h;
    SceneManager::RegisterScene("Main", BuildMarkers);
    SceneManager::RegisterScene("More", [](Scene&) {
        GameObject::Create("more")->AddComponent<Marker>();
        GameObject::Create("late")->AddComponent<AskedLate>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    GameObject* kept = GameObject::Create("kept");
    SceneManager::DontDestroyOnLoad(kept);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a load", [] {}},
        {"a marker on the kept object", [&] { kept->AddComponent<Marker>(); }},
        {"a second marker on one object", [&] { FindByName("on")->AddComponent<Marker>(); }},
        {"an other marker before the markers", [&] { FindByName("disabled")->AddComponent<OtherMarker>(); }},
        {"an inactive root shown", [&] { FindByName("off")->SetActive(true); }},
        {"the first one hidden", [&] { FindByName("on")->SetActive(false); }},
        {"a marker destroyed", [&] { DestroyImmediate(FindByName("on")->GetComponent<Marker>()); }},
        {"an object moved into the kept scene", [&] { FindByName("on")->transform()->SetParent(kept->transform()); }},
        {"an object moved back out", [&] { FindByName("on")->transform()->SetParent(FindByName("off")->transform()); }},
        {"an additive load", [] { SceneManager::LoadScene("More", true); }},
        {"an object destroyed", [&] { Destroy(FindByName("off")); }},
        {"a frame", [&] { h.Step(); }},
        {"an unload",
         [&] {
             SceneManager::UnloadSceneAsync("Main");
             h.Step();
         }},
        {"a new object at the root", [] { GameObject::Create("new")->AddComponent<Marker>(); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        EXPECT_TRUE(QueriesMatchAScan<Marker>(step));
        EXPECT_TRUE(QueriesMatchAScan<OtherMarker>(step));
        EXPECT_TRUE(QueriesMatchAScan<Behaviour>(step));
    }
    EXPECT_NE(SceneManager::FindFirstObjectByType<Marker>(), nullptr);
    // A type asked for once its objects are there finds them too.
    EXPECT_TRUE(QueriesMatchAScan<AskedLate>("a type asked for late"));
    EXPECT_NE(SceneManager::FindFirstObjectByType<AskedLate>(), nullptr);
    FindByName("late")->AddComponent<AskedLate>();
    EXPECT_TRUE(QueriesMatchAScan<AskedLate>("a second one"));
    // A base class asked for late: objects of each kind it is made of, before or after others
    // that are not, and objects with none.
    GameObject::Create("a")->AddComponent<LateA>();
    GameObject* markedB = GameObject::Create("marked b");
    markedB->AddComponent<Marker>();
    markedB->AddComponent<LateB>();
    GameObject* both = GameObject::Create("both");
    both->AddComponent<LateB>();
    both->AddComponent<LateA>();
    GameObject::Create("marked")->AddComponent<Marker>();
    GameObject::Create("inactive a")->AddComponent<LateA>()->gameObject()->SetActive(false);
    EXPECT_TRUE(QueriesMatchAScan<LateBase>("a base class asked for late"));
    EXPECT_EQ(SceneManager::FindObjectsByType<LateBase>(true).size(), 5u);
}

// Types no query asked for until their objects had come and gone, one type a history.
template <int N>
class FirstAskedLate : public Behaviour {};

// Makes an object from its OnDestroy, while its scene unloads: live in a scene no query reads.
class MakesOneOnDestroy : public Behaviour {
public:
    void OnDestroy() override { GameObject::Create("made as its scene unloads")->AddComponent<FirstAskedLate<2>>(); }
};

constexpr int kManyLate = 1500;  // more freed than the type record keeps before it sweeps

TEST(SceneManager, TypesFirstAskedAfterObjectsCameAndWentFindTheLiveOnes) {
    {
        // Objects from before a reset are gone from a type asked for after it.
        testing::Harness before;
        GameObject::Create("before a reset")->AddComponent<FirstAskedLate<3>>();
    }
    testing::Harness h;
    SceneManager::RegisterScene("ManyLate", [](Scene&) {
        for (int i = 0; i < kManyLate; ++i) GameObject::Create("many")->AddComponent<FirstAskedLate<0>>();
    });
    SceneManager::RegisterScene("HostLate",
                                [](Scene&) { GameObject::Create("host")->AddComponent<MakesOneOnDestroy>(); });
    SceneManager::RegisterScene("QuietLate", [](Scene&) {});
    // Made, destroyed with their scene and freed, then made again where their memory was, twice:
    // the second time the record sweeps what went.
    ASSERT_TRUE(SceneManager::LoadScene("ManyLate"));
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(SceneManager::LoadScene("QuietLate"));
        h.Step();
        ASSERT_TRUE(SceneManager::LoadScene("ManyLate"));
    }
    // A component destroyed and freed from an object that lives on, beside one that keeps its own.
    GameObject* lost = GameObject::Create("lost its one");
    DestroyImmediate(lost->AddComponent<FirstAskedLate<1>>());
    GameObject::Create("keeps its one")->AddComponent<FirstAskedLate<1>>();
    // An object made as its scene unloads.
    ASSERT_TRUE(SceneManager::LoadScene("HostLate", true));
    SceneManager::UnloadSceneAsync("HostLate");
    h.Step();
    GameObject::Create("after a reset")->AddComponent<FirstAskedLate<3>>();
    GameObject::Create("one more")->AddComponent<FirstAskedLate<0>>();

    EXPECT_TRUE(QueriesMatchAScan<FirstAskedLate<0>>("many freed and made again"));
    EXPECT_EQ(SceneManager::FindObjectsByType<FirstAskedLate<0>>(true).size(), std::size_t(kManyLate) + 1);
    EXPECT_TRUE(QueriesMatchAScan<FirstAskedLate<1>>("a component freed from a live object"));
    EXPECT_EQ(SceneManager::FindObjectsByType<FirstAskedLate<1>>(true).size(), 1u);
    EXPECT_TRUE(QueriesMatchAScan<FirstAskedLate<2>>("an object made as its scene unloaded"));
    EXPECT_TRUE(QueriesMatchAScan<FirstAskedLate<3>>("a reset"));
    EXPECT_EQ(SceneManager::FindObjectsByType<FirstAskedLate<3>>(true).size(), 1u);
}

TEST(SceneManager, AsyncAdditiveLoadCompletesDuringTheNextStep) {
    testing::Harness h;
    SceneManager::RegisterScene("Main", [](Scene&) { GameObject::Create("main"); });
    SceneManager::RegisterScene("UI", [](Scene&) { GameObject::Create("ui"); });
    SceneManager::LoadScene("Main");
    AsyncOperation op = SceneManager::LoadSceneAsync("UI", true);
    int completions = 0;
    op.completed().Subscribe([&] { ++completions; });
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(op.progress(), 0.f);
    EXPECT_EQ(SceneManager::GetSceneByName("UI"), nullptr);
    h.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");  // additive loads leave the active scene

    AsyncOperation unload = SceneManager::UnloadSceneAsync("Main");
    h.Step();
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "UI");
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("UI")) << "the last scene stays";
}

TEST(SceneManager, UnknownScenesAreRefusedWithoutSideEffects) {
    testing::Harness h;
    SceneManager::RegisterScene("Only", [](Scene&) { GameObject::Create("only"); });
    SceneManager::LoadScene("Only");
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    AsyncOperation op = SceneManager::LoadSceneAsync("Missing");
    EXPECT_FALSE(op);
    EXPECT_TRUE(op.isDone());
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Only");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST(SceneManager, StartupHooksRunOnceBeforeTheFirstSceneOfEachBoot) {
    testing::Harness h;
    std::vector<std::string> order;
    SceneManager::RegisterScene("S", [&](Scene&) { order.push_back("build"); });
    static std::vector<std::string>* sink = nullptr;
    sink = &order;
    static const bool once = [] {
        App::AddStartupHook([] {
            if (sink) sink->push_back("startup");
        });
        return true;
    }();
    (void)once;
    SceneManager::LoadScene("S");
    SceneManager::LoadScene("S");
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"startup", "build", "build"}));
    h.Restart();
    h.Step();
    EXPECT_EQ(order.back(), "startup");
    sink = nullptr;
}

TEST(SceneManager, ObjectsCreatedWithNoSceneLoadedGoToAnUntitledScene) {
    testing::Harness h;
    GameObject* go = GameObject::Create("loose");
    EXPECT_EQ(go->scene().name(), "Untitled");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
}  // namespace engine::test
