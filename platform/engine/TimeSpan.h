// A length of time in 100 ns ticks, with the day/hour/minute/second views and the "c" text form
// ("[-][d.]hh:mm:ss[.fffffff]").
#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace engine {

// A value type around one signed tick count. The operators return new spans, and the compound
// forms store the plain operators' results, so they saturate in the same way.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    // ToString prints the remainder below a second as seven digits, which relies on this being ten
    // million.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer cannot silently become a length of time.
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    // The argument count decides what the first number means: (1, 2, 3) is 1 hour, 2 minutes, 3
    // seconds, but (1, 2, 3, 4) is 1 day, 2 hours, 3 minutes, 4 seconds.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Only declared here because the class is still incomplete at this point; the values are
    // defined in the source file.
    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    // Rounded to the nearest tick; out-of-range values saturate and NaN gives Zero.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return _ticks; }

    // Components, truncated toward zero and carrying the sign of the span.
    int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division and remainder both keep the sign, so a span of -90 minutes has Hours() -1 and
    // Minutes() -30.
    int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

    double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    // The whole span in one unit, fraction included: 90 minutes gives 1.5 here, while Hours()
    // gives 1.
    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    TimeSpan Duration() const;  // the absolute length
    TimeSpan Negate() const { return -*this; }

    // Sums saturate at MinValue / MaxValue instead of wrapping.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    // The ratio of two lengths, as a plain number: 90 minutes over 60 minutes is 1.5. The division
    // is done in double, so a zero divisor yields infinity or NaN.
    double operator/(TimeSpan other) const { return static_cast<double>(_ticks) / other._ticks; }

    // Compares the tick counts, and being defaulted it also supplies == and !=.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    std::string ToString() const;

private:
    std::int64_t _ticks = 0;
};

}  // namespace engine
