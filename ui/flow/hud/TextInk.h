// Where a text's letters stand on the screen, for what must keep clear of them (hints, world
// numbers).
#pragma once
#include <glm/glm.hpp>

namespace engine {
class Text;
}  // namespace engine

namespace Vexa::Game::UI {

// An axis-aligned area in screen pixels.
struct ScreenBox {
    glm::vec2 low{1e9f}, high{-1e9f};
    void Add(const glm::vec2& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bool Meets(const ScreenBox& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
};

// What the letters' area reads of a text: kept by a caller while the text and its rect stay.
struct TextMeasure {
    float width = 0.f;  // the longest line at the shown size, in rect units
    float lines = 0.f;  // the line count times the shown size
    int align = 0;
    bool operator==(const TextMeasure&) const = default;
};
TextMeasure MeasureText(const engine::Text& text);

// The letters of a text set in its rect's screen area `box`, `perUnit` screen pixels a rect unit.
ScreenBox TextInk(const engine::Text& text, const ScreenBox& box, float perUnit);
ScreenBox TextInk(const TextMeasure& text, const ScreenBox& box, float perUnit);

}  // namespace Vexa::Game::UI
