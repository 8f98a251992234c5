/*
 * Turns the equipped gear into percentage sums and the King set into multipliers for damage and
 * fire rate. Both equipped-gear sums walk the gear manager's rows anew on each call and add two
 * parts per row, the bonus of its rarity and the level bonus of its slot. The King multipliers go
 * through TryGetKingGiantTroopFactors, which decides from the gear manager, the game state and the
 * squad whether they apply; when they don't, the value comes back unchanged.
 */
#include "game/combat/GearStatAggregator.h"

#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/boot/GameManager.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/runner/PlayerController.h"

namespace Vexa::Game::Helpers {

using Vexa::Game::Components::Gear::GearSlotConfigResolver;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::GearManager;

namespace {

// The slot's level bonus goes to the fight stat that is the slot's default stat.
void AddLevelBonus(eGearSlotType _slot, float& _damage, float& _fireRate, float& _range) {
    const DB_StatParameters* stat = GearSlotConfigResolver::GetDefaultStat(_slot);
    const float bonus =
        GearSlotConfigResolver::GetLevelBonusPercent(_slot, GearSlotConfigResolver::GetSlotLevel(_slot));
    // The stats are compared by row pointer, so a slot without a default stat has to leave here
    // before a null could match a null row. A default stat other than the three below adds
    // nothing.
    if (!stat) return;
    if (stat == DB_StatParameters::E_Damage()) _damage += bonus;
    else if (stat == DB_StatParameters::E_FireRate()) _fireRate += bonus;
    else if (stat == DB_StatParameters::E_ShootingRange()) _range += bonus;
}

}  // namespace

// Without a gear manager every equipped-gear sum is the neutral 0 and the King set is never active.
GearStatAggregator::GearStatBonuses GearStatAggregator::GetEquippedBonuses() {
    GearStatBonuses sum;
    const GearManager* gear = GearManager::Instance();
    if (!gear) return sum;
    for (const DB_PlayerGearInventory* row : gear->GetAllEquipped()) {
        // A row without its gear entry has no slot to look up and is passed over.
        if (!row->Gear()) continue;
        const eGearSlotType slot = row->Gear()->SlotType();
        const auto rarity = GearSlotConfigResolver::GetActiveRarityBonuses(slot, row->Rarity());
        sum.DamagePercent += rarity.DamagePercent;
        sum.FireRatePercent += rarity.FireRatePercent;
        sum.RangePercent += rarity.RangePercent;
        sum.CriticalDamagePercent += rarity.CriticalDamagePercent;
        sum.TroopCount += rarity.TroopCount;
        // Percentages add up and are not compounded: a rarity bonus of 10 and a level bonus of 5
        // on damage make 15. Critical damage and troop count get no level part.
        AddLevelBonus(slot, sum.DamagePercent, sum.FireRatePercent, sum.RangePercent);
    }
    return sum;
}

// Each of these four getters repeats the whole walk over the equipped gear; code that needs
// several values can call GetEquippedBonuses once.
float GearStatAggregator::GetDamageBonusPercent() { return GetEquippedBonuses().DamagePercent; }
float GearStatAggregator::GetFireRateBonusPercent() { return GetEquippedBonuses().FireRatePercent; }
float GearStatAggregator::GetRangeBonusPercent() { return GetEquippedBonuses().RangePercent; }
float GearStatAggregator::GetCriticalDamageBonusPercent() { return GetEquippedBonuses().CriticalDamagePercent; }

GearStatAggregator::FightBoostValues GearStatAggregator::GetEquippedFightBoostValues() {
    FightBoostValues values;
    const GearManager* gear = GearManager::Instance();
    if (!gear) return values;
    for (const DB_PlayerGearInventory* row : gear->GetAllEquipped()) {
        if (!row->Gear()) continue;
        const eGearSlotType slot = row->Gear()->SlotType();
        // Here the rarity part is asked for stat by stat, unlike in GetEquippedBonuses, which
        // takes all of a row's rarity bonuses at once.
        values.Damage +=
            GearSlotConfigResolver::GetActiveBonusForStat(slot, row->Rarity(), DB_StatParameters::E_Damage());
        values.FireRate +=
            GearSlotConfigResolver::GetActiveBonusForStat(slot, row->Rarity(), DB_StatParameters::E_FireRate());
        values.Range +=
            GearSlotConfigResolver::GetActiveBonusForStat(slot, row->Rarity(), DB_StatParameters::E_ShootingRange());
        AddLevelBonus(slot, values.Damage, values.FireRate, values.Range);
    }
    return values;
}

float GearStatAggregator::GetTotalGearStatPercent() {
    const GearManager* gear = GearManager::Instance();
    if (!gear) return 0.f;
    float total = 0.f;
    for (const DB_PlayerGearInventory* row : gear->GetAllEquipped())
        total += GearSlotConfigResolver::GetRowTotalStatPercent(row);
    return total;
}

// True only with the King bonus active, the menu or a run on, a player and spawner present and at
// least two active troops. On false both percentages are 0, but the troop count may already be
// filled in, so callers must go by the result and not by the count.
bool GearStatAggregator::TryGetKingGiantTroopFactors(int& _troopCount, float& _damagePercent, float& _fireRatePercent) {
    _troopCount = 0;
    _damagePercent = 0.f;
    _fireRatePercent = 0.f;
    const GearManager* gear = GearManager::Instance();
    if (!gear || !gear->IsSetBonusActive(eGearSet::King) || !IsKingGiantTroopContextActive()) return false;
    const auto* spawner = Components::Player::PlayerWeaponSpawner::Current();
    if (!Components::Player::PlayerController::Instance() || !spawner) {
        _troopCount = 1;
        return false;
    }
    _troopCount = spawner->GetActiveTroopCount();
    // A single troop has no others to stand in for, so the factors start at two.
    if (_troopCount <= 1) return false;
    _damagePercent = gear->GetGiantTroopDamageBonusPercent();
    _fireRatePercent = gear->GetGiantTroopFireRateBonusPercent();
    return true;
}

float GearStatAggregator::ApplyKingGiantTroopDamageMultiplier(float _damage) {
    int troops = 0;
    float damagePercent = 0.f, fireRatePercent = 0.f;
    if (!TryGetKingGiantTroopFactors(troops, damagePercent, fireRatePercent)) return _damage;
    // The one visible troop deals the damage of all: 4 troops, damage 10 and a 20 percent bonus
    // give 4 * 10 * 1.2 = 48.
    return static_cast<float>(troops) * _damage * (1.f + damagePercent / 100.f);
}

float GearStatAggregator::ApplyKingGiantTroopFireRateMultiplier(float _fireRate) {
    int troops = 0;
    float damagePercent = 0.f, fireRatePercent = 0.f;
    if (!TryGetKingGiantTroopFactors(troops, damagePercent, fireRatePercent)) return _fireRate;
    // The troop count is left out because the damage already carries it; using it here too would
    // count the squad twice. A rate of 2 with 25 percent gives 2.5.
    return _fireRate * (1.f + fireRatePercent / 100.f);
}

bool GearStatAggregator::IsKingGiantTroopContextActive() {
    GameManager* game = GameManager::Instance();
    if (!game) return false;
    return game->GameState == GameManager::eGameState::MainMenu || game->GameState == GameManager::eGameState::Game;
}

}  // namespace Vexa::Game::Helpers
