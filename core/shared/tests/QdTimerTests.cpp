/*
 * Drives timers and tickers frame by frame and watches both their callbacks and the runtime
 * component that steps them. Creating a timer or ticker brings the runtime into being if there is
 * none and adds the new updater to it; finished or stopped updaters are dropped during later
 * steps. Time moves only through the harness, so the frame counts and lengths decide what is due.
 * The number of updaters left is checked as well as the callbacks.
 */
#include "core/shared/QdTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/shared/QdTicker.h"
#include "core/shared/QdUpdaterRuntime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

class TimerFixture : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(TimerFixture, TimerCallsBackOnceAndIsRemoved) {
    int calls = 0;
    auto timer = QdTimer::Create(0.45f, [&] { ++calls; });
    ASSERT_NE(QdUpdaterRuntime::Instance(), nullptr);
    EXPECT_EQ(QdUpdaterRuntime::Instance()->gameObject()->name(), "QdUpdaterRuntime");
    // Four frames reach 0.4 and the fifth 0.5, which passes 0.45; the removal is already visible
    // after that same step.
    h.Step(5, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QdUpdaterRuntime::Instance()->UpdaterCount(), 0u);
    h.Step(5, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerFixture, TimerEdgeCases) {
    struct Case {
        float duration;
        bool timeIndependent;
        float timeScale;
        int frames;
        bool completes;
    };
    // At double speed a frame counts 0.2, so 1 second takes five frames and the sixth allows for
    // rounding. The eleven real-time frames leave the same kind of margin.
    const Case cases[] = {
        {0.f, false, 1.f, 3, false},                                  // never calls back
        {-1.f, false, 1.f, 3, false}, {1.f, false, 0.f, 120, false},  // scaled time while paused
        {1.f, true, 0.f, 11, true},                                   // real time while paused
        {1.f, false, 2.f, 6, true},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps an unfinished timer from one row out of the updater
        // count of the next.
        engine::testing::Harness fresh;
        engine::Time::SetTimeScale(c.timeScale);
        bool done = false;
        QdTimer::Create(
            c.duration, [&] { done = true; }, c.timeIndependent);
        fresh.Step(c.frames, 0.1f);
        EXPECT_EQ(done, c.completes) << "duration " << c.duration << " scale " << c.timeScale;
        // The timer with a positive duration under paused time is the one still waiting. Durations
        // of zero or less are removed although they never called back.
        EXPECT_EQ(QdUpdaterRuntime::Instance()->UpdaterCount(), c.completes || c.duration <= 0.f ? 0u : 1u);
    }
}

TEST_F(TimerFixture, StoppedTimerNeverCallsBack) {
    bool done = false;
    auto timer = QdTimer::Create(0.2f, [&] { done = true; });
    timer->Stop();
    h.Step(30, 0.1f);
    EXPECT_FALSE(done);
    EXPECT_EQ(QdUpdaterRuntime::Instance()->UpdaterCount(), 0u);
}

// After 1.2 the ticker fires once and keeps 0.7. The next frame makes 0.71, fires and keeps 0.21;
// the one after reaches 0.22 and stays silent.
TEST_F(TimerFixture, TickerCarriesTimeOverAndTicksOncePerFrame) {
    std::vector<int> ticks;
    auto ticker = QdTicker::Create(0.5f, [&](int n) { ticks.push_back(n); });
    h.Step(1, 1.2f);
    EXPECT_EQ(ticks, std::vector<int>{1});  // 0.7 s carried
    h.Step(1, 0.01f);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2}));  // caught up by one
    h.Step(1, 0.01f);
    EXPECT_EQ(ticks.size(), 2u);

    ticker->Stop();  // stepped once more: 0.22 + 0.3 reaches the interval
    h.Step(1, 0.3f);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(ticker->IsRunning());
    EXPECT_EQ(QdUpdaterRuntime::Instance()->UpdaterCount(), 0u);
}

// With no interval every frame is due, and the limit of one tick per frame keeps that from
// repeating endlessly.
TEST_F(TimerFixture, ZeroIntervalTicksEveryFrame) {
    int ticks = 0;
    QdTicker::Create(0.f, [&](int) { ++ticks; });
    h.Step(4);
    EXPECT_EQ(ticks, 4);
}

TEST_F(TimerFixture, SceneLoadStopsAllButPersistentUpdaters) {
    engine::SceneManager::RegisterScene("QdTimerExtra", [](engine::Scene&) {});
    bool plain = false, kept = false;
    int ticks = 0;
    QdTimer::Create(0.5f, [&] { plain = true; });
    // The last argument marks this timer as persistent, the one difference from the timer above
    // it.
    QdTimer::Create(
        0.5f, [&] { kept = true; }, false, true);
    QdTicker::Create(0.1f, [&](int) { ++ticks; });
    h.Step(1, 0.05f);
    ASSERT_TRUE(engine::SceneManager::LoadScene("QdTimerExtra", true));
    // Two seconds pass, well beyond the 0.5 of both timers, so the plain one is silent because it
    // was stopped and not because it was early.
    h.Step(20, 0.1f);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(kept);
    EXPECT_EQ(ticks, 1);  // the stopped ticker's last step still reached its interval
}

TEST_F(TimerFixture, RuntimeIsSingleAndRecreatedAfterDestroy) {
    // A timer may have no callback; this one is here to bring up the runtime.
    QdTimer::Create(5.f, nullptr);
    QdUpdaterRuntime* first = QdUpdaterRuntime::Instance();
    // The extra component does not replace the first, and one step later it is gone from the
    // scene.
    engine::GameObject::Create("Second")->AddComponent<QdUpdaterRuntime>();
    h.Step();
    EXPECT_EQ(QdUpdaterRuntime::Instance(), first);
    EXPECT_EQ(engine::SceneManager::FindObjectsByType<QdUpdaterRuntime>().size(), 1u);

    // Once the runtime is destroyed, the next Create has to build another instead of using the old
    // pointer.
    engine::DestroyImmediate(first->gameObject());
    bool done = false;
    QdTimer::Create(0.1f, [&] { done = true; });
    ASSERT_NE(QdUpdaterRuntime::Instance(), nullptr);
    h.Step(2, 0.1f);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace Qd
