/*
 * Picks an era's starting weapon from its weapon list, with its anvil recipes as the fallback.
 */
#include "data/weapons/EraWeapons.h"

#include <vector>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"

namespace Vexa::Data {

DB_Weapons* EraStartingWeapon(const DB_Era* era) {
    if (era == nullptr) return nullptr;
    const std::vector<DB_WeaponList*> list = era->WeaponList();
    // Later rows are not tried: a first row without a weapon sends the choice to the anvil.
    if (!list.empty() && list.front() != nullptr)
        if (DB_Weapons* weapon = list.front()->weaponData()) return weapon;
    const std::vector<DB_Anvil*> anvil = era->Anvil();
    return !anvil.empty() && anvil.front() != nullptr ? anvil.front()->Weapon() : nullptr;
}

}  // namespace Vexa::Data
