/*
 * Pins down date and span arithmetic, the calendar, text forms, Unix seconds and zone conversion.
 * Moments are counted in ticks of 100 nanoseconds from the start of year 1, and results that would
 * leave the range stop at its ends. Equality looks at ticks alone, so tests that care about the
 * kind check it separately or compare the ISO text, which shows it. The fixture sets a local
 * offset of two hours, which the conversion tests count on; the last test clears it to read the
 * machine's zone instead.
 */
#include "platform/engine/DateTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

using Ticks = std::int64_t;

class DateTimeTest : public ::testing::Test {
protected:
    // Some tests provoke errors on purpose, so the echo is turned off. The fixed offset keeps
    // local results the same on every machine.
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        DateTime::SetLocalOffset(TimeSpan(2, 0, 0));
    }
    testing::Harness harness;
};

TEST_F(DateTimeTest, MinValueIsTheDefaultAndTheUnsetMarker) {
    const DateTime unset;
    EXPECT_EQ(unset, DateTime::MinValue);
    EXPECT_EQ(unset.Ticks(), 0);
    EXPECT_EQ(unset.Year(), 1);
    EXPECT_EQ(unset.Month(), 1);
    EXPECT_EQ(unset.Day(), 1);
    // Counting the Gregorian calendar back to year 1 makes its first day a Monday, so tick 0
    // anchors the weekday sums.
    EXPECT_EQ(unset.DayOfWeek(), DayOfWeek::Monday);
    EXPECT_LT(DateTime::MinValue, DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::MaxValue.ToIsoString(), "9999-12-31T23:59:59.9999999");
    // Arithmetic past either end stays on the end rather than wrapping.
    EXPECT_EQ(DateTime::MinValue.AddDays(-1), DateTime::MinValue);
    EXPECT_EQ(DateTime::MaxValue.AddSeconds(1), DateTime::MaxValue);
    // A plain 64-bit sum would overflow here, so the limit has to be applied without first forming
    // that sum.
    EXPECT_EQ(DateTime::MaxValue.AddTicks(INT64_MAX), DateTime::MaxValue);
}

TEST_F(DateTimeTest, CalendarFieldsMatchKnownDates) {
    struct Case {
        int y, m, d;
        Ticks ticks;
        DayOfWeek dow;
        int dayOfYear;
    };
    // Leap days are where a calendar goes wrong: 29 February 2000 is day 31 + 29 = 60, and 31
    // December 2024 is day 366. MaxTicks is the last tick of its day, so taking off a day less one
    // tick gives that day's midnight.
    const std::vector<Case> cases = {
        {1970, 1, 1, DateTime::UnixEpochTicks, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 630'873'792'000'000'000, DayOfWeek::Tuesday, 60},
        {2024, 12, 31, 638'712'000'000'000'000, DayOfWeek::Tuesday, 366},
        {2026, 12, 26, 639'338'400'000'000'000, DayOfWeek::Saturday, 360},
        {9999, 12, 31, DateTime::MaxTicks - (TimeSpan::TicksPerDay - 1), DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        const DateTime t(c.y, c.m, c.d);
        EXPECT_EQ(t.Ticks(), c.ticks);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    }
}

TEST_F(DateTimeTest, ArithmeticCrossesMonthsYearsAndLeapDays) {
    const DateTime feb28(2024, 2, 28, 23, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(feb28.AddHours(1).ToIsoString(), "2024-02-29T00:30:00.0000000Z");
    EXPECT_EQ(feb28.AddDays(2).ToIsoString(), "2024-03-01T23:30:00.0000000Z");
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1).ToIsoString(), "2023-03-01T00:00:00.0000000");
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 59).AddSeconds(1).ToIsoString(), "2027-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime(2026, 3, 1).AddDays(-1).Day(), 28);
    // When the target month is shorter the day drops to its last one: 31 January becomes 29
    // February in a leap year. The line below does the same for a year, from 29 February to the
    // 28th.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1).ToIsoString(), "2024-02-29T00:00:00.0000000");
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1).ToIsoString(), "2025-02-28T00:00:00.0000000");

    const TimeSpan gap = DateTime(2025, 3, 1) - DateTime(2024, 2, 28);
    // 28 February 2024 to 28 February 2025 is 366 days, as it crosses a leap day, and one more
    // reaches 1 March.
    EXPECT_EQ(gap.Days(), 367);
    EXPECT_DOUBLE_EQ((DateTime(2026, 1, 2, 6, 0, 0) - DateTime(2026, 1, 1)).TotalHours(), 30.0);
    EXPECT_EQ(DateTime(2026, 5, 5, 13, 14, 15, 16).Date(), DateTime(2026, 5, 5));
    EXPECT_EQ(DateTime(2026, 5, 5, 13, 14, 15, 16).Millisecond(), 16);
}

// Every way of adding: far past either end the result is MinValue or MaxValue, with the time of
// day kept by the calendar ones.
TEST_F(DateTimeTest, AddingPastEitherEndClampsInEveryForm) {
    const DateTime mid(2026, 6, 15, 12, 0, 0);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; the flag
        // picks the direction, so one row covers both ends.
        DateTime (*add)(const DateTime&, bool forward);
    };
    // Subtraction swaps the spans, since taking away the lowest one moves forward, and that span
    // has no positive counterpart in 64 bits. The three AddYears rows fail in different ways:
    // INT_MAX is the extreme, 200000000 * 12 = 2.4 billion months no longer fits an int, and 10000
    // fits easily but lies past the calendar.
    const Case cases[] = {
        {"AddTicks", [](const DateTime& t, bool f) { return t.AddTicks(f ? INT64_MAX : INT64_MIN); }},
        {"Add", [](const DateTime& t, bool f) { return t.Add(f ? TimeSpan::MaxValue : TimeSpan::MinValue); }},
        {"operator+", [](const DateTime& t, bool f) { return t + (f ? TimeSpan::MaxValue : TimeSpan::MinValue); }},
        {"operator-", [](const DateTime& t, bool f) { return t - (f ? TimeSpan::MinValue : TimeSpan::MaxValue); }},
        {"AddDays", [](const DateTime& t, bool f) { return t.AddDays(f ? 1e300 : -1e300); }},
        {"AddHours", [](const DateTime& t, bool f) { return t.AddHours(f ? 1e9 : -1e9); }},
        {"AddMinutes", [](const DateTime& t, bool f) { return t.AddMinutes(f ? 1e12 : -1e12); }},
        {"AddSeconds", [](const DateTime& t, bool f) { return t.AddSeconds(f ? 1e15 : -1e15); }},
        {"AddMilliseconds", [](const DateTime& t, bool f) { return t.AddMilliseconds(f ? 1e18 : -1e18); }},
        {"AddMonths", [](const DateTime& t, bool f) { return t.AddMonths(f ? INT_MAX : INT_MIN); }},
        {"AddYears", [](const DateTime& t, bool f) { return t.AddYears(f ? INT_MAX : INT_MIN); }},
        {"AddYears", [](const DateTime& t, bool f) { return t.AddYears(f ? 200000000 : -200000000); }},
        {"AddYears", [](const DateTime& t, bool f) { return t.AddYears(f ? 10000 : -10000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the middle only the year is compared, because the calendar forms keep noon and so
        // do not land on the exact end. Starting at an end, the time of day already matches and
        // the whole value must be equal.
        EXPECT_EQ(c.add(mid, true).Year(), DateTime::MaxValue.Year());
        EXPECT_EQ(c.add(mid, false).Year(), DateTime::MinValue.Year());
        EXPECT_EQ(c.add(DateTime::MaxValue, true), DateTime::MaxValue);
        EXPECT_EQ(c.add(DateTime::MinValue, false), DateTime::MinValue);
    }
}

TEST_F(DateTimeTest, ComparisonIgnoresKind) {
    const DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2026, 1, 1, 0, 0, 0, DateTimeKind::Local);
    // At an offset of two hours these are different instants, yet they are equal: only the ticks
    // count, and neither side is converted first.
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, local.AddTicks(1));
}

TEST_F(DateTimeTest, InvalidFieldsGiveMinValueWithAnError) {
    std::vector<std::string> errors;
    Debug::logMessageReceived().Subscribe([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(message);
    });
    // 2023 has no 29 February, and hour 24 is refused rather than read as midnight of the next
    // day. Each bad value logs one error.
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue);
    EXPECT_EQ(DateTime(2026, 13, 1), DateTime::MinValue);
    EXPECT_EQ(DateTime(2026, 1, 1, 24, 0, 0), DateTime::MinValue);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(DateTimeTest, LocalAndUtcConvertWithTheSetOffset) {
    const DateTime utc(2026, 12, 26, 23, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 23:00 plus two hours passes midnight, so the date moves on as well.
    EXPECT_EQ(local.ToIsoString(), "2026-12-27T01:00:00.0000000+02:00");
    // The text is compared because equality of values would not notice a wrong kind.
    EXPECT_EQ(local.ToUniversalTime().ToIsoString(), utc.ToIsoString());
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToLocalTime(), local);
    // Unspecified counts as local going to UTC and as UTC going to local.
    const DateTime plain(2026, 6, 1, 12, 0, 0);
    // Noon taken as local is 10:00 UTC; the same noon taken as UTC is 14:00 local.
    EXPECT_EQ(plain.ToUniversalTime().Hour(), 10);
    EXPECT_EQ(plain.ToLocalTime().Hour(), 14);

    // Both parts carry the minus sign: -5 hours and -30 minutes make -05:30, where +30 would give
    // -04:30. So 23:00 UTC reads 17:30.
    DateTime::SetLocalOffset(TimeSpan(-5, -30, 0));
    EXPECT_EQ(utc.ToLocalTime().ToIsoString(), "2026-12-26T17:30:00.0000000-05:30");
    // Unix seconds name an instant, so a local moment must have its offset taken off before
    // counting.
    EXPECT_EQ(utc.ToLocalTime().ToUnixTimeSeconds(), utc.ToUnixTimeSeconds());
}

TEST_F(DateTimeTest, IsoTextRoundTrips) {
    // Covers all three kinds, both ends of the range and fractions down to one tick: 123 ms and
    // 4567 ticks are written as .1234567.
    const std::vector<DateTime> moments = {
        DateTime(2026, 12, 26, 9, 43, 52, DateTimeKind::Utc),
        DateTime(2026, 12, 26, 9, 43, 52, 123, DateTimeKind::Local).AddTicks(4567),
        DateTime(1999, 12, 31, 23, 59, 59, DateTimeKind::Unspecified).AddTicks(1),
        DateTime::MinValue,
        DateTime(DateTime::MaxTicks, DateTimeKind::Utc),
    };
    for (const DateTime& moment : moments) {
        const std::string text = moment.ToIsoString();
        SCOPED_TRACE(text);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(text, parsed));
        EXPECT_EQ(parsed.Ticks(), moment.Ticks());
        EXPECT_EQ(parsed.Kind(), moment.Kind());
        EXPECT_EQ(parsed.ToIsoString(), text);
    }
}

TEST_F(DateTimeTest, ParsesCommonIsoForms) {
    struct Case {
        const char* text;
        const char* iso;  // as read back
        DateTimeKind kind;
    };
    // For the rows with an offset, go through UTC: 09:43:52+05:00 is 04:43:52 UTC and so 06:43:52
    // at +02:00. The last row passes through 23:30 on 31 December before it comes back to 1
    // January.
    const std::vector<Case> cases = {
        {"2026-12-26", "2026-12-26T00:00:00.0000000", DateTimeKind::Unspecified},
        {"2026-12-26T09:43", "2026-12-26T09:43:00.0000000", DateTimeKind::Unspecified},
        {"2026-12-26T09:43:52", "2026-12-26T09:43:52.0000000", DateTimeKind::Unspecified},
        {"2026-12-26 09:43:52", "2026-12-26T09:43:52.0000000", DateTimeKind::Unspecified},
        {"2026-12-26T09:43:52.5Z", "2026-12-26T09:43:52.5000000Z", DateTimeKind::Utc},
        {"2026-12-26T09:43:52.123Z", "2026-12-26T09:43:52.1230000Z", DateTimeKind::Utc},
        {"  2026-12-26T09:43:52Z ", "2026-12-26T09:43:52.0000000Z", DateTimeKind::Utc},
        // An offset is converted to the local zone (+02:00 here).
        {"2026-12-26T09:43:52+05:00", "2026-12-26T06:43:52.0000000+02:00", DateTimeKind::Local},
        {"2026-12-26T09:43:52-0100", "2026-12-26T12:43:52.0000000+02:00", DateTimeKind::Local},
        {"2026-01-01T00:30:00+01:00", "2026-01-01T01:30:00.0000000+02:00", DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed));
        EXPECT_EQ(parsed.Kind(), c.kind);
        EXPECT_EQ(parsed.ToIsoString(), c.iso);
    }
}

TEST_F(DateTimeTest, RejectsGarbageWithoutThrowing) {
    // Each text is one step away from a valid form, or plainly not a date. Eight fraction digits
    // are refused because a tick holds only seven. The text with a zero byte needs its length of
    // 17 spelled out, or the string would end at that byte and leave a valid date.
    const std::vector<std::string> bad = {
        "",
        "garbage",
        "2026",
        "2026-1-5",
        "2026-02-30",
        "2023-02-29",
        "0000-01-01",
        "2026-12-26T",
        "2026-12-26T25:00:00",
        "2026-12-26T09:60:00",
        "2026-12-26T09:43:52.",
        "2026-12-26T09:43:52.12345678Z",
        "2026-12-26T09:43:52ZZ",
        "2026-12-26T09:43:52+5",
        "2026-12-26T09:43:52+15:00",
        "0001-01-01T00:00:00+01:00",  // before MinValue once taken to UTC
        "2026-12-26T09:43:52 trailing",
        std::string("2026-12-26\0T00:00", 17),
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        DateTime parsed = DateTime(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParse(text, parsed));
        // The same text is a false return from TryParse but an exception from Parse, so callers
        // handling outside input have a form that does not throw.
        EXPECT_THROW(DateTime::Parse(text), std::invalid_argument);
    }
    EXPECT_EQ(DateTime::Parse("2026-12-26").Day(), 26);
}

TEST_F(DateTimeTest, UnixSecondsRoundTripAndFloor) {
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).ToIsoString(), "1970-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'798'278'232).ToIsoString(), "2026-12-26T09:43:52.0000000Z");
    EXPECT_EQ(DateTime(2026, 12, 26, 9, 43, 52, DateTimeKind::Utc).ToUnixTimeSeconds(), 1'798'278'232);
    // This is half a second before the epoch; rounding down gives -1, where cutting off the
    // fraction would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc).AddMilliseconds(500).ToUnixTimeSeconds(), -1);
    // Whole seconds cannot reach the last tick, so the upper limit is the start of the last
    // second, 9,999,999 ticks before the end.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(INT64_MAX), DateTime(DateTime::MaxTicks).AddTicks(-9'999'999));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(INT64_MIN), DateTime::MinValue);
}

TEST(TimeSpan, TextUsesTheConstantForm) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The number of arguments sets their meaning: one is ticks, three start at hours, four and
    // five start at days. Days and the seven-digit fraction are written only when they are not
    // zero. The lowest span is one tick larger in size than the highest, so its text cannot come
    // from simply negating it.
    const std::vector<Case> cases = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1, 2, 3), "01:02:03"},
        {TimeSpan(3, 4, 5, 6, 7), "3.04:05:06.0070000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {-TimeSpan(1, 2, 3, 4), "-1.02:03:04"},
        {TimeSpan::FromHours(-0.5), "-00:30:00"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(TimeSpan, ComponentsTotalsAndArithmetic) {
    const TimeSpan span = TimeSpan::FromDays(1.5) + TimeSpan::FromMinutes(2) + TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 12);
    EXPECT_EQ(span.Minutes(), 2);
    EXPECT_EQ(span.Seconds(), 0);
    EXPECT_EQ(span.Milliseconds(), 250);
    // A day and a half is 36 hours, to which come the two minutes and a quarter of a second,
    // written as a part of a minute.
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 36 * 60 + 2 + 0.25 / 60);
    // Each part takes the sign of the whole span, while Duration drops it.
    EXPECT_EQ((-span).Hours(), -12);
    EXPECT_EQ((-span).Duration(), span);
    EXPECT_EQ(TimeSpan::FromSeconds(90) * 2.0, TimeSpan(0, 3, 0));
    EXPECT_EQ(TimeSpan(0, 3, 0) / 3.0, TimeSpan(0, 1, 0));
    EXPECT_DOUBLE_EQ(TimeSpan(1, 0, 0) / TimeSpan(0, 15, 0), 4.0);
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero);
    // Overflow saturates; NaN gives zero.
    EXPECT_EQ(TimeSpan::MaxValue + TimeSpan(1), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue - TimeSpan(1), TimeSpan::MinValue);
    // The exact opposite would be one tick above the maximum, so it stops there instead of
    // wrapping back to the minimum.
    EXPECT_EQ(-TimeSpan::MinValue, TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero);
}

// The machine's zone is read once a second at most: the frames of one second share it, and the
// first frame past a change of offset sees the new one.
TEST_F(DateTimeTest, MachineZoneFollowsItsChangeFromTheFirstFrameAfter) {
    const char* before = std::getenv("TZ");
    // Copied now because setenv may invalidate the pointer from getenv; afterwards that pointer
    // only tells whether the variable was set at all.
    const std::string saved = before ? before : "";
    // In this POSIX form the sign counts westward, so CET-1 is one hour ahead of UTC.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // summer time from 01:00 UTC, 29 March 2026
    // Makes the C library read the changed variable.
    tzset();
    // Drops the fixture's fixed offset, which would otherwise hide the machine's zone.
    DateTime::ClearLocalOffset();
    Clock::Set(DateTime(2026, 3, 29, 0, 59, 58, DateTimeKind::Utc));
    int winter = 0, summer = 0;
    // 240 frames of a sixtieth make four seconds, starting two seconds before the change, so about
    // 120 frames fall on each side.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        harness.Step(1, 1.f / 60);
        const DateTime utc = Clock::UtcNow();
        // The UTC ticks are relabelled as local without converting them, so the difference between
        // the two readings is the offset in use.
        const TimeSpan offset = DateTime::Now() - DateTime(utc.Ticks(), DateTimeKind::Local);
        const bool summerNow = utc >= DateTime(2026, 3, 29, 1, 0, 0, DateTimeKind::Utc);
        SCOPED_TRACE(utc.ToIsoString());
        ASSERT_EQ(offset, TimeSpan(summerNow ? 2 : 1, 0, 0));
        ++(summerNow ? summer : winter);
    }
    // Shows that the loop really crossed the change and did not pass by staying on one side of it.
    EXPECT_GT(winter, 60);
    EXPECT_GT(summer, 60);
    // The environment belongs to the whole process, so it is put back for later tests; a variable
    // that was unset is removed again, not left empty.
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace engine
