// Advances of DejaVu Sans (the font the window draws every text in), in its units of 2048 an
// em: U+0020 to U+017F in a row, then a few signs the game's texts use.
#include "platform/canvas/FontMetrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace engine::FontMetrics {
namespace {

constexpr float kUnitsPerEm = 2048.f;
constexpr char32_t kFirst = 0x20;
// The place in the table is the code minus kFirst, so no entry may be left out or added in the
// middle. 'A' (0x41) is entry 33, 1401 units or about 0.684 em.
constexpr std::uint16_t kAdvances[] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430, 1577, 1294,
    1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403,
    1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186,
    569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 651,  821,  1303, 1303, 1303,
    1303, 690,  1024, 1024, 2048, 965,  1253, 1716, 739,  2048, 1024, 1024, 1716, 821,  821,  1024, 1303, 1303, 651,
    1024, 821,  965,  1253, 1985, 1985, 1985, 1087, 1401, 1401, 1401, 1401, 1401, 1401, 1995, 1430, 1294, 1294, 1294,
    1294, 604,  604,  604,  604,  1587, 1532, 1612, 1612, 1612, 1612, 1612, 1716, 1612, 1499, 1499, 1499, 1499, 1251,
    1239, 1290, 1255, 1255, 1255, 1255, 1255, 1255, 2011, 1126, 1260, 1260, 1260, 1260, 569,  569,  569,  569,  1253,
    1298, 1253, 1253, 1253, 1253, 1253, 1716, 1253, 1298, 1298, 1298, 1298, 1212, 1300, 1212, 1401, 1255, 1401, 1255,
    1401, 1255, 1430, 1126, 1430, 1126, 1430, 1126, 1430, 1126, 1577, 1300, 1587, 1300, 1294, 1260, 1294, 1260, 1294,
    1260, 1294, 1260, 1294, 1260, 1587, 1300, 1587, 1300, 1587, 1300, 1587, 1300, 1540, 1298, 1876, 1423, 604,  569,
    604,  569,  604,  569,  604,  569,  604,  569,  1208, 1138, 604,  569,  1343, 1186, 1186, 1141, 569,  1141, 569,
    1141, 768,  1141, 700,  1151, 582,  1532, 1298, 1532, 1298, 1532, 1298, 1666, 1532, 1298, 1612, 1253, 1612, 1253,
    1612, 1253, 2191, 2095, 1423, 842,  1423, 842,  1423, 842,  1300, 1067, 1300, 1067, 1300, 1067, 1300, 1067, 1251,
    803,  1251, 803,  1251, 803,  1499, 1298, 1499, 1298, 1499, 1298, 1499, 1298, 1499, 1298, 1499, 1298, 2025, 1675,
    1251, 1212, 1251, 1403, 1075, 1403, 1075, 1403, 1075, 721,
};
struct Sparse {
    char32_t code;
    std::uint16_t advance;
};
// Not in ascending order (0x20AC follows 0x221E), so Advance searches it from the start; a binary
// search would need it sorted first.
constexpr Sparse kSigns[] = {
    {0x2013, 1024}, {0x2014, 2048}, {0x2018, 651},  {0x2019, 651},  {0x201C, 1061}, {0x201D, 1061},
    {0x2022, 1208}, {0x2026, 2048}, {0x2190, 1716}, {0x2191, 1716}, {0x2192, 1716}, {0x2193, 1716},
    {0x2605, 1836}, {0x2713, 1716}, {0x2715, 1716}, {0x221E, 1706}, {0x20AC, 1303}, {0x2122, 2048},
};
// Anything else: the font's box for a missing glyph, about a wide lower-case letter.
constexpr std::uint16_t kOther = 1229;

}  // namespace

// The range test guards the index and handles most text without a search. Codes below 0x20, such
// as a tab, fall through to kOther and take 1229 / 2048, about 0.6 em.
float Advance(char32_t code) {
    if (code >= kFirst && code < kFirst + std::size(kAdvances)) return float(kAdvances[code - kFirst]) / kUnitsPerEm;
    const auto found =
        std::find_if(std::begin(kSigns), std::end(kSigns), [code](const Sparse& s) { return s.code == code; });
    return float(found != std::end(kSigns) ? found->advance : kOther) / kUnitsPerEm;
}

// Decodes the UTF-8 as it goes and adds up the advances, with no kerning between pairs. "AB" at
// size 20 with spacing 2 gives (1401 + 1405) / 2048 * 20 + 2 * 2, about 31.4.
float LineWidth(std::string_view utf8, float fontSize, float characterSpacing) {
    float width = 0;
    int count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the sequence length. A byte that cannot lead one counts as
        // a single character, so the loop moves on through malformed text too.
        const int n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. The bytes E2 80 93 start with 2, then become 0x80 and finally 0x2013, half an em
        // wide.
        char32_t code = n == 1 ? lead : char32_t(lead & (0x7F >> n));
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < n && i + std::size_t(k) < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(n);
        width += Advance(code) * fontSize;
        ++count;
    }
    // The spacing also follows the last character, so a caller centring text gets that trailing
    // gap in the width.
    return count == 0 ? 0.f : width + characterSpacing * float(count);
}

}  // namespace engine::FontMetrics
