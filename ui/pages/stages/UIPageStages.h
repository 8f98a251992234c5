// The home page of the main screen (page 0): Play starts a run when Energy is left, and the
// page's buttons open the settings and era popups.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/widgets/UIPaginationPage.h"

namespace engine {
class GameObject;
}
namespace Vexa::Game::UI::Components::Upgrade {
class UIButtonIncrementalProperty;
}
namespace Vexa::Game::UI::Popups::BonusWeapon {
class BonusWeaponButton;
}
namespace Vexa::Game::UI::Popups::GameSpeedBonus {
class GameSpeedBonusButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIButtonAnvil;
}
namespace Vexa::Game::UI::Popups::Upgrade {
class EraUpgradeButton;
}
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIPageStages : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;

    // Click handlers bound to the page's buttons.
    void OnClickBtnPlay();
    void OnClickBtnSettings();
    void OnClickBtnEraInfo();
    void OnClickBtnUpgrade();
    void OnClickBtnSkillUpgrades();
    void OnClickBtnEraOffer();

    Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty* BtnWaterJetEvolve() const {
        return btnWaterJetEvolve.get();
    }
    UIButtonAnvil* BtnAnvil() const { return btnAnvil.get(); }
    Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty* BtnIncome() const { return btnIncome.get(); }

    // Scene references: hidden on the very first level.
    engine::Ref<engine::GameObject> skillsButton;
    engine::Ref<engine::GameObject> energyResourceButton;
    // The economy buttons; the water-jet and income buttons are required.
    engine::Ref<Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty> btnWaterJetEvolve;
    engine::Ref<UIButtonAnvil> btnAnvil;
    engine::Ref<Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty> btnIncome;
    engine::Ref<Vexa::Game::UI::Popups::BonusWeapon::BonusWeaponButton> bonusWeaponButton;
    engine::Ref<Vexa::Game::UI::Popups::GameSpeedBonus::GameSpeedBonusButton> gameSpeedBonusButton;
    // The era upgrade entry, set up again at every show (its era may have changed).
    engine::Ref<Vexa::Game::UI::Popups::Upgrade::EraUpgradeButton> eraUpgradeButton;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
