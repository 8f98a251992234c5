#include "ui/flow/bonuses/BonusShopRoute.h"

#include "ui/pages/stages/AlertManagers.h"
#include "ui/pages/stages/UIPageShop.h"

namespace Vexa::Game::UI::Bonuses {

// The main screen's shop page sells what is missing; without one the player gets the toast.
void OpenShopPageOrToast() {
    if (Screen::Main::Pagination::Pages::UIPageShop::OpenShopPage()) return;
    Managers::Alert::RaiseAlert(Managers::Alert::MoneyAlertManager::ActionShowMoneyAlert);
}

}  // namespace Vexa::Game::UI::Bonuses
