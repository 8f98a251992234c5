// The era upgrade popup: the current era's header and the era stat rows placed in it; when it
// closes after upgrades, the squad's first character shows the names of the upgraded stats.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_Era;
class DB_StatsPlayerBase;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::Upgrade {

class UIPopupUpgrade : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopupUpgrade> {
public:
    // The header: the current era's name and picture.
    void Initialize() override;
    const std::vector<std::string>& UpgradedPropertyNames() const { return upgradedPropertyNamesDuringSession; }

    engine::Ref<engine::Image> currentEraImage;
    engine::Ref<engine::Text> currentEraText;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnShowStart() override;
    void OnHideComplete() override;

private:
    bool IsDatabaseReady() const;
    DB_Era* GetCurrentEra() const;
    void SubscribeUpgrades();
    void OnStatUpgraded(DB_StatsPlayerBase* _stat, int _level);

    std::vector<std::string> upgradedPropertyNamesDuringSession;
    engine::ScopedSubscription _statSubscription;
};

// The era's entry on the main screen: the era's name and icon and a red dot counting the era
// upgrades that Diamonds can buy right now. Also the era offer button, by which opening it binds.
class EraUpgradeButton : public engine::Behaviour {
public:
    void OpenEraUpgradePopup();
    void OpenEraOfferPopup();
    void Init();
    int CountAffordableUpgrades() const;

    engine::Ref<engine::Text> currentEraText;
    std::string currentEraTextSuffix;
    engine::Ref<engine::Image> currentEraIcon;
    engine::Ref<engine::Text> DotText;
    engine::Ref<engine::GameObject> dotGO;
    engine::Ref<UIPopupUpgrade> popupUpgrade;

    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateEraIcon(const DB_Era* _currentEra);
    void UpdateDotText();
    // The upgrade and prestige managers come with the level scene, after the UI: each Init
    // subscribes to the ones the button does not hear yet.
    void SubscribeManagers();

    bool subscribed = false;
    engine::ScopedSubscription _levelLoadListening, _statLevelUpListening;
    engine::ScopedSubscription _spendSubscription, _addSubscription, _upgradeSubscription;
    engine::ScopedSubscription _prestigeLevelUpSubscription;
};

}  // namespace Vexa::Game::UI::Popups::Upgrade
