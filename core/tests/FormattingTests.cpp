/*
 * Checks the conversions of the core utilities: shortened amounts, durations, currency symbols,
 * milliseconds, percentages and joined lists. Display text is table-driven: one parameterised test
 * runs each TextCase, and two instantiations supply the rows. The remaining tests walk the suffix
 * table in both directions and probe the edges, where values are rounded, cut, clamped or
 * rejected. The int, float and long versions do not treat negative values alike, so a row for one
 * says nothing about another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/CurrencyExtension.h"
#include "core/FloatExtensions.h"
#include "core/IntExtensions.h"
#include "core/LongExtensions.h"
#include "core/NumberSuffixes.h"
#include "core/StringExtensions.h"
#include "core/TimeExtensions.h"
#include "platform/engine/TimeSpan.h"

using namespace Vexa::Core::Utilities;

namespace {

// One row of a table. The name becomes part of the test name, so it has to be unique within its
// instantiation and free of spaces and punctuation. make is a function so that the conversion runs
// inside the test, not while the table is being built.
struct TextCase {
    const char* name;
    std::function<std::string()> make;
    const char* expected;
};

engine::TimeSpan Seconds(std::int64_t s) { return engine::TimeSpan(s * engine::TimeSpan::TicksPerSecond); }

// Stays in exact integers, where std::pow would go through floating point. n may be at most 6:
// 1000^6 = 1e18 fits in 64 bits and 1000^7 overflows.
std::int64_t Pow1000(int n) {
    std::int64_t v = 1;
    for (int i = 0; i < n; ++i) v *= 1000;
    return v;
}

// For amounts, the suffix is picked before rounding to two decimals: 999999 is 999.999 thousands
// and reads 1000K, not 1M. Int and float input below zero is left unreduced, while a long of -2500
// gives -2.5K. Past the last suffix the number itself grows, so 2.5e84 / 1e81 reads 2500aw.
class DisplayText : public testing::TestWithParam<TextCase> {};

// For durations, seconds are printed even when zero, minutes are left out when zero, and hours run
// on past a day: 3 * 86400 + 61 s is 72h 1m 1s. In a negative span each printed part has its own
// sign, so -65 s is -1m -5s.
TEST_P(DisplayText, ReadsAsShown) { EXPECT_EQ(GetParam().make(), GetParam().expected); }

// The amount and duration texts the UI shows, as one table.
INSTANTIATE_TEST_SUITE_P(
    Examples, DisplayText,
    testing::Values(
        TextCase{"Int999", [] { return IntExtensions::GetPrettyValue(999); }, "999"},
        TextCase{"Int1000", [] { return IntExtensions::GetPrettyValue(1000); }, "1K"},
        TextCase{"Int1500", [] { return IntExtensions::GetPrettyValue(1500); }, "1.5K"},
        TextCase{"Int1234567", [] { return IntExtensions::GetPrettyValue(1234567); }, "1.23M"},
        TextCase{"Int999999", [] { return IntExtensions::GetPrettyValue(999999); }, "1000K"},
        TextCase{"IntNegativeUnreduced", [] { return IntExtensions::GetPrettyValue(-2500); }, "-2500"},
        TextCase{"IntMax", [] { return IntExtensions::GetPrettyValue(std::numeric_limits<int>::max()); }, "2.15B"},
        TextCase{"Float", [] { return FloatExtensions::GetPrettyValue(2300.f); }, "2.3K"},
        TextCase{"FloatFraction", [] { return FloatExtensions::GetPrettyValue(1.239f); }, "1.24"},
        TextCase{"FloatNegativeUnreduced", [] { return FloatExtensions::GetPrettyValue(-1234.567f); }, "-1234.57"},
        TextCase{"FloatPastTheTable", [] { return FloatExtensions::GetPrettyValue(3.0e38f); }, "300ah"},
        TextCase{"LongZero", [] { return LongExtensions::GetPrettyValue(0); }, "0"},
        TextCase{"LongNegativeReduced", [] { return LongExtensions::GetPrettyValue(-2500); }, "-2.5K"},
        TextCase{"LongAa", [] { return LongExtensions::GetPrettyValue(2300 * Pow1000(4)); }, "2.3aa"},
        TextCase{"LongMax", [] { return LongExtensions::GetPrettyValue(std::numeric_limits<std::int64_t>::max()); },
                 "9.22ab"},
        TextCase{"LongMin", [] { return LongExtensions::GetPrettyValue(std::numeric_limits<std::int64_t>::min()); },
                 "-9.22ab"},
        // Past what a float or a long can hold: the table ends at "aw" and larger values stay there.
        TextCase{"BeyondTheLastSuffix", [] { return NumberSuffixes::Pretty(2.5e84); }, "2500aw"},
        TextCase{"HoursMinutesSeconds", [] { return TimeExtensions::GetPrettyTime(Seconds(3725)); }, "1h 2m 5s"},
        TextCase{"ZeroMinutesSkipped", [] { return TimeExtensions::GetPrettyTime(Seconds(3605)); }, "1h 5s"},
        TextCase{"TenMinutes", [] { return TimeExtensions::GetPrettyTime(Seconds(600)); }, "10m 0s"},
        TextCase{"SecondsOnly", [] { return TimeExtensions::GetPrettyTime(Seconds(45)); }, "45s"},
        TextCase{"Zero", [] { return TimeExtensions::GetPrettyTime(Seconds(0)); }, "0s"},
        TextCase{"Negative", [] { return TimeExtensions::GetPrettyTime(Seconds(-65)); }, "-1m -5s"},
        TextCase{"JustBelowAnHour", [] { return TimeExtensions::GetPrettyTime(Seconds(59 * 60 + 59)); }, "59m 59s"},
        TextCase{"OneHour", [] { return TimeExtensions::GetPrettyTime(Seconds(3600)); }, "1h 0s"},
        TextCase{"ThirtyHoursCountWholeHours", [] { return TimeExtensions::GetPrettyTime(Seconds(30 * 3600)); },
                 "30h 0s"},
        TextCase{"DaysAndMore", [] { return TimeExtensions::GetPrettyTime(Seconds(3 * 86400 + 61)); }, "72h 1m 1s"}),
    [](const testing::TestParamInfo<TextCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Codes are matched with their case, and an unknown or empty code comes back as given. A second
// instantiation of the same test needs its own prefix.
INSTANTIATE_TEST_SUITE_P(
    Currency, DisplayText,
    testing::Values(TextCase{"Euro", [] { return CurrencyExtension::GetCurrencySymbol("EUR"); }, "€"},
                    TextCase{"Dirham", [] { return CurrencyExtension::GetCurrencySymbol("AED"); }, "د.إ"},
                    TextCase{"UnknownUnchanged", [] { return CurrencyExtension::GetCurrencySymbol("XYZ"); }, "XYZ"},
                    TextCase{"LowerCaseIsUnknown", [] { return CurrencyExtension::GetCurrencySymbol("eur"); }, "eur"},
                    TextCase{"Empty", [] { return CurrencyExtension::GetCurrencySymbol(""); }, ""}),
    [](const testing::TestParamInfo<TextCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Every suffix of the table in turn, from "K" to "aw".
TEST(PrettyValue, WalksTheWholeSuffixTable) {
    const char* suffixes[] = {"K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj",
                              "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw"};
    for (int i = 0; i < 27; ++i) {
        // A float overflows to infinity from 1000^13 on, so its check is skipped there and the
        // double carries the walk on to aw.
        const float value = 1.5f * std::pow(1000.f, static_cast<float>(i + 1));
        if (std::isfinite(value)) {  // floats end at "ah"; the longs and the table go on
            EXPECT_EQ(FloatExtensions::GetPrettyValue(value), std::string("1.5") + suffixes[i]) << i;
        }
        EXPECT_EQ(NumberSuffixes::Pretty(1.5 * std::pow(1000.0, i + 1)), std::string("1.5") + suffixes[i]) << i;
    }
    // Positions count from one, so the last of 27 suffixes has index 27; an unknown suffix gives
    // -1.
    EXPECT_EQ(NumberSuffixes::IndexOf("aw"), 27);
    EXPECT_EQ(NumberSuffixes::IndexOf("ax"), -1);
    // Up to ab the product fits: 2 * 1000^6 = 2e18. With ac it would be 2e21, so the result is
    // clamped to the maximum. The conditional also keeps Pow1000 within its range.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(LongExtensions::GetValue(2, suffixes[i]),
                  i < 6 ? 2 * Pow1000(i + 1) : std::numeric_limits<std::int64_t>::max())
            << suffixes[i];
}

TEST(PrettyValue, GetValueInvertsTheSuffix) {
    EXPECT_EQ(LongExtensions::GetValue(3, "M"), 3000000);
    // An unknown or empty suffix leaves the number as it is.
    EXPECT_EQ(LongExtensions::GetValue(3, "x"), 3);
    EXPECT_EQ(LongExtensions::GetValue(3, ""), 3);
    // Clamping follows the sign, so a huge negative product stops at the minimum.
    EXPECT_EQ(LongExtensions::GetValue(-3, "aw"), std::numeric_limits<std::int64_t>::min());
}

TEST(Conversions, MillisecondsRoundTruncateAndSaturate) {
    // This function rounds, with halves going away from zero: -0.5 ms becomes -1. ToMilliSeconds
    // cuts towards zero instead, so 1999.9 gives 1999 and -1999.9 gives -1999.
    EXPECT_EQ(TimeExtensions::ConvertToMilliseconds(1.2345), 1235);
    EXPECT_EQ(TimeExtensions::ConvertToMilliseconds(-0.0005), -1);
    EXPECT_EQ(TimeExtensions::ToMilliSeconds(1.9999), 1999);
    EXPECT_EQ(TimeExtensions::ToMilliSeconds(-1.9999), -1999);
    EXPECT_EQ(TimeExtensions::ToMilliSeconds(0.3f), 300);
    EXPECT_EQ(TimeExtensions::ToMilliSeconds(7), 7000);
    // 3000000 s is 3e9 ms, more than an int holds, so the result stops at the maximum.
    EXPECT_EQ(TimeExtensions::ToMilliSeconds(3000000), std::numeric_limits<int>::max());
    // Casting NaN to an integer is undefined behaviour, so it needs a result of its own, zero.
    EXPECT_EQ(TimeExtensions::ConvertToMilliseconds(std::nan("")), 0);
}

TEST(Conversions, Percentages) {
    // With int arguments the division is whole and comes before the factor of 100: 1 / 3 is 0, and
    // 5 / 2 is 2, which gives 200. A zero divisor gives 0.
    EXPECT_EQ(IntExtensions::PercentageOf(1, 3), 0.f);
    EXPECT_EQ(FloatExtensions::PercentageOf(5, 2), 200.f);
    EXPECT_EQ(IntExtensions::PercentageOf(5, 0), 0.f);
    // The quotient 2147483648 does not fit in an int, so the division needs a wider type. Times
    // 100 it is still exact as a float, which allows EXPECT_EQ.
    EXPECT_EQ(IntExtensions::PercentageOf(std::numeric_limits<int>::min(), -1), 214748364800.f);
    EXPECT_FLOAT_EQ(FloatExtensions::PercentageOf(1.f, 4.f), 25.f);
    EXPECT_EQ(FloatExtensions::PercentageOf(1.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(FloatExtensions::ToPercent(0.25f), 25.f);
}

TEST(Conversions, SplitCurrencyAndFlags) {
    auto euro = CurrencyExtension::SplitCurrency("€1,99");
    ASSERT_TRUE(euro);
    EXPECT_TRUE(euro->hasSymbol);
    EXPECT_EQ(euro->symbol, "€");
    // The number stays text and keeps its own separator, comma or point.
    EXPECT_EQ(euro->number, "1,99");
    auto bare = CurrencyExtension::SplitCurrency("4.99");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->hasSymbol);
    EXPECT_EQ(bare->number, "4.99");
    // A code behind the number is not accepted: the result is empty, as it is for empty text.
    EXPECT_FALSE(CurrencyExtension::SplitCurrency("4.99 USD"));
    EXPECT_FALSE(CurrencyExtension::SplitCurrency(""));

    EXPECT_TRUE(StringExtensions::StringToBool("True"));
    EXPECT_FALSE(StringExtensions::StringToBool("true"));
    EXPECT_FALSE(StringExtensions::StringToBool(""));
    // The save's and the cloud copy's refusal lines list their items this way.
    EXPECT_EQ(StringExtensions::JoinItems({}), "");
    EXPECT_EQ(StringExtensions::JoinItems({"a.b"}), "a.b");
    EXPECT_EQ(StringExtensions::JoinItems({"a.b", "c", "d.e"}), "a.b; c; d.e");
}

}  // namespace
