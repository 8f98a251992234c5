// The player state of the weapon and stat tables: exactly the fields the game writes are saved,
// and each survives a save and a merge into a freshly loaded database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/weapons/DB_Weapons.h"
#include "game/testing/ShippedDatabase.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/DateTime.h"
#include "platform/tabledb/SaveData.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

// The first test holds the saved fields to this list, and the second takes its tables from it, so
// a change to what is saved has to be made here too. The three tables that list "name" are the
// ones the last test adds rows to with NewEntity; in the others it changes rows that are already
// there.
const std::vector<SavedCase> kWeaponsSaved = {
    {"Anvil", {"CraftedAmount"}},
    {"Incremental", {"CurrentLevel"}},
    {"StatsPlayerInLevel", {"name", "Stat", "Value"}},
    {"PlayerWeaponInventory", {"name", "Weapon"}},
    {"PlayerWeaponInventoryTemporary", {"name", "Weapon"}},
    {"Upgrade", {"CurrentLevel"}},
    {"WeaponBonusSettings",
     {"CooldownEndTime", "ShowedRewardsCount", "PendingTapPlayBonusCount", "TapPlayBonusClaimLevelIndex"}},
};

TEST(WeaponsSave, ExactlyThePlayerStateFieldsAreSaved) {
    Testing::ExpectExactlyTheseSavedFields("weapons", kWeaponsSaved);
}

TEST(WeaponsSave, EverySavedFieldSurvivesSaveAndMerge) {
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kWeaponsSaved));
}

// Two databases live one after the other, and the byte string alone carries state between them.
// Whatever the second half reads beyond the shipped values must therefore have come through the
// save.
TEST(WeaponsSave, PlayerStateSurvivesSaveAndMerge) {
    const engine::DateTime windowEnd(2026, 3, 14, 18, 30, 0);
    // Declared outside the block so that it outlives the first database.
    std::string bytes;
    {
        // Destroyed at the end of the block, before the second one is built. The row pointers
        // taken here end with it, which is why the checks further down look their rows up again by
        // key.
        Testing::ShippedDatabase shipped;
        DB_Weapons* pistol = DB_Weapons::GetEntity("Pistol");
        DB_Weapons* shotgun = DB_Weapons::GetEntity("Shotgun");
        // Stops the test before a null could be stored as a weapon, which would look the same as
        // the slot left empty on purpose.
        ASSERT_NE(pistol, nullptr);
        ASSERT_NE(shotgun, nullptr);
        // Slots 0..2 with slot 1 empty: positions must come back as they were.
        DB_PlayerWeaponInventory::NewEntity()->SetWeapon(pistol);
        DB_PlayerWeaponInventory::NewEntity();
        DB_PlayerWeaponInventory::NewEntity()->SetWeapon(shotgun);
        // One row here against three in the lasting inventory, so mixing up the two tables would
        // show in the counts.
        DB_PlayerWeaponInventoryTemporary::NewEntity()->SetWeapon(shotgun);
        DB_Anvil::GetEntity("Stone Recipe 1 Pistol")->SetCraftedAmount(2);
        DB_Upgrade::GetEntity("Stone Damage Upgrade")->SetCurrentLevel(4);
        DB_Incremental::GetEntity("Bronze Income")->SetCurrentLevel(3);
        // Two of this table's four saved fields are set by hand; the second test covers the table
        // as a whole.
        DB_WeaponBonusSettings* bonus = DB_WeaponBonusSettings::E_Default();
        bonus->SetCooldownEndTime(windowEnd);
        bonus->SetShowedRewardsCount(2);
        DB_StatsPlayerInLevel::GetEntity("Damage")->SetValue(25.0f);
        // The game-speed row the skill manager creates when it first needs it.
        DB_StatsPlayerInLevel* speed = DB_StatsPlayerInLevel::NewEntity();
        speed->Setname("GameSpeed");
        speed->SetStat(DB_StatParameters::E_GameSpeed());
        speed->SetValue(20.0f);
        // Written last, after the setters above, so the bytes hold the final values.
        bytes = tabledb::SaveData::Write(*shipped.db);
    }

    Testing::ShippedDatabase shipped;
    tabledb::SaveData::Merge(*shipped.db, bytes);
    // Fatal on a mismatch, because the next lines index rows 0 to 2 and dereference them.
    ASSERT_EQ(DB_PlayerWeaponInventory::CountEntities(), 3);
    // Compared with the pistol row of the new database, so the saved reference must resolve to a
    // row loaded here.
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(0)->Weapon(), DB_Weapons::GetEntity("Pistol"));
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(1)->Weapon(), nullptr);
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(2)->Weapon(), DB_Weapons::GetEntity("Shotgun"));
    ASSERT_EQ(DB_PlayerWeaponInventoryTemporary::CountEntities(), 1);
    EXPECT_EQ(DB_PlayerWeaponInventoryTemporary::GetEntity(0)->Weapon(), DB_Weapons::GetEntity("Shotgun"));
    EXPECT_EQ(DB_Anvil::GetEntity("Stone Recipe 1 Pistol")->CraftedAmount(), 2);
    // A recipe the first half never touched: it must still read 0, which shows that the merge
    // changed the intended row and not its neighbours.
    EXPECT_EQ(DB_Anvil::GetEntity("Stone Recipe 2 Revolver")->CraftedAmount(), 0);
    EXPECT_EQ(DB_Upgrade::GetEntity("Stone Damage Upgrade")->CurrentLevel(), 4);
    EXPECT_EQ(DB_Upgrade::GetEntity("Bronze Damage Upgrade")->CurrentLevel(), 0);
    EXPECT_EQ(DB_Incremental::GetEntity("Bronze Income")->CurrentLevel(), 3);
    EXPECT_EQ(DB_WeaponBonusSettings::E_Default()->CooldownEndTime(), windowEnd);
    EXPECT_EQ(DB_WeaponBonusSettings::E_Default()->ShowedRewardsCount(), 2);
    EXPECT_FLOAT_EQ(DB_StatsPlayerInLevel::GetEntity("Damage")->Value(), 25.0f);
    // Searched by stat instead of by name, so the reference to the stat row has to survive as
    // well; the name is checked separately below.
    DB_StatsPlayerInLevel* speed = DB_StatsPlayerInLevel::FindEntity(
        [](DB_StatsPlayerInLevel* row) { return row->Stat() == DB_StatParameters::E_GameSpeed(); });
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->name(), "GameSpeed");
    EXPECT_FLOAT_EQ(speed->Value(), 20.0f);
}

}  // namespace
}  // namespace Vexa::Data
