/*
 * Runs the season pass for one player: it switches the pass on, rolls seasons over, counts
 * experience and pays tier rewards. The scheduler supplies the season index and end;
 * EnsureCurrentSeason compares that index with the one in the progress row and clears the row when
 * a later season has begun. Startup, the frame update, resuming, new experience and premium
 * activation all pass through it. Claims check first, then pay through the wallet, mark the tier,
 * save and raise the change event. The premium flag in the progress row is the source for the hero
 * slot, so SyncHeroPremiumSlot follows each change of it.
 */
#include "events/passes/TarvexPassManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/events/DB_TarvexPassPremiumReward.h"
#include "data/events/DB_TarvexPassProgress.h"
#include "data/events/DB_TarvexPassSettings.h"
#include "data/events/DB_TarvexPassTier.h"
#include "data/shop/DB_ShopItem.h"
#include "events/common/ClaimedTierMask.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Game::Managers::TarvexPass {

using Core::Utilities::LogSystem;
using Core::Utilities::LongExtensions;
using engine::DateTime;
using LiveOps::ClaimedTierMask;

TarvexPassManager* TarvexPassManager::GetOrCreate() {
    if (TarvexPassManager* live = Instance()) return live;
    engine::GameObject* object = engine::GameObject::Create("TarvexPassManager");
    engine::SceneManager::DontDestroyOnLoad(object);
    return object->AddComponent<TarvexPassManager>();
}

// The order matters. EnsureCurrentSeason does nothing while the pass is off, so activation goes
// first. The hero slot is synced last and separately because EnsureCurrentSeason syncs it just
// when a later season starts; within a running season the bought lane would otherwise not be
// passed on.
void TarvexPassManager::RunStartup() {
    TarvexPassManager* pass = GetOrCreate();
    pass->ActivateIfUnlocked();
    pass->EnsureCurrentSeason(false);
    pass->SyncHeroPremiumSlot();
}

void TarvexPassManager::Update() {
    // MinValue means no season was found at the last look. The frame check then rests until
    // another caller of EnsureCurrentSeason finds one.
    if (nextSeasonEnd == DateTime::MinValue) return;
    // Comparing with the cached end keeps the frame cost to one clock read. Before the start
    // moment the cached end is the start itself, so the same test also begins the first season.
    if (!(DateTime::Now() < nextSeasonEnd)) EnsureCurrentSeason(true);
}

void TarvexPassManager::OnApplicationPause(bool paused) {
    // The season may have ended while the game was paused, so it is looked up on resume whatever
    // the cached end says.
    if (!paused) EnsureCurrentSeason(true);
}

void TarvexPassManager::Save() { Core::Data::PlayerDataSo::SaveToFile(); }

bool TarvexPassManager::HasBalance(DB_Currency* currency, std::int64_t amount) {
    // A cost of zero or less counts as covered even when there is no wallet or no balance row,
    // which is how tiers without a Gold cost pass CanClaimFree.
    if (amount <= 0) return true;
    const WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return false;
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    return balance != nullptr && balance->Amount() >= amount;
}

bool TarvexPassManager::IsFeatureEnabled() const {
    const DB_TarvexPassSettings* settings = TarvexPassScheduler::Settings();
    return settings != nullptr && settings->Enabled();
}

bool TarvexPassManager::IsUnlockedForProgress() const {
    // The definition is looked up without regard to the settings' enabled flag, so the unlock era
    // can be tested while the pass is still off.
    const DB_TarvexPassDefinition* definition = GetDefinition();
    return definition != nullptr &&
           Components::Player::Progress::SkillProgressUnlock::IsUnlockedForCurrentProgress(definition->UnlockEra());
}

void TarvexPassManager::ActivateIfUnlocked() {
    if (!IsFeatureEnabled() && IsUnlockedForProgress()) ActivateFeature(true);
}

// Starts the first season at this moment, so the player gets its full length whenever the unlock
// comes. The flag, start and length must be written before EnsureCurrentSeason, which reads them
// back through the scheduler and finds no season while the flag is off. A pass that is already on
// is left alone, since a new start moment would shift its seasons.
void TarvexPassManager::ActivateFeature(bool save) {
    DB_TarvexPassSettings* settings = TarvexPassScheduler::Settings();
    if (settings == nullptr || settings->Enabled()) return;
    settings->SetEnabled(true);
    settings->SetEpochStart(DateTime::Now());
    // A length of zero, below zero or NaN is replaced by the default and so stored in the settings
    // row.
    if (!(settings->DurationHours() > 0.f)) settings->SetDurationHours(TarvexPassScheduler::DEFAULT_DURATION_HOURS);
    EnsureCurrentSeason(false);
    LogSystem::Log(LOG_KEY, "Tarvex Pass activated");
    if (save) Save();
    ActionProgressChanged.Invoke();
}

DB_TarvexPassProgress* TarvexPassManager::GetProgress() const {
    return DB_TarvexPassProgress::GetEntity(TarvexPassScheduler::DEFAULT_ROW);
}

// Brings the cached season end and the progress row in line with the clock. With season 3 stored,
// an index of 3 or 2 changes nothing beyond the cached end, 4 clears the row, and 6 after a long
// absence clears it once, not three times.
void TarvexPassManager::EnsureCurrentSeason(bool saveIfChanged) {
    std::int64_t index = -1;
    DateTime end;
    DB_TarvexPassDefinition* definition = nullptr;
    if (!TarvexPassScheduler::TryGetSeason(index, end, definition)) {
        // Clearing the cached end stops the frame check from asking again each frame while the
        // pass is off or has no definition.
        nextSeasonEnd = DateTime::MinValue;
        return;
    }
    nextSeasonEnd = end;
    DB_TarvexPassProgress* progress = GetProgress();
    // Only a later season starts afresh: a clock set back must not wipe a bought premium lane.
    if (progress == nullptr || index <= progress->LastSeasonIndex()) return;
    // Recording the index is what makes the reset happen once; the next call finds it equal and
    // returns.
    progress->SetLastSeasonIndex(index);
    progress->SetXp(0);
    progress->SetIsPremiumActive(false);
    progress->SetClaimedFreeMask("");
    progress->SetClaimedPremiumMask("");
    // Must follow the cleared premium flag, because the sync reads that flag back from the
    // progress row and here closes the hero slot.
    SyncHeroPremiumSlot();
    LogSystem::Log(LOG_KEY, fmt::format("New season started: {0}", index));
    if (saveIfChanged) Save();
    ActionSeasonChanged.Invoke();
    ActionProgressChanged.Invoke();
}

// Content.

std::vector<DB_TarvexPassTier*> TarvexPassManager::GetTiers() const {
    // Tiers belong to the definition by pointer equality. The result is rebuilt and sorted on each
    // call, and GetNextFreeTier, GetCurrentLevel and GetXpProgress rely on its ascending TierIndex
    // order.
    const DB_TarvexPassDefinition* definition = GetDefinition();
    if (definition == nullptr) return {};
    std::vector<DB_TarvexPassTier*> tiers =
        DB_TarvexPassTier::FindEntities([definition](DB_TarvexPassTier* t) { return t->Definition() == definition; });
    std::stable_sort(tiers.begin(), tiers.end(),
                     [](DB_TarvexPassTier* a, DB_TarvexPassTier* b) { return a->TierIndex() < b->TierIndex(); });
    return tiers;
}

std::vector<DB_TarvexPassPremiumReward*> TarvexPassManager::GetPremiumRewards(const DB_TarvexPassTier* tier) const {
    if (tier == nullptr) return {};
    return tier->RelatedTarvexPassPremiumRewardListUsingTierRelation().value_or(
        std::vector<DB_TarvexPassPremiumReward*>{});
}

TarvexPassManager::RewardTotals TarvexPassManager::GetTotalPremiumRewards() const {
    // Adds up the premium rewards of the whole track, reached, claimed or not.
    RewardTotals totals;
    for (const DB_TarvexPassTier* tier : GetTiers()) {
        for (const DB_TarvexPassPremiumReward* reward : GetPremiumRewards(tier))
            LiveOps::AddRewardTotal(totals, reward->Currency(), reward->Amount());
    }
    return totals;
}

// Experience.

std::int64_t TarvexPassManager::GetXp() const {
    const DB_TarvexPassProgress* progress = GetProgress();
    return progress != nullptr ? progress->Xp() : 0;
}

// The season is brought up to date before the experience is added. Otherwise experience earned
// just after a season's end would go to the old row and be wiped by the next check. Amounts of
// zero or less are ignored, and the sum stops at the 64-bit limit instead of wrapping.
void TarvexPassManager::AddXp(std::int64_t amount, bool save) {
    if (amount <= 0 || !IsFeatureEnabled()) return;
    EnsureCurrentSeason(false);
    DB_TarvexPassProgress* progress = GetProgress();
    if (progress == nullptr) return;
    progress->SetXp(LongExtensions::SaturatingAdd(progress->Xp(), amount));
    if (save) Save();
    ActionProgressChanged.Invoke();
}

bool TarvexPassManager::IsTierReached(const DB_TarvexPassTier* tier) const {
    return tier != nullptr && GetXp() >= tier->XpThreshold();
}

// Takes the index of the last tier in order whose threshold is met, or 0 when none is. With tiers
// 1, 2 and 3 at 100, 300 and 600, 350 experience gives level 2.
int TarvexPassManager::GetCurrentLevel() const {
    const std::int64_t xp = GetXp();
    int level = 0;
    for (const DB_TarvexPassTier* tier : GetTiers())
        if (xp >= tier->XpThreshold()) level = tier->TierIndex();
    return level;
}

// Measures within the step to the next tier. With thresholds 100, 300 and 600, 350 experience
// gives 50 of 300. Past the last tier the figures turn into totals: 700 experience gives 700 of
// 600. Without tiers both outputs equal the experience.
void TarvexPassManager::GetXpProgress(std::int64_t& current, std::int64_t& required) const {
    const std::int64_t xp = GetXp();
    const std::vector<DB_TarvexPassTier*> tiers = GetTiers();
    std::int64_t previous = 0;
    for (const DB_TarvexPassTier* tier : tiers) {
        if (tier->XpThreshold() > xp) {
            current = xp - previous;
            required = tier->XpThreshold() - previous;
            return;
        }
        previous = tier->XpThreshold();
    }
    current = xp;
    required = tiers.empty() ? xp : tiers.back()->XpThreshold();
}

// Claims.

bool TarvexPassManager::IsFreeClaimed(const DB_TarvexPassTier* tier) const {
    const DB_TarvexPassProgress* progress = GetProgress();
    return tier != nullptr && progress != nullptr &&
           ClaimedTierMask::IsIndexInMask(progress->ClaimedFreeMask(), tier->TierIndex());
}

bool TarvexPassManager::IsPremiumClaimed(const DB_TarvexPassTier* tier) const {
    const DB_TarvexPassProgress* progress = GetProgress();
    return tier != nullptr && progress != nullptr &&
           ClaimedTierMask::IsIndexInMask(progress->ClaimedPremiumMask(), tier->TierIndex());
}

// The first unclaimed tier in order, reached or not; null once the track is finished. CanClaimFree
// uses it to keep free claims in sequence.
DB_TarvexPassTier* TarvexPassManager::GetNextFreeTier() const {
    for (DB_TarvexPassTier* tier : GetTiers())
        if (!IsFreeClaimed(tier)) return tier;
    return nullptr;
}

bool TarvexPassManager::CanClaimFree(const DB_TarvexPassTier* tier) const {
    // Claims are written to the progress row: without it nothing is offered.
    if (tier == nullptr || GetProgress() == nullptr || IsFreeClaimed(tier) || GetXp() < tier->XpThreshold())
        return false;
    // One free tier is open at a time: with tiers 2 and 3 both reached and unclaimed, tier 3 waits
    // until 2 is claimed.
    if (GetNextFreeTier() != tier) return false;
    return HasBalance(DB_Currency::E_Gold(), tier->FreeClaimGoldCost());
}

// The payout is checked before any Gold is spent, so a reward that cannot be paid costs the player
// nothing. A tier whose reward is empty skips that check but can still be claimed, which lets the
// sequence move past it.
bool TarvexPassManager::TryClaimFree(DB_TarvexPassTier* tier) {
    if (!CanClaimFree(tier)) return false;
    RewardTotals reward;
    LiveOps::AddRewardTotal(reward, tier->FreeCurrency(), tier->FreeAmount());
    if (!reward.empty() && !LiveOps::CanPayRewardTotals(reward, LOG_KEY)) return false;
    WalletManager* wallet = WalletManager::Instance();
    if (tier->FreeClaimGoldCost() > 0)
        wallet->SpendBalance(DB_Currency::E_Gold(), tier->FreeClaimGoldCost(), SOURCE, SOURCE, nullptr);
    if (tier->FreeCurrency() != nullptr && tier->FreeAmount() > 0)
        wallet->AddBalance(tier->FreeCurrency(), tier->FreeAmount(), SOURCE, SOURCE, nullptr, 5, true);
    // CanClaimFree has already required the progress row, so it is used here without a test.
    DB_TarvexPassProgress* progress = GetProgress();
    progress->SetClaimedFreeMask(ClaimedTierMask::AddToMask(progress->ClaimedFreeMask(), tier->TierIndex()));
    Save();
    ActionProgressChanged.Invoke();
    return true;
}

bool TarvexPassManager::CanClaimPremium(const DB_TarvexPassTier* tier) const {
    // IsPremiumActive is false without a progress row, so TryClaimPremium may use the row directly
    // afterwards. Unlike the free lane there is neither a claim order nor a Gold cost.
    return IsPremiumActive() && tier != nullptr && GetXp() >= tier->XpThreshold() && !IsPremiumClaimed(tier);
}

bool TarvexPassManager::TryClaimPremium(DB_TarvexPassTier* tier) {
    if (!CanClaimPremium(tier)) return false;
    const std::vector<DB_TarvexPassPremiumReward*> premium = GetPremiumRewards(tier);
    // The rewards are gathered and checked together before the first one is paid, so a tier is
    // refused whole when the check fails. The payment itself then goes reward by reward, leaving
    // out those without a currency or a positive amount.
    RewardTotals rewards;
    for (const DB_TarvexPassPremiumReward* reward : premium)
        LiveOps::AddRewardTotal(rewards, reward->Currency(), reward->Amount());
    if (!rewards.empty() && !LiveOps::CanPayRewardTotals(rewards, LOG_KEY)) return false;
    WalletManager* wallet = WalletManager::Instance();
    if (wallet != nullptr) {
        for (const DB_TarvexPassPremiumReward* reward : premium)
            if (reward->Currency() != nullptr && reward->Amount() > 0)
                wallet->AddBalance(reward->Currency(), reward->Amount(), SOURCE, SOURCE, nullptr, 5, true);
    }
    DB_TarvexPassProgress* progress = GetProgress();
    progress->SetClaimedPremiumMask(ClaimedTierMask::AddToMask(progress->ClaimedPremiumMask(), tier->TierIndex()));
    Save();
    ActionProgressChanged.Invoke();
    return true;
}

bool TarvexPassManager::HasAnyClaimable() const {
    for (const DB_TarvexPassTier* tier : GetTiers())
        if (CanClaimFree(tier) || CanClaimPremium(tier)) return true;
    return false;
}

// The premium lane.

bool TarvexPassManager::IsPremiumActive() const {
    const DB_TarvexPassProgress* progress = GetProgress();
    return progress != nullptr && progress->IsPremiumActive();
}

void TarvexPassManager::ActivatePremium(bool save) {
    // A season that ended before this frame's check would clear the lane bought in it at once:
    // the lane opens in the season running now.
    EnsureCurrentSeason(false);
    DB_TarvexPassProgress* progress = GetProgress();
    // A repeated call for a lane already open returns before saving or raising the event.
    if (progress == nullptr || progress->IsPremiumActive()) return;
    progress->SetIsPremiumActive(true);
    // The sync reads the flag from the progress row, so it comes after the flag is set.
    SyncHeroPremiumSlot();
    LogSystem::Log(LOG_KEY, "Premium activated");
    if (save) Save();
    ActionProgressChanged.Invoke();
}

bool TarvexPassManager::IsPremiumShopItem(const DB_ShopItem* shopItem) const {
    const DB_TarvexPassDefinition* definition = GetDefinition();
    return shopItem != nullptr && definition != nullptr && definition->PremiumShopItem() == shopItem;
}

// The reason is written just when the answer is false; on success the caller's text stays as it
// was.
bool TarvexPassManager::CanActivateFromShopItem(const DB_ShopItem* shopItem, std::string& reason) const {
    // The item of a season that does not run would open nothing.
    if (!IsPremiumShopItem(shopItem)) reason = "The item is not the running season's pass";
    else if (GetProgress() == nullptr) reason = "The season pass has no progress row";
    else return true;
    return false;
}

void TarvexPassManager::SyncHeroPremiumSlot() const {
    if (HeroManager* heroes = HeroManager::Instance()) heroes->SetIsPremiumSlotUnlocked(IsPremiumActive());
}

}  // namespace Vexa::Game::Managers::TarvexPass
