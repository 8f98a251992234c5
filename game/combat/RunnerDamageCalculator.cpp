/*
 * Works out the equipped weapon's damage and damage per second from the data tables, prestige,
 * gear and a live-ops hook. Both figures start from the weapon's base damage, are 0 when that
 * isn't positive, add the percents of GetNonGearDamageBonusPercents and round up at the end. They
 * take different gear figures, and only the damage includes the blessing and the troop multiplier.
 * No result is kept, so a call reflects the tables as they are at that moment.
 */
#include "game/combat/RunnerDamageCalculator.h"

#include <cmath>
#include <cstdint>

#include "core/NetFormat.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "game/combat/GearStatAggregator.h"
#include "game/inventory/MergeManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "events/common/LiveOpsHooks.h"

namespace Vexa::Game::Helpers {

namespace {

template <typename Inventory>
DB_Weapons* FirstRowWeapon() {
    // An empty inventory gives null. Only the first row counts: if it has no weapon, later rows
    // aren't searched.
    if (Inventory::CountEntities() <= 0) return nullptr;
    Inventory* row = Inventory::GetEntity(0);
    return row ? row->Weapon() : nullptr;
}

// Rounds up into an int, saturating instead of overflowing on absurd table values.
int CeilToInt(double value) {
    // 12.1 becomes 13, and 12.0 stays 12.
    const double up = std::ceil(value);
    // Written as a negation so that NaN, which fails every comparison, also ends here instead of
    // reaching the cast, where it would be undefined.
    if (!(up > INT32_MIN)) return INT32_MIN;
    if (up >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int>(up);
}

}  // namespace

DB_Weapons* RunnerDamageCalculator::GetEquippedWeapon(bool _useTemporaryInventory) {
    return _useTemporaryInventory ? FirstRowWeapon<DB_PlayerWeaponInventoryTemporary>()
                                  : FirstRowWeapon<DB_PlayerWeaponInventory>();
}

float RunnerDamageCalculator::GetBaseWeaponDamage(bool _useTemporaryInventory) {
    DB_Weapons* weapon = GetEquippedWeapon(_useTemporaryInventory);
    if (!weapon) return 0.f;
    DB_StatParameters* damage = DB_StatParameters::E_Damage();
    // The first matching row wins. A missing Damage parameter matches nothing, because the row's
    // own stat has to be non-null.
    for (DB_WeaponStats* stat : weapon->WeaponStats())
        if (stat && stat->Stat() && stat->Stat() == damage) return stat->Value();
    return 0.f;
}

// The outputs are assigned before the early return, so callers get defined values even without a
// Damage parameter; the prestige percent is then still filled in.
void RunnerDamageCalculator::GetNonGearDamageBonusPercents(bool _useTemporaryInventory, float& _upgradePercent,
                                                           float& _skillPercent, float& _prestigePercent) {
    _upgradePercent = 0.f;
    _skillPercent = 0.f;
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    _prestigePercent = prestige ? prestige->GetPrestigeDamageMultiplier() : 0.f;
    DB_StatParameters* damage = DB_StatParameters::E_Damage();
    if (!damage) return;
    if (DB_StatsPlayerBase* upgrade =
            DB_StatsPlayerBase::FindEntity([&](DB_StatsPlayerBase* r) { return r->Stat() && r->Stat() == damage; }))
        _upgradePercent = upgrade->CurrentValue();
    // In-level values belong to the run, so with the permanent inventory the skill percent stays
    // 0.
    if (_useTemporaryInventory) {
        if (DB_StatsPlayerInLevel* inLevel = DB_StatsPlayerInLevel::FindEntity(
                [&](DB_StatsPlayerInLevel* r) { return r->Stat() && r->Stat() == damage; }))
            _skillPercent = inLevel->Value();
    }
}

int RunnerDamageCalculator::GetEquippedWeaponDamage(bool _useTemporaryInventory) {
    const float base = GetBaseWeaponDamage(_useTemporaryInventory);
    if (base <= 0.f) return 0;
    float upgrade = 0.f, skill = 0.f, prestige = 0.f;
    GetNonGearDamageBonusPercents(_useTemporaryInventory, upgrade, skill, prestige);
    // Percents are summed, not compounded: upgrade 20, skill 10, prestige 5 and gear 15 make 50,
    // which turns a base of 50 into 75. Float sums depend on their order, and rounding up can turn
    // a tiny difference into a whole point.
    const float p = ((upgrade + skill) + prestige) + GearStatAggregator::GetEquippedBonuses().DamagePercent;
    // Already a fraction, so 0.1 adds as much as 10 percent; an unset hook adds nothing.
    const float blessingFraction =
        LiveOps::LiveOpsHooks::BlessingDamageFraction ? LiveOps::LiveOpsHooks::BlessingDamageFraction() : 0.f;
    const float raw = base * (blessingFraction + p / 100.f + 1.f);
    // The multiplier comes before the rounding, so the value is rounded once.
    return CeilToInt(GearStatAggregator::ApplyKingGiantTroopDamageMultiplier(raw));
}

int RunnerDamageCalculator::GetEquippedWeaponDamageForGateHealth() {
    // During a run the run inventory; without a merge manager, the permanent one.
    if (auto* merge = Managers::MergeManager::Instance()) return GetEquippedWeaponDamage(merge->IsLevelStarted());
    return GetEquippedWeaponDamage(false);
}

// A base of 10 with 50 percent in total gives 10 * 44 * 1.5 = 660. Gear enters through its total
// stat percent here, not through DamagePercent, so this isn't simply the weapon damage times the
// factor.
int GearDpsCalculator::GetTotalDPS(bool _useTemporaryInventory) {
    const float base = RunnerDamageCalculator::GetBaseWeaponDamage(_useTemporaryInventory);
    if (base <= 0.f) return 0;
    float upgrade = 0.f, skill = 0.f, prestige = 0.f;
    RunnerDamageCalculator::GetNonGearDamageBonusPercents(_useTemporaryInventory, upgrade, skill, prestige);
    const float p = ((upgrade + GearStatAggregator::GetTotalGearStatPercent()) + skill) + prestige;
    return CeilToInt(static_cast<double>(base) * DPS_FACTOR * (1.0 + p / 100.0));
}

std::string GearDpsCalculator::FormatTotalDPS(int _value) { return Core::NetFormat::Format("DPS {0:N0}", {_value}); }

}  // namespace Vexa::Game::Helpers
