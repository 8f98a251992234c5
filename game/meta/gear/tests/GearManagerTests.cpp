// Gear stacks, equipping, merges, set bonuses and chests, driven through the gear manager the way
// the gear page, the shop and reward granting call it, over the shipped gear tables.
#include <gtest/gtest.h>

#include <limits>

#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "game/boot/PlayerDataSo.h"
#include "game/meta/gear/GearChestShop.h"
#include "game/testing/GearFixture.h"
#include "platform/tabledb/SaveData.h"

namespace {

using Vexa::Game::Components::Gear::GearChestDropConfig;
using Vexa::Game::Components::Gear::GearChestDropTableBuilder;
using Vexa::Game::Components::Gear::GearSlotConfigResolver;
using Events = std::vector<std::pair<eGearSet, bool>>;

// These tests grant, equip, merge and open chests through the manager, then check the returned
// rows, the raised events and the table rows themselves. Saved or damaged state is written
// straight into the tables first, so that the manager meets it the way it would after a load.
// Order matters where boot is under test: the first Manager() call has to come after the rows are
// in place, because creating the manager already picks a set and announces it. Tests on locked
// gear grant first and lock afterwards, since a locked set refuses the grant itself.
class GearManagerTest : public GearFixture {};

// A missing row counts as 0 copies, so callers can't tell a deleted stack from one that was never
// granted. The merge cases rely on this, because a stack that is used up loses its row.
int Copies(Vexa::Game::Managers::GearManager* gear, const char* name, eGearRarity rarity) {
    const DB_PlayerGearInventory* row = gear->GetOwned(DB_Gear::GetEntity(std::string_view(name)), rarity);
    return row ? row->DuplicateCount() : 0;
}

// Grants of 2 and 3 Rare copies must return the same row with 5 copies, so a caller may keep the
// pointer across grants of the same gear and rarity.
TEST_F(GearManagerTest, GrantingAddsToOneStackPerGearAndRarity) {
    GearManager* gear = Manager();
    DB_Gear* blade = Gear("King Blade");
    DB_PlayerGearInventory* first = gear->GrantGear(blade, eGearRarity::Rare, 2);
    EXPECT_EQ(gear->GrantGear(blade, eGearRarity::Rare, 3), first);
    EXPECT_EQ(first->DuplicateCount(), 5);
    first->SetDuplicateCount(std::numeric_limits<int>::max() - 1);  // as a saved stack could hold
    // INT_MAX - 1 plus 3 doesn't fit in an int. The grant must stop at INT_MAX and still succeed,
    // returning the same row.
    EXPECT_EQ(gear->GrantGear(blade, eGearRarity::Rare, 3), first);
    EXPECT_EQ(first->DuplicateCount(), std::numeric_limits<int>::max());
    // A count of 0 or a null gear gives null and adds no row, which is why the table still holds
    // just the blade's stack afterwards.
    EXPECT_EQ(gear->GrantGear(blade, eGearRarity::Rare, 0), nullptr);
    EXPECT_EQ(gear->GrantGear(nullptr, eGearRarity::Rare, 1), nullptr);
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 1);

    Lock(eGearSet::Titan);
    EXPECT_EQ(gear->GrantGear(Gear("Titan Blade"), eGearRarity::Common, 1), nullptr);
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 1) << "a locked set grants nothing";
}

// Both pieces go in the Weapon slot, so equipping the second has to take the first off.
TEST_F(GearManagerTest, EquippingKeepsOneEquippedRowPerSlot) {
    GearManager* gear = Manager();
    DB_PlayerGearInventory* king = gear->GrantGear(Gear("King Blade"), eGearRarity::Common, 1);
    DB_PlayerGearInventory* dragon = gear->GrantGear(Gear("Dragon Blade"), eGearRarity::Rare, 1);
    int loadouts = 0;
    gear->ActionLoadoutChanged.Subscribe([&] { ++loadouts; });
    ASSERT_TRUE(gear->Equip(king));
    ASSERT_TRUE(gear->Equip(dragon));
    EXPECT_FALSE(king->IsEquipped());
    EXPECT_EQ(gear->GetEquipped(eGearSlotType::Weapon), dragon);
    // The first equip notifies once. The second notifies twice, once for clearing the King Blade
    // and once for putting on the Dragon Blade, which makes 1 + 2 = 3.
    EXPECT_EQ(loadouts, 3) << "the second equip clears the slot first";
    gear->Unequip(eGearSlotType::Helmet);
    EXPECT_EQ(loadouts, 3) << "an empty slot neither saves nor notifies";
    gear->UnequipAll();
    EXPECT_TRUE(gear->GetAllEquipped().empty());
}

// One starting stack and what quick merge should leave of it. expectMerges is the total over all
// passes, and after lists just the rarities to check, where 0 also stands for a deleted row.
struct MergeCase {
    const char* what;
    int copies;
    eGearRarity rarity;
    int expectMerges;
    std::vector<std::pair<eGearRarity, int>> after;
};

// Three copies make one piece of the next rarity. Nine Common copies take three merges to become 3
// Rare, and those Rare copies take one more to become 1 Epic, hence 4 merges. Six copies stop
// after two merges, because the 2 Rare copies are too few to go on.
TEST_F(GearManagerTest, QuickMergeRescansUntilNoStackHasThreeCopies) {
    const std::vector<MergeCase> cases = {
        {"six copies merge twice", 6, eGearRarity::Common, 2, {{eGearRarity::Common, 0}, {eGearRarity::Rare, 2}}},
        {"nine copies chain into an Epic", 9, eGearRarity::Common, 4, {{eGearRarity::Rare, 0}, {eGearRarity::Epic, 1}}},
        {"four copies leave one", 4, eGearRarity::Rare, 1, {{eGearRarity::Rare, 1}, {eGearRarity::Epic, 1}}},
        {"the top rarity never merges", 5, eGearRarity::Mythic, 0, {{eGearRarity::Mythic, 5}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one gear and one database, so leftovers would join the next case's
        // stacks. The 2 Rare copies of the first case would turn the second case's 3 into 5.
        // Deleting index 0 until the count is 0 avoids stepping through a table that shrinks.
        while (DB_PlayerGearInventory::CountEntities() > 0)
            DB_PlayerGearInventory::MetaDefault()->DeleteRow(DB_PlayerGearInventory::GetEntity(0));
        GearManager* gear = Manager();
        gear->GrantGear(Gear("Robot Boots"), c.rarity, c.copies);
        // The yes-or-no query must agree with what the merge then does: true before a case that
        // merges, false for the Mythic stack, and false for every case once merging has finished.
        EXPECT_EQ(gear->HasQuickMergeable(), c.expectMerges > 0);
        EXPECT_EQ(gear->TryQuickMergeAll(), c.expectMerges);
        for (const auto& [rarity, copies] : c.after) EXPECT_EQ(Copies(gear, "Robot Boots", rarity), copies);
        EXPECT_FALSE(gear->HasQuickMergeable());
    }
}

// The equipped row is the very stack that gets consumed, so the equipped state has to move to the
// merged row or the Armor slot would end up empty.
TEST_F(GearManagerTest, MergingAnEquippedStackEquipsTheMergedPieceAndDeletesAnEmptyStack) {
    GearManager* gear = Manager();
    DB_PlayerGearInventory* stack = gear->GrantGear(Gear("Demon Armor"), eGearRarity::Common, 3);
    gear->Equip(stack);
    ASSERT_TRUE(gear->TryMerge(Gear("Demon Armor"), eGearRarity::Common));
    EXPECT_EQ(gear->GetOwned(Gear("Demon Armor"), eGearRarity::Common), nullptr) << "three of three consumed";
    const DB_PlayerGearInventory* merged = gear->GetEquipped(eGearSlotType::Armor);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Rarity(), eGearRarity::Rare);
    // The Common row is gone and the Rare one took its place, so exactly one row remains.
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 1);
}

TEST_F(GearManagerTest, AMergeOfLockedGearConsumesNothing) {
    GearManager* gear = Manager();
    // The copies are granted while Alien is still open, because a grant to a locked set returns
    // null and there would be no stack to test.
    DB_PlayerGearInventory* stack = gear->GrantGear(Gear("Alien Helm"), eGearRarity::Rare, 3);
    int merges = 0;
    gear->ActionGearMerged.Subscribe([&](DB_Gear*, eGearRarity) { ++merges; });
    Lock(eGearSet::Alien);
    EXPECT_FALSE(gear->TryMerge(Gear("Alien Helm"), eGearRarity::Rare));
    // The quick merge must skip the locked stack too, although its 3 copies would otherwise be
    // enough. The stack keeps its copies, no Epic row appears and no merge event is raised.
    EXPECT_EQ(gear->TryQuickMergeAll(), 0);
    EXPECT_EQ(stack->DuplicateCount(), 3);
    EXPECT_EQ(Copies(gear, "Alien Helm", eGearRarity::Epic), 0);
    EXPECT_EQ(merges, 0);
}

// The level belongs to the slot and is shared by both weapons, while the cap comes from the rarity
// of the row passed in. Owning a better piece for the same slot therefore doesn't help the Base
// row.
TEST_F(GearManagerTest, SlotLevelsPayTheirCostAndStopAtTheCapOfTheRowsRarity) {
    GearManager* gear = Manager();
    auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
    DB_GearSlotConfig* slot = GearSlotConfigResolver::GetSlotRow(eGearSlotType::Weapon);
    slot->SetCurrentLevel(0);
    DB_PlayerGearInventory* base = gear->GrantGear(Gear("King Blade"), eGearRarity::Base, 1);
    gear->GrantGear(Gear("Dragon Blade"), eGearRarity::Mythic, 1);
    // The balance is far more than the upgrades need, so the cap is what ends the run and not the
    // cost.
    wallet->SetBalance(DB_Currency::E_GearStone(), 1'000'000);
    int loadouts = 0;
    gear->ActionLoadoutChanged.Subscribe([&] { ++loadouts; });
    const int cap = GearSlotConfigResolver::GetMaxLevel(eGearSlotType::Weapon, eGearRarity::Base);
    // The return value is the number of levels gained. Since a stored 0 counts as level 1, a cap
    // of 10 would give 9.
    EXPECT_EQ(gear->TryUpgradeToMaxLevel(base, "test", "test", nullptr), cap - 1) << "stored 0 reads as level 1";
    EXPECT_EQ(gear->GetSlotLevel(eGearSlotType::Weapon), cap);
    // The whole run of upgrades raises a single loadout notification, not one per level.
    EXPECT_EQ(loadouts, 1);
    EXPECT_FALSE(gear->TryUpgradeLevel(base, "test", "test", nullptr, true))
        << "the Mythic piece does not lift the Base cap";

    wallet->SetBalance(DB_Currency::E_GearStone(), 0);
    // The Mythic row is used here so that the Base cap can't be the reason for the refusal; with
    // the balance at 0, the missing stones are. The level must stay where it was.
    DB_PlayerGearInventory* mythic = gear->GetOwned(Gear("Dragon Blade"), eGearRarity::Mythic);
    EXPECT_FALSE(gear->TryUpgradeLevel(mythic, "test", "test", nullptr, true)) << "no stones, no level";
    EXPECT_EQ(gear->GetSlotLevel(eGearSlotType::Weapon), cap);
}

// Set bonuses: the newest eligible set wins, the old one's false comes before the new one's true,
// on the manager's action and on the event bus alike.
TEST_F(GearManagerTest, TheNewestCompletedSetTakesTheBonus) {
    // Three pieces per set lets two sets be eligible at once, because the six slots split evenly:
    // Robot takes Blade, Gauntlets and Boots, and Alien takes Armor, Helm and Earring.
    Require(eGearSet::Robot, 3);
    Require(eGearSet::Alien, 3);
    EquipPieces("Robot", {"Blade", "Gauntlets", "Boots"});
    EXPECT_TRUE(Manager()->IsSetBonusActive(eGearSet::Robot));
    EXPECT_EQ(Manager()->GetWoodGateExtraFill(), 3);
    EquipPieces("Alien", {"Armor", "Helm", "Earring"});
    // Completing Alien switches Robot off before Alien goes on, so a listener that applies the
    // events in order never holds two bonuses at once.
    const Events expected = {{eGearSet::Robot, true}, {eGearSet::Robot, false}, {eGearSet::Alien, true}};
    EXPECT_EQ(actionEvents, expected);
    EXPECT_EQ(busEvents, expected);
    EXPECT_TRUE(Manager()->IsSetBonusActive(eGearSet::Alien));
    EXPECT_EQ(Manager()->GetCraftGateExtraWeapons(), 2);
    // The Robot gate bonus falls from 3 back to 0 although its three pieces are still equipped,
    // since the effect follows the active set and not the eligible ones.
    EXPECT_EQ(Manager()->GetWoodGateExtraFill(), 0);

    // Losing a piece of the active set drops the bonus; the still-eligible Robot set stays off.
    Manager()->Unequip(eGearSlotType::Helmet);
    // Without the Helm only two Alien pieces are left, one short of the required three. Robot is
    // not picked in its place, so no set is active until something selects one.
    EXPECT_EQ(busEvents.back(), std::make_pair(eGearSet::Alien, false));
    EXPECT_TRUE(Manager()->GetActiveSetBonuses().empty());
    EXPECT_TRUE(Manager()->IsSetEligible(eGearSet::Robot));
}

// King and Demon both have three pieces equipped, so this is a tie, and King is the set expected
// to win it.
TEST_F(GearManagerTest, BootPicksTheSetWithMostPiecesAndClearsAStaleSelection) {
    Require(eGearSet::King, 3);
    Require(eGearSet::Demon, 3);
    // Equip rows directly, as a loaded save would have them, with a stale Titan selection.
    auto put = [](const char* name) {
        // The rows are filled in without Equip, which would need the manager and so run its boot
        // step before the saved state is complete.
        DB_PlayerGearInventory* row = DB_PlayerGearInventory::NewEntity();
        row->SetGear(DB_Gear::GetEntity(std::string_view(name)));
        row->SetDuplicateCount(1);
        row->SetIsEquipped(true);
    };
    for (const char* name :
         {"King Blade", "King Gauntlets", "King Boots", "Demon Armor", "Demon Helm", "Demon Earring"})
        put(name);
    // No Titan piece is equipped, so an active flag on that set can't be valid and boot has to
    // clear it.
    Vexa::Game::Components::Gear::GearSetConfig::GetSetRow(eGearSet::Titan)->SetIsActive(true);
    // This call is made for its side effect: creating the manager runs the set selection and
    // raises the events checked below.
    Manager();
    // King appears twice because the selection announces it once and the end of creation announces
    // it again. Listeners have to accept a repeated true for the same set.
    const Events expected = {{eGearSet::Titan, false}, {eGearSet::King, true}, {eGearSet::King, true}};
    EXPECT_EQ(busEvents, expected) << "deactivate, activate, then the creation re-announce";
    EXPECT_FALSE(Vexa::Game::Components::Gear::GearSetConfig::GetIsActive(eGearSet::Titan));
    EXPECT_EQ(Manager()->GetGiantTroopScale(), 1.5f);

    // Toggling off leaves the neutral values; a level start re-announces only an active bonus.
    EXPECT_TRUE(Manager()->TryToggleSetBonus(eGearSet::King));
    EXPECT_EQ(Manager()->GetGiantTroopScale(), 1.f);
    // With King toggled off no bonus is active, so the level start must leave the number of bus
    // events unchanged.
    const size_t before = busEvents.size();
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
    EXPECT_EQ(busEvents.size(), before);
    EXPECT_TRUE(Manager()->TryToggleSetBonus(eGearSet::Demon));
    // The factor and the percentage describe the same Demon bonus in two forms: 50 percent extra
    // is a factor of 1 + 50 / 100 = 1.5.
    EXPECT_FLOAT_EQ(Manager()->GetCashSetBonusMultiplierFactor(), 1.5f);
    EXPECT_FLOAT_EQ(Manager()->GetIncomeAndDiamondBonusPercent(), 50.f);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
    EXPECT_EQ(busEvents.back(), std::make_pair(eGearSet::Demon, true));
}

TEST_F(GearManagerTest, SetBonusPayloadsParseOnlyWithTheirOwnTypes) {
    eGearSet set;
    bool active;
    const Vexa::Core::EventPayload good{{"gearSet", eGearSet::Dragon}, {"isActive", true}};
    // An int 1 is not accepted as true. The flag must be stored as a bool, so a sender that passes
    // a number has its whole event rejected.
    const Vexa::Core::EventPayload intFlag{{"gearSet", eGearSet::Dragon}, {"isActive", 1}};
    const Vexa::Core::EventPayload missing{{"gearSet", eGearSet::Dragon}};
    EXPECT_TRUE(Vexa::Game::Components::Gear::GearSetBonusEvents::TryParse(&good, set, active));
    EXPECT_EQ(set, eGearSet::Dragon);
    EXPECT_FALSE(Vexa::Game::Components::Gear::GearSetBonusEvents::TryParse(&intFlag, set, active));
    // set still held Dragon from the successful parse above. Reading King now shows that a failed
    // parse overwrites the outputs, so callers must check the result and can't count on their old
    // values surviving.
    EXPECT_EQ(set, eGearSet::King) << "outputs start over on a failed parse";
    EXPECT_FALSE(Vexa::Game::Components::Gear::GearSetBonusEvents::TryParse(&missing, set, active));
    EXPECT_FALSE(Vexa::Game::Components::Gear::GearSetBonusEvents::TryParse(nullptr, set, active));
}

// Chests: the shipped Rare chest guarantees a Rare piece every tenth open, counted per chest type.
TEST_F(GearManagerTest, TheTenthOpenIsThePityDropAndResetsTheCounter) {
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    // The reward positions and counter values below are worked out for a guarantee every 10 opens,
    // so the test stops here if the table says otherwise.
    ASSERT_EQ(chest->GuaranteeEveryOpens(), 10);
    // Only gear stones drop by weight, so every gear reward is the pity drop.
    for (DB_GearChestDrop* drop : chest->GearChestDrop())
        if (drop->DropType() != eGearChestDropType::GearStone) drop->SetWeight(0);
    DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    settings->SetRareChestOpenCount(0);
    // A value other than 0 makes it visible if opening the Rare chest were to change or reset the
    // Epic counter.
    settings->SetEpicChestOpenCount(3);
    std::vector<std::pair<DB_GearChest*, int>> opened;
    Manager()->ActionChestOpened.Subscribe([&](DB_GearChest* c, int n) { opened.emplace_back(c, n); });

    // Ten opens in one call still count one by one, so the guarantee falls on the last of them,
    // index 9.
    const auto rewards = Manager()->OpenChest(chest, 10, "Shop", "Shop", nullptr);
    ASSERT_EQ(rewards.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(rewards[static_cast<size_t>(i)].IsGearStone) << i;
    EXPECT_FALSE(rewards[9].IsGearStone);
    EXPECT_EQ(rewards[9].Rarity, eGearRarity::Rare);
    EXPECT_EQ(rewards[9].Amount, 1);
    // Nine opens pay 15 stones each, 135 in all. The tenth gives a gear piece and adds no stones.
    EXPECT_EQ(Stones(), 9 * 15);
    EXPECT_EQ(settings->RareChestOpenCount(), 0);
    EXPECT_EQ(settings->EpicChestOpenCount(), 3) << "the Epic counter is its own";
    // With the counter back at 0, the full ten opens lie ahead again.
    EXPECT_EQ(GearChestDropConfig::GetOpensUntilPity(chest), 10);
    EXPECT_EQ(opened, (std::vector<std::pair<DB_GearChest*, int>>{{chest, 10}}));

    Manager()->OpenChest(chest, 1, "Shop", "Shop", nullptr);
    EXPECT_EQ(settings->RareChestOpenCount(), 1) << "the eleventh open starts the next cycle";
    // Opening 0 chests returns an empty list and raises nothing, so opened holds just the entries
    // for the batch of ten and the single open.
    EXPECT_TRUE(Manager()->OpenChest(chest, 0, "Shop", "Shop", nullptr).empty());
    EXPECT_EQ(opened.size(), 2u) << "no open, no notification";
}

// A pity counter saved at the largest int does not wrap below 0: the next open of a chest with a
// guarantee is the guaranteed one, and a chest without one leaves its counter at the top.
TEST_F(GearManagerTest, ChestCountersSavedAtTheLargestIntStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    // A chest without a guarantee is added so that the loop below also covers the branch where the
    // counter is never reset.
    DB_GearChest* unguarded = DB_GearChest::NewEntity([](DB_GearChest* r) {
        r->Setname("Test Chest Without Guarantee");
        r->SetGuaranteeEveryOpens(0);
    });
    // The new chest needs a drop row to open at all; as its sole row with weight, this one is what
    // gets drawn.
    DB_GearChestDrop::NewEntity(unguarded)->SetWeight(1);
    // Mirrors which counter a chest uses: Epic chests have their own, and every other type falls
    // to the Rare one.
    const auto counterOf = [&](const DB_GearChest* chest) {
        return chest->ChestType() == eGearChestType::Epic ? settings->EpicChestOpenCount()
                                                          : settings->RareChestOpenCount();
    };
    int guarded = 0;
    DB_GearChest::ForEachEntity([&](DB_GearChest* chest) {
        SCOPED_TRACE(chest->name());
        // Both counters are set again for each chest, because opening the chest before may have
        // reset one of them to 0.
        settings->SetRareChestOpenCount(kMax);
        settings->SetEpicChestOpenCount(kMax);
        const auto rewards = Manager()->OpenChest(chest, 1, "Shop", "Shop", nullptr);
        if (chest->GuaranteeEveryOpens() < 1) {
            // One more open would take INT_MAX past the range of int. The counter has to stay at
            // the top, since without a guarantee nothing brings it back to 0.
            EXPECT_EQ(counterOf(chest), kMax);
            return;
        }
        // Counts the chests that reach the checks below, so the test can't pass by finding none
        // with a guarantee.
        ++guarded;
        EXPECT_EQ(counterOf(chest), 0) << "the open was the guaranteed one";
        ASSERT_EQ(rewards.size(), 1u);
        // The guaranteed reward may be stones or gear depending on the chest's own row, so the
        // expectation is read from the chest. A rarity is compared just for gear.
        EXPECT_EQ(rewards[0].IsGearStone, chest->GuaranteedDropType() == eGearChestDropType::GearStone);
        if (!rewards[0].IsGearStone) {
            EXPECT_EQ(rewards[0].Rarity, GearChestDropConfig::ResolvePityGrantRarity(chest));
        }
        EXPECT_EQ(GearChestDropConfig::GetOpensUntilPity(chest), chest->GuaranteeEveryOpens());
    });
    EXPECT_GE(guarded, 2) << "the shipped Rare and Epic chests";
}

// The rewarded-ad claims of every chest card stop at the largest int: a wrapped count would give
// the day's ads back.
TEST_F(GearManagerTest, RewardedAdClaimsSavedAtTheLargestIntKeepTheDayUsedUp) {
    using Vexa::Game::Components::Gear::GearChestShopItemResolver;
    using Vexa::Game::Components::Gear::GearChestShopPhaseHelper;
    int walked = 0;
    DB_ShopItem::ForEachEntity([&](DB_ShopItem* item) {
        DB_GearChest* chest = nullptr;
        // Shop items that sell something other than a gear chest are skipped here and don't count
        // as walked.
        if (!GearChestShopItemResolver::TryGetGearChest(item, chest)) return;
        SCOPED_TRACE(item->name());
        ++walked;
        // A known limit and reset time keep the result independent of the table's values: the
        // saved count is far above 5, so the ads must read as used up.
        chest->SetRewardedAdDailyLimit(5);
        chest->SetRewardedAdResetHours(6);
        // The first claim comes before FindPurchasedRow because that result is dereferenced
        // straight away, and the row has to exist by then.
        GearChestShopPhaseHelper::RecordRewardedAdClaim(item);
        GearChestShopPhaseHelper::FindPurchasedRow(item)->SetPurchasedAmount(std::numeric_limits<int>::max());
        // This claim arrives with the count already at INT_MAX. Adding 1 with wrap-around would
        // give a negative count, which is below the limit of 5 and would open the ads again.
        GearChestShopPhaseHelper::RecordRewardedAdClaim(item);
        EXPECT_EQ(GearChestShopPhaseHelper::GetRewardedAdsConsumed(item), std::numeric_limits<int>::max());
        EXPECT_FALSE(GearChestShopPhaseHelper::HasRewardedAdsRemaining(item, chest));
        EXPECT_TRUE(GearChestShopPhaseHelper::IsRewardedAdBlocked(item, chest));
    });
    EXPECT_GE(walked, 2) << "the shipped Rare and Epic chest cards";
}

// What a gear-stone pity drop pays: the first gear-stone row's amount, at least one; a chest
// without such a row pays one.
TEST_F(GearManagerTest, AGearStonePityDropPaysTheFirstGearStoneRowsAmount) {
    using Vexa::Game::Managers::GearManager;
    const int stone = static_cast<int>(eGearChestDropType::GearStone);
    struct Case {
        std::vector<std::int32_t> stoneRows;
        int paid;
    };
    // The pairs 25, 40 and 40, 25 show that row order decides, not the smallest or largest amount.
    // In 0, 40 the first row still decides and is raised to 1, so the 40 is not used as a
    // fallback. A negative amount is raised to 1 as well.
    const Case cases[] = {{{}, 1}, {{25, 40}, 25}, {{40, 25}, 40}, {{0, 40}, 1}, {{-3}, 1}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a new chest, so the drop rows of earlier cases can't be found first.
        DB_GearChest* chest =
            DB_GearChest::NewEntity([&](DB_GearChest* r) { r->Setname("Test Chest " + std::to_string(++n)); });
        DB_GearChestDrop* item = DB_GearChestDrop::NewEntity(chest);
        // This row comes ahead of the stone rows. A lookup that ignored the drop type would return
        // 7 in every case.
        item->SetDropType(eGearChestDropType::CommonItem);
        item->SetAmount(7);  // another kind's amount does not count
        for (std::int32_t amount : c.stoneRows) {
            DB_GearChestDrop* row = DB_GearChestDrop::NewEntity(chest);
            row->SetDropType(eGearChestDropType::GearStone);
            row->SetAmount(amount);
        }
        EXPECT_EQ(GearManager::FindDropAmountForType(chest, stone), c.paid) << "case " << n;
    }
    EXPECT_EQ(GearManager::FindDropAmountForType(nullptr, stone), 1);
}

TEST_F(GearManagerTest, WeightedDropsFollowTheTableAndItsRarityRules) {
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Epic Chest"));
    // Turning the guarantee off makes all 20 rewards come from the weighted roll, so a pity drop
    // can't hide a wrong draw.
    chest->SetGuaranteeEveryOpens(0);
    const std::vector<DB_GearChestDrop*> drops = chest->GearChestDrop();
    // Only the Rare-item row with an explicit Epic rarity has weight.
    for (DB_GearChestDrop* drop : drops) drop->SetWeight(drop->GrantRarity() == eGearRarity::Epic ? 5 : 0);
    const auto rewards = Manager()->OpenChest(chest, 20, "Shop", "Shop", nullptr);
    ASSERT_EQ(rewards.size(), 20u);
    for (const auto& r : rewards) {
        EXPECT_FALSE(r.IsGearStone);
        EXPECT_EQ(r.Rarity, eGearRarity::Epic);
    }
    EXPECT_EQ(DB_PlayerGearSettings::E_Default()->EpicChestOpenCount(), 20) << "counted even without pity";

    // With every weight at 0 there is nothing to draw by, and the roll falls back to the first row
    // in table order instead of returning null.
    for (DB_GearChestDrop* drop : drops) drop->SetWeight(0);
    EXPECT_EQ(GearManager::RollWeightedDrop(chest), drops.front()) << "no positive weight picks the first row";
}

// Weights near the int limit sum past it: the roll, the drop-table text and the drop-chance
// sections all read the 64-bit total, so a row without weight is never drawn and the chances split
// evenly between the heavy rows.
TEST_F(GearManagerTest, HeavyWeightsSumPastTheIntLimitInEveryReader) {
    constexpr std::int32_t M = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::vector<std::int32_t> weights;  // the Rare Chest's rows: Base, Common, Rare, Gear Stone
        const char* shown;                  // the drop-table text's share of each heavy row
    };
    // Two weights of M add up to 4294967294, twice what an int can hold, and share the total 50 to
    // 50. Three of them give 33.3 percent each. In the last case the shares are about 40, 40 and
    // 20 percent, so no single figure fits every row.
    const Case cases[] = {{{0, M, M, 0}, ": 50%"}, {{0, M, M, M}, ": 33.3%"}, {{0, M - 1, M, 1 << 30}, ""}};
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    // The guarantee is off, so that a pity drop can't count as a draw of a row whose weight is 0.
    chest->SetGuaranteeEveryOpens(0);
    const std::vector<DB_GearChestDrop*> drops = chest->GearChestDrop();
    ASSERT_EQ(drops.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        int heavy = 0;
        double sum = 0.0;
        for (std::size_t i = 0; i < drops.size(); ++i) {
            drops[i]->SetWeight(c.weights[i]);
            heavy += c.weights[i] > 0 ? 1 : 0;
            // The total is kept as a double, which holds these sums exactly, so the expected
            // percentages don't suffer from the overflow under test.
            sum += c.weights[i];
        }
        std::vector<int> drawn(drops.size(), 0);
        for (const auto& reward : Manager()->OpenChest(chest, 60, "Shop", "Shop", nullptr)) {
            // Turns a reward back into the row it came from. This works because the first three
            // rows are in the order of the rarity enum, with the stones row after them at index 3.
            const std::size_t row = reward.IsGearStone ? 3u : static_cast<std::size_t>(reward.Rarity);
            ASSERT_LT(row, drops.size());
            ++drawn[row];
        }
        for (std::size_t i = 0; i < drops.size(); ++i) {
            if (c.weights[i] == 0) {
                EXPECT_EQ(drawn[i], 0) << "row " << i << " has no weight";
            } else if (c.weights[i] > M / 2) {
                // M / 2 is 1073741823, so 1 << 30 just passes and each heavy row is checked. The
                // rarest has a share of about 20 percent; missing it in 60 independent draws has a
                // chance of 0.8^60, roughly 1.5 in a million.
                EXPECT_GT(drawn[i], 0) << "row " << i << " is never drawn";
            }
        }

        const std::string text = GearChestDropConfig::BuildDropTableRichText(chest);
        // A total that wrapped below 0 would print negative shares, so a minus sign anywhere in
        // the text means overflow.
        EXPECT_EQ(text.find('-'), std::string::npos) << text;
        if (*c.shown != '\0') {
            int lines = 0;
            // The search resumes one character after each hit, so the count is the number of rows
            // that show this share.
            for (std::size_t at = text.find(c.shown); at != std::string::npos; at = text.find(c.shown, at + 1)) ++lines;
            EXPECT_EQ(lines, heavy) << text;
        }
        const auto sections = GearChestDropTableBuilder::BuildSections(chest);
        ASSERT_EQ(static_cast<int>(sections.size()), heavy);
        float percents = 0.f;
        std::size_t k = 0;
        for (std::size_t i = 0; i < drops.size(); ++i) {
            // Rows without weight get no section, so k moves on separately from i and just for
            // rows that have one. The sections keep the order of the drop rows.
            if (c.weights[i] < 1) continue;
            EXPECT_NEAR(sections[k].SectionProbabilityPercent, 100.0 * c.weights[i] / sum, 0.01) << "row " << i;
            percents += sections[k++].SectionProbabilityPercent;
        }
        EXPECT_NEAR(percents, 100.f, 0.01f);
    }
}

TEST_F(GearManagerTest, ChestsWithoutSettingsRowAreRefusedWithALoggedError) {
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    // The settings row holds the open counters. It is deleted before the first open, so the
    // request has nowhere to count.
    DB_PlayerGearSettings::MetaDefault()->DeleteRow(DB_PlayerGearSettings::E_Default());
    std::vector<std::string> errors;
    engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(text);
        });
    EXPECT_TRUE(Manager()->OpenChest(chest, 3, "Shop", "Shop", nullptr).empty());
    // Three opens are asked for but one error is logged, so the request is refused as a whole and
    // no gear is granted.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Default"), std::string::npos);
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 0);
}

TEST_F(GearManagerTest, TheSaveKeepsGearCountersAndTheSelectedSet) {
    Require(eGearSet::Dragon, 2);
    EquipPieces("Dragon", {"Blade", "Helm"});
    // An unequipped stack with several copies checks that rarity and count are saved too, and not
    // just the equipped pieces.
    Manager()->GrantGear(Gear("Titan Boots"), eGearRarity::Epic, 4);
    DB_PlayerGearSettings::E_Default()->SetRareChestOpenCount(7);
    const std::string bytes = tabledb::SaveData::Write(*shipped.db);

    // A fresh start: the player state back to the shipped values, then the saved bytes merged in.
    while (DB_PlayerGearInventory::CountEntities() > 0)
        DB_PlayerGearInventory::MetaDefault()->DeleteRow(DB_PlayerGearInventory::GetEntity(0));
    // The counter and the active flags are cleared so that the values found after the merge can
    // only have come from the saved bytes.
    DB_PlayerGearSettings::E_Default()->SetRareChestOpenCount(0);
    DB_GearSet::ForEachEntity([](DB_GearSet* row) { row->SetIsActive(false); });
    tabledb::SaveData::Merge(*shipped.db, bytes);
    EXPECT_EQ(DB_PlayerGearSettings::E_Default()->RareChestOpenCount(), 7);
    EXPECT_TRUE(Vexa::Game::Components::Gear::GearSetConfig::GetIsActive(eGearSet::Dragon));
    int equipped = 0, titan = 0;
    // Reads the rows directly instead of asking the manager, so the result shows what the merge
    // wrote to the table.
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        equipped += row->IsEquipped() ? 1 : 0;
        if (row->Gear() && row->Gear()->name() == "Titan Boots" && row->Rarity() == eGearRarity::Epic)
            titan = row->DuplicateCount();
    });
    EXPECT_EQ(equipped, 2);
    EXPECT_EQ(titan, 4);
}

}  // namespace

#include "game/finish/LevelEndColumnController.h"
#include "game/track/CurrencyCollectibleController.h"

namespace {

// The Demon set pays more Cash and Diamond on the level-end columns and the currency stacks.
TEST_F(GearManagerTest, TheDemonSetRaisesWhatColumnsAndStacksPay) {
    using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
    using Vexa::Game::Components::LevelEnd::LevelEndColumnController;
    // The multiplier is measured before the set is on, so the test checks the relative change and
    // doesn't depend on the value it starts from.
    const float before = CurrencyCollectibleController::GetIncomeMultiplier();
    EXPECT_EQ(LevelEndColumnController::ApplyGearDiamondBonus(3), 3);
    Require(eGearSet::Demon, 2);
    EquipPieces("Demon", {"Blade", "Boots"});
    ASSERT_TRUE(Manager()->IsSetBonusActive(eGearSet::Demon));
    EXPECT_EQ(LevelEndColumnController::ApplyGearDiamondBonus(3), 5) << "3 x 1.5 rounded up";
    EXPECT_FLOAT_EQ(CurrencyCollectibleController::GetIncomeMultiplier(), before * 1.5f);
    Manager()->Unequip(eGearSlotType::Boots);
    // With Boots off, one Demon piece is left of the required two, so the bonus ends and 3
    // diamonds pay 3 again.
    EXPECT_EQ(LevelEndColumnController::ApplyGearDiamondBonus(3), 3);
}

}  // namespace
