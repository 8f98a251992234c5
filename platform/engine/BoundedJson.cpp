/*
 * Checks nesting with a plain scan before nlohmann's parser sees the text, and tells which strings
 * need no escaping. Both ParseJsonBounded overloads share one template, which turns a parser
 * exception into false and a reason.
 */
#include "platform/engine/BoundedJson.h"

#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

bool JsonNestsWithin(std::string_view text, int bound) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers one character: after two in a row the flag is off again, so a
            // quote that follows ends the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a bound of 2, "[[1]]" passes and the third bracket of "[[[" is refused.
            if (++depth > bound) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

namespace {

template <class Json>
bool Parse(std::string_view text, Json& out, std::string* why, int bound) {
    if (!JsonNestsWithin(text, bound)) {
        if (why) *why = "nested deeper than " + std::to_string(bound) + " levels";
        return false;
    }
    try {
        // Parsed into a local, so that a throw leaves out untouched.
        Json parsed = Json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace

bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string* why, int bound) {
    return Parse(text, out, why, bound);
}

bool ParseJsonBounded(std::string_view text, nlohmann::ordered_json& out, std::string* why, int bound) {
    return Parse(text, out, why, bound);
}

bool JsonTextIsPlain(std::string_view text) {
    // This is 0x01 in each of the eight bytes, so ones * n repeats the byte n.
    constexpr std::uint64_t ones = ~std::uint64_t{0} / 255;
    constexpr std::uint64_t highs = ones * 0x80;
    // A borrow can also flag the byte above a zero one, but never without a real zero, so the yes
    // or no is right.
    const auto hasZero = [](std::uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + at, 8);
        const bool below = ((w - ones * 0x20) & ~w & highs) != 0;  // a byte under 0x20
        const bool above = (((w + ones) | w) & highs) != 0;        // a byte of 0x7f or more
        // The XOR turns a matching byte into zero, which hasZero then finds.
        if (below || above || hasZero(w ^ (ones * '"')) || hasZero(w ^ (ones * '\\'))) return false;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // Bytes from 0x80 up fail whether char is signed (negative, so under 0x20) or unsigned
        // (over 0x7e).
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace engine
