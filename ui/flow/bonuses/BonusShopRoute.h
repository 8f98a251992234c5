// Where a claim refused for money leads the player: the main screen's shop page, or the
// not-enough-money toast when there is none.
#pragma once

namespace Vexa::Game::UI::Bonuses {

void OpenShopPageOrToast();

}  // namespace Vexa::Game::UI::Bonuses
