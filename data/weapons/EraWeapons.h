// The weapon an era starts with, as the squad, the troop of a troop-count step, the giants' hand
// troops, the inventory check and the era change's damage figure take it.
#pragma once

class DB_Era;
class DB_Weapons;

namespace Vexa::Data {

// The weapon of the era's first WeaponList row; when the list is empty or that row names no
// weapon, the weapon of the era's first Anvil recipe. None without an era or either.
DB_Weapons* EraStartingWeapon(const DB_Era* era);

}  // namespace Vexa::Data
