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

// The letters of a text set in its rect's screen area `box`, `perUnit` screen pixels a rect unit.
ScreenBox TextInk(const engine::Text& text, const ScreenBox& box, float perUnit);

}  // namespace Vexa::Game::UI
