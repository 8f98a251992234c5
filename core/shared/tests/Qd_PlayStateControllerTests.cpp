/*
 * Checks the play state machine and the small helpers for play direction and time mode. The
 * controller reports a change to its listeners only after it has taken the new state, and repeated
 * requests for the current state go unreported. The helpers are also called with values outside
 * their enums, which pins down what their fallback branches do.
 */
#include "core/shared/Qd_PlayStateController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/shared/Qd_PlayDirection.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

using S = Qd_PlayState;

TEST(Qd_PlayStateController, RaisesOnlyRealChangesWithNewStateFirst) {
    Qd_PlayStateController controller;
    EXPECT_EQ(controller.State(), S::Stopped);
    std::vector<std::pair<S, S>> seen;
    S stateSeenByListener = S::Stopped;
    controller.OnPlayStateChanged.Subscribe([&](S now, S before) {
        seen.emplace_back(now, before);
        // Reads the state back from inside the event, to show that a listener already sees the new
        // state there.
        stateSeenByListener = controller.State();
    });

    controller.Play();
    controller.Play();
    controller.Pause();
    controller.Pause();
    controller.Play();
    controller.Stop();
    controller.Pause();  // paused straight from stopped

    // Seven calls give five events, because the second Play and the first repeated Pause change
    // nothing. Each pair holds the new state and then the old one.
    const std::vector<std::pair<S, S>> expected = {{S::Playing, S::Stopped},
                                                   {S::Paused, S::Playing},
                                                   {S::Playing, S::Paused},
                                                   {S::Stopped, S::Playing},
                                                   {S::Paused, S::Stopped}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(stateSeenByListener, S::Paused);  // the state changes before the event
    EXPECT_TRUE(controller.IsPaused());
    EXPECT_FALSE(controller.IsPlaying());
}

TEST(Qd_PlayStateController, UnsubscribedListenerIsNotCalled) {
    Qd_PlayStateController controller;
    int calls = 0;
    const auto id = controller.OnPlayStateChanged.Subscribe([&](S, S) { ++calls; });
    EXPECT_TRUE(controller.OnPlayStateChanged.Unsubscribe(id));
    // An id works once. Removing it again is harmless and reports false.
    EXPECT_FALSE(controller.OnPlayStateChanged.Unsubscribe(id));
    controller.Play();
    EXPECT_EQ(calls, 0);
}

TEST(Qd_PlayDirectionExtension, MultiplierFinishAndReverse) {
    using D = Qd_PlayDirection;
    // Matches no direction. The helpers test for Forward and treat everything else as backward, so
    // its multiplier is -1 and its reverse is Forward.
    const auto other = static_cast<D>(5);
    EXPECT_EQ(Qd_PlayDirectionExtension::GetDirectionMultiplier(D::Forward), 1.f);
    EXPECT_EQ(Qd_PlayDirectionExtension::GetDirectionMultiplier(other), -1.f);
    EXPECT_EQ(Qd_PlayDirectionExtension::Reverse(D::Forward), D::Backward);
    EXPECT_EQ(Qd_PlayDirectionExtension::Reverse(other), D::Forward);

    struct Case {
        D direction;
        float elapsed;
        bool finished;
    };
    // With a duration of 5, forward play is finished from 5 upward and backward play from 0
    // downward. Both limits count as finished, while 4.99 and 0.1 do not.
    const Case cases[] = {{D::Backward, 0.f, true},
                          {D::Backward, 0.1f, false},
                          {D::Forward, 5.f, true},
                          {D::Forward, 4.99f, false},
                          {other, -1.f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Qd_PlayDirectionExtension::IsFinished(c.direction, c.elapsed, 5.f), c.finished) << c.elapsed;
}

TEST(Qd_TimeModeExtension, ScaledDeltaStopsWithTheGame) {
    engine::testing::Harness h;
    engine::Time::SetTimeScale(0.f);
    // One frame of 0.1 s at scale 0 has a scaled delta of 0.1 * 0 = 0, while the unscaled delta
    // stays 0.1. An unknown mode gets the unscaled value.
    h.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Qd_TimeModeExtension::GetDeltaTime(Qd_TimeMode::ScaledTime), 0.f);
    EXPECT_FLOAT_EQ(Qd_TimeModeExtension::GetDeltaTime(Qd_TimeMode::UnscaledTime), 0.1f);
    EXPECT_FLOAT_EQ(Qd_TimeModeExtension::GetDeltaTime(static_cast<Qd_TimeMode>(9)), 0.1f);
}

}  // namespace
}  // namespace Qd
