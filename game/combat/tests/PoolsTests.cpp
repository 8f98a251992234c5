#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusFx.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/ParticleSystem.h"

using namespace Vexa::Game::Components::Pooling;

namespace {

// A pool manager with one particle pool "Hit" whose template lives 0.5 s and does not loop.
class Pools : public ::testing::Test {
protected:
    Pools() {
        engine::Application::SetIsPlaying(true);
        PoolPreloadSpreader::SetStopwatch([this] { return clockMs; });
        engine::GameObject* templ = engine::GameObject::Create("HitTemplate");
        auto* system = templ->AddComponent<engine::ParticleSystem>();
        system->main().loop = false;
        system->main().duration = 0.3f;
        system->main().startLifetime = 0.2f;
        effectTemplate = templ->AddComponent<PoolableParticleEffect>();
        templ->SetActive(false);
        engine::GameObject* holder = engine::GameObject::Create("PoolManager");
        holder->SetActive(false);  // entries are set before it wakes, as in the scene
        manager = holder->AddComponent<PoolManager>();
        manager->poolEntries.push_back(PoolManager::PoolEntry::Of("Hit", effectTemplate, preload));
    }
    ~Pools() override { engine::Application::SetIsPlaying(false); }
    void Wake() { manager->gameObject()->SetActive(true); }

    engine::testing::Harness h;
    double clockMs = 0;
    int preload = 0;
    PoolableParticleEffect* effectTemplate = nullptr;
    PoolManager* manager = nullptr;
};

}  // namespace

TEST_F(Pools, UnknownIdFailsAndAnEmptyPoolGrowsThenReusesInOrder) {
    Wake();
    EXPECT_THROW(manager->Get<PoolableParticleEffect>("Nope", glm::vec3(0), glm::quat(1, 0, 0, 0)), std::out_of_range);
    auto* a = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    auto* b = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->PoolId(), "Hit");
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 0, 0));
    manager->Return(b);
    manager->Return(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0)),
              b);  // first in, first out
}

TEST_F(Pools, ASecondReturnOfTheSameObjectIsIgnored) {
    Wake();
    auto* a = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    manager->Return(a);
    manager->Return(a);
    auto* first = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* second = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);  // one live object never goes to two callers
}

TEST_F(Pools, NonLoopingEffectReturnsItselfOnceAfterItsLifetime) {
    Wake();
    auto* effect = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    h.StepSeconds(0.3f);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    h.StepSeconds(0.4f);  // duration 0.3 + lifetime 0.2
    EXPECT_FALSE(effect->gameObject()->activeSelf());

    // Given back early and taken again: the first use's timed return must not return it now.
    auto* again = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, effect);
    h.StepSeconds(0.3f);
    again->StopAndReturn();
    auto* third = manager->Get<PoolableParticleEffect>("Hit", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(third, effect);
    h.StepSeconds(0.3f);  // the second use's return would fall here
    EXPECT_TRUE(third->gameObject()->activeSelf());
}

TEST_F(Pools, PreloadSpreadsOverFramesWithinTheBudget) {
    manager->poolEntries[0] = PoolManager::PoolEntry::Of("Hit", effectTemplate, 20);
    // Each reading of the stopwatch moves it 0.5 ms: a 4 ms slice prepares eight instances.
    PoolPreloadSpreader::SetStopwatch([this] { return clockMs += 0.5; });
    Wake();
    EXPECT_EQ(manager->transform()->childCount(), 8);
    h.Step();
    EXPECT_EQ(manager->transform()->childCount(), 16);
    h.Step();
    EXPECT_EQ(manager->transform()->childCount(), 20);
    h.Step();
    EXPECT_EQ(manager->transform()->childCount(), 20);
}

// Headless, the slices are measured on the frame clock, which stands within a frame: however long
// the machine takes, a preload fills on the same frames, so a seed plays the same on any machine.
// With the real clock (a paced play) a slow slice yields to the next frame.
TEST_F(Pools, AHeadlessPreloadFillsOnTheSameFramesHoweverSlowTheMachine) {
    PoolPreloadSpreader::SetStopwatch({});  // the game's own clock
    manager->poolEntries[0] = PoolManager::PoolEntry::Of("Hit", effectTemplate, 40);
    h.Step();
    const double start = PoolPreloadSpreader::Now();
    Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a slice longer than its 4 ms
    EXPECT_EQ(PoolPreloadSpreader::Now(), start);
    EXPECT_EQ(manager->transform()->childCount(), 40);
    h.Step();
    EXPECT_NEAR(PoolPreloadSpreader::Now() - start, 1000.0 / 60.0, 1e-3);

    engine::Time::SetUseRealClock(true);
    const double real = PoolPreloadSpreader::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(PoolPreloadSpreader::Now() - real, 10.0);
    engine::Time::SetUseRealClock(false);
}

TEST_F(Pools, StatusFxHoldsOneEffectAtItsAnchor) {
    Wake();
    engine::GameObject* target = engine::GameObject::Create("Gate");
    StatusFx flame("Hit", target->transform());
    flame.Play();
    flame.Play();
    EXPECT_TRUE(flame.IsActive());
    EXPECT_EQ(target->transform()->childCount(), 1);
    flame.Stop();
    EXPECT_FALSE(flame.IsActive());
    StatusFx noAnchor("Hit", nullptr);
    noAnchor.Play();
    EXPECT_FALSE(noAnchor.IsActive());
}
