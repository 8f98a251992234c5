// The gear page's panels, built on the canvas: the merge panel with its slots, inventory and buttons.
#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {
class UIGearItemFrame;
class UIGearMergePanel;
}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear

namespace content {

// A square gear frame of side pixels centred at centre: image and button, rarity frame, icon,
// empty overlay, equipped sign and level label.
Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame* BuildGearItemFrame(const std::string& name,
                                                                                           engine::Transform* parent,
                                                                                           glm::vec2 centre,
                                                                                           float side);

// The merge panel under parent (hidden until opened).
Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearMergePanel* BuildGearMergePanel(
    engine::RectTransform* parent);

}  // namespace content
