// Where a claim refused for money leads the player: the main screen's shop page, once that page
// sells what is missing; today the not-enough-money toast.
#pragma once

namespace Vexa::Game::UI::Bonuses {

void OpenShopPageOrToast();

}  // namespace Vexa::Game::UI::Bonuses
