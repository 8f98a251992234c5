/*
 * Runs the Prestige and Raid funds, two tier tracks on which a metric is compared with thresholds
 * and reached tiers pay from a free lane and, once activated, a premium lane. Definitions supply
 * the tiers and rewards; progress rows hold the metric, the premium flag and the claimed masks. A
 * claim collects its totals, checks the wallet, credits, marks the tiers, saves and then raises
 * its events. While enabled, the manager is reached by the shop and the level flow through
 * LiveOpsHooks, and it follows prestige level-ups by subscription.
 */
#include "events/funds/FundManager.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundInstantReward.h"
#include "data/events/DB_FundPremiumReward.h"
#include "data/events/DB_FundProgress.h"
#include "data/events/DB_FundSettings.h"
#include "data/events/DB_FundTier.h"
#include "data/shop/DB_ShopItem.h"
#include "events/common/ClaimedTierMask.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/sdk/DebugPanel.h"
#include "events/common/EventScreenHooks.h"
#include "shop/OfferPopupManager.h"

namespace Vexa::Game::Managers::Funds {

using Core::Utilities::LogSystem;
using Core::Utilities::LongExtensions;
using LiveOps::AddRewardTotal;
using LiveOps::ClaimedTierMask;
using OfferPopup::OfferPopupManager;

namespace {

DB_FundSettings* DefaultSettings() { return DB_FundSettings::GetEntity(std::string_view("Default")); }

}  // namespace

// The name is also the key of the fallback progress row in GetProgress, so changing it changes
// which row is found, not just the log text.
const char* FundManager::TypeName(eFundType type) { return type == eFundType::Raid ? "Raid" : "Prestige"; }

// Queries.

bool FundManager::IsFeatureEnabled() const {
    // The force-unlock switch is asked first, so it opens the funds even when the settings row is
    // missing or disabled.
    if (OfferPopupManager::ForceUnlockAllOffers()) return true;
    const DB_FundSettings* settings = DefaultSettings();
    return settings != nullptr && settings->Enabled();
}

bool FundManager::IsFundContentUnlocked(eFundType type) const {
    const DB_FundDefinition* definition = GetDefinition(type);
    if (definition == nullptr) return false;
    // A definition without an unlock era is open from the start; one with an era waits until the
    // player's progress reaches it.
    return definition->UnlockEra() == nullptr ||
           Components::Player::Progress::SkillProgressUnlock::IsUnlockedForCurrentProgress(definition->UnlockEra());
}

bool FundManager::IsFundUnlocked(eFundType type) const { return IsFeatureEnabled() && IsFundContentUnlocked(type); }

bool FundManager::HasAnyContentUnlocked() const {
    return IsFundContentUnlocked(eFundType::Prestige) || IsFundContentUnlocked(eFundType::Raid);
}

bool FundManager::HasAnyUnlockedFund() const { return IsFeatureEnabled() && HasAnyContentUnlocked(); }

// A disabled definition counts as none. Since GetProgress and GetTiers start here, disabling a
// fund also makes its metric read 0, its tier list empty and its claims impossible, while the
// stored progress stays as it is.
DB_FundDefinition* FundManager::GetDefinition(eFundType type) {
    return DB_FundDefinition::FindEntity(
        [type](DB_FundDefinition* d) { return d->FundType() == type && d->IsEnabled(); });
}

DB_FundProgress* FundManager::GetProgress(eFundType type) {
    DB_FundDefinition* definition = GetDefinition(type);
    if (definition == nullptr) return nullptr;
    // The row linked to the definition wins; a row without that link is still found by its key,
    // "Prestige" or "Raid". The result can be null, so callers test it.
    if (DB_FundProgress* row =
            DB_FundProgress::FindEntity([definition](DB_FundProgress* p) { return p->Fund() == definition; }))
        return row;
    return DB_FundProgress::GetEntity(std::string_view(TypeName(type)));
}

std::int64_t FundManager::GetMetric(eFundType type) {
    const DB_FundProgress* progress = GetProgress(type);
    return progress != nullptr ? progress->MetricProgress() : 0;
}

bool FundManager::IsPremiumActive(eFundType type) {
    const DB_FundProgress* progress = GetProgress(type);
    return progress != nullptr && progress->IsPremiumActive();
}

// A tier's position in this list is the index stored in the claimed masks. Reordering tiers or
// inserting one in the middle would therefore shift what existing masks mean: a stored "0,1"
// covers whichever tiers now stand first and second.
std::vector<DB_FundTier*> FundManager::GetTiers(eFundType type) {
    const DB_FundDefinition* definition = GetDefinition(type);
    return definition != nullptr ? definition->FundTier() : std::vector<DB_FundTier*>{};
}

bool FundManager::IsFreeClaimed(eFundType type, int tierIndex) {
    const DB_FundProgress* progress = GetProgress(type);
    return progress != nullptr && ClaimedTierMask::IsIndexInMask(progress->ClaimedFreeMask(), tierIndex);
}

bool FundManager::IsPremiumClaimed(eFundType type, int tierIndex) {
    const DB_FundProgress* progress = GetProgress(type);
    return progress != nullptr && ClaimedTierMask::IsIndexInMask(progress->ClaimedPremiumMask(), tierIndex);
}

bool FundManager::CanClaimFree(eFundType type, int tierIndex, const DB_FundTier* tier) {
    const DB_FundProgress* progress = GetProgress(type);
    if (progress == nullptr || tier == nullptr) return false;
    if (ClaimedTierMask::IsIndexInMask(progress->ClaimedFreeMask(), tierIndex)) return false;
    // Reaching the threshold exactly is enough: a metric of 10 opens a tier at 10. A tier without
    // a positive free reward cannot be claimed, so it is never marked as claimed for nothing.
    return progress->MetricProgress() >= tier->Threshold() && tier->FreeCurrency() != nullptr && tier->FreeAmount() > 0;
}

bool FundManager::CanClaimPremium(eFundType type, int tierIndex, const DB_FundTier* tier) {
    const DB_FundProgress* progress = GetProgress(type);
    // The metric alone does not open this lane. Tiers passed before the premium activation become
    // claimable afterwards, because the metric is compared anew on each call.
    if (progress == nullptr || !progress->IsPremiumActive() || tier == nullptr) return false;
    if (ClaimedTierMask::IsIndexInMask(progress->ClaimedPremiumMask(), tierIndex)) return false;
    return progress->MetricProgress() >= tier->Threshold() && HasPremiumRewards(tier);
}

bool FundManager::HasAnyClaimableForFund(eFundType type) const {
    // Both gates are tested before the tiers, so a locked fund reports nothing to claim even when
    // its metric has passed a threshold.
    if (!IsFeatureEnabled() || !IsFundContentUnlocked(type)) return false;
    const std::vector<DB_FundTier*> tiers = GetTiers(type);
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i)
        if (CanClaimFree(type, i, tiers[i]) || CanClaimPremium(type, i, tiers[i])) return true;
    return false;
}

bool FundManager::HasAnyClaimable(std::optional<eFundType> type) const {
    // Without a type, one claimable tier in either fund is enough.
    if (type) return HasAnyClaimableForFund(*type);
    return HasAnyClaimableForFund(eFundType::Prestige) || HasAnyClaimableForFund(eFundType::Raid);
}

std::optional<eFundType> FundManager::GetFundTypeForShopItem(const DB_ShopItem* item) {
    if (item == nullptr) return std::nullopt;
    // Disabled definitions count too: their item is still a fund item.
    const DB_FundDefinition* definition =
        DB_FundDefinition::FindEntity([item](DB_FundDefinition* d) { return d->PremiumShopItem() == item; });
    if (definition == nullptr) return std::nullopt;
    return definition->FundType();
}

bool FundManager::IsFundShopItem(const DB_ShopItem* item) { return GetFundTypeForShopItem(item).has_value(); }

bool FundManager::CanActivateFromShopItem(const DB_ShopItem* item, std::string& reason) {
    const std::optional<eFundType> type = GetFundTypeForShopItem(item);
    if (!type) {
        reason = "The item opens no fund";
        return false;
    }
    // GetProgress needs an enabled definition, so the item of a disabled fund is recognised above
    // but refused here.
    const DB_FundProgress* progress = GetProgress(*type);
    if (progress == nullptr) {
        reason = fmt::format("The {0} fund is not available", TypeName(*type));
        return false;
    }
    // The instant rewards come with the purchase: one that the wallet cannot hold refuses it unpaid.
    if (!progress->InstantRewardsGranted())
        if (const DB_Currency* missing = LiveOps::FirstUnpayableCurrency(InstantRewardTotals(*type), LOG_KEY)) {
            // Without a wallet, the first reward currency is reported as missing, so that case is
            // refused here too when there are instant rewards.
            reason = "No wallet row for " + missing->name();
            return false;
        }
    return true;
}

// Commands.

void FundManager::EnableFeature() {
    DB_FundSettings* settings = DefaultSettings();
    // A second call changes nothing, saves nothing and raises no event.
    if (settings == nullptr || settings->Enabled()) return;
    settings->SetEnabled(true);
    Save();
    LogSystem::Log(LOG_KEY, "Funds feature enabled");
    OnProgressChanged.Invoke();
}

// Copies the current prestige level into the metric instead of adding to it, so repeated calls are
// harmless. With level 4 and metric 3 the metric becomes 4, and the next call returns early
// without a save or an event.
void FundManager::SyncPrestigeMetric(bool save) {
    if (!IsFeatureEnabled()) return;
    PrestigeManager* prestige = PrestigeManager::TryGetInstance();
    if (prestige == nullptr) return;
    DB_FundProgress* progress = GetProgress(eFundType::Prestige);
    if (progress == nullptr) return;
    const std::int64_t level = prestige->GetCurrentPrestigeLevel();
    if (level == progress->MetricProgress()) return;
    progress->SetMetricProgress(level);
    // Without the save the new metric stays in memory until something else saves; listeners are
    // told either way.
    if (save) Save();
    OnProgressChanged.Invoke();
}

void FundManager::AddRaidProgress(std::int64_t amount) {
    // Raid amounts add up, so zero and negative ones are dropped here and cannot lower the metric.
    // Amounts that arrive while the fund is locked are not kept for later.
    if (amount <= 0 || !IsFeatureEnabled() || !IsFundUnlocked(eFundType::Raid)) return;
    DB_FundProgress* progress = GetProgress(eFundType::Raid);
    if (progress == nullptr) return;
    progress->SetMetricProgress(LongExtensions::SaturatingAdd(progress->MetricProgress(), amount));
    Save();
    OnProgressChanged.Invoke();
}

void FundManager::ActivatePremium(eFundType type, bool grantInstantRewards) {
    DB_FundProgress* progress = GetProgress(type);
    if (progress == nullptr) return;
    progress->SetIsPremiumActive(true);
    // The outcome is not needed here: premium stays active even when nothing was granted, and the
    // granted flag stays unset in that case, so a later activation can try again. The save below
    // covers both flags.
    if (grantInstantRewards) TryGrantInstantRewards(type, progress);
    Save();
    LogSystem::Log(LOG_KEY, fmt::format("Premium activated: {0}", TypeName(type)));
    OnPremiumActivated.Invoke();
    OnProgressChanged.Invoke();
}

bool FundManager::ActivatePremiumFromShopItem(const DB_ShopItem* item) {
    std::string reason;
    if (!CanActivateFromShopItem(item, reason)) return false;
    // The successful check above proves that the item has a fund type, so reading the optional is
    // valid.
    ActivatePremium(*GetFundTypeForShopItem(item), true);
    return true;
}

// Pays the instant rewards at most once per progress row, guarded by the granted flag. Returns
// false when they were already granted, when there is no wallet, when the definition lists nothing
// payable or when a currency has no row.
bool FundManager::TryGrantInstantRewards(eFundType type, DB_FundProgress* progress) {
    if (progress->InstantRewardsGranted() || WalletManager::TryGetInstance() == nullptr) return false;
    const RewardTotals totals = InstantRewardTotals(type);
    if (totals.empty() || !LiveOps::CanPayRewardTotals(totals, LOG_KEY)) return false;
    PayTotals(totals);
    // Set after the payment and not on the early returns, so a refused grant is not recorded as
    // paid.
    progress->SetInstantRewardsGranted(true);
    return true;
}

// Claims every reached tier of one lane as a single payment, all or nothing, and returns how many
// tiers were claimed. With thresholds 10, 20 and 30, a metric of 20 and a free mask of "0", the
// free lane pays the second tier, stores "0,1" and returns 1.
int FundManager::ClaimAllClaimable(eFundType type, bool premiumTrack) {
    DB_FundProgress* progress = GetProgress(type);
    if (progress == nullptr || WalletManager::TryGetInstance() == nullptr) return 0;
    const std::vector<DB_FundTier*> tiers = GetTiers(type);
    // The new indices gather in these copies while the claim tests keep reading the stored masks,
    // so giving up before the payment needs no undo.
    std::set<std::int32_t> freeSet = ClaimedTierMask::ParseMask(progress->ClaimedFreeMask());
    std::set<std::int32_t> premiumSet = ClaimedTierMask::ParseMask(progress->ClaimedPremiumMask());
    RewardTotals totals;
    int count = 0;
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
        const DB_FundTier* tier = tiers[i];
        if (premiumTrack) {
            if (!CanClaimPremium(type, i, tier)) continue;
            AddPremiumTierTotals(totals, tier);
            premiumSet.insert(i);
        } else {
            if (!CanClaimFree(type, i, tier)) continue;
            AddRewardTotal(totals, tier->FreeCurrency(), tier->FreeAmount());
            freeSet.insert(i);
        }
        ++count;
    }
    // One currency without a wallet row stops the whole claim with both masks unchanged, so the
    // tiers stay claimable.
    if (count == 0 || !LiveOps::CanPayRewardTotals(totals, LOG_KEY)) return 0;
    PayTotals(totals);
    // Just the claimed lane's mask is written. FormatMask puts the indices in ascending order
    // whatever the stored text looked like.
    if (premiumTrack) progress->SetClaimedPremiumMask(ClaimedTierMask::FormatMask(premiumSet));
    else progress->SetClaimedFreeMask(ClaimedTierMask::FormatMask(freeSet));
    Save();
    // Raised after the masks are stored, so listeners that query the fund see these tiers as
    // claimed.
    OnRewardsClaimed.Invoke();
    OnProgressChanged.Invoke();
    return count;
}

bool FundManager::HasPremiumRewards(const DB_FundTier* tier) {
    if (tier == nullptr) return false;
    // One usable reward is enough. The test matches what AddRewardTotal accepts, so a claimable
    // tier adds at least one amount to the totals.
    for (const DB_FundPremiumReward* reward : tier->FundPremiumReward())
        if (reward != nullptr && reward->Currency() != nullptr && reward->Amount() > 0) return true;
    return false;
}

void FundManager::AddPremiumTierTotals(RewardTotals& totals, const DB_FundTier* tier) {
    for (const DB_FundPremiumReward* reward : tier->FundPremiumReward())
        if (reward != nullptr) AddRewardTotal(totals, reward->Currency(), reward->Amount());
}

// Merges rewards of the same currency, so each currency is checked and credited once. Without an
// enabled definition the totals are empty.
FundManager::RewardTotals FundManager::InstantRewardTotals(eFundType type) {
    RewardTotals totals;
    if (const DB_FundDefinition* definition = GetDefinition(type))
        for (const DB_FundInstantReward* reward : definition->FundInstantReward())
            if (reward != nullptr) AddRewardTotal(totals, reward->Currency(), reward->Amount());
    return totals;
}

// Expects totals that the caller has already checked with CanPayRewardTotals; the balance rows are
// not tested again here.
void FundManager::PayTotals(const RewardTotals& totals) {
    WalletManager* wallet = WalletManager::TryGetInstance();
    if (wallet == nullptr) return;
    for (const auto& [currency, total] : totals)
        wallet->AddBalance(currency, total, RewardSource, RewardGaItemType, nullptr, 5, true);
}

void FundManager::Save() {
    // Skipped while no player data exists.
    if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
}

// Life cycle.

void FundManager::Awake() {
    SingletonManager::Awake();
    // Refreshes the metric without writing the file; the StartupFundMetric hook later runs the
    // same step with saving on.
    SyncPrestigeMetric(false);
}

// The level passed in is ignored, because the sync reads the current one from the prestige
// manager.
void FundManager::HandlePrestigeLevelUp(int) { SyncPrestigeMetric(true); }

// The testers' options: the funds switched on or off without their tutorial step, and their state.
void FundManager::RegisterDebugOptions() {
    auto button = [](std::string name, std::function<void()> invoke) {
        sdk::DebugOption option;
        option.category = "Funds";
        option.name = std::move(name);
        option.kind = sdk::DebugOptionKind::Button;
        option.invoke = std::move(invoke);
        return option;
    };
    sdk::DebugOption state;
    state.category = "Funds";
    state.name = "Funds";
    state.kind = sdk::DebugOptionKind::Value;
    // Built anew at each call, so it shows live state, for example "enabled; Prestige: metric 4,
    // premium off, free 0,1, paid " with nothing after "paid" when that mask is empty. A fund
    // without a progress row is left out.
    state.get = [] {
        const FundManager* funds = FundManager::TryGetInstance();
        if (funds == nullptr) return std::string("none");
        std::string text = funds->IsFeatureEnabled() ? "enabled" : "disabled";
        for (eFundType type : {eFundType::Prestige, eFundType::Raid}) {
            const DB_FundProgress* progress = GetProgress(type);
            if (progress == nullptr) continue;
            text += fmt::format("; {0}: metric {1}, premium {2}, free {3}, paid {4}", TypeName(type),
                                progress->MetricProgress(), progress->IsPremiumActive() ? "on" : "off",
                                progress->ClaimedFreeMask(), progress->ClaimedPremiumMask());
        }
        return text;
    };
    // Removing this owner's options first keeps a repeated OnEnable from listing them twice.
    sdk::DebugPanel::RemoveOptions(DebugOwner);
    sdk::DebugPanel::AddOptions(DebugOwner, {state,
                                             button("Enable Funds",
                                                    [] {
                                                        // The manager is looked up at the press instead of
                                                        // being captured, so the button does nothing once it
                                                        // is gone.
                                                        if (FundManager* funds = FundManager::TryGetInstance())
                                                            funds->EnableFeature();
                                                    }),
                                             button("Open Funds", [] {
                                                 if (const auto& show = LiveOps::EventScreens::ShowFundsPopup()) show();
                                             })});
}

void FundManager::OnEnable() {
    SingletonManager::OnEnable();
    RegisterDebugOptions();
    if (PrestigeManager* prestige = PrestigeManager::Instance())
        _prestigeSubscription =
            prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int level) { HandlePrestigeLevelUp(level); });
    // Force unlock changes what IsFeatureEnabled answers without touching any progress, so
    // listeners are told to query again.
    _forceUnlockSubscription =
        OfferPopupManager::OnForceUnlockChanged().SubscribeScoped([this] { OnProgressChanged.Invoke(); });
    using LiveOps::LiveOpsHooks;
    // The hooks look the manager up when called and capture no pointer, so a call without a
    // manager does nothing or, for a premium activation, returns false.
    LiveOpsHooks::StartupFundMetric = [] {
        if (FundManager* funds = FundManager::TryGetInstance()) funds->SyncPrestigeMetric(true);
    };
    LiveOpsHooks::AddRaidFundProgress = [](std::int64_t amount) {
        if (FundManager* funds = FundManager::TryGetInstance()) funds->AddRaidProgress(amount);
    };
    LiveOpsHooks::IsFundShopItem = [](const DB_ShopItem* item) { return IsFundShopItem(item); };
    LiveOpsHooks::CanActivateFundShopItem = [](const DB_ShopItem* item, std::string& reason) {
        return CanActivateFromShopItem(item, reason);
    };
    LiveOpsHooks::ActivateFundPremium = [](const DB_ShopItem* item) {
        FundManager* funds = FundManager::TryGetInstance();
        return funds != nullptr && funds->ActivatePremiumFromShopItem(item);
    };
}

void FundManager::OnDisable() {
    // The callbacks capture this object, so they are dropped before it goes out of use.
    _prestigeSubscription.Reset();
    _forceUnlockSubscription.Reset();
    using LiveOps::LiveOpsHooks;
    // The hooks are shared statics. A duplicate being disabled must not clear them while another
    // instance is the registered one.
    if (TryGetInstance() == this || TryGetInstance() == nullptr) {
        LiveOpsHooks::StartupFundMetric = nullptr;
        LiveOpsHooks::AddRaidFundProgress = nullptr;
        LiveOpsHooks::CanActivateFundShopItem = nullptr;
        LiveOpsHooks::ActivateFundPremium = nullptr;
        sdk::DebugPanel::RemoveOptions(DebugOwner);
        // Without a manager a fund item is still a fund item, so the shop refuses it.
    }
    SingletonManager::OnDisable();
}

}  // namespace Vexa::Game::Managers::Funds
