/*
 * Turns calendar dates into a count of ticks since 0001-01-01 and back, and does the arithmetic,
 * parsing and printing on that count. DaysFromCivil leads from a date to days and Civil leads
 * back; the other methods build on these two. Conversions between local time and UTC take their
 * offset from LocalOffsetAt, where an offset set by SetLocalOffset wins over the machine's zone.
 * The current time comes from Clock.
 */
#include "platform/engine/DateTime.h"

#include <optional>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace {

// The row is chosen by IsLeapYear (0 or 1) and entry m - 1 holds the days before month m. The
// thirteenth entry closes the year, so December's length is 365 - 334 = 31.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Four centuries of 36524 days are one day short of this, and four years of 365 days are one short
// of 1461; Civil has to correct for both.
constexpr std::int64_t kDaysPer400 = 146097;
constexpr std::int64_t kDaysPer100 = 36524;
constexpr std::int64_t kDaysPer4 = 1461;

std::optional<TimeSpan> g_localOffset;  // set by tests; empty means the machine's zone

// Days from 0001-01-01 to the given date; the date must be valid.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Counts the full years before this one with their leap days. For 2026-01-05, y is 2025:
    // 739125 + 506 - 20 + 5 + 0 + 5 - 1 = 739620.
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[DateTime::IsLeapYear(year)][month - 1] + day - 1;
}

bool ValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

// The zone's offset changes only on whole seconds, and the clock asks many times a second, so
// the last second's answer is kept (localtime_r reads no new zone without a tzset, which nothing
// here calls).
std::int64_t MachineOffsetTicks(std::int64_t unixSeconds) {
    // Kept per thread, so it needs no lock. The valid flag is separate because second 0 is a real
    // moment.
    struct Kept {
        bool valid = false;
        std::int64_t second = 0;
        std::int64_t ticks = 0;
    };
    thread_local Kept kept;
    if (kept.valid && kept.second == unixSeconds) return kept.ticks;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A failed lookup counts as offset 0, and that answer is kept for the second too.
    const std::int64_t ticks =
        localtime_r(&t, &local) ? static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond : 0;
    kept = Kept{true, unixSeconds, ticks};
    return ticks;
}

// A small cursor over the text being parsed.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    bool Peek(char c) const { return pos < text.size() && text[pos] == c; }
    // Moves only on a match, so a caller can try another character at the same place.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos;
        return true;
    }
    // Exactly n digits.
    bool Digits(int n, int& value) {
        // A failure can leave pos part-way through the digits, so the caller must give up and not
        // try another form from there.
        value = 0;
        for (int i = 0; i < n; ++i) {
            if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
            value = value * 10 + (text[pos++] - '0');
        }
        return true;
    }
};

}  // namespace

const DateTime DateTime::MinValue{};
const DateTime DateTime::MaxValue{DateTime::MaxTicks};

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind) {
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999) {
        Debug::LogError(
            fmt::format("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a valid date and time; "
                        "using MinValue",
                        year, month, day, hour, minute, second, millisecond));
        // The kind asked for is already set at this point; only the ticks are left as they were
        // initialized.
        return;
    }
    _ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    // Keeps the table index in range; with 0 days, no day of such a month passes ValidDate.
    if (month < 1 || month > 12) return 0;
    const auto& table = kDaysBeforeMonth[IsLeapYear(year)];
    return table[month] - table[month - 1];
}

void DateTime::Civil(int& year, int& month, int& day) const {
    // Takes off whole 400-, 100-, 4- and 1-year blocks in turn. Day 739620 gives 5, 0, 6 and 1
    // with 4 days left: year 2000 + 0 + 24 + 1 + 1 = 2026, 5 January.
    std::int64_t n = _ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400;
    n -= y400 * kDaysPer400;
    std::int64_t y100 = n / kDaysPer100;
    // Day 146096 is 0400-12-31, yet 146096 / 36524 is 4; without the cap it would read as a day in
    // year 401.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100;
    const std::int64_t y4 = n / kDaysPer4;
    n -= y4 * kDaysPer4;
    std::int64_t y1 = n / 365;
    // Day 1460 of a four-year block divides to 4 in the same way; capped, it leaves n = 365, which
    // is 31 December in the leap-year row.
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const auto& table = kDaysBeforeMonth[IsLeapYear(year)];
    // The search ends by the twelfth month, since n is below the year's total in the last entry.
    month = 1;
    while (n >= table[month]) ++month;
    day = static_cast<int>(n - table[month - 1] + 1);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
// Tick 0 is a midnight, so the time of day follows from division and remainder without working out
// the date.
int DateTime::Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return kDaysBeforeMonth[IsLeapYear(y)][m - 1] + d;
}
DayOfWeek DateTime::DayOfWeek() const {
    // Day 739620 (2026-01-05) gives 739621 % 7 = 1, the same as day 0, so it is a Monday too.
    return static_cast<engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}
DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t sum;
    // A sum too large for 64 bits ends at the limit on the side of the step instead of wrapping
    // round.
    if (__builtin_add_overflow(_ticks, ticks, &sum)) sum = ticks > 0 ? MaxTicks : 0;
    return DateTime(sum, _kind);
}

DateTime DateTime::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
DateTime DateTime::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTime DateTime::AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
DateTime DateTime::AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Months are counted from year 0, so January of year 1 is 12 and 120000 is the first month
    // past 9999. 2026-01-31 plus one month gives 24313, which splits into 2026 and 1, that is
    // February.
    std::int64_t total = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    if (total < 12) return DateTime(0, _kind);
    if (total >= 10000 * 12) return DateTime(MaxTicks, _kind);
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    // The cut day is not remembered: 31 January plus a month and then minus a month is 28 January
    // in a common year.
    const int nd = d < DaysInMonth(ny, nm) ? d : DaysInMonth(ny, nm);  // Jan 31 + 1 month is Feb 28/29
    return DateTime(DaysFromCivil(ny, nm, nd) * TimeSpan::TicksPerDay + _ticks % TimeSpan::TicksPerDay, _kind);
}

// Goes through AddMonths, so 29 February plus one year becomes 28 February.
DateTime DateTime::AddYears(int years) const {
    // In 64 bits: past about 179 million years the months overflow an int; any such count
    // reaches an end anyway.
    const std::int64_t months = static_cast<std::int64_t>(years) * 12;
    return AddMonths(static_cast<int>(std::clamp<std::int64_t>(months, INT_MIN, INT_MAX)));
}

// Holds for the whole process until ClearLocalOffset, which Clock's reset hook also calls.
void DateTime::SetLocalOffset(TimeSpan offset) { g_localOffset = offset; }
void DateTime::ClearLocalOffset() { g_localOffset.reset(); }

TimeSpan DateTime::LocalOffsetAt(const DateTime& utc) {
    // A set offset applies to every moment alike, with no seasonal change.
    if (g_localOffset) return *g_localOffset;
    // The argument must be of kind Utc: for another kind ToUnixTimeSeconds calls ToUniversalTime,
    // which would come back here without end.
    return TimeSpan(MachineOffsetTicks(utc.ToUnixTimeSeconds()));
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified moment is handled as local from here on.
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset is looked up at the local reading taken as UTC; zones only differ around a change.
    const TimeSpan offset = LocalOffsetAt(DateTime(_ticks, DateTimeKind::Utc));
    // Marked as Utc before the shift, because Add keeps the kind it starts from.
    return DateTime(_ticks, DateTimeKind::Utc).Add(-offset);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // An unspecified moment is read as UTC here, while ToUniversalTime reads it as local, so the
    // two do not undo each other for that kind.
    const DateTime utc(_ticks, DateTimeKind::Utc);
    return DateTime(utc.Add(LocalOffsetAt(utc)).Ticks(), DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    // The seven fraction digits are the ticks left over within the second.
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", y, m, d, Hour(), Minute(), Second(),
                                   _ticks % TimeSpan::TicksPerSecond);
    // The ending carries the kind: Z for Utc, an offset for Local, nothing for Unspecified.
    // TryParse reads the three back the same way.
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        const std::int64_t offset = LocalOffsetAt(ToUniversalTime()).Ticks();
        // The sign is taken off first so that neither part prints negative: -330 minutes becomes
        // -05:30. Seconds in an offset are dropped.
        const std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::TicksPerMinute;
        text += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
    return text;
}

// Accepts a date alone or a date with hours and minutes, then optional seconds, fraction and zone.
// The result is written only on success.
bool DateTime::TryParse(std::string_view text, DateTime& result) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Reader r{text};
    int year, month, day, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!r.Digits(4, year) || !r.Take('-') || !r.Digits(2, month) || !r.Take('-') || !r.Digits(2, day)) return false;
    // Must come before DaysFromCivil, which uses the month as a table index.
    if (!ValidDate(year, month, day)) return false;
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    bool hasOffset = false;
    if (!r.AtEnd()) {
        if (!r.Take('T') && !r.Take(' ')) return false;
        if (!r.Digits(2, hour) || !r.Take(':') || !r.Digits(2, minute)) return false;
        if (r.Take(':')) {
            if (!r.Digits(2, second)) return false;
            if (r.Take('.')) {
                int digits = 0;
                while (!r.AtEnd() && r.text[r.pos] >= '0' && r.text[r.pos] <= '9') {
                    // More digits than a tick can hold are refused, not rounded.
                    if (++digits > 7) return false;
                    fraction = fraction * 10 + (r.text[r.pos++] - '0');
                }
                if (digits == 0) return false;
                // Pads the fraction to ticks: ".25" is read as 25 and becomes 2,500,000.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return false;
        if (r.Take('Z')) {
            kind = DateTimeKind::Utc;
        } else if (r.Peek('+') || r.Peek('-')) {
            const bool negative = r.Peek('-');
            // Steps over the sign, which Peek only looked at.
            ++r.pos;
            int oh, om = 0;
            if (!r.Digits(2, oh)) return false;
            // Takes +05:30, +0530 and +05 alike.
            if (r.Take(':')) {
                if (!r.Digits(2, om)) return false;
            } else if (!r.AtEnd() && !r.Digits(2, om)) {
                return false;
            }
            if (oh > 14 || om > 59) return false;
            offsetTicks = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
            hasOffset = true;
        }
        // Text left over after a complete moment makes the whole parse fail.
        if (!r.AtEnd()) return false;
    }
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction;
    if (hasOffset) {
        // A positive offset is ahead of UTC, so it is subtracted: 02:00+05:30 is 20:30 UTC the day
        // before. That can cross either end of the range, hence the check.
        const std::int64_t utc = ticks - offsetTicks;
        if (utc < 0 || utc > MaxTicks) return false;
        // Only the moment survives; the offset written in the text is replaced by the local one.
        result = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    } else {
        result = DateTime(ticks, kind);
    }
    return true;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime result;
    // For callers that treat bad text as an error; TryParse reports the same cases by returning
    // false.
    if (!TryParse(text, result))
        throw std::invalid_argument(fmt::format("String '{}' was not recognized as a valid DateTime.", text));
    return result;
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    const std::int64_t utc = _kind == DateTimeKind::Utc ? _ticks : ToUniversalTime()._ticks;
    const std::int64_t delta = utc - UnixEpochTicks;
    std::int64_t seconds = delta / TimeSpan::TicksPerSecond;
    // Division rounds toward zero, so moments before 1970 need a step down: half a second before
    // the epoch gives 0 with a negative remainder and becomes -1.
    if (delta % TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds;
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t kMaxSeconds = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    constexpr std::int64_t kMinSeconds = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    // Limited before the multiplication below, which a huge count would otherwise overflow.
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    if (seconds < kMinSeconds) seconds = kMinSeconds;
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

}  // namespace engine
