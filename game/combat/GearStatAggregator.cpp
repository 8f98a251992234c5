#include "game/combat/GearStatAggregator.h"

#include "game/boot/GameManager.h"

namespace Vexa::Game::Helpers {

using Vexa::Game::Managers::GameManager;

// Gear bonuses come from the gear manager; until the game has one, every equipped-gear sum is
// the neutral 0 and the King set is never active.
GearStatAggregator::GearStatBonuses GearStatAggregator::GetEquippedBonuses() { return {}; }

float GearStatAggregator::GetDamageBonusPercent() { return GetEquippedBonuses().DamagePercent; }
float GearStatAggregator::GetFireRateBonusPercent() { return GetEquippedBonuses().FireRatePercent; }
float GearStatAggregator::GetRangeBonusPercent() { return GetEquippedBonuses().RangePercent; }
float GearStatAggregator::GetCriticalDamageBonusPercent() { return GetEquippedBonuses().CriticalDamagePercent; }

GearStatAggregator::FightBoostValues GearStatAggregator::GetEquippedFightBoostValues() { return {}; }

float GearStatAggregator::GetTotalGearStatPercent() { return 0.f; }

bool GearStatAggregator::TryGetKingGiantTroopFactors(int& _troopCount, float& _damagePercent,
                                                     float& _fireRatePercent) {
    _troopCount = 0;
    _damagePercent = 0.f;
    _fireRatePercent = 0.f;
    // No gear manager: the King set bonus cannot be active.
    return false;
}

float GearStatAggregator::ApplyKingGiantTroopDamageMultiplier(float _damage) {
    int troops = 0;
    float damagePercent = 0.f, fireRatePercent = 0.f;
    if (!TryGetKingGiantTroopFactors(troops, damagePercent, fireRatePercent)) return _damage;
    return static_cast<float>(troops) * _damage * (1.f + damagePercent / 100.f);
}

float GearStatAggregator::ApplyKingGiantTroopFireRateMultiplier(float _fireRate) {
    int troops = 0;
    float damagePercent = 0.f, fireRatePercent = 0.f;
    if (!TryGetKingGiantTroopFactors(troops, damagePercent, fireRatePercent)) return _fireRate;
    return _fireRate * (1.f + fireRatePercent / 100.f);
}

bool GearStatAggregator::IsKingGiantTroopContextActive() {
    GameManager* game = GameManager::Instance();
    if (!game) return false;
    return game->GameState == GameManager::eGameState::MainMenu || game->GameState == GameManager::eGameState::Game;
}

}  // namespace Vexa::Game::Helpers
