/*
 * Runs a slot-based reward track with a free and a premium lane: play adds to one metric, and
 * tiers whose threshold it reaches can be claimed. EnsureCurrentSlot is the hub; it caches the
 * running slot's definition and end time, and clears progress, premium and both claim masks when a
 * later slot begins. Methods that write to the progress row call it first, so their change lands
 * in the slot that is running now. Other systems reach the manager through LiveOpsHooks, set while
 * it is enabled. Progress lives in the saved row, while the cached definition and end time are
 * rebuilt from the scheduler.
 */
#include "events/passes/EventPassManager.h"

#include <set>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassProgress.h"
#include "data/events/DB_EventPassSettings.h"
#include "data/events/DB_EventPassTier.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "events/common/ClaimedTierMask.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"

namespace Vexa::Game::Managers::EventPass {

using Core::Utilities::LogSystem;
using Core::Utilities::LongExtensions;
using engine::DateTime;
using LiveOps::AddRewardTotal;
using LiveOps::ClaimedTierMask;

namespace {

// A default-constructed DateTime stands for "no time", both for a slot end that is not known and
// for an epoch that was never set.
bool IsUnset(const DateTime& time) { return time == DateTime(); }

}  // namespace

// Both calls pass false because the save has not been read yet at this point; writing now would
// put rows that are not loaded into the save file.
void EventPassManager::Awake() {
    SingletonManager::Awake();
    SyncFromIntroIfNeeded(false);
    EnsureCurrentSlot(false);
}

void EventPassManager::OnEnable() {
    SingletonManager::OnEnable();
    using LiveOps::LiveOpsHooks;
    // The hooks capture nothing and look the instance up on each call, so a hook that outlives a
    // manager finds null and does nothing. The int must carry the numbering of
    // eEventPassTrackerType, since it is cast unchecked.
    LiveOpsHooks::AddEventPassProgress = [](int trackerType, std::int64_t amount) {
        if (auto* pass = EventPassManager::TryGetInstance())
            pass->AddProgress(static_cast<eEventPassTrackerType>(trackerType), amount);
    };
    // The manager wakes with the level scene, before the save is read: the intro repair runs
    // again here, on the loaded rows.
    LiveOpsHooks::EventPassStartup = [] {
        auto* pass = EventPassManager::TryGetInstance();
        if (pass == nullptr) return;
        pass->SyncFromIntroIfNeeded(true);
        pass->EnsureCurrentSlot(true);
    };
    LiveOpsHooks::ActivateEventPassFromIntro = [](bool save) {
        if (auto* pass = EventPassManager::TryGetInstance()) pass->ActivateFromIntro(save);
    };
    // False tells the caller that the item was not handled here, either because no manager exists
    // or because no pass definition sells it.
    LiveOpsHooks::ActivateEventPassItem = [](DB_ShopItem* item) {
        auto* pass = EventPassManager::TryGetInstance();
        if (pass == nullptr || !pass->IsEventPassShopItem(item)) return false;
        pass->ActivatePremium();
        return true;
    };
    LiveOpsHooks::CanActivateEventPassItem = [](const DB_ShopItem* item, std::string& reason) {
        const auto* pass = EventPassManager::TryGetInstance();
        return pass != nullptr && pass->CanActivateFromShopItem(item, reason);
    };
}

void EventPassManager::OnDisable() {
    using LiveOps::LiveOpsHooks;
    // A duplicate manager being disabled must not clear the hooks that the live instance still
    // serves. The null case covers teardown, when the instance is already gone.
    if (TryGetInstance() == this || TryGetInstance() == nullptr) {
        LiveOpsHooks::AddEventPassProgress = nullptr;
        LiveOpsHooks::EventPassStartup = nullptr;
        LiveOpsHooks::ActivateEventPassFromIntro = nullptr;
        LiveOpsHooks::ActivateEventPassItem = nullptr;
        LiveOpsHooks::CanActivateEventPassItem = nullptr;
    }
    SingletonManager::OnDisable();
}

void EventPassManager::Update() {
    const DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    if (settings == nullptr || !settings->Enabled()) return;
    // The end is exclusive: at exactly nextSlotEnd the slot is over and the next one is looked up.
    // While no slot is known the end stays unset, so the lookup is repeated on every update.
    if (IsUnset(nextSlotEnd) || !(DateTime::Now() < nextSlotEnd)) EnsureCurrentSlot(true);
}

void EventPassManager::OnApplicationPause(bool paused) {
    // Time may have passed a slot end while the app was paused, so the slot is checked again on
    // resume.
    if (!paused) EnsureCurrentSlot(true);
}

DB_EventPassProgress* EventPassManager::Progress() const { return DB_EventPassProgress::E_Default(); }

bool EventPassManager::IsFeatureEnabled() const {
    const DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    return settings != nullptr && settings->Enabled();
}

std::int64_t EventPassManager::MetricProgress() const {
    const DB_EventPassProgress* progress = Progress();
    return progress != nullptr ? progress->MetricProgress() : 0;
}

bool EventPassManager::IsPremiumActive() const {
    const DB_EventPassProgress* progress = Progress();
    return progress != nullptr && progress->IsPremiumActive();
}

void EventPassManager::Save() { Core::Data::PlayerDataSo::SaveToFile(); }

// Returns whether a slot is running, not whether it changed. The cached end and definition are
// refreshed on each call, even when progress is kept. For example, with LastSlotIndex 4, an index
// of 3 or 4 keeps the row as it is, while 5 or 7 resets it once.
bool EventPassManager::EnsureCurrentSlot(bool saveIfChanged) {
    const DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    DB_EventPassProgress* progress = Progress();
    std::int64_t index = -1;
    DateTime end;
    DB_EventPassDefinition* definition = nullptr;
    if (settings == nullptr || !settings->Enabled() || progress == nullptr ||
        !EventPassScheduler::TryGetSlot(index, end, definition)) {
        // Dropping the cache makes AddProgress ignore amounts and GetActiveTiers return an empty
        // list until a slot is found again.
        nextSlotEnd = DateTime();
        activeDefinition = nullptr;
        return false;
    }
    nextSlotEnd = end;
    activeDefinition = definition;
    // Only a later slot starts afresh: a clock set back must not wipe a bought premium lane.
    if (index < 0 || index <= progress->LastSlotIndex()) return true;
    // Recorded before the events fire, so a listener that calls back into this method finds the
    // index already stored and returns early instead of resetting again.
    progress->SetLastSlotIndex(index);
    progress->SetMetricProgress(0);
    progress->SetIsPremiumActive(false);
    progress->SetClaimedFreeMask("");
    progress->SetClaimedPremiumMask("");
    if (saveIfChanged) Save();
    LogSystem::Log(LOG_KEY, fmt::format("Slot reset to {0}, event={1}", index, definition->name()));
    OnSlotChanged.Invoke();
    OnProgressChanged.Invoke();
    return true;
}

// Counts only the tracker type of the active definition; other types are dropped. The slot is
// brought up to date first, otherwise an amount earned just after a slot end would go to the old
// slot and be wiped by the reset.
void EventPassManager::AddProgress(eEventPassTrackerType trackerType, std::int64_t amount) {
    if (amount <= 0 || !IsFeatureEnabled()) return;
    EnsureCurrentSlot(true);
    DB_EventPassProgress* progress = Progress();
    if (activeDefinition == nullptr || activeDefinition->TrackerType() != trackerType || progress == nullptr) return;
    // A saturating add keeps a huge total from wrapping to a negative number, which would put
    // reached tiers back below their thresholds.
    progress->SetMetricProgress(LongExtensions::SaturatingAdd(progress->MetricProgress(), amount));
    Save();
    OnProgressChanged.Invoke();
}

void EventPassManager::ActivateFromIntro(bool save) {
    DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    if (settings == nullptr) return;
    // Started needs both the flag and an epoch. If either is missing the epoch becomes now, even
    // over an older value; if both are present it is left alone, so repeated calls do not move the
    // schedule.
    const bool started = settings->Enabled() && !IsUnset(settings->EpochStart());
    if (!started) {
        if (!settings->Enabled()) settings->SetEnabled(true);
        settings->SetEpochStart(DateTime::Now());
        LogSystem::Log(LOG_KEY, fmt::format("Activated from intro. EpochStart={0}", settings->EpochStart().ToString()));
        if (save) Save();
    }
    // Must follow SetEnabled, because EnsureCurrentSlot finds no slot while the feature is off.
    // Both events below fire even when nothing changed, so listeners must cope with repeats.
    EnsureCurrentSlot(save);
    OnProgressChanged.Invoke();
    OnSlotChanged.Invoke();
}

DB_OfferPopupSettings* EventPassManager::FindEventPassOfferRow() {
    return DB_OfferPopupSettings::FindEntity(
        [](DB_OfferPopupSettings* row) { return row->PopupType() == eOfferPopupType::EventPass; });
}

// Repairs a state where the intro popup was shown but the pass never started, such as Enabled true
// with no EpochStart. A pass that has started returns before ActivateFromIntro, so its events do
// not fire needlessly.
void EventPassManager::SyncFromIntroIfNeeded(bool save) {
    const DB_OfferPopupSettings* row = FindEventPassOfferRow();
    const DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    if (row == nullptr || !row->HasBeenShown() || settings == nullptr) return;
    if (settings->Enabled() && !IsUnset(settings->EpochStart())) return;
    ActivateFromIntro(save);
}

// Matches against the definitions of all events, not just the active one, by comparing row
// pointers.
bool EventPassManager::IsEventPassShopItem(const DB_ShopItem* shopItem) const {
    if (shopItem == nullptr) return false;
    return DB_EventPassDefinition::FindEntity(
               [shopItem](DB_EventPassDefinition* d) { return d->PremiumShopItem() == shopItem; }) != nullptr;
}

bool EventPassManager::CanActivateFromShopItem(const DB_ShopItem* shopItem, std::string& reason) const {
    // The empty reason is itself the success result, so any new refusal added here needs a
    // non-empty text.
    reason = !IsEventPassShopItem(shopItem) ? "The item opens no event pass"
             : Progress() == nullptr        ? "The event pass has no progress row"
                                            : "";
    return reason.empty();
}

// The slot must roll over before the flag is set; in the other order, a pending reset would clear
// the premium lane just bought.
void EventPassManager::ActivatePremium() {
    EnsureCurrentSlot(true);
    DB_EventPassProgress* progress = Progress();
    if (progress == nullptr) return;
    progress->SetIsPremiumActive(true);
    Save();
    LogSystem::Log(LOG_KEY, "Premium activated for current slot");
    OnPremiumActivated.Invoke();
    OnProgressChanged.Invoke();
}

// May reset the slot in memory and fire its events, but leaves saving to a later call.
// HasAnyClaimable inherits this, so neither is a pure query.
std::vector<DB_EventPassTier*> EventPassManager::GetActiveTiers() {
    EnsureCurrentSlot(false);
    if (activeDefinition == nullptr) return {};
    return activeDefinition->EventPassTier();
}

bool EventPassManager::IsFreeClaimed(int tierIndex) const {
    const DB_EventPassProgress* progress = Progress();
    return progress != nullptr && ClaimedTierMask::IsIndexInMask(progress->ClaimedFreeMask(), tierIndex);
}

bool EventPassManager::IsPremiumClaimed(int tierIndex) const {
    const DB_EventPassProgress* progress = Progress();
    return progress != nullptr && ClaimedTierMask::IsIndexInMask(progress->ClaimedPremiumMask(), tierIndex);
}

// The threshold is inclusive: with a threshold of 100, progress of 99 fails and 100 passes. A tier
// without a currency or with an amount of zero has nothing on this lane and is never claimable,
// whatever the progress.
bool EventPassManager::CanClaimFree(int tierIndex, const DB_EventPassTier* tier) const {
    const DB_EventPassProgress* progress = Progress();
    return tier != nullptr && progress != nullptr && !IsFreeClaimed(tierIndex) &&
           progress->MetricProgress() >= tier->Threshold() && tier->FreeCurrency() != nullptr && tier->FreeAmount() > 0;
}

bool EventPassManager::CanClaimPremium(int tierIndex, const DB_EventPassTier* tier) const {
    const DB_EventPassProgress* progress = Progress();
    return IsPremiumActive() && tier != nullptr && progress != nullptr && !IsPremiumClaimed(tierIndex) &&
           progress->MetricProgress() >= tier->Threshold() && tier->PremiumCurrency() != nullptr &&
           tier->PremiumAmount() > 0;
}

bool EventPassManager::HasAnyClaimable() {
    const std::vector<DB_EventPassTier*> tiers = GetActiveTiers();
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const int index = static_cast<int>(i);
        if (CanClaimFree(index, tiers[i]) || CanClaimPremium(index, tiers[i])) return true;
    }
    return false;
}

// Claims one lane at a time and returns how many tiers were paid. With thresholds 10, 20 and 30,
// progress 25 and tier 0 already claimed, only tier 1 is paid: the result is 1 and the set becomes
// {0, 1}.
int EventPassManager::ClaimAllClaimable(bool premiumTrack) {
    EnsureCurrentSlot(true);
    DB_EventPassProgress* progress = Progress();
    WalletManager* wallet = WalletManager::Instance();
    if (progress == nullptr || wallet == nullptr) return 0;
    const std::vector<DB_EventPassTier*> tiers = GetActiveTiers();
    std::set<std::int32_t> freeSet = ClaimedTierMask::ParseMask(progress->ClaimedFreeMask());
    std::set<std::int32_t> premiumSet = ClaimedTierMask::ParseMask(progress->ClaimedPremiumMask());
    RewardTotals totals;
    int count = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const int index = static_cast<int>(i);
        DB_EventPassTier* tier = tiers[i];
        if (premiumTrack) {
            if (!CanClaimPremium(index, tier)) continue;
            AddRewardTotal(totals, tier->PremiumCurrency(), tier->PremiumAmount());
            premiumSet.insert(index);
        } else {
            if (!CanClaimFree(index, tier)) continue;
            AddRewardTotal(totals, tier->FreeCurrency(), tier->FreeAmount());
            freeSet.insert(index);
        }
        ++count;
    }
    // The check covers the whole claim before anything is paid. A refusal leaves the masks
    // untouched, so the same tiers can be claimed later.
    if (count == 0 || !LiveOps::CanPayRewardTotals(totals, LOG_KEY)) return 0;
    for (const auto& [currency, total] : totals)
        wallet->AddBalance(currency, total, RewardSource, RewardGaItemType, nullptr, 5, true);
    // Only the claimed lane's mask is written back. It has to be set before Save, or a reload
    // would offer the paid tiers again, and before the events, so listeners see them as claimed.
    if (premiumTrack) progress->SetClaimedPremiumMask(ClaimedTierMask::FormatMask(premiumSet));
    else progress->SetClaimedFreeMask(ClaimedTierMask::FormatMask(freeSet));
    Save();
    OnRewardsClaimed.Invoke();
    OnProgressChanged.Invoke();
    return count;
}

}  // namespace Vexa::Game::Managers::EventPass
