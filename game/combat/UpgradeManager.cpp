/*
 * Checks, buys and applies stat upgrades on the current era's tracks. A track's saved level is the
 * index of the last step reached, so NextStep looks one further and a level of -1 leads to step 0.
 * TryUpgradeStat tests prestige, step and balance before it spends, then UpgradeLevel raises the
 * level, informs the squad, listeners and analytics, and saves.
 */
#include "game/combat/UpgradeManager.h"

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "data/world/DB_Era.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "services/analytics/AnalyticManager.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Components::Upgrade {

using Core::Utilities::LogSystem;

namespace {

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The player's prestige level comes from the prestige manager; without one only steps that need
// no prestige are allowed.
bool HasPrestigeManager() { return Managers::PrestigeManager::Instance() != nullptr; }
int CurrentPrestigeLevel() {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return prestige ? prestige->GetCurrentPrestigeLevel() : 0;
}

}  // namespace

// Tracks are matched by the identity of the stat row, and the first match wins. A missing era is
// logged, while an era without a track for the stat gives null silently.
DB_Upgrade* UpgradeManager::GetUpgradeTable(DB_StatsPlayerBase* _stat) {
    DB_Era* era = CurrentEra();
    if (!era) {
        LogSystem::LogError(this, "Current era is null, cannot get upgrade table.");
        return nullptr;
    }
    for (DB_Upgrade* track : era->Upgrade())
        if (track && track->UpgradeProperty() == _stat) return track;
    return nullptr;
}

// Null means there is nothing to buy: no stat, no track, the last step reached, or a saved level
// below -1.
DB_UpgradeCostvalue* UpgradeManager::NextStep(DB_StatsPlayerBase* _stat) {
    if (!_stat) return nullptr;
    DB_Upgrade* track = GetUpgradeTable(_stat);
    if (!track) return nullptr;
    const auto steps = track->UpgradeCostvalue();
    // Compared before adding 1, so a saved level of INT_MAX has no next step instead of wrapping.
    const int level = track->CurrentLevel();
    // With 5 steps, level -1 gives steps[0], level 3 gives steps[4] and level 4 has none. The size
    // is cast to int before the subtraction, so an empty list yields -1 instead of wrapping to a
    // huge unsigned value.
    if (level < -1 || level >= static_cast<int>(steps.size()) - 1) return nullptr;
    return steps[static_cast<std::size_t>(level + 1)];
}

// A missing track is logged and answered with false, so false alone doesn't promise a next step.
bool UpgradeManager::IsPropertyMaxed(DB_StatsPlayerBase* _stat) {
    DB_Upgrade* track = _stat ? GetUpgradeTable(_stat) : nullptr;
    if (!track) {
        LogSystem::LogError(this,
                            "Upgrade table for stat " + (_stat ? _stat->name() : std::string("null")) + " not found.");
        return false;
    }
    // With 5 steps, true from level 4 on; a track without steps is maxed at -1 already.
    return track->CurrentLevel() >= static_cast<int>(track->UpgradeCostvalue().size()) - 1;
}

// 0 stands both for a step without a requirement and for no step at all.
int UpgradeManager::GetNextRequiredPrestigeLevel(DB_StatsPlayerBase* _stat) {
    DB_UpgradeCostvalue* step = NextStep(_stat);
    return step ? step->RequiredPrestigeLevel() : 0;
}

bool UpgradeManager::HasRequiredPrestigeLevel(DB_StatsPlayerBase* _stat) {
    if (!_stat) return false;
    // A maxed stat yields 0 and so passes at prestige level 0; the missing step is what stops its
    // purchase in TryUpgradeStat.
    const int required = GetNextRequiredPrestigeLevel(_stat);
    if (!HasPrestigeManager()) return required <= 0;
    return CurrentPrestigeLevel() >= required;
}

bool UpgradeManager::IsBalanceEnough(DB_StatsPlayerBase* _stat) {
    DB_UpgradeCostvalue* step = NextStep(_stat);
    DB_Currency* currency = step ? step->Currency() : nullptr;
    Managers::WalletManager* wallet = Managers::WalletManager::Instance();
    DB_CurrencyBalance* balance = currency && wallet ? wallet->GetBalance(currency) : nullptr;
    // A non-null balance implies a non-null step, because each lookup above depends on the one
    // before; that makes reading the cost valid here.
    return balance && balance->Amount() >= step->Cost();
}

// Returns false with nothing spent when a check fails. The checks are repeated here, so a caller
// needn't ask IsBalanceEnough first.
bool UpgradeManager::TryUpgradeStat(DB_StatsPlayerBase* _stat, std::string_view _source, std::string_view _gaItemType,
                                    engine::GameObject* _sender) {
    if (!HasRequiredPrestigeLevel(_stat)) return false;
    DB_UpgradeCostvalue* step = NextStep(_stat);
    DB_Currency* currency = step ? step->Currency() : nullptr;
    if (!currency) return false;
    Managers::WalletManager* wallet = Managers::WalletManager::Instance();
    DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(currency) : nullptr;
    if (!balance) return false;
    // Read while the step is still the next one; once UpgradeLevel has run, NextStep would name
    // the step after it.
    const std::int64_t cost = step->Cost();
    if (balance->Amount() < cost) return false;
    wallet->SpendBalance(currency, cost, _source, _gaItemType, _sender);
    UpgradeLevel(_stat);
    return true;
}

// Tests neither cost, prestige nor the last step; TryUpgradeStat has done so before calling. The
// stat must not be null, as it is dereferenced below.
void UpgradeManager::UpgradeLevel(DB_StatsPlayerBase* _stat) {
    DB_Upgrade* track = GetUpgradeTable(_stat);
    if (!track) return;
    // Raised before anything is notified, so the squad, listeners and analytics already find the
    // new level in the table.
    track->SetCurrentLevel(track->CurrentLevel() + 1);
    const int level = track->CurrentLevel();
    if (_stat == DB_StatsPlayerBase::E_TroopCount()) SpawnTroopFromUpgrade();
    // The name has to match exactly, including case.
    if (_stat->Stat() && _stat->Stat()->name() == "FireRate")
        if (Player::PlayerShooting* shooting = Player::PlayerShooting::Current()) shooting->UpdateAllAnimatorSpeeds();
    // Without this event row only the bus event is skipped; ActionStatUpgraded is still raised.
    if (DB_EventBus* key = DB_EventBus::E_OnIncrementalStatLevelUp()) {
        const Core::EventPayload payload{{"stat", _stat}, {"level", level}};
        Core::Managers::EventManager::TriggerEvent(key, payload);
    }
    ActionStatUpgraded.Invoke(_stat, level);
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->StatPropertyUpgrade(_stat);
    // Saved last, so that the file also takes in changes made by the steps and listeners above.
    Core::Data::PlayerDataSo::SaveToFile();
}

// Without a current squad no troop is added here, yet the raised level remains.
void UpgradeManager::SpawnTroopFromUpgrade() {
    Player::PlayerWeaponSpawner* squad = Player::PlayerWeaponSpawner::Current();
    if (!squad) return;
    // Takes the first row that has a weapon, passing over rows without one.
    DB_PlayerWeaponInventory* held =
        DB_PlayerWeaponInventory::FindEntity([](DB_PlayerWeaponInventory* row) { return row->Weapon() != nullptr; });
    DB_Weapons* weapon = held ? held->Weapon() : nullptr;
    // Without one the era's starting weapon, as the squad arms its troops when it forms.
    if (!weapon) weapon = Vexa::Data::EraStartingWeapon(CurrentEra());
    if (weapon) squad->CreateWeapon(weapon);
}

}  // namespace Vexa::Game::Components::Upgrade
