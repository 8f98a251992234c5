#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    return ps;
}

struct EmitCase {
    const char* name;
    bool loop;
    float duration, lifetime, rate, seconds;
    int expectedCount;
    bool expectedPlaying;
};

class ParticleCounts : public ::testing::TestWithParam<EmitCase> {};

TEST_P(ParticleCounts, FollowEmissionAndLifetime) {
    testing::Harness h;
    const EmitCase k = GetParam();
    auto* ps = MakeSystem("Fx");  // plays on awake
    ps->main().loop = k.loop;
    ps->main().duration = k.duration;
    ps->main().startLifetime = k.lifetime;
    ps->SetEmissionRateOverTime(k.rate);
    h.Step(static_cast<int>(k.seconds * 50 + 0.5f), 0.02f);
    EXPECT_EQ(ps->particleCount(), k.expectedCount);
    EXPECT_EQ(ps->isPlaying(), k.expectedPlaying);
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleCounts,
                         ::testing::Values(
                             // 10 a second, living 5 s: after 1 s all ten still live.
                             EmitCase{"LoopingFillsUp", true, 5.f, 5.f, 10.f, 1.f, 10, true},
                             // Living 0.5 s: only the last half second's particles remain.
                             EmitCase{"ShortLivedLevelOff", true, 5.f, 0.5f, 10.f, 2.f, 5, true},
                             // One second of emission, then the last particles die by 1.5 s.
                             EmitCase{"OneShotStopsWhenEmpty", false, 1.f, 0.5f, 10.f, 2.f, 0, false},
                             EmitCase{"OneShotStillPlayingWhileParticlesLive", false, 1.f, 0.5f, 10.f, 1.25f, 3, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ParticleSystem, StopAndClearReachChildrenUnlessToldNot) {
    testing::Harness h;
    auto* parent = MakeSystem("Parent");
    auto* child = MakeSystem("Child", parent->transform());
    h.Step(10, 0.05f);
    ASSERT_GT(child->particleCount(), 0);

    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_GT(parent->particleCount(), 0);  // stopping emission leaves the living ones

    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isStopped());

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Clear();
    EXPECT_EQ(parent->particleCount() + child->particleCount(), 0);
}

TEST(ParticleSystem, EmitAddsAtOnceUpToTheMaximum) {
    testing::Harness h;
    auto* ps = MakeSystem("Burst");
    ps->main().playOnAwake = false;  // set after AddComponent, before the first frame: it counts
    ps->main().maxParticles = 20;
    h.Step();
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(15);
    ps->Emit(15);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_FALSE(ps->isPlaying());
    h.Step(300, 0.02f);  // they still age and die while stopped
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ScaledTimeFreezesUnlessUnscaled) {
    testing::Harness h;
    auto* scaled = MakeSystem("Scaled");
    auto* unscaled = MakeSystem("Unscaled");
    unscaled->main().useUnscaledTime = true;
    Time::SetTimeScale(0.f);
    h.Step(50, 0.02f);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

TEST(ParticleSystem, DeactivatingClearsAndReactivatingPlaysAgain) {
    testing::Harness h;
    auto* ps = MakeSystem("Fx");
    h.Step(10, 0.05f);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace engine
