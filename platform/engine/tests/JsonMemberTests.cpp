/*
 * Checks how ReadJsonMember moves one JSON member into a C++ value, judging both the status it
 * returns and what it leaves in the target. Both tests go through ReadOf, which seeds the target
 * with a start value, so a refused read shows up as a status and as that start value coming back
 * unchanged. The first test walks the integer limits; the second covers bool, float, double and
 * string.
 */
#include "platform/engine/JsonMember.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// Reads `key` of `text` into a value that starts as `start`; gives what it found and the value.
template <typename T>
std::pair<eJsonMember, T> ReadOf(const char* text, T start, const char* key = "k") {
    T value = start;
    // nlohmann's parse throws on malformed text, so a typo in a case ends the test with an
    // exception, not with a status.
    const eJsonMember found = ReadJsonMember(nlohmann::json::parse(text), key, value);
    return {found, value};
}

TEST(JsonMember, WholeNumbersReadOnlyWithinTheirTypesRange) {
    struct Case {
        const char* text;
        eJsonMember found;
        std::int32_t value;
    };
    // 2147483648 is one past INT32_MAX and is refused, not wrapped to a negative number. 3.0 is
    // refused although it is whole, because its JSON kind is floating point. An array or a bare
    // number as the root has no members, so it counts as Missing, not as WrongType.
    const Case cases[] = {
        {R"({"k": 7})", eJsonMember::Read, 7},
        {R"({"k": -2147483648})", eJsonMember::Read, INT32_MIN},
        {R"({"k": 2147483648})", eJsonMember::WrongType, 5},
        {R"({"k": -2147483649})", eJsonMember::WrongType, 5},
        {R"({"k": 18446744073709551615})", eJsonMember::WrongType, 5},
        {R"({"k": 3.0})", eJsonMember::WrongType, 5},
        {R"({"k": "3"})", eJsonMember::WrongType, 5},
        {R"({"k": null})", eJsonMember::WrongType, 5},
        {R"({"other": 3})", eJsonMember::Missing, 5},
        {R"([3])", eJsonMember::Missing, 5},
        {R"(3)", eJsonMember::Missing, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [found, value] = ReadOf<std::int32_t>(c.text, 5);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(value, c.value);
    }
    // -1 and 256 lie just outside 0 to 255. A plain cast would turn them into 255 and 0, so the
    // untouched 9 shows that neither was stored.
    EXPECT_EQ(ReadOf<std::uint8_t>(R"({"k": -1})", 9), std::make_pair(eJsonMember::WrongType, std::uint8_t{9}));
    EXPECT_EQ(ReadOf<std::uint8_t>(R"({"k": 256})", 9), std::make_pair(eJsonMember::WrongType, std::uint8_t{9}));
    EXPECT_EQ(ReadOf<std::uint64_t>(R"({"k": 18446744073709551615})", 0),
              std::make_pair(eJsonMember::Read, UINT64_MAX));
    // 2^63 is one past the int64 maximum; taken as signed it would wrap to a negative number.
    EXPECT_EQ(ReadOf<std::int64_t>(R"({"k": 9223372036854775808})", 1), std::make_pair(eJsonMember::WrongType, 1L));
}

TEST(JsonMember, OtherKindsReadOnlyFromTheirOwnJsonKind) {
    EXPECT_EQ(ReadOf(R"({"k": false})", true), std::make_pair(eJsonMember::Read, false));
    EXPECT_EQ(ReadOf(R"({"k": 0})", true), std::make_pair(eJsonMember::WrongType, true));
    // A whole number may go into a float, though 3.0 may not go into an integer.
    EXPECT_EQ(ReadOf(R"({"k": 2})", 0.5f), std::make_pair(eJsonMember::Read, 2.f));
    EXPECT_EQ(ReadOf(R"({"k": -1.25})", 0.5), std::make_pair(eJsonMember::Read, -1.25));
    EXPECT_EQ(ReadOf(R"({"k": "2"})", 0.5f), std::make_pair(eJsonMember::WrongType, 0.5f));
    // Past the float range a number would read as infinity; a double takes it.
    EXPECT_EQ(ReadOf(R"({"k": 1e39})", 0.5f), std::make_pair(eJsonMember::WrongType, 0.5f));
    EXPECT_EQ(ReadOf(R"({"k": -1e39})", 0.5f), std::make_pair(eJsonMember::WrongType, 0.5f));
    // This is FLT_MAX spelled out as a double, so the limit itself is still accepted.
    EXPECT_EQ(ReadOf(R"({"k": 3.4028234663852886e38})", 0.5f), std::make_pair(eJsonMember::Read, FLT_MAX));
    EXPECT_EQ(ReadOf(R"({"k": 1e39})", 0.5), std::make_pair(eJsonMember::Read, 1e39));
    EXPECT_EQ(ReadOf(R"({"k": "text"})", std::string("kept")), std::make_pair(eJsonMember::Read, std::string("text")));
    EXPECT_EQ(ReadOf(R"({"k": ["text"]})", std::string("kept")),
              std::make_pair(eJsonMember::WrongType, std::string("kept")));
    // Keys are case-sensitive: K does not answer for k.
    EXPECT_EQ(ReadOf(R"({"K": "text"})", std::string("kept")),
              std::make_pair(eJsonMember::Missing, std::string("kept")));
}

}  // namespace
}  // namespace engine
