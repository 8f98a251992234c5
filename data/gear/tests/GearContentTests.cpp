// The shipped gear rows load cleanly and give the gear rules one row for every set, slot and
// rarity they look up, level steps up to every cap, and chests that can be opened and paid.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <algorithm>

#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_GearRarity.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/DB_GearSlotLevelStep.h"
#include "data/gear/DB_GearSlotRarityTier.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "game/testing/TableTestKit.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// The sets are listed by hand, so a new enum value is not looked up by the tests until it is added
// here. The same holds for the two lists below.
constexpr eGearSet kSets[] = {eGearSet::King,  eGearSet::Dragon, eGearSet::Demon,
                              eGearSet::Robot, eGearSet::Alien,  eGearSet::Titan};
// Six slots against the six sets above give the 36 items that the pair count below expects.
constexpr eGearSlotType kSlots[] = {eGearSlotType::Weapon, eGearSlotType::Gloves, eGearSlotType::Boots,
                                    eGearSlotType::Armor,  eGearSlotType::Helmet, eGearSlotType::Earring};
// Each rarity listed here must have its own DB_GearRarity row.
constexpr eGearRarity kRarities[] = {eGearRarity::Base, eGearRarity::Common,    eGearRarity::Rare,
                                     eGearRarity::Epic, eGearRarity::Legendary, eGearRarity::Mythic};

// GoogleTest builds a new fixture object for each test, so every test here gets its own Shipped
// and sees no changes made by another.
struct GearContent : ::testing::Test {
    Testing::Shipped shipped;
};

TEST_F(GearContent, LoadsWithoutProblemsAndShipsNoOwnedGear) {
    EXPECT_EQ(
        shipped.ProblemsIn({"Gear", "GearChest", "GearChestDrop", "PlayerGearInventory", "PlayerGearSettings",
                            "GearSet", "GearSlotConfig", "GearSlotLevelStep", "GearSlotRarityTier", "GearRarity"}),
        std::vector<std::string>{});
    // Owned stacks are player state that the save carries, so the content itself must hold none.
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 0);
    const DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    // This has to be an ASSERT: the lines below read through the pointer, and an EXPECT would
    // carry on with a null one.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->RareChestOpenCount(), 0);
    EXPECT_EQ(settings->EpicChestLastFreeClaimTime(), engine::DateTime::MinValue);
    // A multiplier of 0 would turn whatever it scales into 0, so both must be above it.
    EXPECT_GT(settings->GearWeaponDamageMultiplier(), 0.0f);
    EXPECT_GT(settings->GearWeaponFireRateMultiplier(), 0.0f);
}

TEST_F(GearContent, OneItemPerSetAndSlotAndOneRowPerSetAndRarity) {
    std::set<std::pair<eGearSet, eGearSlotType>> pairs;
    Testing::ForEveryRow<DB_Gear>([&pairs](DB_Gear* gear) {
        // emplace reports false when the pair is already in the set, so a second item for the same
        // set and slot fails here under its own row name.
        EXPECT_TRUE(pairs.emplace(gear->GearSet(), gear->SlotType()).second) << gear->name();
        EXPECT_FALSE(gear->DisplayName().empty()) << gear->name();
    });
    // 6 sets x 6 slots = 36. Duplicates do not add to the set, so one missing combination leaves
    // 35 even when another item is doubled.
    EXPECT_EQ(pairs.size(), 36u);
    for (eGearSet set : kSets) {
        const DB_GearSet* row = DB_GearSet::FindEntity([set](DB_GearSet* r) { return r->GearSet() == set; });
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->RequiredEquippedCount(), 1) << row->name();
        // With one item in each of the six slots, 6 is the most pieces that can be worn, so a
        // higher requirement could not be met.
        EXPECT_LE(row->RequiredEquippedCount(), 6) << row->name();
        EXPECT_NE(row->UnlockEra(), nullptr) << row->name();
        // IsActive is one of the saved player fields, so the content ships each set switched off.
        EXPECT_FALSE(row->IsActive()) << row->name();
    }
    for (eGearRarity rarity : kRarities)
        EXPECT_NE(DB_GearRarity::FindEntity([rarity](DB_GearRarity* r) { return r->Rarity() == rarity; }), nullptr);
}

TEST_F(GearContent, EverySlotHasStepsUpToTheHighestCap) {
    for (eGearSlotType slot : kSlots) {
        const DB_GearSlotConfig* config =
            DB_GearSlotConfig::FindEntity([slot](DB_GearSlotConfig* c) { return c->SlotType() == slot; });
        ASSERT_NE(config, nullptr);
        EXPECT_NE(config->DefaultStat(), nullptr) << config->name();
        // Starting from 0 makes a slot without tiers fail the cap check below instead of passing
        // unnoticed.
        int highestCap = 0;
        for (const DB_GearSlotRarityTier* tier : config->GearSlotRarityTier()) {
            highestCap = std::max(highestCap, tier->MaxLevel());
            // A tier may come without a stat; its bonus value is then not checked.
            if (tier->Stat() != nullptr) {
                EXPECT_GT(tier->BonusValue(), 0.0f) << tier->name();
            }
        }
        // With a cap of 1 the loop below would not run once, and the test would pass without
        // having looked at a single step.
        ASSERT_GT(highestCap, 1) << config->name();
        const auto steps = config->GearSlotLevelStep();
        // The step at a level is the one taken to leave it, so the cap itself needs none: a cap of
        // 5 needs steps for levels 1, 2, 3 and 4.
        for (int level = 1; level < highestCap; ++level) {
            const auto it = std::find_if(steps.begin(), steps.end(),
                                         [level](const DB_GearSlotLevelStep* s) { return s->Level() == level; });
            // The test must stop here when the step is missing, because the next lines dereference
            // the iterator.
            ASSERT_NE(it, steps.end()) << config->name() << " level " << level;
            EXPECT_GT((*it)->Cost(), 0) << (*it)->name();
            EXPECT_EQ((*it)->Currency(), DB_Currency::E_GearStone()) << (*it)->name();
        }
    }
}

TEST_F(GearContent, ChestsHaveDropsPaymentsAndAShopItem) {
    for (const char* name : {"Rare Chest", "Epic Chest"}) {
        const DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view(name));
        ASSERT_NE(chest, nullptr) << name;
        int weight = 0;
        // Negative weights count as 0, so they cannot cancel real ones: weights of 5 and -5 add up
        // to 5, not 0.
        for (const DB_GearChestDrop* drop : chest->GearChestDrop()) weight += std::max(0, drop->Weight());
        EXPECT_GT(weight, 0) << name;
        EXPECT_GT(chest->GuaranteeEveryOpens(), 0) << name;
        EXPECT_NE(chest->KeyCurrency(), nullptr) << name;
        EXPECT_NE(chest->FallbackPriceCurrency(), nullptr) << name;
        EXPECT_GT(chest->FallbackPrice(), 0) << name;
        EXPECT_GT(chest->MaxOpensPerClick(), 0) << name;
        // Other sections may sell the chest too (a special offer pack); the chest section must.
        const DB_ShopItem* item = DB_ShopItem::FindEntity([chest](DB_ShopItem* i) {
            // Item() can be some other kind of reward. The cast then gives null, which never
            // equals the chest, as that was asserted non-null above.
            return i->Shop() == DB_Shop::E_GearChests() && dynamic_cast<const DB_GearChest*>(i->Item()) == chest;
        });
        EXPECT_NE(item, nullptr) << name;
    }
    // Reading through the result without a check relies on the loop above, which ends the test if
    // "Epic Chest" is not found.
    EXPECT_EQ(DB_GearChest::GetEntity(std::string_view("Epic Chest"))->ChestType(), eGearChestType::Epic);
}

}  // namespace
}  // namespace Vexa::Data
