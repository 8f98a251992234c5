/*
 * Does the arithmetic and text form of spans held as a signed 64-bit tick count. The factories
 * taking doubles and the scaling operators go through FromDouble, which rounds and clamps, while
 * adding, subtracting and negating stay in integers and catch overflow themselves. ToString splits
 * the magnitude into fields and puts the sign in front.
 */
#include "platform/engine/TimeSpan.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TimeSpan FromDouble(double ticks) {
    // NaN must be caught first: it fails both range checks below and would reach the integer cast,
    // which is undefined for it.
    if (std::isnan(ticks)) return TimeSpan::Zero;
    const double rounded = std::round(ticks);
    // 2^63 is exactly representable; anything at or past it saturates.
    if (rounded >= 9223372036854775808.0) return TimeSpan::MaxValue;
    if (rounded <= -9223372036854775808.0) return TimeSpan::MinValue;
    return TimeSpan(static_cast<std::int64_t>(rounded));
}

}  // namespace

const TimeSpan TimeSpan::Zero{0};
const TimeSpan TimeSpan::MaxValue{kMax};
const TimeSpan TimeSpan::MinValue{kMin};

// Parts may exceed their usual range, since they are simply summed: (0, 90, 0) equals (1, 30, 0),
// both 54,000,000,000 ticks.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : _ticks(static_cast<std::int64_t>(hours) * TicksPerHour + static_cast<std::int64_t>(minutes) * TicksPerMinute +
             static_cast<std::int64_t>(seconds) * TicksPerSecond) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : _ticks(static_cast<std::int64_t>(days) * TicksPerDay + static_cast<std::int64_t>(hours) * TicksPerHour +
             static_cast<std::int64_t>(minutes) * TicksPerMinute + static_cast<std::int64_t>(seconds) * TicksPerSecond +
             static_cast<std::int64_t>(milliseconds) * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromDays(double days) { return FromDouble(days * TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromDouble(hours * TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromDouble(minutes * TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromDouble(seconds * TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return FromDouble(ms * TicksPerMillisecond); }

TimeSpan TimeSpan::Duration() const { return _ticks < 0 ? -*this : *this; }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t sum;
    // A sum overflows only when both operands have the same sign, so the sign of either one tells
    // which limit was passed.
    if (__builtin_add_overflow(_ticks, other._ticks, &sum)) return other._ticks > 0 ? MaxValue : MinValue;
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t diff;
    // Taking away a negative span can only overflow upward, hence the test is the reverse of the
    // one for addition.
    if (__builtin_sub_overflow(_ticks, other._ticks, &diff)) return other._ticks < 0 ? MaxValue : MinValue;
    return TimeSpan(diff);
}

// The lowest value has no positive counterpart in 64 bits, so its negation stops at MaxValue, one
// tick short.
TimeSpan TimeSpan::operator-() const { return _ticks == kMin ? MaxValue : TimeSpan(-_ticks); }

// The tick count passes through double, so spans beyond 2^53 ticks, about 28 years, can lose their
// lowest ticks.
TimeSpan TimeSpan::operator*(double factor) const { return FromDouble(static_cast<double>(_ticks) * factor); }

// Dividing by zero gives an infinity, which clamps to a limit, or NaN for a zero span, which
// becomes Zero.
TimeSpan TimeSpan::operator/(double divisor) const { return FromDouble(static_cast<double>(_ticks) / divisor); }

std::string TimeSpan::ToString() const {
    // Unsigned so that MinValue's magnitude does not overflow.
    const bool negative = _ticks < 0;
    const std::uint64_t t = negative ? 0 - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    const std::uint64_t days = t / TicksPerDay;
    const std::uint64_t hours = t / TicksPerHour % 24;
    const std::uint64_t minutes = t / TicksPerMinute % 60;
    const std::uint64_t seconds = t / TicksPerSecond % 60;
    const std::uint64_t fraction = t % TicksPerSecond;
    std::string text = negative ? "-" : "";
    // Days and fraction appear only when nonzero: minus 1 day, 2 hours and half a second reads
    // "-1.02:00:00.5000000".
    if (days != 0) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction != 0) text += fmt::format(".{:07}", fraction);
    return text;
}

}  // namespace engine
