// Named colours in named palettes: a palette is an ordered list of (key, colour) items with a key
// index built on demand and rebuilt whenever the item count no longer matches it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace Qd {

class Qd_ColorItem {
public:
    Qd_ColorItem() = default;
    Qd_ColorItem(std::string key, const glm::vec4& color);
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else leaves opaque white.
    Qd_ColorItem(std::string key, std::string_view colorHex);
    Qd_ColorItem(std::string key, float r, float g, float b, float a = 1.f);

    const std::string& Key() const { return key; }
    void SetKey(std::string value) { key = std::move(value); }
    glm::vec4 GetColor() const { return color; }

    bool operator==(const Qd_ColorItem& other) const { return key == other.key && color == other.color; }

    // The parser behind the hex constructor; empty on failure.
    static std::optional<glm::vec4> ParseHtmlColor(std::string_view text);

    std::string key;
    glm::vec4 color{0.f};
};

class Qd_ColorPalette {
public:
    const std::string& PaletteName() const { return paletteName; }
    void SetPaletteName(std::string name) { paletteName = std::move(name); }
    std::vector<Qd_ColorItem>& Colors() { return colors; }
    void SetColors(std::vector<Qd_ColorItem> items) { colors = std::move(items); }

    // Initialises a palette made in code.
    void OnCreate(std::string newPaletteName, std::vector<Qd_ColorItem> newColors = {});
    // Builds the index unless it already matches the item count; duplicates keep the first, logged.
    void TrySetup();
    // Drops the index and builds it again.
    void Refresh();

    // The colour at index, or defaultColor out of range; does not build the index.
    glm::vec4 GetColor(int index, const glm::vec4& defaultColor) const;
    glm::vec4 GetColor(std::string_view colorName, const glm::vec4& defaultColor);
    // Opaque white for an empty palette.
    glm::vec4 GetRandomColor();
    // An empty item (no key, colour 0) when missing.
    Qd_ColorItem GetColorItem(std::string_view colorName);

    std::string paletteName;
    std::vector<Qd_ColorItem> colors;

private:
    std::optional<std::unordered_map<std::string, Qd_ColorItem>> _colorDictionary;
};

}  // namespace Qd
