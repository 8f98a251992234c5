// The gear page's panels, built on the canvas: the merge panel with its slots, inventory and buttons.
#pragma once

namespace engine {
class RectTransform;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {
class UIGearMergePanel;
}

namespace content {

// The merge panel under parent (hidden until opened).
Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearMergePanel* BuildGearMergePanel(engine::RectTransform* parent);

}  // namespace content
