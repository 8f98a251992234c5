/*
 * Tests GenericObjectPool with a component that records what the pool does to it. The fixture
 * keeps a template outside an empty owner object, and pools place their copies under that owner,
 * so its child count tells how many have been created. The tests then follow objects through Get
 * and Return and watch identity, order and active state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GenericObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

using Vexa::Game::Components::Pooling::GenericObjectPool;
using Vexa::Game::Components::Pooling::IPoolable;

namespace {

// Notes whether its object was active during the latest callback of each kind, which shows on
// which side of the activation switch the pool makes the call.
class Bullet final : public engine::Behaviour, public IPoolable {
public:
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string id) override { poolId = std::move(id); }
    void OnGetFromPool() override {
        ++gets;
        activeOnGet = gameObject()->activeSelf();
    }
    void OnReturnToPool() override {
        ++returns;
        activeOnReturn = gameObject()->activeSelf();
    }
    // Makes a new Bullet and copies nothing, so a clone's counters start at zero and its pool id
    // has to be set by the pool.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Bullet>(); }

    std::string poolId;
    int gets = 0, returns = 0;
    bool activeOnGet = false, activeOnReturn = false;
};

class PoolTest : public testing::Test {
protected:
    PoolTest() {
        engine::Debug::SetEchoToStderr(false);
        templateBullet = engine::GameObject::Create("Bullet")->AddComponent<Bullet>();
        owner = engine::GameObject::Create("Pools")->transform();
    }
    engine::testing::Harness harness;
    Bullet* templateBullet = nullptr;
    engine::Transform* owner = nullptr;
};

TEST_F(PoolTest, GetOnAnEmptyPoolCreatesAPlacedActiveObjectUnderTheParent) {
    GenericObjectPool<Bullet> pool(templateBullet, 3, owner, "bullets", false);
    EXPECT_EQ(owner->childCount(), 0);  // nothing preloaded
    Bullet* b = pool.Get({1, 2, 3}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, templateBullet);
    EXPECT_EQ(b->PoolId(), "bullets");
    EXPECT_EQ(b->transform()->parent(), owner);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(b->activeOnGet);
    EXPECT_EQ(b->gets, 1);
    EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(1, 2, 3)), 0.f, 1e-5f);
    // A turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_NEAR(b->transform()->forward().x, 1.f, 1e-5f);
}

TEST_F(PoolTest, ReturnedObjectsComeBackFirstInFirstOut) {
    GenericObjectPool<Bullet> pool(templateBullet, 2, owner, "bullets", true);
    EXPECT_EQ(owner->childCount(), 2);
    Bullet* first = pool.Get({}, glm::quat(1, 0, 0, 0));
    Bullet* second = pool.Get({}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(owner->childCount(), 2);  // both came from the preload

    engine::Transform* elsewhere = engine::GameObject::Create("Elsewhere")->transform();
    first->transform()->SetParent(elsewhere);
    pool.Return(first);
    pool.Return(second);
    EXPECT_EQ(first->returns, 1);
    // OnReturnToPool runs while the object is still active; it is switched off afterwards.
    EXPECT_TRUE(first->activeOnReturn);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), owner);  // moved back under the pool's parent
    EXPECT_EQ(pool.Get({}, glm::quat(1, 0, 0, 0)), first);
    EXPECT_EQ(pool.Get({}, glm::quat(1, 0, 0, 0)), second);
}

TEST_F(PoolTest, DestroyedIdleObjectsAreSkippedForGood) {
    GenericObjectPool<Bullet> pool(templateBullet, 2, owner, "bullets", true);
    Bullet* keep = pool.Get({}, glm::quat(1, 0, 0, 0));
    Bullet* doomed = pool.Get({}, glm::quat(1, 0, 0, 0));
    // Returned first, so doomed is at the head of the queue when it is destroyed, and the next Get
    // has to pass over it.
    pool.Return(doomed);
    pool.Return(keep);
    engine::DestroyImmediate(doomed->gameObject());
    EXPECT_EQ(pool.Get({}, glm::quat(1, 0, 0, 0)), keep);
    // No idle object is left, so this one is newly made. It is not compared with doomed, whose
    // address may have been reused.
    Bullet* fresh = pool.Get({}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, keep);
}

TEST_F(PoolTest, PreloadOfZeroOrLessCreatesNothing) {
    // Preloading is switched on here, but a size of zero makes it do nothing.
    GenericObjectPool<Bullet> pool(templateBullet, 0, owner, "bullets", true);
    pool.Preload(0);
    pool.Preload(-3);
    EXPECT_EQ(owner->childCount(), 0);
    pool.Preload(2);
    EXPECT_EQ(owner->childCount(), 2);
}

}  // namespace
