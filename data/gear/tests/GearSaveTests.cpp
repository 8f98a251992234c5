// The player state of the gear tables: exactly the fields the gear rules write are saved, each
// survives a save and a merge, and a stack used up by a merge stays gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/testing/TableTestKit.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

// PlayerGearInventory also saves its name and its Gear reference, because its rows are made during
// play and no content row exists to supply them. The other tables with saved fields list only the
// values that change on rows the content ships.
const std::vector<SavedCase> kGearSaved = {
    {"Gear", {}},
    {"GearChest", {}},
    {"GearChestDrop", {}},
    {"PlayerGearInventory", {"name", "Gear", "Rarity", "DuplicateCount", "IsEquipped"}},
    {"PlayerGearSettings",
     {"RareChestOpenCount", "EpicChestOpenCount", "RareChestLastFreeClaimTime", "EpicChestLastFreeClaimTime"}},
    {"GearSet", {"IsActive"}},
    {"GearSlotConfig", {"CurrentLevel"}},
    {"GearSlotLevelStep", {}},
    {"GearSlotRarityTier", {}},
    {"GearRarity", {}},
};

TEST(GearSave, ExactlyThePlayerStateFieldsAreSaved) { Testing::ExpectExactlyTheseSavedFields("gear", kGearSaved); }

TEST(GearSave, EverySavedFieldSurvivesSaveAndMerge) {
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kGearSaved), 3);
}

// Two stacks are made, one is deleted between two saves, and the second save is merged into a new
// database. Only the stack that was left may appear there.
TEST(GearSave, AStackDeletedBeforeTheSaveDoesNotComeBack) {
    std::string bytes;
    {
        // This database lives only inside the block. It is gone before the next one is built, so
        // the rows found after the merge can only come from the saved bytes.
        Testing::Shipped shipped;
        auto stack = [](const char* gear, eGearRarity rarity, int copies) {
            DB_PlayerGearInventory* row = DB_PlayerGearInventory::NewEntity();
            row->SetGear(DB_Gear::GetEntity(std::string_view(gear)));
            row->SetRarity(rarity);
            row->SetDuplicateCount(copies);
            return row;
        };
        DB_PlayerGearInventory* merged = stack("King Blade", eGearRarity::Common, 3);
        stack("Dragon Helm", eGearRarity::Rare, 1)->SetIsEquipped(true);
        // This first save still holds both stacks. Its bytes are replaced after the deletion, so
        // the merge tests a row that had been saved once and was then removed.
        bytes = tabledb::SaveData::Write(*shipped.db);
        DB_PlayerGearInventory::MetaDefault()->DeleteRow(merged);
        bytes = tabledb::SaveData::Write(*shipped.db);
    }
    Testing::Shipped shipped;
    tabledb::SaveData::Merge(*shipped.db, bytes);
    // A deletion lost on the way would give 2 here. The check also guards the read of row 0 that
    // follows.
    ASSERT_EQ(DB_PlayerGearInventory::CountEntities(), 1);
    const DB_PlayerGearInventory* kept = DB_PlayerGearInventory::GetEntity(0);
    EXPECT_EQ(kept->Gear(), DB_Gear::GetEntity(std::string_view("Dragon Helm")));
    EXPECT_EQ(kept->Rarity(), eGearRarity::Rare);
    EXPECT_TRUE(kept->IsEquipped());
    EXPECT_EQ(kept->name(), "");
}

}  // namespace
}  // namespace Vexa::Data
