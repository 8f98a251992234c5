#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tween/Tween.h"
#include "platform/engine/testing/LogCapture.h"

namespace tween {
namespace {

// Frames of 1/8 s: elapsed times add up exactly.
constexpr float kTweenDt = 0.125f;

struct FloatTweenFixture {
    engine::testing::Harness h;
    float value = 0.f;
    Tween Make(float end, float duration) {
        return To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
    }
    void Step(int frames) { h.Step(frames, kTweenDt); }
};

TEST(Tween, RunsFromTheStartValueToTheEndAndKillsItselfWhenComplete) {
    FloatTweenFixture f;
    f.value = 2.f;
    int completes = 0, kills = 0, starts = 0;
    Tween t = f.Make(4.f, 1.f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_EQ(starts, 0);  // the start value is read at the first update
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 3.f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 4.f);
    EXPECT_FALSE(t.IsActive());
    f.Step(4);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

struct LoopCase {
    LoopType type;
    int loops;
    float endValue;   // after all loops of a 0 -> 1 tween
    float midSecond;  // halfway through the second loop
};

TEST(Tween, LoopTypesEndWhereTheyShould) {
    const LoopCase cases[] = {
        {LoopType::Restart, 2, 1.f, 0.5f},     {LoopType::Yoyo, 2, 0.f, 0.5f},        {LoopType::Yoyo, 3, 1.f, 0.5f},
        {LoopType::Incremental, 2, 2.f, 1.5f}, {LoopType::Incremental, 3, 3.f, 1.5f},
    };
    for (const auto& c : cases) {
        FloatTweenFixture f;
        int steps = 0;
        Tween t = f.Make(1.f, 1.f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        f.Step(12);
        EXPECT_FLOAT_EQ(f.value, c.midSecond) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(t.CompletedLoops(), 1);
        f.Step(8 * c.loops);
        EXPECT_FLOAT_EQ(f.value, c.endValue) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Tween, YoyoPlaysTheEaseBackwards) {
    FloatTweenFixture f;
    f.Make(1.f, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    f.Step(10);  // a quarter into the way back: the value InQuad has at 3/4
    EXPECT_FLOAT_EQ(f.value, 0.5625f);
}

TEST(Tween, EndlessLoopsKeepGoingUntilKilled) {
    FloatTweenFixture f;
    int steps = 0;
    Tween t = f.Make(1.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    f.Step(41);  // 5 s and a frame
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    EXPECT_EQ(t.Duration(), -1.f);
    t.Complete();  // refused: there is no end
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    FloatTweenFixture f;
    int starts = 0;
    Tween t = f.Make(10.f, 1.f).SetDelay(0.5f).OnStart([&] { ++starts; });
    f.Step(3);
    EXPECT_EQ(starts, 0);
    f.value = 6.f;  // changed during the delay: the tween starts from here
    f.Step(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(f.value, 6.f);
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 8.f);
}

TEST(Tween, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
    struct Case {
        bool unscaled;
        float timeScale;
        float expected;
    };
    const Case cases[] = {
        {false, 0.f, 0.f}, {true, 0.f, 0.5f}, {false, 1.f, 0.5f}, {false, 2.f, 1.f}, {true, 2.f, 0.5f}};
    for (const auto& c : cases) {
        FloatTweenFixture f;
        engine::Time::SetTimeScale(c.timeScale);
        f.Make(1.f, 1.f).SetUpdate(c.unscaled);
        f.Step(4);
        EXPECT_FLOAT_EQ(f.value, c.expected) << "unscaled " << c.unscaled << " scale " << c.timeScale;
        engine::Time::SetTimeScale(1.f);
    }
}

TEST(Tween, DestroyingTheLinkedObjectKillsWithoutCompletingAndWakesAwaiters) {
    FloatTweenFixture f;
    engine::GameObject* go = engine::GameObject::Create("Mover");
    int completes = 0, kills = 0;
    Tween t = f.Make(1.f, 1.f).SetLink(go).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    tasks::Task<void> awaited = t.ToTask();
    tasks::Task<void> awaitedWithToken = AwaitCompletion(t);
    f.Step(2);
    engine::Destroy(go);
    f.Step(1);  // the object goes at the end of this frame
    f.Step(1);  // and the tween at the next update
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(awaited.IsCompleted());
    EXPECT_TRUE(awaitedWithToken.IsCompleted());
    const float reached = f.value;
    f.Step(8);
    EXPECT_FLOAT_EQ(f.value, reached);
}

TEST(Tween, AwaitingEndsOnCompleteOrCancellation) {
    FloatTweenFixture f;
    Tween t = f.Make(1.f, 0.5f);
    tasks::Task<void> done = t.ToTask();
    tasks::CancellationTokenSource cts;
    tasks::Task<void> cancelled = AwaitCompletion(f.Make(1.f, 5.f), cts.Token());
    f.Step(3);
    EXPECT_FALSE(done.IsCompleted());
    f.Step(1);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_FALSE(done.IsFaulted());
    cts.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(Tween().ToTask().IsCompleted());  // nothing to wait for
}

TEST(Tween, AHandleOfAnEndedTweenIsSafeAndInert) {
    FloatTweenFixture f;
    Tween t = f.Make(1.f, 0.25f);
    f.Step(2);
    ASSERT_FALSE(t.IsActive());
    f.value = 5.f;
    t.SetEase(Ease::InBack).SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
    t.Play();
    t.Restart();
    t.Goto(0.1f, true);
    t.Complete();
    t.Kill(true);
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 5.f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Duration(), 0.f);
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST(Tween, KillCanCompleteFirst) {
    FloatTweenFixture f;
    int completes = 0;
    Tween plain = f.Make(1.f, 1.f).OnComplete([&] { ++completes; });
    f.Step(2);
    plain.Kill();
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    EXPECT_EQ(completes, 0);

    Tween completing = f.Make(1.f, 1.f).OnComplete([&] { ++completes; });
    f.Step(2);
    completing.Kill(true);
    EXPECT_FLOAT_EQ(f.value, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(completing.IsActive());
}

TEST(Tween, PausePlayRestartRewindAndGoto) {
    FloatTweenFixture f;
    Tween t = f.Make(1.f, 1.f).SetAutoKill(false);
    f.Step(2);
    t.Pause();
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    f.Step(2);
    EXPECT_FLOAT_EQ(f.value, 0.5f);

    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(f.value, 0.75f);
    EXPECT_FALSE(t.IsPlaying());  // Goto without andPlay pauses
    t.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    f.Step(6);
    EXPECT_FLOAT_EQ(f.value, 1.f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off

    t.Restart();
    EXPECT_FLOAT_EQ(f.value, 0.f);
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    t.Rewind();
    EXPECT_FLOAT_EQ(f.value, 0.f);
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 0.f);
    EXPECT_FALSE(t.IsPlaying());
}

TEST(Tween, RelativeEndAddsToTheStart) {
    FloatTweenFixture f;
    f.value = 3.f;
    f.Make(2.f, 0.5f).SetRelative();
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 5.f);
}

TEST(Tween, CustomCurvesShapeTheProgress) {
    FloatTweenFixture f;
    f.Make(10.f, 1.f).SetEase([](float t) { return t * t * t; });
    f.Step(4);
    EXPECT_FLOAT_EQ(f.value, 1.25f);

    FloatTweenFixture g;
    g.Make(10.f, 1.f).SetEase(
        engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}));
    g.Step(4);
    EXPECT_FLOAT_EQ(g.value, 10.f);
}

TEST(Tween, OnUpdateGetsTheElapsedFraction) {
    FloatTweenFixture f;
    std::vector<float> fractions;
    int plain = 0;
    f.Make(1.f, 0.5f).SetLoops(2).OnUpdate([&](float p) { fractions.push_back(p); });
    f.Make(1.f, 0.5f).OnUpdate([&] { ++plain; });
    f.Step(8);
    EXPECT_EQ(fractions, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.f}));
    EXPECT_EQ(plain, 4);
}

TEST(Tween, TweensByTarget) {
    FloatTweenFixture f;
    int a = 0, b = 0;
    int completes = 0;
    f.Make(1.f, 1.f).SetTarget(&a);
    f.Make(1.f, 1.f).SetTarget(&a).OnComplete([&] { ++completes; });
    Tween other = f.Make(1.f, 1.f).SetTarget(&b);
    other.Pause();
    EXPECT_EQ(Count(&a), 2);
    EXPECT_TRUE(IsTweening(&a));
    EXPECT_FALSE(IsTweening(&b));  // paused
    EXPECT_EQ(Count(&b), 1);
    EXPECT_EQ(Kill(&a, true), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Count(&a), 0);
    EXPECT_EQ(Kill(nullptr), 0);
    EXPECT_EQ(TotalActiveTweens(), 1);
    KillAll();
    EXPECT_EQ(TotalActiveTweens(), 0);
}

TEST(Tween, AFailingCallbackIsLoggedAndTheTweenGoesOn) {
    FloatTweenFixture f;
    engine::testing::LogCapture log;
    int completes = 0;
    f.Make(1.f, 0.25f).OnStart([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    f.Step(2);
    EXPECT_EQ(completes, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("OnStart"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

TEST(Tween, TweensMadeInACallbackStartOnTheNextFrameAndTheResetDropsEverything) {
    auto* f = new FloatTweenFixture();
    float other = 0.f;
    Tween second;
    f->Make(1.f, 0.125f).OnComplete([&] {
        second = To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.25f).SetEase(Ease::Linear);
    });
    f->Step(1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(other, 0.f);
    f->Step(1);
    EXPECT_FLOAT_EQ(other, 0.5f);
    tasks::Task<void> pending = second.ToTask();
    delete f;  // the harness resets the engine
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(pending.IsCompleted());
}

}  // namespace
}  // namespace tween
