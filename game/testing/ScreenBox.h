// Where the player sees a UI rect: its corners on the 1080x1920 reference screen, from the lower
// left, read against the UI canvas the main screen sits on.
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/RectTransform.h"
#include "ui/flow/screens/UIScreenMain.h"

namespace Vexa::Testing {

struct ScreenBox {
    glm::vec2 low, high;
    glm::vec2 size() const { return high - low; }
    // Within half a pixel.
    bool Inside(const ScreenBox& outer) const {
        return low.x >= outer.low.x - 0.5f && low.y >= outer.low.y - 0.5f && high.x <= outer.high.x + 0.5f &&
               high.y <= outer.high.y + 0.5f;
    }
    bool Overlaps(const ScreenBox& other) const {
        return low.x < other.high.x - 0.5f && other.low.x < high.x - 0.5f && low.y < other.high.y - 0.5f &&
               other.low.y < high.y - 0.5f;
    }
};

inline ScreenBox OnScreen(engine::Transform* t) {
    auto* canvas =
        static_cast<engine::RectTransform*>(Game::UI::Screens::Main::UIScreenMain::Instance()->transform()->parent());
    const auto frame = canvas->GetWorldCorners();
    const auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
    const glm::vec2 origin(frame[0]), extent = glm::vec2(frame[2]) - glm::vec2(frame[0]);
    const glm::vec2 reference(1080.f, 1920.f);
    return {(glm::vec2(corners[0]) - origin) / extent * reference,
            (glm::vec2(corners[2]) - origin) / extent * reference};
}

}  // namespace Vexa::Testing
