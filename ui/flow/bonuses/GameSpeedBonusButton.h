// The stages page's claim button of the game-speed buff: shown once the progress unlocks it and
// the offer is not capped, a free claim by rewarded ad, then paid claims, a purchase-limit label,
// the price in the paid phase and the countdown of a running buff. The buff itself is the
// GameSpeedBonusModel's; this button keeps nothing of it.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/UIButton.h"

class DB_CurrencyBalance;
class DB_GameSpeedBonusSettings;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::GameSpeedBonus {

class GameSpeedBonusButton
    : public engine::Cloneable<GameSpeedBonusButton, Vexa::UI::Core::Components::Button::UIButton> {
public:
    // Visibility, interactable flag and visuals from the row, the wallet and the progress.
    void RefreshState();
    // The claim, on the button's click.
    void OnClickTapPlayGameSpeedBonus();
    void ApplyBuffAfterSuccessfulClaim(DB_GameSpeedBonusSettings* _settings);

    // Scene references.
    engine::Ref<engine::Image> img_rewarded;
    engine::Ref<engine::Text> txt_rewardedText;
    engine::Ref<engine::CanvasGroup> iconContainerCanvasGroup;
    float disableAlphaValue = 0.5f;
    engine::Ref<engine::GameObject> purchaseLimitContainer;
    engine::Ref<engine::Text> purchaseLimitText;
    engine::Ref<engine::GameObject> goldPriceContainer;
    engine::Ref<engine::GameObject> BuffEndTimeContainer;
    engine::Ref<engine::Text> BuffEndTimeText;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const GameSpeedBonusButton&) const = default;

private:
    void RefreshStateCore();
    void UpdatePurchaseLimitDisplay(DB_GameSpeedBonusSettings* _settings);
    void UpdateGoldPriceContainerDisplay(DB_GameSpeedBonusSettings* _settings);
    void UpdateRewardedVisuals(DB_GameSpeedBonusSettings* _settings);
    void UpdateIconContainerCanvasGroupAlpha(DB_GameSpeedBonusSettings* _settings);
    void SetPurchaseLimitVisible(bool _visible);
    void SetGoldPriceContainerVisible(bool _visible);
    void SyncBuffEndCountdownUi();
    void StopBuffEndCountdown();
    engine::Routine BuffEndCountdownRoutine();
    void SubscribeWalletEvents();
    void UnsubscribeWalletEvents();
    void RefreshWhileActive();
    bool IsActiveAndEnabledHere() const;

    engine::Transient<bool> walletEventsSubscribed{false};
    // The last refresh showed the price instead of the ad's icon.
    engine::Transient<bool> shownPaid{false};
    engine::ScopedSubscription _clickSubscription;
    engine::ScopedSubscription _addSubscription, _spendSubscription, _forceUnlockSubscription;
    engine::Transient<engine::Coroutine> _countdown;
    engine::ScopedSubscription _levelLoadListening;
};

}  // namespace Vexa::Game::UI::Popups::GameSpeedBonus
