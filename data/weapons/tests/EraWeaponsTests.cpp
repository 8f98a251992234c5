/*
 * Builds one new era per case from the weapon lists in a table and compares the starting weapon
 * with the expected row. The weapons are shipped rows, while the list rows and recipes are made by
 * the test.
 */
#include "data/weapons/EraWeapons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/testing/ShippedDatabase.h"

namespace Vexa::Data {
namespace {

TEST(EraWeapons, StartingWeaponIsTheListsFirstElseTheFirstRecipes) {
    Testing::ShippedDatabase shipped;
    // The cases need three different weapons, or picking the wrong row could still compare equal.
    ASSERT_GE(DB_Weapons::CountEntities(), 3);
    DB_Weapons* listed = DB_Weapons::GetEntity(0);
    DB_Weapons* crafted = DB_Weapons::GetEntity(1);
    DB_Weapons* later = DB_Weapons::GetEntity(2);
    struct Case {
        const char* what;
        std::vector<DB_Weapons*> list;   // the era's WeaponList rows, in order
        std::vector<DB_Weapons*> anvil;  // its Anvil recipes' weapons, in order
        DB_Weapons* expected;
    };
    const std::vector<Case> cases = {
        {"the list's first row", {listed, later}, {crafted}, listed},
        {"an empty list", {}, {crafted, later}, crafted},
        {"a first row naming no weapon", {nullptr, later}, {crafted}, crafted},
        {"neither", {nullptr}, {}, nullptr},
        {"a first recipe naming no weapon", {}, {nullptr, later}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* r) { r->Setname(std::string("Era of ") + c.what); });
        // A null entry still adds a row, one that names no weapon, so {nullptr, later} is a list
        // of two rows whose first is blank. Rows are added in the order of the case, which decides
        // which one is first.
        for (DB_Weapons* weapon : c.list) DB_WeaponList::NewEntity(era)->SetweaponData(weapon);
        for (DB_Weapons* weapon : c.anvil) DB_Anvil::NewEntity(era)->SetWeapon(weapon);
        EXPECT_EQ(EraStartingWeapon(era), c.expected);
    }
    EXPECT_EQ(EraStartingWeapon(nullptr), nullptr);
}

}  // namespace
}  // namespace Vexa::Data
