/*
 * Checks that JSON nested deeper than a bound is refused with a reason, leaving the output as it
 * was. One table of texts is run into nlohmann::json, and one deep text into ordered_json.
 */
#include "platform/engine/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Nested(2, "1") gives [[1]]; depth must not be negative, as it becomes an unsigned count.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(BoundedJson, RefusesNestingPastTheBoundBeforeParsing) {
    struct Case {
        std::string text;
        bool parses;
    };
    // The object takes a level of its own, so MaxJsonNesting arrays inside it are one too many.
    const Case cases[] = {
        {Nested(MaxJsonNesting), true},
        {Nested(MaxJsonNesting + 1), false},
        {Nested(100000), false},
        {"{\"a\":" + Nested(MaxJsonNesting) + "}", false},
        // Brackets inside strings, escaped quotes included, are text.
        {"{\"a\": \"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}", true},
        // Closing brackets before opening ones do not buy depth.
        {"]]]]" + Nested(MaxJsonNesting + 1), false},
        {"not json", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // A value set beforehand shows whether a refused text wrote to the output.
        nlohmann::json out = "kept";
        std::string why;
        EXPECT_EQ(ParseJsonBounded(c.text, out, &why), c.parses) << why;
        if (!c.parses) {
            EXPECT_EQ(out, "kept");
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    nlohmann::ordered_json ordered;
    EXPECT_FALSE(ParseJsonBounded(Nested(100000), ordered, &why));
    EXPECT_EQ(why, "nested deeper than 64 levels");
}

}  // namespace
}  // namespace engine
