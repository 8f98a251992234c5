/*
 * Checks how three kinds of singleton find their instance: managers, components and data assets. A
 * manager registers itself when created during play, and its lookup returns the live cached object
 * or, on the main thread, searches the scene and caches what it finds. A worker thread gets only
 * the cache, with a warning when that is empty, unless no main thread id has been captured.
 * Components register on each enable, and assets prefer the one enabled last. The start-up hooks
 * must run first, because they capture the thread id.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/MainThreadGuard.h"
#include "core/SingletonComponent.h"
#include "core/SingletonManager.h"
#include "core/SingletonSo.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

using Vexa::Core::Managers::MainThreadGuard;
using Vexa::Core::Managers::SingletonManager;
using Vexa::Core::Utilities::SingletonComponent;
using Vexa::Core::Utilities::SingletonSo;

namespace Sample {
// These types sit in a named namespace because a test looks for full names such as
// Sample::ShopPage in the log. Each class passes itself to its base, so a lookup returns its own
// type.
class WalletLikeManager final : public SingletonManager<WalletLikeManager> {};
class ShopPage final : public SingletonComponent<ShopPage> {};
class SaveAsset final : public SingletonSo<SaveAsset> {};
}  // namespace Sample

using Sample::SaveAsset;
using Sample::ShopPage;
using Sample::WalletLikeManager;

namespace {

// Records the engine's warning and error lines.
struct LogRecorder {
    LogRecorder() {
        engine::Debug::SetEchoToStderr(false);
        id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Warning) warnings.push_back(line);
                if (type == engine::LogType::Error) errors.push_back(line);
            });
    }
    // The handler holds a pointer to this recorder, so it has to be removed before the lists it
    // writes to are destroyed.
    ~LogRecorder() { engine::Debug::logMessageReceived().Unsubscribe(id); }
    std::vector<std::string> warnings, errors;
    engine::Subscription id;
};

// The new object is active, so during play a manager or component has registered by the time this
// returns.
template <typename T>
T* Spawn(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

class SingletonTest : public testing::Test {
protected:
    // Runs after the members are built, so the hooks meet a ready harness.
    SingletonTest() { engine::App::RunPendingStartupHooks(); }
    engine::testing::Harness harness;
    // Declared after the harness and so destroyed before it, which means the recorder unsubscribes
    // while the harness still exists.
    LogRecorder log;
};

TEST_F(SingletonTest, ManagerLookupFollowsRegistrationAndLiveness) {
    EXPECT_EQ(WalletLikeManager::Instance(), nullptr);  // nothing there: silent, searched again next time
    EXPECT_TRUE(log.warnings.empty());

    auto* first = Spawn<WalletLikeManager>("First");
    auto* second = Spawn<WalletLikeManager>("Second");
    EXPECT_TRUE(WalletLikeManager::HasInstance());
    EXPECT_EQ(WalletLikeManager::Instance(), second);  // the later registration wins
    EXPECT_EQ(WalletLikeManager::TryGetInstance(), second);
    EXPECT_EQ(WalletLikeManager::Current(), second);

    // Destroying the cached manager does not bring the earlier one back by itself. The two calls
    // that do not search report nothing, and only Instance() finds the first manager and caches it
    // again.
    engine::DestroyImmediate(second->gameObject());
    EXPECT_FALSE(WalletLikeManager::HasInstance());
    EXPECT_EQ(WalletLikeManager::TryGetInstance(), nullptr);
    EXPECT_EQ(WalletLikeManager::Instance(), first);  // found again by the search
    EXPECT_TRUE(WalletLikeManager::HasInstance());
}

// One lookup per row, each on a fresh engine: which objects exist, from which thread Instance()
// is called, what it returns, whether it warned, and what the cache holds afterwards.
TEST(SingletonManagerLookup, TableOfScenes) {
    // The third value stands for a worker that asks while no main thread id is known.
    enum class From { Main, Worker, WorkerBeforeCapture };
    struct Object {
        bool registered = true;  // created while playing
        bool destroyed = false;
    };
    struct Case {
        const char* name;
        std::vector<Object> objects;
        From from;
        int expected;  // index into objects, -1 for none
        bool warns;
        bool cachedAfter;
    };
    // A default row is registered and alive. The two flags are independent, so an object can
    // register and then be destroyed.
    const Object plain, unregistered{false, false}, destroyed{true, true};
    // In DestroyedIsSearchedAgain object 1 registers last and is then destroyed, so the cache is
    // dead, the search finds object 0 and caches it. With a worker and an unregistered object 0,
    // the object is alive but the worker may not search, so the result is null with one warning.
    const Case cases[] = {
        {"NothingThere", {}, From::Main, -1, false, false},
        {"Live", {plain}, From::Main, 0, false, true},
        {"TwoInstancesTheLaterWins", {plain, plain}, From::Main, 1, false, true},
        {"DestroyedIsSearchedAgain", {plain, destroyed}, From::Main, 0, false, true},
        {"UnregisteredIsFoundBySearching", {unregistered}, From::Main, 0, false, true},
        {"WorkerGetsTheLiveCache", {plain, plain}, From::Worker, 1, false, true},
        {"WorkerDoesNotSearch", {unregistered}, From::Worker, -1, true, false},
        {"WorkerAfterTheCachedOneWasDestroyed", {unregistered, destroyed}, From::Worker, -1, true, false},
        {"BeforeTheCaptureAWorkerSearches", {unregistered}, From::WorkerBeforeCapture, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row keeps managers of earlier rows out of the search.
        engine::testing::Harness fresh;
        engine::App::RunPendingStartupHooks();
        LogRecorder log;
        std::vector<WalletLikeManager*> made;
        for (const Object& o : c.objects) {
            // Play mode is switched around each creation because it decides whether the manager
            // registers. It is back on before the lookup.
            engine::Application::SetIsPlaying(o.registered);
            made.push_back(Spawn<WalletLikeManager>("Wallet"));
            engine::Application::SetIsPlaying(true);
        }
        // Done after the whole row is created, so that a destroyed object can first take over the
        // cache from an earlier one.
        for (std::size_t i = 0; i < made.size(); ++i)
            if (c.objects[i].destroyed) engine::DestroyImmediate(made[i]->gameObject());
        // Must come after the start-up hooks, which would otherwise store the real thread id over
        // the -1.
        if (c.from == From::WorkerBeforeCapture) MainThreadGuard::SetMainThreadId(-1);

        WalletLikeManager* found = nullptr;
        if (c.from == From::Main) {
            found = WalletLikeManager::Instance();
        } else {
            std::thread worker([&] { found = WalletLikeManager::Instance(); });
            // The join makes the worker's write to found visible here, so the checks below read it
            // without a race.
            worker.join();
        }
        EXPECT_EQ(found, c.expected < 0 ? nullptr : made[c.expected]);
        EXPECT_EQ(log.warnings.size(), c.warns ? 1u : 0u);
        EXPECT_EQ(WalletLikeManager::HasInstance(), c.cachedAfter);
        // TryGetInstance does not search, so it shows what the lookup above left in the cache.
        EXPECT_EQ(WalletLikeManager::TryGetInstance(), c.cachedAfter ? found : nullptr);
    }
}

TEST_F(SingletonTest, ManagerCreatedOutsidePlayIsOnlyFoundBySearching) {
    engine::Application::SetIsPlaying(false);
    auto* manager = Spawn<WalletLikeManager>("Editor");
    engine::Application::SetIsPlaying(true);
    EXPECT_FALSE(WalletLikeManager::HasInstance());
    EXPECT_EQ(WalletLikeManager::TryGetInstance(), nullptr);
    // The search also stores what it finds, which is why HasInstance() changes from false to true.
    EXPECT_EQ(WalletLikeManager::Instance(), manager);
    EXPECT_TRUE(WalletLikeManager::HasInstance());
}

TEST_F(SingletonTest, WorkerThreadGetsOnlyTheCacheAndAWarning) {
    ASSERT_NE(MainThreadGuard::MainThreadId(), -1);  // captured by the start-up hook
    auto* manager = Spawn<WalletLikeManager>("Wallet");
    engine::Application::SetIsPlaying(false);  // leave the cache empty, as if created by a tool
    Spawn<WalletLikeManager>("Unregistered");
    engine::Application::SetIsPlaying(true);
    // The cache pointed to this manager, since the one made outside play did not register. Now the
    // cache is dead while a live manager remains in the scene, the case in which a worker and the
    // main thread must differ.
    engine::DestroyImmediate(manager->gameObject());

    // Starts as a non-null pointer, so the null below proves that the worker's call returned it.
    WalletLikeManager* fromWorker = manager;
    std::thread worker([&] { fromWorker = WalletLikeManager::Instance(); });
    worker.join();
    EXPECT_EQ(fromWorker, nullptr);
    ASSERT_EQ(log.warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix of
    // the line.
    EXPECT_EQ(log.warnings[0].rfind("[SingletonManager] WalletLikeManager:", 0), 0u) << log.warnings[0];
    EXPECT_NE(WalletLikeManager::Instance(), nullptr);  // the main thread searches
}

TEST_F(SingletonTest, BeforeTheCaptureEveryThreadCountsAsMain) {
    // -1 means that no id is captured. The worker must then get the manager without a warning.
    MainThreadGuard::SetMainThreadId(-1);
    auto* manager = Spawn<WalletLikeManager>("Wallet");
    WalletLikeManager* fromWorker = nullptr;
    std::thread worker([&] { fromWorker = WalletLikeManager::Instance(); });
    worker.join();
    EXPECT_EQ(fromWorker, manager);
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(SingletonTest, BaseInitializationRoutineEndsOneStepLater) {
    auto* manager = Spawn<WalletLikeManager>("Wallet");
    // The routine is driven by hand, without frame steps. It pauses once and then ends, and asking
    // again after the end stays false.
    engine::Routine routine = manager->DOInitialization();
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
}

TEST_F(SingletonTest, ComponentRegistersOnEveryEnable) {
    auto* a = Spawn<ShopPage>("A");
    auto* b = Spawn<ShopPage>("B");
    EXPECT_EQ(ShopPage::Instance(), b);
    // b stays enabled throughout, yet a takes over when it is enabled again: the latest enable
    // decides, not the order of creation.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(ShopPage::Instance(), a);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(SingletonTest, MissingComponentAndAssetLogTheirFullNames) {
    EXPECT_EQ(ShopPage::Instance(), nullptr);
    EXPECT_EQ(SaveAsset::Instance(), nullptr);
    // Each failed lookup logs one error. The asset message also names Resources, where the asset
    // was looked for.
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("Sample::ShopPage"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("Sample::SaveAsset"), std::string::npos) << log.errors[1];
    EXPECT_NE(log.errors[1].find("Resources"), std::string::npos) << log.errors[1];
}

TEST_F(SingletonTest, DataAssetIsTheLastEnabledOrTheFirstLoaded) {
    {
        // Being constructed is enough for an asset to be found as loaded. The enabled one replaces
        // it even though an earlier lookup had already returned the other.
        SaveAsset loaded;
        SaveAsset enabled;
        EXPECT_EQ(SaveAsset::Instance(), &loaded);  // none enabled: the first loaded one
        enabled.OnEnable();
        EXPECT_EQ(SaveAsset::Instance(), &enabled);
    }
    // The end of the block destroyed both assets, so the lookup must not return a stale pointer.
    // The single error comes from this call, as the two earlier lookups succeeded.
    EXPECT_EQ(SaveAsset::Instance(), nullptr);  // both released
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
