/*
 * Keeps a palette's colours as an ordered list with a dictionary built from it for lookups by key.
 * Key lookups call TrySetup first, so the dictionary appears on first use; lookups by index and
 * random picks read the list itself. Colour items can also be made from HTML-style hex text.
 */
#include "core/shared/Qd_ColorPalette.h"

#include <cctype>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

namespace Qd {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because std::tolower is undefined for negative char values.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

Qd_ColorItem::Qd_ColorItem(std::string keyValue, const glm::vec4& colorValue)
    : key(std::move(keyValue)), color(colorValue) {}

Qd_ColorItem::Qd_ColorItem(std::string keyValue, std::string_view colorHex)
    : key(std::move(keyValue)), color(1.f, 1.f, 1.f, 1.f) {
    // Text that does not parse leaves the colour white.
    if (auto parsed = ParseHtmlColor(colorHex)) color = *parsed;
}

Qd_ColorItem::Qd_ColorItem(std::string keyValue, float r, float g, float b, float a)
    : key(std::move(keyValue)), color(r, g, b, a) {}

// Accepts #RGB, #RGBA, #RRGGBB and #RRGGBBAA in either case; anything else, including a missing #,
// gives an empty result.
std::optional<glm::vec4> Qd_ColorItem::ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Starts at 1 so that alpha stays opaque when the text has only three channels.
    glm::vec4 result(1.f);
    for (std::size_t i = 0; i < channels; ++i) {
        int value;
        if (shortForm) {
            const int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Times 17 doubles the digit, as in 8 * 16 + 8: "#f80" gives 255, 136 and 0, the same
            // as "#ff8800".
            value = d * 17;
        } else {
            const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        result[static_cast<int>(i)] = static_cast<float>(value) / 255.f;
    }
    return result;
}

void Qd_ColorPalette::OnCreate(std::string newPaletteName, std::vector<Qd_ColorItem> newColors) {
    paletteName = std::move(newPaletteName);
    colors = std::move(newColors);
    Refresh();
}

void Qd_ColorPalette::TrySetup() {
    // Only the counts are compared, so after changing a key or colour in place, call Refresh() to
    // have lookups by key see it.
    if (_colorDictionary && _colorDictionary->size() == colors.size()) return;
    _colorDictionary.emplace();
    for (const Qd_ColorItem& item : colors) {
        // emplace keeps the entry already there, so the first item with a key wins.
        if (!_colorDictionary->emplace(item.key, item).second)
            engine::Debug::LogError("Duplicate color key found: '" + item.key + "' in palette '" + paletteName +
                                    "'. Please ensure all color keys are unique within a palette.");
    }
}

void Qd_ColorPalette::Refresh() {
    _colorDictionary.reset();
    TrySetup();
}

glm::vec4 Qd_ColorPalette::GetColor(int index, const glm::vec4& defaultColor) const {
    // The default also covers a negative index and an empty palette.
    if (index < 0 || index >= static_cast<int>(colors.size())) return defaultColor;
    return colors[static_cast<std::size_t>(index)].color;
}

glm::vec4 Qd_ColorPalette::GetColor(std::string_view colorName, const glm::vec4& defaultColor) {
    TrySetup();
    if (colorName.empty()) return defaultColor;
    auto it = _colorDictionary->find(std::string(colorName));
    return it == _colorDictionary->end() ? defaultColor : it->second.color;
}

glm::vec4 Qd_ColorPalette::GetRandomColor() {
    TrySetup();
    if (colors.empty()) return glm::vec4(1.f);
    // The upper bound is the size itself, so this relies on the integer draw leaving it out.
    return colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))].color;
}

Qd_ColorItem Qd_ColorPalette::GetColorItem(std::string_view colorName) {
    TrySetup();
    if (colorName.empty()) return {};
    auto it = _colorDictionary->find(std::string(colorName));
    // An unknown key gives a default-built item, so callers can compare the returned key to tell a
    // miss.
    return it == _colorDictionary->end() ? Qd_ColorItem{} : it->second;
}

}  // namespace Qd
