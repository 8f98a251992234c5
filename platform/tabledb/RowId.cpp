/*
 * Turns 128-bit ids into text and back, and makes new ids from a key text or from random numbers.
 * TryParse picks a form by its separator or length and hands the pieces to the small parsers,
 * which write their result only once the whole piece is accepted. Derive gives the same id for the
 * same key, while NewRandom and SeedRandom share one generator.
 */
#include "platform/tabledb/RowId.h"
#include "platform/engine/Strings.h"

#include <cctype>
#include <random>
#include <stdexcept>

namespace tabledb {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly 32 hex digits (dashes already removed) into an id.
bool FromHex32(std::string_view hex, RowId& out) {
    if (hex.size() != 32) return false;
    std::uint64_t halves[2] = {0, 0};
    for (std::size_t i = 0; i < 32; ++i) {
        const int d = HexDigit(hex[i]);
        if (d < 0) return false;
        // Digits 0 to 15 fill key1 and 16 to 31 fill key2, most significant first.
        halves[i / 16] = (halves[i / 16] << 4) | static_cast<std::uint64_t>(d);
    }
    out = RowId(halves[0], halves[1]);
    return true;
}

// "0x1f" or "1f": 1 to 16 hex digits.
bool ParseHalf(std::string_view s, std::uint64_t& out) {
    s = engine::Trim(s);
    // A bare "0x" is not stripped, so its x then fails as a digit.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (s.empty() || s.size() > 16) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    out = v;
    return true;
}

// 1 to 20 decimal digits that fit 64 bits.
bool ParseDecimalHalf(std::string_view s, std::uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so v cannot wrap: at v = 1844674407370955161 a next digit of
        // 5 is accepted and gives the largest 64-bit value, while a 6 is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t Fnv1a(std::string_view text, std::uint64_t basis) {
    std::uint64_t h = basis;
    for (unsigned char c : text) {
        // c is unsigned, so bytes above 0x7f hash alike whether plain char is signed or not.
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::mt19937_64& RandomSource() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

}  // namespace

std::string RowId::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[15 - i] = digits[(key1 >> (4 * i)) & 0xf];
        text[31 - i] = digits[(key2 >> (4 * i)) & 0xf];
    }
    return text;
}

bool RowId::TryParse(std::string_view text, RowId& out) {
    text = engine::Trim(text);
    // A separator settles the form: text with a comma that fails as two hex halves is not tried as
    // another form.
    if (const auto comma = text.find(','); comma != std::string_view::npos) {
        std::uint64_t k1 = 0, k2 = 0;
        if (!ParseHalf(text.substr(0, comma), k1) || !ParseHalf(text.substr(comma + 1), k2)) return false;
        out = RowId(k1, k2);
        return true;
    }
    if (const auto underscore = text.find('_'); underscore != std::string_view::npos) {
        std::uint64_t k1 = 0, k2 = 0;
        if (!ParseDecimalHalf(text.substr(0, underscore), k1) || !ParseDecimalHalf(text.substr(underscore + 1), k2))
            return false;
        out = RowId(k1, k2);
        return true;
    }
    if (text.size() == 32) return FromHex32(text, out);
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return false;
    // 8-4-4-4-12
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        if (text[dash] != '-') return false;
    std::string hex;
    hex.reserve(32);
    for (char c : text)
        if (c != '-') hex.push_back(c);
    // With the four dashes in place, a fifth elsewhere leaves fewer than 32 digits, which
    // FromHex32 refuses.
    return FromHex32(hex, out);
}

RowId RowId::Parse(std::string_view text) {
    RowId id;
    if (!TryParse(text, id)) throw std::invalid_argument("Not a row id: \"" + std::string(text) + "\"");
    return id;
}

RowId RowId::Derive(std::string_view key) {
    // Changing a constant here or in Mix changes the derived ids, so those already saved would no
    // longer match.
    RowId id(Mix(Fnv1a(key, 0xcbf29ce484222325ull)), Mix(Fnv1a(key, 0x84222325cbf29ce4ull) ^ key.size()));
    // Both halves zero means no id, so that one result becomes 0, 1.
    if (id.IsEmpty()) id.key2 = 1;
    return id;
}

RowId RowId::NewRandom() {
    auto& source = RandomSource();
    RowId id(source(), source());
    if (id.IsEmpty()) id.key2 = 1;
    return id;
}

void RowId::SeedRandom(std::uint64_t seed) { RandomSource().seed(seed); }

}  // namespace tabledb
