// A moment as 100 ns ticks since 0001-01-01 00:00 with a kind (unspecified, UTC or local), the
// ISO 8601 round-trip text form, and Now()/UtcNow() read from engine::Clock.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // MinValue (the default) is what the game stores for "not set yet".
    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are clamped.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < 0          ? 0
                 : ticks > MaxTicks ? MaxTicks
                                    : ticks),
          _kind(kind) {}
    // Out-of-range fields give MinValue and log an error.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock, through engine::Clock (simulated in headless runs and tests).
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for an invalid month

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    // Results clamp to [MinValue, MaxValue] instead of failing.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }

    // Compares ticks only, whatever the kinds.
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    // The local zone's offset from UTC: a fixed one set by tests (the harness reset clears it),
    // otherwise the machine's zone at that moment.
    static void SetLocalOffset(TimeSpan offset);
    static void ClearLocalOffset();
    static TimeSpan LocalOffsetAt(const DateTime& utc);

    // "o" form: 2026-12-26T09:43:52.0000000Z, +hh:mm for local, no suffix for unspecified.
    std::string ToIsoString() const;
    std::string ToString() const { return ToIsoString(); }

    // Accepts the "o" form and the common ISO forms: date only, minutes or seconds without a
    // fraction, 1 to 7 fraction digits, 'T' or a space, with 'Z' (UTC), an offset (converted to
    // local) or nothing (unspecified). Never throws: false for anything else.
    static bool TryParse(std::string_view text, DateTime& result);
    // As TryParse, but throws std::invalid_argument naming the text.
    static DateTime Parse(std::string_view text);

    // Whole seconds since 1970-01-01 UTC (floored); the moment is taken to UTC first.
    std::int64_t ToUnixTimeSeconds() const;
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);  // a UTC moment

private:
    void Civil(int& year, int& month, int& day) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
