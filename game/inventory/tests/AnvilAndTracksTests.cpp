/*
 * Tests the anvil's ladder of crafts and the incremental tracks against a small era that each test
 * builds for itself. The anvil tests add rungs with a given number of crafts, then craft, grant or
 * pay, and compare the level, the counts, the inventory rows and the announcements. The track
 * tests add steps of value and cost and read them back through the property's computed fields or
 * the experience calls. Order matters within a test, since later expectations build on counts and
 * balances left by earlier calls.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "game/inventory/AnvilManager.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/tests/InventoryFixture.h"

using Vexa::Game::Components::Anvil::AnvilManager;
using Vexa::Game::Components::StatsIncremental::IncrementalManager;
namespace Incremental = Vexa::Game::Components::Incremental;

namespace {

// The manager is created after the base constructor has run, so the event bus, the era and the
// emptied rows are already there.
struct AnvilFixture : InventoryFixture {
    AnvilManager* anvil = engine::GameObject::Create("AnvilManager")->AddComponent<AnvilManager>();
};

TEST_F(AnvilFixture, LevelSkipsRungsWithoutCostsAndTheLastRungStays) {
    Rung("A", 3, 3);
    Rung("B", 2, 1);
    Rung("C", 0);
    Rung("D", 4);
    int levelUps = 0;
    anvil->ActionAnvilLevelUp.Subscribe([&](int value) {
        EXPECT_EQ(value, 0);
        ++levelUps;
    });
    // Levels count from one: A is used up at 3 of 3 and B has one of its two crafts left, which
    // gives level 2.
    EXPECT_EQ(era->AnvilLevel(), 2);
    EXPECT_EQ(anvil->GetCurrentAnvilWeaponOrNull(), Weapon("B"));
    anvil->IncrementCraftedAmount();
    // The craft fills B to 2 of 2, and C has no costs to pay, so the level goes from 2 straight to
    // 4.
    EXPECT_EQ(era->AnvilLevel(), 4);
    EXPECT_EQ(anvil->GetCurrentAnvilWeaponOrNull(), Weapon("D"));

    for (int i = 0; i < 4; ++i) anvil->IncrementCraftedAmount();
    // Four crafts use up D. Level 5 is one past the four rungs, while the current weapon stays
    // that of the last rung.
    EXPECT_EQ(era->AnvilLevel(), 5);
    EXPECT_EQ(anvil->GetCurrentAnvilWeaponOrNull(), Weapon("D"));
    // Five counted crafts have finished both B and D by now, and none of them raised the action.
    EXPECT_EQ(levelUps, 0);
    anvil->IncrementCraftedAmount();  // ladder done: announced, nothing counted
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(era->Anvil()[3]->CraftedAmount(), 4);
    // A saved count at the top of its range neither wraps on a craft nor on a batch.
    era->Anvil()[3]->SetCraftedAmount(INT_MAX);
    anvil->IncrementCraftedAmount();
    anvil->CraftItems({Weapon("D")}, false, false);
    // One from the craft on the finished ladder above, one from the single craft and one from the
    // batch.
    EXPECT_EQ(levelUps, 3);
    EXPECT_EQ(era->Anvil()[3]->CraftedAmount(), INT_MAX);
}

TEST_F(AnvilFixture, GrantsAnnounceCopiesAndRefuseBadCounts) {
    std::vector<std::vector<DB_Weapons*>> grants;
    anvil->ActionItemsCrafted.Subscribe([&](bool temporary, const std::vector<DB_Weapons*>& weapons) {
        EXPECT_TRUE(temporary);
        grants.push_back(weapons);
    });
    anvil->GrantTemporaryWeaponsFromCurrentAnvil(2);  // no rungs: no weapon
    // An era without rungs reads as level 1, not 0.
    EXPECT_EQ(era->AnvilLevel(), 1);
    Rung("A", 3);
    anvil->GrantTemporaryWeaponsFromCurrentAnvil(0);
    anvil->GrantTemporaryWeaponsFromCurrentAnvil(-1);
    anvil->GrantTemporaryWeaponsFromCurrentAnvil(3);
    // Stops the test here on a mismatch, since the next line reads the first entry. The grants
    // without a rung, of zero and of minus one must have announced nothing.
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0], (std::vector<DB_Weapons*>(3, Weapon("A"))));
    // A grant announces the weapons but writes no row of the run's inventory.
    EXPECT_EQ(DB_PlayerWeaponInventoryTemporary::FindEntity([](auto* r) { return r->Weapon() != nullptr; }), nullptr);
}

// The cash craft pays the rung's next price and writes the weapon into the first empty permanent
// row; a batch counts its size at once, or nothing when that passes the rung's crafts.
TEST_F(AnvilFixture, TheCashCraftPaysTheNextPriceAndTheBatchCountsItsCrafts) {
    engine::testing::LogCapture log;
    auto* wallet = engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
    DB_Currency* cash = DB_Currency::E_Cash();
    DB_Anvil* a = Rung("A", 2);
    Rung("B", 3);
    // Rung sets amounts without a currency, here 10 and 20, so the wallet needs to be told what
    // A's prices are paid in.
    for (DB_AnvilCraftCosts* cost : a->CraftCosts()) cost->SetCurrency(cash);
    // Row 0 is taken, so the first craft must land in row 1 and leave row 2 for later.
    Fill<DB_PlayerWeaponInventory>({"B", "", ""});
    std::vector<std::pair<bool, std::size_t>> crafted;
    anvil->ActionItemsCrafted.Subscribe([&](bool temporary, const std::vector<DB_Weapons*>& weapons) {
        crafted.emplace_back(temporary, weapons.size());
    });
    int levelUps = 0;
    anvil->ActionAnvilLevelUp.Subscribe([&](int) { ++levelUps; });
    // Enough for the first price but not for both: 25 - 10 leaves 15, short of the 20 asked next.
    wallet->SetBalance(cash, 25);

    EXPECT_TRUE(anvil->TryToCraftWithCash());  // price 10
    EXPECT_EQ(wallet->GetBalance(cash)->Amount(), 15);
    EXPECT_EQ(a->CraftedAmount(), 1);
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(1)->Weapon(), Weapon("A"));
    EXPECT_FALSE(anvil->TryToCraftWithCash());  // price 20 against 15: refused, nothing spent
    EXPECT_EQ(wallet->GetBalance(cash)->Amount(), 15);
    EXPECT_EQ(a->CraftedAmount(), 1);
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(2)->Weapon(), nullptr);
    EXPECT_TRUE(log.HasLine("[AnvilManager] Not enough Cash to craft Test A."));
    // One permanent craft of one weapon; the refused one announced nothing.
    EXPECT_EQ(crafted, (std::vector<std::pair<bool, std::size_t>>{{false, 1}}));

    // Two more on a rung with one craft left: written, not counted, announced as a level-up.
    anvil->CraftItems({Weapon("A"), Weapon("A")}, false, false);
    // 1 + 2 would pass A's two crafts, so the batch is not counted even in part.
    EXPECT_EQ(a->CraftedAmount(), 1);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(2)->Weapon(), Weapon("A"));
    // The batch takes the empty row 2 and goes on to row 3, past the three slots named in Fill.
    EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(3)->Weapon(), Weapon("A"));
    // The run's inventory takes a batch without counting it.
    anvil->CraftItems({Weapon("A")}, true, true);
    EXPECT_EQ(a->CraftedAmount(), 1);
    // The fixture emptied the run's rows, so the first empty one is row 0.
    EXPECT_EQ(DB_PlayerWeaponInventoryTemporary::GetEntity(0)->Weapon(), Weapon("A"));
    EXPECT_EQ(crafted.back(), (std::pair<bool, std::size_t>{true, 1}));

    wallet->SetBalance(cash, 100);
    EXPECT_TRUE(anvil->TryToCraftWithCash());  // the last price moves the anvil on to B
    // The price is still A's second, 100 - 20 = 80, because neither batch moved the count.
    EXPECT_EQ(wallet->GetBalance(cash)->Amount(), 80);
    EXPECT_EQ(era->AnvilLevel(), 2);
    EXPECT_EQ(anvil->GetCurrentAnvilWeaponOrNull(), Weapon("B"));
}

// Tracks of the test era for the shipped Income and WaterJetXP properties.
struct TrackFixture : InventoryFixture {
    DB_Currency* cash = DB_Currency::E_Cash();
    DB_IncrementalProperty* income = DB_IncrementalProperty::E_Income();
    DB_IncrementalProperty* waterJet = DB_IncrementalProperty::E_WaterJetXP();
    IncrementalManager* manager = engine::GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>();

    // Steps are added in level order: the first pair belongs to level 0. The value is what that
    // level gives and the cost is the price of reaching it.
    DB_Incremental* Track(DB_IncrementalProperty* property, std::initializer_list<std::pair<float, int64_t>> steps) {
        DB_Incremental* track = DB_Incremental::NewEntity(era);
        track->SetIncrementalProperty(property);
        for (const auto& [value, cost] : steps) {
            DB_IncrementalCostValue* step = DB_IncrementalCostValue::NewEntity(track);
            step->SetValue(value);
            step->SetCost(cost);
            step->SetCurrency(cash);
        }
        return track;
    }
};

TEST_F(TrackFixture, ComputedFieldsFollowTheLevelAndHoldAtTheLastStep) {
    DB_Incremental* track = Track(income, {{1.0f, 0}, {1.5f, 100}, {2.0f, 250}});
    struct Case {
        int level;
        float value, next;
        int64_t cost;
        bool hasCurrency;
    };
    // At level 0 the next value and cost come from the second step, 1.5 for 100. From level 2 on
    // there is no next step: the value repeats, the cost reads -1 and no currency is given.
    // INT_MAX also covers a level that cannot be raised by one without overflowing.
    for (const Case& c : {Case{0, 1.0f, 1.5f, 100, true}, Case{2, 2.0f, 2.0f, -1, false},
                          Case{7, 2.0f, 2.0f, -1, false}, Case{INT_MAX, 2.0f, 2.0f, -1, false}}) {
        track->SetCurrentLevel(c.level);
        EXPECT_EQ(income->CurrentLevel(), c.level);
        EXPECT_EQ(manager->IsPropertyMaxed(income), !c.hasCurrency) << c.level;
        EXPECT_FLOAT_EQ(income->CurrentValue(), c.value) << c.level;
        EXPECT_FLOAT_EQ(income->NextValue(), c.next) << c.level;
        EXPECT_EQ(Incremental::NextCostOf(income->NextCost()), c.cost) << c.level;
        EXPECT_EQ(std::any_cast<DB_Currency*>(income->NextCostCurrency()) != nullptr, c.hasCurrency) << c.level;
    }
    // Another era shows its own tracks at once: here none.
    progress->SetCurrentTimelineIndex(0);
    // The loop left the value at 2.0, so reading that again would mean an answer kept from the old
    // era.
    EXPECT_NE(income->CurrentValue(), 2.0f);
}

TEST_F(TrackFixture, ExperienceRaisesTheLevelFromTheCurrentStepOnly) {
    DB_Incremental* track = Track(waterJet, {{0.f, 0}, {100.f, 10}, {250.f, 20}});
    manager->AddXP(waterJet, 120.f);
    // Step values act as experience thresholds here: 120 reaches 100 but not 250, so the level
    // rises by one.
    EXPECT_EQ(track->CurrentLevel(), 1);
    manager->AddXP(waterJet, 120.f);  // 100 + 120 = 220 < 250
    EXPECT_EQ(track->CurrentLevel(), 1);
}

TEST_F(TrackFixture, RunExperienceIsAnnouncedOncePerFrame) {
    Track(waterJet, {{0.f, 0}, {100.f, 10}});
    std::vector<float> announced;
    Vexa::Core::EventListener listener = [&](const Vexa::Core::EventPayload* p) {
        // The cast throws unless the payload holds exactly a float, so the type is tested along
        // with the amount.
        announced.push_back(std::any_cast<float>(p->at("xp")));
    };
    Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnEvolverCapacityXPUpdate(), listener);
    for (int i = 0; i < 10; ++i) manager->AddTemporaryXP(waterJet, 1.5f);
    manager->AddTemporaryXP(income, 5.f);  // only the water-jet track gathers
    manager->AddTemporaryXP(waterJet, 0.f);
    // Two frames, to show that the second one, with nothing new gathered, stays silent.
    h.Step(2);
    // Ten gains of 1.5 arrive as a single 15, a sum floats hold exactly, so a plain comparison
    // will do. The income gain and the zero gain add nothing.
    EXPECT_EQ(announced, (std::vector<float>{15.f}));
    EXPECT_FLOAT_EQ(manager->TotalWaterJetXP(), 15.f);
    manager->ClearTemporaryXP();
    h.Step();
    // Clearing counts as a change and is announced on the next frame, with a total of 0.
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_FLOAT_EQ(announced.back(), 0.f);
}

}  // namespace
