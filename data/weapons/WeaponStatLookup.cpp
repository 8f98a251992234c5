/*
 * Handles a missing weapon itself and leaves the search, a null kind included, to FirstStatValue
 * over the weapon's rows.
 */
#include "data/weapons/WeaponStatLookup.h"

#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"

namespace Vexa::Data {

float WeaponStatValue(const DB_Weapons* weapon, const DB_StatParameters* kind) {
    if (weapon == nullptr) return 0.0f;
    return FirstStatValue(weapon->WeaponStats(), kind);
}

}  // namespace Vexa::Data
