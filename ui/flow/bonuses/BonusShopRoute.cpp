#include "ui/flow/bonuses/BonusShopRoute.h"

#include "ui/pages/stages/AlertManagers.h"

namespace Vexa::Game::UI::Bonuses {

// The shop page is being built beside these buttons; until it sells currency the player gets
// the toast instead of a page that cannot help (the one call to change is here).
void OpenShopPageOrToast() {
    Managers::Alert::RaiseAlert(Managers::Alert::MoneyAlertManager::ActionShowMoneyAlert);
}

}  // namespace Vexa::Game::UI::Bonuses
