/*
 * Drives particle systems through simulated frames and checks how many particles live and whether
 * the system counts as playing or stopped. A test builds its systems under a Harness, adjusts
 * their settings before the first Step, then advances a chosen number of frames, so frames times
 * step length is the simulated time behind the expected counts. Playback calls and particle life
 * are checked separately, since living particles outlast the end of emission. Systems with no rate
 * set rely on the component's defaults.
 */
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
    // The harness comes before the system and must outlive it in the test, because its Step calls
    // are what move time forward.
    testing::Harness h;
    const EmitCase k = GetParam();
    auto* ps = MakeSystem("Fx");  // plays on awake
    ps->main().loop = k.loop;
    ps->main().duration = k.duration;
    ps->main().startLifetime = k.lifetime;
    ps->SetEmissionRateOverTime(k.rate);
    // Adding 0.5 before the cast rounds to the nearest whole frame. For 1.25 s that is 62.5 + 0.5
    // = 63 frames, or 1.26 s; with births a tenth of a second apart up to 1 s and a life of 0.5 s,
    // those from 0.8, 0.9 and 1.0 remain, hence 3.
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

    // Passing false limits the stop to the parent, so the child must go on playing.
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_GT(parent->particleCount(), 0);  // stopping emission leaves the living ones

    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isStopped());

    // Play and Clear without arguments reach the child too, as the checks on it show.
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
    // The second burst finds 15 of 20 places taken, so only five of its particles fit.
    ps->Emit(15);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_FALSE(ps->isPlaying());
    // 300 frames of 0.02 s make 6 s, long enough to outlast the lifetime left at its default.
    h.Step(300, 0.02f);  // they still age and die while stopped
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ScaledTimeFreezesUnlessUnscaled) {
    testing::Harness h;
    auto* scaled = MakeSystem("Scaled");
    auto* unscaled = MakeSystem("Unscaled");
    unscaled->main().useUnscaledTime = true;
    Time::SetTimeScale(0.f);
    // One second passes in unscaled time and none in scaled time. The expected 10 therefore
    // depends on the default emission rate.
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

// The frame steps only the systems with something to do; one that paused, stopped or finished
// is stepped again from the moment it is played or given particles.
TEST(ParticleSystem, SystemsThatRestedAreSteppedAgainOncePlayedOrGivenParticles) {
    testing::Harness h;
    auto* ps = MakeSystem("Fx");
    ps->main().loop = false;
    ps->main().duration = 0.2f;
    ps->main().startLifetime = 0.5f;
    ps->SetEmissionRateOverTime(50.f);
    // Five frames cover 0.1 s, half of the 0.2 s cycle, so emission is still unfinished when the
    // pause comes.
    h.Step(5, 0.02f);
    const int early = ps->particleCount();
    ASSERT_GT(early, 0);

    ps->Pause();
    // A full second is twice the particle lifetime, so any ageing during the pause would change
    // the count.
    h.Step(50, 0.02f);
    EXPECT_EQ(ps->particleCount(), early) << "a paused system does not age";
    ps->Play();
    // The remaining 0.1 s of emission plus 0.5 s of life fits within this second.
    h.Step(50, 0.02f);
    EXPECT_TRUE(ps->isStopped()) << "played again, it emitted the rest of its cycle and its particles died";

    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    h.Step(10, 0.02f);
    EXPECT_EQ(ps->particleCount(), 3) << "still alive after 0.2 s of their 0.5";
    h.Step(20, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0) << "emitted into a stopped system, they age out all the same";

    ps->Play();
    h.Step(5, 0.02f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    const int left = ps->particleCount();
    // At most 0.1 s old at the stop, the particles reach 0.3 s here and pass 0.5 s during the next
    // 20 frames.
    h.Step(10, 0.02f);
    EXPECT_EQ(ps->particleCount(), left) << "stopping keeps the particles in flight";
    h.Step(20, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace engine
