/*
 * Draws the game-speed offer from the model's state and turns a press into either a paid claim or
 * a rewarded ad. Wallet changes, level loads and force-unlock changes all lead to RefreshState,
 * which redraws the offer and then brings the buff countdown in line. The refresh remembers in
 * shownPaid whether it drew a price, and the click handler compares that with the current state
 * before it takes anything. A successful claim goes to the model first and is followed by another
 * refresh. The countdown is a coroutine that runs while the buff is active and the button is
 * enabled.
 */
#include "ui/flow/bonuses/GameSpeedBonusButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "game/boot/WalletManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "services/ads/AdManager.h"
#include "shop/OfferPopupManager.h"
#include "ui/flow/bonuses/BonusPriceBadge.h"
#include "ui/flow/bonuses/BonusRewardedAd.h"
#include "ui/flow/bonuses/BonusShopRoute.h"
#include "ui/framework/OptionalParts.h"

namespace Vexa::Game::UI::Popups::GameSpeedBonus {

using Managers::GameSpeedBonusModel;
using Managers::WalletManager;
using Model = GameSpeedBonusModel;

namespace {

// Without a progress row this is false, so a missing row does not hide the offer.
bool OnFirstLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr && progress->ActualLevelIndex() == 0;
}

using ::Vexa::UI::Core::SetActive;

}  // namespace

bool GameSpeedBonusButton::IsActiveAndEnabledHere() const { return isActiveAndEnabled(); }

void GameSpeedBonusButton::OnEnable() {
    UIButton::OnEnable();
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { OnClickTapPlayGameSpeedBonus(); });
    // Outside play mode only the click is wired; no manager or event is touched.
    if (!engine::Application::isPlaying()) return;
    SubscribeWalletEvents();
    _levelLoadListening = ::Vexa::Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [this](const ::Vexa::Core::EventPayload*) { RefreshWhileActive(); });
    _forceUnlockSubscription =
        ::Vexa::Game::Managers::OfferPopup::OfferPopupManager::OnForceUnlockChanged().SubscribeScoped(
            [this] { RefreshWhileActive(); });
    // Runs last so that the first drawing already has its listeners in place, and it also restarts
    // the countdown that OnDisable stopped.
    RefreshState();
}

void GameSpeedBonusButton::OnDisable() {
    _clickSubscription.Reset();
    _levelLoadListening.Reset();
    _forceUnlockSubscription.Reset();
    UnsubscribeWalletEvents();
    // Stops the coroutine and hides its container before the base class disables the button.
    StopBuffEndCountdown();
    UIButton::OnDisable();
}

// Can be called repeatedly: the flag prevents a second subscription. RefreshStateCore calls it as
// well, so a wallet manager that did not exist yet at OnEnable is picked up by a later refresh.
void GameSpeedBonusButton::SubscribeWalletEvents() {
    if (walletEventsSubscribed) return;
    WalletManager* wallet = WalletManager::Instance();
    // The flag stays false here, which is what lets the next refresh try again.
    if (wallet == nullptr) return;
    _addSubscription = wallet->ActionBalanceAdd.SubscribeScoped(
        [this](DB_CurrencyBalance*, engine::GameObject*, int, bool) { RefreshWhileActive(); });
    _spendSubscription =
        wallet->ActionBalanceSpend.SubscribeScoped([this](DB_CurrencyBalance*) { RefreshWhileActive(); });
    walletEventsSubscribed = true;
}

void GameSpeedBonusButton::UnsubscribeWalletEvents() {
    if (!walletEventsSubscribed) return;
    _addSubscription.Reset();
    _spendSubscription.Reset();
    walletEventsSubscribed = false;
}

// The event handlers come through here so that an event reaching an inactive button changes
// nothing; OnEnable refreshes it anyway.
void GameSpeedBonusButton::RefreshWhileActive() {
    if (IsActiveAndEnabledHere()) RefreshState();
}

void GameSpeedBonusButton::RefreshState() {
    try {
        RefreshStateCore();
    } catch (...) {
        // The countdown is brought in line even when the core refresh throws, and the exception
        // still reaches the caller.
        SyncBuffEndCountdownUi();
        throw;
    }
    SyncBuffEndCountdownUi();
}

void GameSpeedBonusButton::RefreshStateCore() {
    SubscribeWalletEvents();
    DB_GameSpeedBonusSettings* settings = Model::TryGetDefaultSettings();
    // Both expiries run before any state is read, so that visibility, price and label are judged
    // on the state after them.
    Model::TryExpireCooldownAndResetIfNeeded(settings);
    Model::TryExpireBuffIfNeeded(settings);
    // The null test must stay ahead of Enabled(), as the short circuit is what protects that call.
    const bool hidden = !Model::IsGameSpeedButtonProgressUnlocked() || settings == nullptr || !settings->Enabled() ||
                        OnFirstLevel() || Model::IsBonusOfferBlocked(settings);
    if (hidden) {
        Hide(false);
        SetPurchaseLimitVisible(false);
        SetGoldPriceContainerVisible(false);
        // The visuals below need a non-null row, which is guaranteed only past this return.
        // shownPaid keeps its earlier value while the button is hidden.
        return;
    }
    Show(false);
    SetInteractable(Model::CanClaimGameSpeedBonusInteractable(settings));
    UpdatePurchaseLimitDisplay(settings);
    UpdateGoldPriceContainerDisplay(settings);
    UpdateRewardedVisuals(settings);
    UpdateIconContainerCanvasGroupAlpha(settings);
    // Must stay the same expression as paid in OnClickTapPlayGameSpeedBonus; if the two differed,
    // a press would only refresh and never claim.
    shownPaid = Model::IsGatingActive(settings) && !Model::CanClaimForFree(settings);
}

void GameSpeedBonusButton::UpdatePurchaseLimitDisplay(DB_GameSpeedBonusSettings* _settings) {
    if (!purchaseLimitContainer || !purchaseLimitText) return;
    // A negative stored count is treated as 0. With 3 free rewards and 1 used the label reads 2/3,
    // and at 3 used it disappears.
    const int used = std::max(_settings->ShowedRewardsCount(), 0);
    if (Model::IsGatingActive(_settings) && used < _settings->FreeRewardCount()) {
        purchaseLimitText->SetText(
            fmt::format("{0}/{1}", _settings->FreeRewardCount() - used, _settings->FreeRewardCount()));
        SetPurchaseLimitVisible(true);
    } else {
        SetPurchaseLimitVisible(false);
    }
}

void GameSpeedBonusButton::UpdateGoldPriceContainerDisplay(DB_GameSpeedBonusSettings* _settings) {
    // Stricter than the price text in UpdateRewardedVisuals: the container also needs the paid
    // cooldown phase.
    SetGoldPriceContainerVisible(Model::IsGatingActive(_settings) && !Model::CanClaimForFree(_settings) &&
                                 Model::IsGameSpeedBonusInPaidCooldownPhase(_settings));
}

void GameSpeedBonusButton::UpdateRewardedVisuals(DB_GameSpeedBonusSettings* _settings) {
    // With only one of the two parts present the drawing goes on, so the badge helpers can be
    // handed a null image or text.
    if (!img_rewarded && !txt_rewardedText) return;
    if (_settings == nullptr || !_settings->Enabled()) return Bonuses::HideBonusPrice(txt_rewardedText.get());
    if (Model::IsGatingActive(_settings) && !Model::CanClaimForFree(_settings))
        return Bonuses::ShowBonusPrice(img_rewarded.get(), txt_rewardedText.get(), _settings->Price(),
                                       _settings->PriceCurrency());
    Bonuses::ShowBonusAdIcon(img_rewarded.get(), txt_rewardedText.get());
}

void GameSpeedBonusButton::UpdateIconContainerCanvasGroupAlpha(DB_GameSpeedBonusSettings* _settings) {
    if (!iconContainerCanvasGroup) return;
    float alpha = 1.f;
    std::string reason;
    // Dims the icons only when a paid claim is due and cannot be made; in all other cases alpha
    // returns to 1, which undoes an earlier dimming. The out-parameter reason is needed for the
    // call but not used here.
    if (Model::IsGatingActive(_settings) && !Model::CanClaimForFree(_settings) &&
        Model::IsGameSpeedBonusInPaidCooldownPhase(_settings) && !Model::CanClaimWithPaid(_settings, reason))
        alpha = std::clamp(disableAlphaValue, 0.f, 1.f);
    iconContainerCanvasGroup->SetAlpha(alpha);
}

void GameSpeedBonusButton::SetPurchaseLimitVisible(bool _visible) { SetActive(purchaseLimitContainer, _visible); }
void GameSpeedBonusButton::SetGoldPriceContainerVisible(bool _visible) { SetActive(goldPriceContainer, _visible); }

void GameSpeedBonusButton::OnClickTapPlayGameSpeedBonus() {
    if (!Model::IsGameSpeedButtonProgressUnlocked()) return;
    DB_GameSpeedBonusSettings* settings = Model::TryGetDefaultSettings();
    // Expiring first lets the comparison below notice a cooldown that ran out since the last
    // refresh.
    Model::TryExpireCooldownAndResetIfNeeded(settings);
    // A cooldown that ended while the button stood shown turns its price into a free ad: the
    // press shows the ad's icon and takes neither; the next press claims.
    const bool paid = Model::IsGatingActive(settings) && !Model::CanClaimForFree(settings);
    if (paid != shownPaid) {
        RefreshState();
        return;
    }
    if (Model::IsBonusOfferBlocked(settings) || OnFirstLevel()) return;
    if (paid) {
        std::string reason;
        if (Model::CanClaimWithPaid(settings, reason)) {
            // The buff is applied only once the spend has succeeded, so a failed spend grants
            // nothing.
            if (Model::TrySpendForPaidClaim(settings)) ApplyBuffAfterSuccessfulClaim(settings);
        } else if (reason == Model::PaidClaimBlockReasonNotEnoughCurrency) {
            Bonuses::OpenShopPageOrToast();
        }
        // A press in the paid state never falls through to the ad.
        return;
    }
    // The reward callback can arrive with a null button, and then the model is credited directly
    // with no display to refresh. The settings pointer is captured, so the claim goes to the row
    // that was current at the press.
    Bonuses::ShowBonusRewardedAd(this, std::string(Model::RewardedPlacement), [settings](GameSpeedBonusButton* button) {
        if (button) button->ApplyBuffAfterSuccessfulClaim(settings);
        else Model::ApplyBuffAfterSuccessfulClaimCore(settings);
    });
}

// The model changes first, because the refresh reads the new buff and claim count from it.
void GameSpeedBonusButton::ApplyBuffAfterSuccessfulClaim(DB_GameSpeedBonusSettings* _settings) {
    Model::ApplyBuffAfterSuccessfulClaimCore(_settings);
    RefreshState();
}

// Shows, restarts or stops the countdown to match the model. It does not look at whether the offer
// itself is hidden, so a running buff still gets its time updated after RefreshStateCore has taken
// the hidden path.
void GameSpeedBonusButton::SyncBuffEndCountdownUi() {
    if (!Model::IsGameSpeedButtonProgressUnlocked() || (!BuffEndTimeContainer && !BuffEndTimeText)) {
        if (BuffEndTimeContainer || BuffEndTimeText) StopBuffEndCountdown();
        return;
    }
    DB_GameSpeedBonusSettings* settings = Model::TryGetDefaultSettings();
    Model::TryExpireCooldownAndResetIfNeeded(settings);
    Model::TryExpireBuffIfNeeded(settings);
    if (!Model::IsBuffActive(settings)) {
        StopBuffEndCountdown();
        return;
    }
    SetActive(BuffEndTimeContainer, true);
    // Written here at once as well as in the routine, so the text is right even if the button is
    // inactive and no routine starts.
    if (BuffEndTimeText) BuffEndTimeText->SetText(Model::FormatBuffTimeRemaining(settings->BuffEndTime()));
    if (!IsActiveAndEnabledHere()) return;
    // Each refresh replaces the running routine, so two of them never write the same text.
    if (_countdown) StopCoroutine(_countdown);
    _countdown = StartCoroutine(BuffEndCountdownRoutine());
}

void GameSpeedBonusButton::StopBuffEndCountdown() {
    if (_countdown) StopCoroutine(_countdown);
    _countdown = {};
    SetActive(BuffEndTimeContainer, false);
}

engine::Routine GameSpeedBonusButton::BuffEndCountdownRoutine() {
    for (;;) {
        DB_GameSpeedBonusSettings* settings = Model::TryGetDefaultSettings();
        Model::TryExpireBuffIfNeeded(settings);
        if (!Model::IsBuffActive(settings)) {
            // The routine drops its own handle before it ends, so later calls do not try to stop a
            // finished coroutine.
            _countdown = {};
            SetActive(BuffEndTimeContainer, false);
            co_return;
        }
        if (BuffEndTimeText) BuffEndTimeText->SetText(Model::FormatBuffTimeRemaining(settings->BuffEndTime()));
        // The remaining time is recomputed from the stored end time on each pass, so waits that
        // run long do not add up to an error.
        co_yield engine::WaitForSeconds(1.f);
    }
}

}  // namespace Vexa::Game::UI::Popups::GameSpeedBonus
