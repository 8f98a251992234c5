// The stages page's claim of extra copies of the anvil's weapon for the next run: free by
// rewarded ad, then paid, then capped per cooldown window. A claim adds to the merge manager's
// pending tap-play weapons, crafted when the next level starts. Once a tap-play bonus was
// claimed in a level (this one or the game-speed bonus) the button hides until the level changes.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"

class DB_CurrencyBalance;
class DB_WeaponBonusSettings;
class DB_Weapons;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::BonusWeapon {

class BonusWeaponButton : public engine::Cloneable<BonusWeaponButton, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void RefreshState();
    void OnClickTapPlayWeaponBonus();
    void ApplyTapPlayBonusAfterSuccessfulClaim(DB_WeaponBonusSettings* _settings, DB_Weapons* _weapon, int _grantCount);
    // The claim itself, without a button to refresh: an ad's reward still pays after the button
    // it was claimed from is gone.
    static void RecordTapPlayBonusClaim(DB_WeaponBonusSettings* _settings, DB_Weapons* _weapon, int _grantCount);

    // Scene references.
    engine::Ref<engine::Image> img_rewarded;
    engine::Ref<engine::Text> txt_rewardedText;
    engine::Ref<engine::CanvasGroup> iconContainerCanvasGroup;
    float disableAlphaValue = 0.5f;
    engine::Ref<engine::GameObject> purchaseLimitContainer;
    engine::Ref<engine::Text> purchaseLimitText;
    engine::Ref<engine::GameObject> goldPriceContainer;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const BonusWeaponButton&) const = default;

private:
    void UpdatePurchaseLimitDisplay(DB_WeaponBonusSettings* _settings);
    void UpdateWeaponBonusRewardedVisuals(DB_WeaponBonusSettings* _settings);
    void UpdateIconContainerCanvasGroupAlpha(DB_WeaponBonusSettings* _settings);
    void SubscribeWalletEvents();
    void UnsubscribeWalletEvents();

    engine::Transient<bool> walletEventsSubscribed{false};
    // The last refresh showed the price instead of the ad's icon.
    engine::Transient<bool> shownPaid{false};
    engine::ScopedSubscription _clickSubscription;
    engine::ScopedSubscription _addSubscription, _spendSubscription;
    engine::ScopedSubscription _pendingSubscription, _boostSubscription;
};

}  // namespace Vexa::Game::UI::Popups::BonusWeapon
