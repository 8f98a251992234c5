// The economy controls of the stages page and the run's evolver slider, built into the main and
// run screens by one call each from their builders.
#pragma once

namespace engine {
class Transform;
}
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {
class UIPageStages;
}
namespace Vexa::Game::UI::Screens::Game {
class UIScreenGame;
}

namespace content::screens {

// The anvil, income, water-jet evolve, game-speed and weapon bonus buttons on the stages page.
void BuildStagesPageBonuses(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageStages* page,
                            engine::Transform* container);
// The water-jet evolver slider, parked under the main screen's centre until a run takes it.
void BuildRunScreenBonuses(Vexa::Game::UI::Screens::Game::UIScreenGame* screen, engine::Transform* canvas);

}  // namespace content::screens
