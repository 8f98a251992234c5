// The gear page of the main screen, built on the canvas and joined to the page bar.
#pragma once

namespace engine {
class Transform;
}

namespace Vexa::UI::Core::Components::Pagination {
class UIPagination;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {
class UIPageGear;
}

namespace content::screens {

// Adds the gear page to the pagination (as its next page, under pages) and its "ButtonPageGear"
// tab to the page bar under bar.
Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIPageGear* BuildGearPage(
    Vexa::UI::Core::Components::Pagination::UIPagination* pagination, engine::Transform* pages, engine::Transform* bar);

}  // namespace content::screens
