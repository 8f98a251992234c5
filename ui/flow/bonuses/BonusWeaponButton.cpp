/*
 * Offers bonus weapons for a rewarded ad while free claims remain, and for currency afterwards.
 * RefreshState decides whether the button shows and in which form; it runs on enable, on wallet
 * changes, on bonus and speed boost notices, and after a claim. A press checks the offer again,
 * then either spends or plays the ad, and both ways end in RecordTapPlayBonusClaim, which updates
 * the counters and saves. shownPaid links drawing and pressing: a press claims only if the offer
 * is still of the kind last drawn.
 */
#include "ui/flow/bonuses/BonusWeaponButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/inventory/WeaponBonusSettingsUtility.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "services/ads/AdManager.h"
#include "ui/flow/bonuses/BonusPriceBadge.h"
#include "ui/flow/bonuses/BonusRewardedAd.h"
#include "ui/flow/bonuses/BonusShopRoute.h"
#include "ui/framework/OptionalParts.h"

namespace Vexa::Game::UI::Popups::BonusWeapon {

using Utility = ::Vexa::Game::Managers::WeaponBonusSettingsUtility;
using ::Vexa::Game::Managers::MergeManager;
using ::Vexa::Game::Managers::WalletManager;

namespace {

// Missing progress data does not count as the first level, so the offer is not held back in that
// case.
bool OnFirstLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr && progress->ActualLevelIndex() == 0;
}

using ::Vexa::UI::Core::SetActive;

// Separates the paid form from the ad form. While gating is inactive it is false, so the ad form
// applies whatever the claim count.
bool NoFreeClaimLeft(const DB_WeaponBonusSettings* _settings) {
    return Utility::IsGatingActive(_settings) && !Utility::CanClaimForFree(_settings);
}

}  // namespace

void BonusWeaponButton::OnEnable() {
    UIButton::OnEnable();
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { OnClickTapPlayWeaponBonus(); });
    if (!engine::Application::isPlaying()) return;
    SubscribeWalletEvents();
    // A claim of either tap-play bonus (and a claim restored from the save) closes this one for
    // the level at once, not only at the page's next show.
    const engine::Ref<BonusWeaponButton> self(this);
    // Shared by both subscriptions below; a notice that reaches a destroyed or disabled button
    // does nothing.
    auto refresh = [self] {
        if (BonusWeaponButton* button = self.get(); button != nullptr && button->isActiveAndEnabled())
            button->RefreshState();
    };
    if (MergeManager* merge = MergeManager::Instance())
        _pendingSubscription = merge->ActionTapPlayBonusPendingChanged.SubscribeScoped(refresh);
    _boostSubscription =
        ::Vexa::Game::Managers::GameSpeedBonusModel::OnGameSpeedRunnerBoostChanged().SubscribeScoped(refresh);
    RefreshState();
}

void BonusWeaponButton::OnDisable() {
    _clickSubscription.Reset();
    UnsubscribeWalletEvents();
    _pendingSubscription.Reset();
    _boostSubscription.Reset();
    UIButton::OnDisable();
}

void BonusWeaponButton::SubscribeWalletEvents() {
    // RefreshState calls this on every run, so the flag keeps repeated calls from subscribing
    // again.
    if (walletEventsSubscribed) return;
    WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return;
    _addSubscription =
        wallet->ActionBalanceAdd.SubscribeScoped([this](DB_CurrencyBalance*, engine::GameObject*, int, bool) {
            if (isActiveAndEnabled()) RefreshState();
        });
    _spendSubscription = wallet->ActionBalanceSpend.SubscribeScoped([this](DB_CurrencyBalance*) {
        if (isActiveAndEnabled()) RefreshState();
    });
    walletEventsSubscribed = true;
}

void BonusWeaponButton::UnsubscribeWalletEvents() {
    if (!walletEventsSubscribed) return;
    _addSubscription.Reset();
    _spendSubscription.Reset();
    walletEventsSubscribed = false;
}

void BonusWeaponButton::RefreshState() {
    // Tried again here for a wallet that did not exist yet when the button was enabled.
    SubscribeWalletEvents();
    DB_WeaponBonusSettings* settings = Utility::TryGetDefault();
    // Must come before the checks below, which depend on the claim count and cooldown that this
    // may reset.
    Utility::TryExpireCooldownAndResetIfNeeded(settings);
    const MergeManager* merge = MergeManager::Instance();
    // Each condition can hide the button by itself. A missing MergeManager counts as a bonus not
    // yet claimed on this level.
    const bool shown = settings != nullptr && settings->Enabled() && !OnFirstLevel() &&
                       !Utility::IsBonusOfferBlocked(settings) &&
                       (merge == nullptr || !merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel());
    // Settings may be null here, so the return also keeps null from the update calls below.
    if (!shown) {
        Hide(false);
        SetActive(purchaseLimitContainer, false);
        SetActive(goldPriceContainer, false);
        return;
    }
    Show(false);
    SetInteractable(Utility::CanClaimWeaponBonusInteractable(settings));
    UpdatePurchaseLimitDisplay(settings);
    // The same condition picks the price badge in UpdateWeaponBonusRewardedVisuals, so change both
    // together or the container and badge will disagree.
    SetActive(goldPriceContainer, NoFreeClaimLeft(settings) && Utility::IsWeaponBonusInPaidCooldownPhase(settings));
    UpdateWeaponBonusRewardedVisuals(settings);
    UpdateIconContainerCanvasGroupAlpha(settings);
    // Remembers which form was drawn, for the comparison in OnClickTapPlayWeaponBonus.
    shownPaid = NoFreeClaimLeft(settings);
}

void BonusWeaponButton::UpdatePurchaseLimitDisplay(DB_WeaponBonusSettings* _settings) {
    if (!purchaseLimitContainer || !purchaseLimitText) return;
    // A negative count is read as 0. With 3 free rewards and 1 used the text is "2/3"; once all 3
    // are used the container hides.
    const int used = std::max(_settings->ShowedRewardsCount(), 0);
    const bool visible = Utility::IsGatingActive(_settings) && used < _settings->FreeRewardCount();
    if (visible)
        purchaseLimitText->SetText(
            fmt::format("{0}/{1}", _settings->FreeRewardCount() - used, _settings->FreeRewardCount()));
    SetActive(purchaseLimitContainer, visible);
}

void BonusWeaponButton::UpdateWeaponBonusRewardedVisuals(DB_WeaponBonusSettings* _settings) {
    // Gives up only when both parts are missing, since the badge functions accept either one as
    // null.
    if (!img_rewarded && !txt_rewardedText) return;
    if (_settings == nullptr || !_settings->Enabled()) return Bonuses::HideBonusPrice(txt_rewardedText.get());
    if (NoFreeClaimLeft(_settings) && Utility::IsWeaponBonusInPaidCooldownPhase(_settings))
        return Bonuses::ShowBonusPrice(img_rewarded.get(), txt_rewardedText.get(), _settings->Price(),
                                       _settings->PriceCurrency());
    Bonuses::ShowBonusAdIcon(img_rewarded.get(), txt_rewardedText.get());
}

void BonusWeaponButton::UpdateIconContainerCanvasGroupAlpha(DB_WeaponBonusSettings* _settings) {
    if (!iconContainerCanvasGroup) return;
    std::string reason;
    // Dims only a paid offer that cannot be claimed at present; the ad form keeps full alpha. The
    // reason text is required by the call but not used here.
    const bool dim = NoFreeClaimLeft(_settings) && Utility::IsWeaponBonusInPaidCooldownPhase(_settings) &&
                     !Utility::CanClaimWithPaid(_settings, reason);
    iconContainerCanvasGroup->SetAlpha(dim ? std::clamp(disableAlphaValue, 0.f, 1.f) : 1.f);
}

void BonusWeaponButton::OnClickTapPlayWeaponBonus() {
    auto* anvil = ::Vexa::Game::Components::Anvil::AnvilManager::Instance();
    MergeManager* merge = MergeManager::Instance();
    // Tested before any spending or ad, so a press without these managers costs the player
    // nothing.
    if (::Vexa::Game::Managers::WeaponOperationManager::Instance() == nullptr || anvil == nullptr || merge == nullptr)
        return;
    DB_WeaponBonusSettings* settings = Utility::TryGetDefault();
    Utility::TryExpireCooldownAndResetIfNeeded(settings);
    // A cooldown that ended while the button stood shown turns its price into a free ad: the
    // press shows the ad's icon and takes neither; the next press claims.
    if (NoFreeClaimLeft(settings) != shownPaid) {
        RefreshState();
        return;
    }
    // Checked again at the press, because the offer may have closed since the last draw.
    if (Utility::IsBonusOfferBlocked(settings) || merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel()) return;
    DB_Weapons* weapon = anvil->GetCurrentAnvilWeaponOrNull();
    // An empty anvil or the first level ends the press before anything is paid or watched.
    if (weapon == nullptr || OnFirstLevel()) return;
    // A configured count of 0 or less still grants 1.
    const int grantCount = std::max(settings->WeaponCount(), 1);
    if (NoFreeClaimLeft(settings)) {
        std::string reason;
        if (!Utility::CanClaimWithPaid(settings, reason)) {
            // Only a lack of currency leads to the shop; any other refusal ends the press without
            // a message.
            if (reason == Utility::PAID_CLAIM_BLOCK_REASON_NOT_ENOUGH_CURRENCY) Bonuses::OpenShopPageOrToast();
            return;
        }
        // The claim is recorded only after the spend succeeds, and the return below keeps the paid
        // path from going on to the ad.
        if (Utility::TrySpendForPaidClaim(settings))
            ApplyTapPlayBonusAfterSuccessfulClaim(settings, weapon, grantCount);
        return;
    }
    // Weapon and count are fixed at the press, so changes during the ad do not alter the reward.
    // If the button is gone by then, the claim is still recorded, just without a redraw.
    Bonuses::ShowBonusRewardedAd(this, Utility::GetRewardedPlacementName(),
                                 [settings, weapon, grantCount](BonusWeaponButton* button) {
                                     if (button)
                                         button->ApplyTapPlayBonusAfterSuccessfulClaim(settings, weapon, grantCount);
                                     else RecordTapPlayBonusClaim(settings, weapon, grantCount);
                                 });
}

void BonusWeaponButton::ApplyTapPlayBonusAfterSuccessfulClaim(DB_WeaponBonusSettings* _settings, DB_Weapons* _weapon,
                                                              int _grantCount) {
    if (_weapon == nullptr || _grantCount <= 0 || _settings == nullptr) return;
    RecordTapPlayBonusClaim(_settings, _weapon, _grantCount);
    // Drawn after recording, so the level's claim registered there already hides the button.
    RefreshState();
}

// Works without a button instance, which lets the ad's reward callback use it after the button is
// destroyed.
void BonusWeaponButton::RecordTapPlayBonusClaim(DB_WeaponBonusSettings* _settings, DB_Weapons* _weapon,
                                                int _grantCount) {
    if (_weapon == nullptr || _grantCount <= 0 || _settings == nullptr) return;
    // An ended cooldown is settled before the count is read, so this claim is counted in the
    // current window.
    Utility::TryExpireCooldownAndResetIfNeeded(_settings);
    const int claims = _settings->ShowedRewardsCount();
    _settings->SetShowedRewardsCount(claims + 1);
    // Only the first claim of a window starts the cooldown. With 4 hours set, a claim at 10:00
    // ends it at 14:00, and a second at 11:00 does not move that.
    if (claims == 0) _settings->SetCooldownEndTime(engine::DateTime::Now().AddHours(_settings->CooldownHour()));
    // Both changes come before the notice and the save below, so listeners and the saved data see
    // the finished claim.
    if (MergeManager* merge = MergeManager::Instance()) {
        merge->AddRewardedTapPlayBonusCount(_grantCount);
        merge->RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel();
    }
    ::Vexa::Game::Managers::TapPlayBonusGrantHelper::NotifyPendingChanged();
    ::Vexa::Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace Vexa::Game::UI::Popups::BonusWeapon
