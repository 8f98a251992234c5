/*
 * Checks the clock behind DateTime::Now and UtcNow: it moves with stepped frames, can be set,
 * jumped or moved back, and can follow the system instead. The fixture fixes the local offset at
 * one hour, so local results do not depend on the machine's zone.
 */
#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

class ClockTest : public ::testing::Test {
protected:
    // Runs after the harness member is constructed, so the offset is set on top of whatever the
    // harness prepares.
    void SetUp() override { DateTime::SetLocalOffset(TimeSpan(1, 0, 0)); }
    testing::Harness harness;
};

TEST_F(ClockTest, StartsAtTheDefaultMomentAndAdvancesWithFrames) {
    EXPECT_EQ(DateTime::UtcNow(), Clock::DefaultStart());
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 120 frames of half a second make the one minute expected below.
    harness.Step(120, 0.5f);
    EXPECT_EQ(DateTime::UtcNow(), Clock::DefaultStart().AddMinutes(1));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().Hour(), 10);  // 09:01 UTC at +01:00
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 5, DateTimeKind::Local));
}

TEST_F(ClockTest, MovedBackIsSeenByNow) {
    const DateTime before = DateTime::Now();
    Clock::MoveBack(TimeSpan::FromHours(3));
    EXPECT_EQ(before - DateTime::Now(), TimeSpan(3, 0, 0));
    Clock::MoveBack(TimeSpan::FromDays(2));
    // From 10:00 local, three hours back stays on the same day, so only the two days change the
    // date.
    EXPECT_EQ(DateTime::Today(), before.Date().AddDays(-2));
    EXPECT_LT(DateTime::UtcNow(), before.ToUniversalTime());
}

TEST_F(ClockTest, SetJumpAndAdvance) {
    Clock::Set(DateTime(2026, 2, 27, 23, 0, 0, DateTimeKind::Utc));
    Clock::JumpDays(2);
    // 2026 is not a leap year, so two days after 27 February is 1 March.
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2026-03-01T23:00:00.0000000Z");
    Clock::Advance(TimeSpan(1, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2026-03-02T00:00:00.0000000Z");
    // A local moment is taken to UTC.
    Clock::Set(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::UtcNow().Hour(), 11);
    EXPECT_EQ(DateTime::Now().Hour(), 12);
}

TEST_F(ClockTest, RealClockFollowsTheSystemAndResetReturnsToSimulated) {
    Clock::UseRealClock(true);
    const DateTime real = DateTime::UtcNow();
    EXPECT_GT(real.Year(), 2020);
    EXPECT_NE(real, Clock::DefaultStart());
    Clock::UseRealClock(false);
    // The jump gives the reset something to undo.
    Clock::JumpDays(10);
    App::ResetAll();
    EXPECT_FALSE(Clock::IsReal());
    EXPECT_EQ(DateTime::UtcNow(), Clock::DefaultStart());
}

}  // namespace
}  // namespace engine
