// Every gear table's reference holders and binder name the table's own id, derived from its
// stored name as no id is fixed for these tables.
#include <gtest/gtest.h>

#include "data/gear/DB_Gear.h"
#include "data/gear/MB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/MB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/MB_GearChestDrop.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/MB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/gear/MB_PlayerGearSettings.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/MB_GearSet.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/MB_GearSlotConfig.h"
#include "data/gear/DB_GearSlotLevelStep.h"
#include "data/gear/MB_GearSlotLevelStep.h"
#include "data/gear/DB_GearSlotRarityTier.h"
#include "data/gear/MB_GearSlotRarityTier.h"
#include "data/gear/DB_GearRarity.h"
#include "data/gear/MB_GearRarity.h"
#include "data/shop/tests/TableIdsCheck.h"
#include "game/testing/TableTestKit.h"
#include "platform/tabledb/DerivedIds.h"

namespace Vexa::Data {
namespace {

// For each of the ten gear tables, the expected id is worked out from the table name at run time,
// so no id number is written down here that would have to be kept in step.
TEST(GearIds, ReferenceHoldersNameTheirTable) {
    Testing::Shipped shipped(false);
    // The table is named twice, once as a token for the macro and once as text for the derivation.
    // The two must agree: GearSet paired with "Gear" would be compared with the id of another
    // table.
    VEXA_EXPECT_TABLE_IDS(Gear, tabledb::DerivedTableId("Gear"));
    VEXA_EXPECT_TABLE_IDS(GearChest, tabledb::DerivedTableId("GearChest"));
    VEXA_EXPECT_TABLE_IDS(GearChestDrop, tabledb::DerivedTableId("GearChestDrop"));
    VEXA_EXPECT_TABLE_IDS(PlayerGearInventory, tabledb::DerivedTableId("PlayerGearInventory"));
    VEXA_EXPECT_TABLE_IDS(PlayerGearSettings, tabledb::DerivedTableId("PlayerGearSettings"));
    VEXA_EXPECT_TABLE_IDS(GearSet, tabledb::DerivedTableId("GearSet"));
    VEXA_EXPECT_TABLE_IDS(GearSlotConfig, tabledb::DerivedTableId("GearSlotConfig"));
    VEXA_EXPECT_TABLE_IDS(GearSlotLevelStep, tabledb::DerivedTableId("GearSlotLevelStep"));
    VEXA_EXPECT_TABLE_IDS(GearSlotRarityTier, tabledb::DerivedTableId("GearSlotRarityTier"));
    VEXA_EXPECT_TABLE_IDS(GearRarity, tabledb::DerivedTableId("GearRarity"));
}

// This goes through the same ten tables as the test above. A new gear table needs a line in both,
// since neither test finds tables by itself.
TEST(GearIds, BindersAcceptOnlyTheirTable) {
    // The object is held in a local so that it stays alive until the last check of the test has
    // run.
    Testing::Shipped shipped(false);
    VEXA_EXPECT_BINDER(Gear);
    VEXA_EXPECT_BINDER(GearChest);
    VEXA_EXPECT_BINDER(GearChestDrop);
    VEXA_EXPECT_BINDER(PlayerGearInventory);
    VEXA_EXPECT_BINDER(PlayerGearSettings);
    VEXA_EXPECT_BINDER(GearSet);
    VEXA_EXPECT_BINDER(GearSlotConfig);
    VEXA_EXPECT_BINDER(GearSlotLevelStep);
    VEXA_EXPECT_BINDER(GearSlotRarityTier);
    VEXA_EXPECT_BINDER(GearRarity);
}

}  // namespace
}  // namespace Vexa::Data
