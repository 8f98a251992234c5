/*
 * Checks number and composite formatting against fixed expected texts. A table drives the
 * floating-point formats, separate tests cover exact integers, placeholder filling and bad input,
 * and one test compares the standard conversion to 15 significant digits with the format library
 * over many values. Bad input must leave readable text and one logged error, and must not throw.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/NetFormat.h"
#include "platform/engine/Debug.h"

using Vexa::Core::NetFormat;

namespace {

// One row: the value, the format and the exact text. An empty format stands for the general form.
struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

class NetFormatNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(NetFormatNumber, MatchesTheRuntimeText) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(NetFormat::Number(c.value, c.format), c.expected) << c.value << " with " << c.format;
}

// Rounding works on the 15-digit decimal text, not on the binary value. The double nearest to
// 1.005 lies slightly below it, but at 15 digits it reads 1.00500000000000, so two decimals give
// 1.01. In the same way 0.1 + 0.2 reads 0.3. A negative value that rounds to zero loses its sign,
// as -0.001 does.
INSTANTIATE_TEST_SUITE_P(
    Forms, NetFormatNumber,
    testing::Values(
        // Optional decimals: half away from zero, trailing zeros dropped.
        NumberCase{1.5, "0.##", "1.5"}, NumberCase{1.005, "0.##", "1.01"}, NumberCase{2.675, "0.##", "2.68"},
        NumberCase{999.999, "0.##", "1000"}, NumberCase{0.004, "0.##", "0"}, NumberCase{0.005, "0.##", "0.01"},
        NumberCase{-2.5, "0.##", "-2.5"}, NumberCase{-0.001, "0.##", "0"}, NumberCase{1.23f, "0.##", "1.23"},
        NumberCase{0.25, "0.#", "0.3"}, NumberCase{0.35, "0.#", "0.4"},
        // Whole numbers and padding.
        NumberCase{2.5, "0", "3"}, NumberCase{-2.5, "0", "-3"}, NumberCase{0.49, "0", "0"}, NumberCase{7, "00", "07"},
        NumberCase{0.5, "#.##", ".5"},
        // Standard forms.
        NumberCase{1.25, "F1", "1.3"}, NumberCase{3, "F2", "3.00"}, NumberCase{0.123456, "F5", "0.12346"},
        NumberCase{1234567.891, "N0", "1,234,568"}, NumberCase{999.5, "N0", "1,000"},
        NumberCase{1234.5, "#,##0.00", "1,234.50"},
        // The general form: 15 significant digits.
        NumberCase{0.1 + 0.2, "", "0.3"}, NumberCase{1e15, "", "1E+15"}, NumberCase{123.456, "", "123.456"},
        NumberCase{NAN, "0.##", "NaN"}, NumberCase{-INFINITY, "0", "-Infinity"}));

// The digits of a double are read from its 15-digit scientific form: every finite value (random
// bit patterns, both ends of the range, halfway cases) gives the text the format library gives.
TEST(NetFormat, DoublesAreReadAtFifteenDigitsAsTheFormatLibraryWritesThem) {
    std::vector<double> values = {1.0,
                                  0.1,
                                  0.5,
                                  2.5,
                                  1e15,
                                  1e-5,
                                  123456789012345.5,
                                  0.000012345678901234567,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  9.999999999999995,
                                  1.000000000000005};
    // The fixed seed gives the same sequence on each run, so a failing value can be found again.
    std::mt19937_64 bits(7);
    while (values.size() < 20000) {
        const std::uint64_t b = bits();
        double v = 0;
        // Copying the bytes turns the 64 random bits into a double without breaking the aliasing
        // rules.
        std::memcpy(&v, &b, sizeof v);
        // Infinities and NaN are dropped, and the loop runs on size, so skipped patterns are
        // replaced by further draws. The sign is removed because only the digits and the exponent
        // matter here.
        if (std::isfinite(v)) values.push_back(std::fabs(v));
    }
    // Adds 2000 short decimals: n = 1 gives 0.126 and n = 0 covers zero.
    for (int n = 0; n < 2000; ++n) values.push_back(double(n) * 0.125 + double(n) / 1000.0);
    for (const double v : values) {
        char text[32];
        // 14 digits after the point plus the one before it make 15. The longest text, such as
        // 1.23456789012345e+308, has 21 characters and fits the buffer. No terminator is written,
        // so the string is built from the length.
        const char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14).ptr;
        ASSERT_EQ(std::string(text, std::size_t(end - text)), fmt::format("{:.14e}", v)) << v;
    }
}

TEST(NetFormat, IntegersAreExact) {
    // The largest 64-bit value has 19 digits, more than a double can hold, so whole numbers can't
    // go through the 15-digit path. In the D4 case the sign is not counted among the four digits.
    EXPECT_EQ(NetFormat::Number(std::int64_t{9223372036854775807}, "0.##"), "9223372036854775807");
    EXPECT_EQ(NetFormat::Number(std::int64_t{-42}, "D4"), "-0042");
    EXPECT_EQ(NetFormat::Number(std::int64_t{1234567}, "N0"), "1,234,567");
}

TEST(NetFormat, CompositeFillsItemsAndBraces) {
    EXPECT_EQ(NetFormat::Format("{0:0.##}{1}", {1.5, "K"}), "1.5K");
    EXPECT_EQ(NetFormat::Format("{1}-{0}-{1}", {1, "a"}), "a-1-a");
    // Doubled braces become single ones, so the outer pair survives around the filled item. A bool
    // is written with a capital letter.
    EXPECT_EQ(NetFormat::Format("{{{0}}} lowRam={1}", {3, true}), "{3} lowRam=True");
}

TEST(NetFormat, BadItemsAndFormatsAreLoggedAndKeepTheText) {
    engine::Debug::SetEchoToStderr(false);
    int errors = 0;
    const auto id = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string&, const std::string&, engine::LogType type) {
            errors += type == engine::LogType::Error;
        });
    // An index beyond the arguments and an unclosed item both return the text as it was given.
    EXPECT_EQ(NetFormat::Format("a{2}b", {1}), "a{2}b");
    EXPECT_EQ(NetFormat::Format("a{0", {1}), "a{0");
    // An unsupported format falls back to the general form of the number.
    EXPECT_EQ(NetFormat::Number(2.5, "X4"), "2.5");
    EXPECT_EQ(NetFormat::Number(2.5, "D2"), "2.5");  // D takes whole numbers only
    // The handler refers to the local counter, so it is removed before the test returns. Four bad
    // calls, one error each, give the 4 below.
    engine::Debug::logMessageReceived().Unsubscribe(id);
    EXPECT_EQ(errors, 4);
}

}  // namespace
