/*
 * Sells level upgrades of incremental properties and collects water jet experience during a run.
 * Upgrades check the currency and balance, spend, raise the level, announce it and save. Run
 * experience stays in memory until it is committed to the track or cleared. Changes to it only set
 * a dirty flag, and a later flush sends one event with the current total.
 */
#include "game/inventory/IncrementalManager.h"
#include "services/analytics/AnalyticManager.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/IncrementalCalculators.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::Components::StatsIncremental {

using Core::Managers::EventManager;
using Managers::WalletManager;

// Shared by all flushes, which overwrite "xp" each time; a listener that needs the value later
// must copy it.
Core::EventPayload IncrementalManager::s_evolverXpPayload = {{"xp", 0.0f}};

namespace {

// The table's meta is tested first, so the named row is not asked for before the table exists.
bool IsWaterJetXP(const DB_IncrementalProperty* property) {
    return property != nullptr && DB_IncrementalProperty::MetaDefault() != nullptr &&
           property->Equals(DB_IncrementalProperty::E_WaterJetXP());
}

// The cast needs exactly DB_Currency*. Null means there is nothing to buy, as on the last level.
DB_Currency* NextCurrencyOf(const DB_IncrementalProperty* property) {
    const std::any value = property->NextCostCurrency();
    if (const auto* currency = std::any_cast<DB_Currency*>(&value)) return *currency;
    return nullptr;
}

void Raise(DB_EventBus* key, const Core::EventPayload& payload) {
    if (key != nullptr && EventManager::HasInstance()) EventManager::TriggerEvent(key, payload);
}

}  // namespace

DB_Incremental* IncrementalManager::GetIncrementalTable(const DB_IncrementalProperty* property) const {
    const DB_Era* era = ::Vexa::Data::EraTracks::CurrentEra();
    if (era == nullptr) {
        engine::Debug::LogError("Current era is null, cannot get incremental table.");
        return nullptr;
    }
    return ::Vexa::Data::EraTracks::FindIncremental(era, property);
}

bool IncrementalManager::TryUpgradeStat(DB_IncrementalProperty* stat, std::string_view source,
                                        std::string_view gaItemType, engine::GameObject* sender) {
    if (stat == nullptr) return false;
    DB_Currency* currency = NextCurrencyOf(stat);
    // This check also guards the price: past the last level the cost is -1, which any non-negative
    // balance would cover.
    if (currency == nullptr) return false;
    WalletManager* wallet = WalletManager::Instance();
    DB_CurrencyBalance* balance = wallet != nullptr ? wallet->GetBalance(currency) : nullptr;
    if (balance == nullptr) return false;
    // Read before the upgrade, because NextCost follows the level and would then name the price
    // after this one.
    const std::int64_t cost = Incremental::NextCostOf(stat->NextCost());
    if (balance->Amount() < cost) return false;
    wallet->SpendBalance(currency, cost, source, gaItemType, sender);
    UpgradeLevel(stat);
    return true;
}

void IncrementalManager::UpgradeLevel(DB_IncrementalProperty* stat) {
    // Run experience is committed first, so the bought level is added on top of the level it
    // reaches.
    if (IsWaterJetXP(stat)) SaveTemporaryXP(stat);
    DB_Incremental* track = GetIncrementalTable(stat);
    if (track == nullptr) return;
    // A committed run experience may already have lifted the track to its last step.
    const int last = static_cast<int>(track->TableCostValue().size()) - 1;
    // With five steps the last level is 4, so a track that the commit already lifted to 4 stays
    // there. A track without steps has last = -1, and the inner max keeps the level at 0.
    track->SetCurrentLevel(std::min(track->CurrentLevel() + 1, std::max(last, 0)));
    // Raised after the level is stored, so the payload carries the new level.
    Raise(DB_EventBus::E_OnIncrementalStatLevelUp(),
          {{"stat", stat}, {"level", static_cast<int>(stat->CurrentLevel())}});
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->IncrementalPropertyUpgrade(stat);
    Core::Data::PlayerDataSo::SaveToFile();
}

// Applies the same tests as TryUpgradeStat without spending; a balance equal to the price is
// enough.
bool IncrementalManager::IsBalanceEnough(const DB_IncrementalProperty* stat) const {
    if (stat == nullptr) return false;
    DB_Currency* currency = NextCurrencyOf(stat);
    if (currency == nullptr) return false;
    WalletManager* wallet = WalletManager::Instance();
    const DB_CurrencyBalance* balance = wallet != nullptr ? wallet->GetBalance(currency) : nullptr;
    return balance != nullptr && balance->Amount() >= Incremental::NextCostOf(stat->NextCost());
}

bool IncrementalManager::IsPropertyMaxed(const DB_IncrementalProperty* property) const {
    const DB_Incremental* track = GetIncrementalTable(property);
    if (track == nullptr) {
        engine::Debug::LogError(fmt::format("Incremental table for property {0} not found.",
                                            property != nullptr ? property->name() : "null"));
        return false;
    }
    // Levels count from 0, so five steps are maxed at level 4. A track without steps also counts
    // as maxed, since 0 >= -1.
    return track->CurrentLevel() >= static_cast<int>(track->TableCostValue().size()) - 1;
}

void IncrementalManager::AddTemporaryXP(const DB_IncrementalProperty* property, float xpAmount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!IsWaterJetXP(property) || !(xpAmount > 0.0f)) return;
    temporaryWaterJetXP += xpAmount;
    evolverXpEventDirty = true;
}

void IncrementalManager::SaveTemporaryXP(DB_IncrementalProperty* property) {
    if (!IsWaterJetXP(property) || !(temporaryWaterJetXP > 0.0f)) return;
    AddXP(property, temporaryWaterJetXP);
    temporaryWaterJetXP = 0.0f;
}

// Sets the level to the highest step whose value the total reaches: with steps at 0, 10 and 30, a
// total of 35 gives level 2. The search runs from the top and relies on values that rise with the
// index. If no step is reached the level stays, and the file is saved only when the level changes.
void IncrementalManager::AddXP(DB_IncrementalProperty* property, float xpAmount) {
    if (property == nullptr) return;
    DB_Incremental* track = GetIncrementalTable(property);
    if (track == nullptr) return;
    const std::vector<DB_IncrementalCostValue*> steps = track->TableCostValue();
    if (steps.empty()) return;
    const float total = property->CurrentValue() + xpAmount;
    int level = track->CurrentLevel();
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i)
        if (steps[static_cast<size_t>(i)]->Value() <= total) {
            level = i;
            break;
        }
    if (level != track->CurrentLevel()) {
        track->SetCurrentLevel(level);
        Core::Data::PlayerDataSo::SaveToFile();
    }
    evolverXpEventDirty = true;
}

void IncrementalManager::ClearTemporaryXP() {
    if (!(temporaryWaterJetXP > 0.0f)) return;
    temporaryWaterJetXP = 0.0f;
    evolverXpEventDirty = true;
}

void IncrementalManager::FlushEvolverXpEvent() {
    if (!evolverXpEventDirty) return;
    // Cleared before raising, so experience added by a listener sets the flag again and goes out
    // with the next flush.
    evolverXpEventDirty = false;
    // Summed at flush time, so several additions since the last flush go out as one up-to-date
    // total.
    s_evolverXpPayload["xp"] = TotalWaterJetXP();
    Raise(DB_EventBus::E_OnEvolverCapacityXPUpdate(), s_evolverXpPayload);
}

// Committed value plus the run's uncommitted part: 30 on the track and 4.5 collected give 34.5.
// Without the table just the run's part counts.
float IncrementalManager::TotalWaterJetXP() const {
    const DB_IncrementalProperty* waterJet =
        DB_IncrementalProperty::MetaDefault() != nullptr ? DB_IncrementalProperty::E_WaterJetXP() : nullptr;
    return (waterJet != nullptr ? waterJet->CurrentValue() : 0.0f) + temporaryWaterJetXP;
}

DB_Weapons* IncrementalManager::GetCurrentEvolvedWeapon() const {
    if (::Vexa::Data::EraTracks::CurrentEra() == nullptr) {
        engine::Debug::LogError("Current era is null, cannot get current evolved weapon.");
        return nullptr;
    }
    return DB_Weapons::MetaDefault() != nullptr && DB_Weapons::CountEntities() > 0 ? DB_Weapons::GetEntity(0) : nullptr;
}

}  // namespace Vexa::Game::Components::StatsIncremental
