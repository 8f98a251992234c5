/*
 * Exercises the generic object pool on its own and then the scene component that keeps one pool
 * per key. The generic tests record interface calls and callbacks in a shared journal, so both the
 * object returned and the order of notifications can be compared. A pool hands out idle objects
 * first, makes new ones below its cap and at the cap takes back the oldest one in use. The manager
 * tests add what scene objects need: activation, parenting, naming, and skipping objects that were
 * destroyed behind the pool's back.
 */
#include "core/shared/QdObjectPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shared/QdObjectPoolManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

// Receives the pool's interface calls and writes them to a journal it holds by reference, so the
// journal has to outlive it.
struct Thing : IQdObjectPool<Thing*> {
    explicit Thing(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void OnSpawn(QdObjectPool<Thing*>*) override { journal.push_back("OnSpawn " + name); }
    void OnDespawn() override { journal.push_back("OnDespawn " + name); }
    std::string name;
    std::vector<std::string>& journal;
};

struct PoolFixture {
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Thing>> made;
    int factoryCalls = 0;

    // The pool's callbacks capture this fixture by address, so it has to stay in place for as long
    // as the pool is used. The tests declare the fixture first, which destroys the pool before it.
    QdObjectPool<Thing*> Make(int cap, int preload, bool useIPool = true) {
        return QdObjectPool<Thing*>(
            cap, preload, useIPool,
            [this] {
                // Names follow the order of creation: A, then B, then C. The vector owns the
                // objects through pointers, so those already given to the pool keep their address
                // when the vector grows.
                made.push_back(
                    std::make_unique<Thing>(std::string(1, static_cast<char>('A' + factoryCalls++)), journal));
                return made.back().get();
            },
            [this](Thing* t) { journal.push_back("spawned " + t->name); },
            [this](Thing* t) { journal.push_back("despawned " + t->name); });
    }
};

TEST(QdObjectPool, AtTheCapTheOldestHandedOutIsTakenBack) {
    PoolFixture f;
    auto pool = f.Make(2, 0);
    Thing* a = pool.Spawn();
    Thing* b = pool.Spawn();
    // Drops what the first two spawns wrote, so the comparison below sees the take-back alone.
    f.journal.clear();
    Thing* third = pool.Spawn();
    EXPECT_EQ(third, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetSpawnedCount(), 2);
    EXPECT_EQ(f.factoryCalls, 2);
    // Heard through the interface, no take-back callback, the hand-out callback again.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"OnDespawn A", "spawned A", "OnSpawn A"}));
}

// Preloading calls the factory up front but tells nobody: neither the callbacks nor the interface
// write to the journal until an object is handed out.
TEST(QdObjectPool, PreloadedObjectsComeFirstWithoutCallingTheFactory) {
    PoolFixture f;
    auto pool = f.Make(5, 3);
    EXPECT_EQ(f.factoryCalls, 3);
    EXPECT_TRUE(f.journal.empty());
    EXPECT_EQ(pool.Spawn()->name, "A");
    EXPECT_EQ(pool.Spawn()->name, "B");
    EXPECT_EQ(pool.Spawn()->name, "C");
    EXPECT_EQ(f.factoryCalls, 3);
}

TEST(QdObjectPool, GivenBackObjectsAreReusedFirstInFirstOutOnceEachWithoutOriginChecks) {
    PoolFixture f;
    auto pool = f.Make(4, 0, false);
    Thing* a = pool.Spawn();
    Thing* b = pool.Spawn();
    // b goes back before a, so b comes out first; a stack would return a.
    pool.Despawn(b);
    pool.Despawn(a);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);

    pool.Despawn(a);
    pool.Despawn(a);  // twice: the second is ignored, so a goes to one caller only
    EXPECT_EQ(pool.GetFreeCount(), 1);
    EXPECT_EQ(pool.Spawn(), a);
    // The queue is empty again after a went out, so this call has to make a new object. Had the
    // second Despawn been queued, a would now belong to two callers.
    EXPECT_NE(pool.Spawn(), a);
    EXPECT_EQ(pool.GetSpawnedCount(), 3);  // b, a and a new one

    // The pool never made this object, yet takes it and hands it out next. Giving an object to the
    // right pool is the caller's job.
    Thing stranger("Z", f.journal);
    pool.Despawn(&stranger);
    EXPECT_EQ(pool.Spawn(), &stranger);
    EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "OnSpawn A"), 0);  // interface off
}

TEST(QdObjectPool, MissingFactoryAndZeroCapacity) {
    try {
        // The missing factory is refused in the constructor, even with nothing to preload, so the
        // problem does not wait for the first Spawn.
        QdObjectPool<int> pool(1, 0, false, nullptr);
        ADD_FAILURE() << "a pool without factory was built";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Create Function is nullcreateObjFunc");
    }
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    // With no capacity there is nothing to make and nothing to take back. Spawn logs an error and
    // returns 0, the default int, rather than the factory's 7.
    QdObjectPool<int> empty(0, 0, false, [] { return 7; });
    EXPECT_EQ(empty.Spawn(), 0);
    EXPECT_EQ(empty.GetSpawnedCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

class PoolManagerFixture : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness already stands when the two template
    // objects are created.
    PoolManagerFixture() {
        bullet = engine::GameObject::Create("Bullet");
        spark = engine::GameObject::Create("Spark");
    }

    // Leaves maxCapacity at its default; a test that needs a cap sets it on the returned item.
    QdObjectPoolManager::QdObjectPoolItem Item(std::string key, engine::GameObject* source, int preload) {
        QdObjectPoolManager::QdObjectPoolItem item;
        item.key = std::move(key);
        item.template_ = source;
        item.preload = preload;
        return item;
    }

    engine::testing::Harness harness;
    engine::testing::LogCapture log;
    engine::GameObject* bullet = nullptr;
    engine::GameObject* spark = nullptr;
};

// A repeated key does not stop the second pool from being built and preloaded, but lookups reach
// the first, so the spawned object is a copy of bullet and not of spark.
TEST_F(PoolManagerFixture, BuildsOnePoolPerItemAndTheFirstKeyWins) {
    auto* host = engine::GameObject::Create("Pools");
    auto* manager = host->AddComponent<QdObjectPoolManager>(
        std::vector<QdObjectPoolManager::QdObjectPoolItem>{Item("fx", bullet, 1), Item("fx", spark, 2)});
    EXPECT_EQ(QdObjectPoolManager::Instance(), manager);
    ASSERT_EQ(host->transform()->childCount(), 2);
    EXPECT_EQ(host->transform()->GetChild(0)->name(), "Pool (fx)");
    EXPECT_EQ(host->transform()->GetChild(1)->transform()->childCount(), 2);  // second pool built, unreachable

    engine::GameObject* first = manager->Spawn("fx", glm::vec3(1, 2, 3));
    ASSERT_NE(first, nullptr);
    // rfind with position 0 matches only at the start of the name, which leaves room for the
    // suffix given to copies.
    EXPECT_EQ(first->name().rfind("Bullet", 0), 0u);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), glm::vec3(1, 2, 3));

    // Going back switches the object off and hangs it under its pool's own child of the host
    // again.
    manager->Despawn("fx", first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), host->transform()->GetChild(0));
}

TEST_F(PoolManagerFixture, NewObjectsAreInactiveNumberedCopies) {
    auto* host = engine::GameObject::Create("Pools");
    auto* manager = host->AddComponent<QdObjectPoolManager>(
        std::vector<QdObjectPoolManager::QdObjectPoolItem>{Item("b", bullet, 0)});
    engine::GameObject* a = manager->Spawn("b");
    engine::GameObject* b = manager->Spawn("b");
    ASSERT_TRUE(a && b);
    // The number counts copies made by the pool, starting at 0.
    EXPECT_NE(a->name().find(" _0"), std::string::npos);
    EXPECT_NE(b->name().find(" _1"), std::string::npos);
    auto* parent = engine::GameObject::Create("Parent")->transform();
    engine::GameObject* c = manager->Spawn("b", glm::vec3(0), glm::quat(1, 0, 0, 0), parent);
    EXPECT_EQ(c->transform()->parent(), parent);
}

TEST_F(PoolManagerFixture, UnknownKeyLogsAndReturnsNone) {
    auto* manager = engine::GameObject::Create("Pools")->AddComponent<QdObjectPoolManager>();
    EXPECT_EQ(manager->Spawn("missing"), nullptr);
    EXPECT_EQ(manager->Spawn<engine::Transform>("missing", glm::vec3(1)), nullptr);
    manager->Despawn("missing", bullet);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "[QdObjectPoolManager] No pool found with key: missing");
    // Three calls with an unknown key, two Spawn and one Despawn, give one line each.
    EXPECT_EQ(log.lines.size(), 3u);
}

// A scene object can be destroyed wherever the pool lists it: idle, handed out, or on its way
// back. None of them is handed out again, and a missing one is not queued.
TEST_F(PoolManagerFixture, DestroyedObjectsAreNeverHandedOutAgain) {
    auto* host = engine::GameObject::Create("Pools");
    QdObjectPoolManager::QdObjectPoolItem capped = Item("b", bullet, 2);
    // The cap equals the preload, so each round starts with the pool full and both copies idle.
    capped.maxCapacity = 2;
    auto* manager = host->AddComponent<QdObjectPoolManager>(std::vector<QdObjectPoolManager::QdObjectPoolItem>{capped});
    engine::Transform* home = host->transform()->GetChild(0);
    ASSERT_EQ(home->childCount(), 2);

    struct Case {
        const char* where;
        std::function<void(engine::GameObject*)> destroy;
    };
    // Both ways of destroying are tried. Destroy takes effect later, so a frame is stepped before
    // the pool is asked again.
    const std::vector<Case> cases = {{"at once", [](engine::GameObject* go) { engine::DestroyImmediate(go); }},
                                     {"at the end of the frame", [this](engine::GameObject* go) {
                                          engine::Destroy(go);
                                          harness.Step();
                                      }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Idle: the preloaded copy that would come next is gone.
        engine::GameObject* idle = home->GetChild(0)->gameObject();
        c.destroy(idle);
        engine::GameObject* first = manager->Spawn("b");
        ASSERT_TRUE(engine::IsLive(first));
        // Handed out: at the cap the oldest would be taken back, but the caller destroyed it.
        engine::GameObject* second = manager->Spawn("b");
        ASSERT_TRUE(engine::IsLive(second));
        // One idle copy was left for first, so second had to be made new, and the destroyed copy
        // does not count against the cap.
        EXPECT_EQ(manager->GetPoolByKey("b")->GetSpawnedCount(), 2);
        c.destroy(first);
        // The count leaves out the destroyed object, and that is what opens room for a new copy on
        // the next Spawn.
        EXPECT_EQ(manager->GetPoolByKey("b")->GetSpawnedCount(), 1);
        engine::GameObject* third = manager->Spawn("b");
        ASSERT_TRUE(engine::IsLive(third));
        EXPECT_NE(third, second);  // a new copy below the cap, not the oldest live one
        // On its way back: a destroyed object and a missing component are refused.
        const int warnings = log.Count(engine::LogType::Warning);
        engine::GameObject* doomed = manager->Spawn("b");  // at the cap: second comes back
        EXPECT_EQ(doomed, second);
        engine::DestroyImmediate(doomed);
        manager->Despawn("b", doomed);
        manager->Despawn<engine::Transform>("b", nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Warning), warnings + 2);
        // Neither refused return was queued. A queued one would be handed out by the next Spawn.
        EXPECT_EQ(manager->GetPoolByKey("b")->GetFreeCount(), 0);
        // Just third is still out, one below the cap of 2, so a new copy is made instead of taking
        // third back.
        engine::GameObject* fourth = manager->Spawn("b");
        ASSERT_TRUE(engine::IsLive(fourth));
        // Back to two idle copies for the next case.
        manager->Despawn("b", third);
        manager->Despawn("b", fourth);
        // Leaves the holder with exactly two live children, which the next round needs when it
        // picks the first one as idle.
        harness.Step();
        ASSERT_EQ(home->childCount(), 2);
    }
}

}  // namespace
}  // namespace Qd
