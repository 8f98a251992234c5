// The damage of the equipped weapon (the first weapon of the permanent or the run inventory)
// without a live troop: gate health, bullets without a source weapon, the slot bar and the game
// events read it. Stateless.
#pragma once
#include <string>

class DB_Weapons;

namespace Vexa::Game::Helpers {

class RunnerDamageCalculator {
public:
    static DB_Weapons* GetEquippedWeapon(bool _useTemporaryInventory);
    // The weapon's Damage stat value; 0 without a weapon or such a stat.
    static float GetBaseWeaponDamage(bool _useTemporaryInventory);
    // Upgrade, run-skill (only with the run inventory) and prestige damage percents.
    static void GetNonGearDamageBonusPercents(bool _useTemporaryInventory, float& _upgradePercent, float& _skillPercent,
                                              float& _prestigePercent);
    static int GetEquippedWeaponDamage(bool _useTemporaryInventory);
    static int GetEquippedWeaponDamageForGateHealth();
};

// The damage-per-second figure of the gear page and the game events' recommended power.
class GearDpsCalculator {
public:
    static constexpr float DPS_FACTOR = 44.f;

    static int GetTotalDPS(bool _useTemporaryInventory);
    // "DPS 1,234,567".
    static std::string FormatTotalDPS(int _value);
};

}  // namespace Vexa::Game::Helpers
