// Where a text's letters stand on the screen, for what must keep clear of them (hints, world
// numbers).
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/FontMetrics.h"

namespace engine {
class Text;
}  // namespace engine

namespace Vexa::Game::UI {

// An axis-aligned area in screen pixels.
struct ScreenBox {
    glm::vec2 low{1e9f}, high{-1e9f};
    // Inlined: called in the label guards' hottest loops.
    [[gnu::always_inline]] void Add(const glm::vec2& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bool Meets(const ScreenBox& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
    bool operator==(const ScreenBox&) const = default;
};

// What the letters' area reads of a text: kept by a caller while the text and its rect stay.
struct TextMeasure {
    float width = 0.f;  // the longest line at the shown size, in rect units
    float lines = 0.f;  // the line count times the shown size
    // The alignment's column (left, centre, right) and row (top, middle, bottom).
    int column = 0, row = 0;
    bool operator==(const TextMeasure&) const = default;
};
TextMeasure MeasureText(const engine::Text& text);

// The letters of a text set in its rect's screen area `box`, `perUnit` screen pixels a rect unit.
ScreenBox TextInk(const engine::Text& text, const ScreenBox& box, float perUnit);
// Inline: the world labels place one a frame each.
inline ScreenBox TextInk(const TextMeasure& text, const ScreenBox& box, float perUnit) {
    const float width = text.width * perUnit;
    const float height = text.lines * perUnit * engine::FontMetrics::kLineHeight;
    const int column = text.column, row = text.row;
    const float left = column == 0   ? box.low.x
                       : column == 1 ? (box.low.x + box.high.x - width) * 0.5f
                                     : box.high.x - width;
    const float top = row == 0 ? box.high.y : row == 1 ? (box.low.y + box.high.y + height) * 0.5f : box.low.y + height;
    ScreenBox ink;
    ink.Add({left, top - height});
    ink.Add({left + width, top});
    return ink;
}

}  // namespace Vexa::Game::UI
