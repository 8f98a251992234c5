// The main screen's hero page with its skills panel, and its button on the page bar.
#pragma once

namespace engine {
class Transform;
}
namespace Vexa::UI::Core::Components::Pagination {
class UIPagination;
}

namespace content::screens {

// Adds the hero page to the pagination (under pages) and "ButtonPageHero" to the bar (under bar).
void BuildHeroPage(engine::Transform* pages, Vexa::UI::Core::Components::Pagination::UIPagination* pagination,
                   engine::Transform* bar);

}  // namespace content::screens
