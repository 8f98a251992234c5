// Sums the equipped gear's stat bonuses and applies the King set's giant-troop factors; the
// weapon stat formulas and the damage calculators read it. Stateless.
#pragma once

namespace Vexa::Game::Helpers {

class GearStatAggregator {
public:
    struct GearStatBonuses {
        float DamagePercent = 0.f;
        float FireRatePercent = 0.f;
        float RangePercent = 0.f;
        float CriticalDamagePercent = 0.f;
        float TroopCount = 0.f;
    };
    struct FightBoostValues {
        float Damage = 0.f;
        float FireRate = 0.f;
        float Range = 0.f;
    };

    // Equipped gear.
    static GearStatBonuses GetEquippedBonuses();
    static float GetDamageBonusPercent();
    static float GetFireRateBonusPercent();
    static float GetRangeBonusPercent();
    static float GetCriticalDamageBonusPercent();
    static FightBoostValues GetEquippedFightBoostValues();
    static float GetTotalGearStatPercent();

    // King set: the squad merged into one giant troop.
    static bool TryGetKingGiantTroopFactors(int& _troopCount, float& _damagePercent, float& _fireRatePercent);
    static float ApplyKingGiantTroopDamageMultiplier(float _damage);
    static float ApplyKingGiantTroopFireRateMultiplier(float _fireRate);
    // A game manager exists and the game is in the main menu or a run.
    static bool IsKingGiantTroopContextActive();
};

}  // namespace Vexa::Game::Helpers
