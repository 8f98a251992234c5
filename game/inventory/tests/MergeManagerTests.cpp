/*
 * Google Test cases for the inventory merge rules, run against rows filled by hand from short
 * weapon names. A step turns three equal weapons into one of the next rung, writes it into the
 * lowest of their slots and leaves the other two empty; compaction is a separate call. The
 * permanent and the temporary inventory go through the same manager but keep separate rows and
 * events. The second half covers validation, which compares the permanent rows with what the
 * crafted amounts should have produced, then the level cycle and the tap-play counters.
 */
#include <gtest/gtest.h>

#include "data/core/DB_EventBus.h"
#include "data/weapons/EraWeapons.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/tests/InventoryFixture.h"

using Vexa::Game::Managers::MergeManager;
using Perm = DB_PlayerWeaponInventory;
using Temp = DB_PlayerWeaponInventoryTemporary;

namespace {

// Records each merge as the list of slot indices it consumed, one list per event. The lists build
// up over a test, so a test that runs several cases must clear them between cases.
struct MergeFixture : InventoryFixture {
    MergeManager* merge = engine::GameObject::Create("MergeManager")->AddComponent<MergeManager>();
    std::vector<std::vector<int>> permanentEvents, temporaryEvents;

    MergeFixture() {
        // Ladder A -> B -> C -> D.
        for (const char* w : {"A", "B", "C", "D"}) Rung(w, 3);
        merge->ActionWeaponsMergedPermanent.Subscribe(
            [this](DB_Weapons*, DB_Weapons*, int count, const std::vector<Perm*>& rows) {
                // Checked inside the callback, so any permanent merge in a test using this fixture
                // fails if it reports a count other than three.
                EXPECT_EQ(count, 3);
                std::vector<int> slots;
                // Slot numbers are copied out during the event, so later changes to the rows
                // cannot alter what was recorded.
                for (auto* r : rows) slots.push_back(r->RowIndex());
                permanentEvents.push_back(slots);
            });
        merge->ActionWeaponsMergedTemporary.Subscribe(
            [this](DB_Weapons*, DB_Weapons*, int, const std::vector<Temp*>& rows) {
                std::vector<int> slots;
                for (auto* r : rows) slots.push_back(r->RowIndex());
                temporaryEvents.push_back(slots);
            });
    }
};

// Each case runs one step and compares both the resulting slots and the event. In the first case A
// sits in 1, 2, 4, 6 and 7: the step takes 1, 2 and 4, puts B in 1, and leaves the pair in 6 and 7
// too small to merge.
TEST_F(MergeFixture, OneStepMergesTheLowestLadderTripleIntoItsFirstSlot) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        bool mergeable;
        std::vector<std::string> after;
        std::vector<std::vector<int>> events;
    };
    // An empty event list means that the step must stay silent, not merely leave the slots alone.
    const Case cases[] = {
        {"five equal: the three lowest slots merge, the rest stay",
         {"", "A", "A", "", "A", "", "A", "A"},
         true,
         {"", "B", "", "", "", "", "A", "A"},
         {{1, 2, 4}}},
        {"the lower ladder weapon merges first whatever the slots",
         {"C", "C", "C", "A", "A", "A"},
         true,
         {"C", "C", "C", "B", "", ""},
         {{3, 4, 5}}},
        {"the last rung never merges", {"D", "D", "D"}, false, {"D", "D", "D"}, {}},
        {"an off-ladder weapon neither merges nor blocks a later triple",
         {"X", "X", "X", "B", "B", "B"},
         true,
         {"X", "X", "X", "C", "", ""},
         {{3, 4, 5}}},
        {"two of a kind do nothing", {"A", "A", "B", "B"}, false, {"A", "A", "B", "B"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        permanentEvents.clear();
        Fill<Perm>(c.before);
        // Asked before the step, since the step changes the rows it reads. The predicate and the
        // step must agree: where it says false, the slots stay as filled and no event fires.
        EXPECT_EQ(merge->HasMergeablePermanent(), c.mergeable);
        merge->TriggerSingleMergePermanent();
        EXPECT_EQ(Slots<Perm>(static_cast<int>(c.after.size())), c.after);
        EXPECT_EQ(permanentEvents, c.events);
    }
}

// The first call takes slots 0 to 2 and the second 3 to 5, so the upgrades land in 0 and 3. Each
// call does one merge, and neither closes the holes.
TEST_F(MergeFixture, SixEqualMergeInTwoStepsAndTheUpgradesWaitForAThird) {
    Fill<Perm>({"A", "A", "A", "A", "A", "A"});
    merge->CheckForMoreMergesPermanent();
    merge->CheckForMoreMergesPermanent();
    EXPECT_EQ(Slots<Perm>(6), (std::vector<std::string>{"B", "", "", "B", "", ""}));
    // Two B are one short of a triple, so a third call would find nothing to do.
    EXPECT_FALSE(merge->HasMergeablePermanent());
    // Compaction is what brings the second B from slot 3 down to slot 1.
    merge->CompactSlotsPermanent();
    EXPECT_EQ(Slots<Perm>(6), (std::vector<std::string>{"B", "B", "", "", "", ""}));
}

TEST_F(MergeFixture, CompactionKeepsOrderAndAddsNoRows) {
    Fill<Perm>({"A", "", "", "C", "", "B"});
    // Counted before compaction, to prove that weapons move between existing rows and that emptied
    // rows are neither deleted nor added to.
    const int rows = Perm::CountEntities();
    merge->CompactSlotsPermanent();
    EXPECT_EQ(Slots<Perm>(6), (std::vector<std::string>{"A", "C", "B", "", "", ""}));
    EXPECT_EQ(Perm::CountEntities(), rows);
}

// Both inventories hold the same triple, so a step that read or wrote the wrong table would show
// up at once in the other one.
TEST_F(MergeFixture, TemporaryAndPermanentStepsTouchOnlyTheirOwnRows) {
    Fill<Perm>({"A", "A", "A"});
    Fill<Temp>({"A", "A", "A"});
    merge->ProcessBatchMergeTemporary();
    EXPECT_EQ(Slots<Temp>(3), (std::vector<std::string>{"B", "", ""}));
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"A", "A", "A"}));
    EXPECT_TRUE(permanentEvents.empty());
    EXPECT_EQ(temporaryEvents, (std::vector<std::vector<int>>{{0, 1, 2}}));
    merge->OnItemsCrafted(false, {});  // no weapons: nothing
    EXPECT_TRUE(permanentEvents.empty());
    // With false as the first argument the permanent triple merges, while the temporary rows keep
    // the B from the earlier step.
    merge->OnItemsCrafted(false, {Weapon("A")});
    EXPECT_EQ(Slots<Temp>(1), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Slots<Perm>(1), (std::vector<std::string>{"B"}));
}

// The two predicates look at the same count from either side of an add. One asks whether one more
// copy would complete a triple, so 2 and 5 say yes; the other asks whether the copy just added has
// completed one, so 3 and 6 say yes.
TEST_F(MergeFixture, CountPredicatesFollowThePermanentCount) {
    struct Case {
        int owned;
        bool would, should;
    };
    // Zero is a multiple of three as well, yet it must give false for both: owning nothing is not
    // a finished triple.
    for (const Case& c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, false}, Case{3, false, true},
                          Case{5, true, false}, Case{6, false, true}}) {
        Fill<Perm>(std::vector<std::string>(static_cast<size_t>(c.owned), "A"));
        EXPECT_EQ(merge->WouldTriggerMerge(Weapon("A")), c.would) << c.owned;
        EXPECT_EQ(merge->ShouldTriggerMergeAfterAdd(Weapon("A")), c.should) << c.owned;
    }
    EXPECT_FALSE(merge->WouldTriggerMerge(nullptr));
    // Ladder indices count from 0, so C, the third rung, is 2. An unknown weapon and a null one
    // share the same off-ladder value.
    EXPECT_EQ(MergeManager::GetWeaponLevelIndex(Weapon("C"), era), 2);
    EXPECT_EQ(MergeManager::GetWeaponLevelIndex(Weapon("X"), era), MergeManager::OFF_LADDER_INDEX);
    EXPECT_EQ(MergeManager::GetWeaponLevelIndex(nullptr, era), MergeManager::OFF_LADDER_INDEX);
}

TEST_F(MergeFixture, WithoutACurrentEraNothingMerges) {
    Fill<Perm>({"A", "A", "A"});
    // Index 5 leads to no era here, and without an era there is no ladder to look up the next
    // rung. Even a full triple then stays as it is.
    progress->SetCurrentEraIndex(5);
    EXPECT_FALSE(merge->HasMergeablePermanent());
    merge->TriggerSingleMergePermanent();
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"A", "A", "A"}));
}

// Validation: the starting weapon plus every craft of the era, triples carried up the ladder.
struct ValidationFixture : InventoryFixture {
    // Starting from one A, the crafts below give 1 + 3 = 4 A, which is one B and one A left over.
    // That B joins the 2 crafted B to make three, which become one C. The expected inventory is
    // therefore C and A.
    MergeManager* merge = engine::GameObject::Create("MergeManager")->AddComponent<MergeManager>();
    ValidationFixture() {
        Rung("A", 3, 3);
        Rung("B", 3, 2);
        Rung("C", 3, 0);
        Rung("D", 3, 0);
    }
};

TEST_F(ValidationFixture, RebuildsOnlyAnInventoryThatDisagrees) {
    ASSERT_EQ(era->AnvilLevel(), 2);
    struct Case {
        std::vector<std::string> before, after;
    };
    // The first case has the right weapons with gaps between them, and validation must not tidy
    // it. The second has the wrong weapons and is rewritten from slot 0, strongest first.
    const Case cases[] = {
        {{"", "", "", "A", "", "C"}, {"", "", "", "A", "", "C"}},  // same multiset: untouched
        {{"A", "A", "A", "", "", ""}, {"C", "A", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        Fill<Perm>(c.before);
        merge->ValidateAndFixPermanentInventory();
        EXPECT_EQ(merge->ExpectedWeaponNames(), (std::vector<std::string>{"Test C", "Test A"}));
        EXPECT_EQ(Slots<Perm>(6), c.after);
    }
}

TEST_F(ValidationFixture, NothingCraftedExpectsTheFirstWeaponAndNoRowIsCreated) {
    // With no crafts the expectation shrinks to the starting weapon alone, so the B in the row
    // counts as wrong and is replaced.
    for (DB_Anvil* rung : era->Anvil()) rung->SetCraftedAmount(0);
    Fill<Perm>({"B"});
    merge->ValidateAndFixPermanentInventory();
    EXPECT_EQ(Slots<Perm>(1), (std::vector<std::string>{"A"}));

    // With every rung crafted, the carries reach the top rung.
    for (DB_Anvil* rung : era->Anvil()) rung->SetCraftedAmount(3);
    era->Anvil()[0]->SetCraftedAmount(26);  // 27 A with the starting one: 9 B, 3 C, 1 D
    merge->ValidateAndFixPermanentInventory();
    // The list is ordered strongest first, so its front shows how far the carries climbed. The
    // number of D and the remainders below are not checked.
    EXPECT_EQ(merge->ExpectedWeapons().front(), Weapon("D"));
}

// Without a progress row the indices read 0: the level events validate against the first era of
// the first timeline instead of leaving the inventory unchecked.
TEST_F(ValidationFixture, WithoutAProgressRowTheLevelEventsUseTheFirstEra) {
    // This era must differ from the fixture's own, otherwise the test could not tell a fallback
    // from the normal lookup.
    DB_Era* first = Vexa::Core::Data::EraAt(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, era);
    for (DB_Anvil* rung : first->Anvil()) rung->SetCraftedAmount(0);
    DB_Weapons* starting = Vexa::Data::EraStartingWeapon(first);
    ASSERT_NE(starting, nullptr);
    Fill<Perm>({"A", "A"});
    // Renaming the row hides it from the lookup by name, which stands in for a save without
    // progress. The assertion below confirms that the fallback era is then current.
    progress->Setname("Gone");
    ASSERT_EQ(MergeManager::GetCurrentEraFromTimeline(), first);

    // Raised through the event bus rather than by a direct call, so the manager's subscription is
    // tested too.
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelFinish());
    EXPECT_EQ(merge->ExpectedWeapons(), (std::vector<DB_Weapons*>{starting}));
    // Two A were owned but one starting weapon is expected: the first row is rewritten and the
    // second is emptied.
    EXPECT_EQ(Perm::GetEntity(0)->Weapon(), starting);
    EXPECT_EQ(Perm::GetEntity(1)->Weapon(), nullptr);
}

// The permanent rows already match the expected C and A, so validation leaves them alone. The
// run's copy is packed, drops the gap and replaces the four X left from before.
TEST_F(ValidationFixture, LevelCycleFillsAndEmptiesTheRunsCopy) {
    Fill<Perm>({"C", "", "A"});
    Fill<Temp>({"X", "X", "X", "X"});
    merge->OnLevelStart(nullptr);
    EXPECT_TRUE(merge->IsLevelStarted());
    EXPECT_EQ(Slots<Temp>(4), (std::vector<std::string>{"C", "A", "", ""}));
    merge->OnLevelFinish(nullptr);
    EXPECT_FALSE(merge->IsLevelStarted());
    EXPECT_EQ(Slots<Temp>(4), (std::vector<std::string>{"", "", "", ""}));

    // A pending prestige reset refills the run but leaves the permanent inventory alone.
    Fill<Perm>({"A", "A", "A"});
    // Three A are what the rebuild test turns into C and A. Their survival here shows that the
    // pending reset holds validation back.
    merge->HandleOnPrestigeLevelUp(1);
    merge->OnLevelStart(nullptr);
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"A", "A", "A"}));
    EXPECT_EQ(Slots<Temp>(3), (std::vector<std::string>{"A", "A", "A"}));
    merge->CompletePostPrestigeAnvilReset();
    EXPECT_FALSE(merge->IsPrestigeAnvilResetPending());
}

// Bonus claims are accepted between runs and ignored during one.
TEST_F(ValidationFixture, TapPlayCountersHonourTheLevelState) {
    int changed = 0;
    merge->ActionTapPlayBonusPendingChanged.Subscribe([&] { ++changed; });
    merge->OnLevelStart(nullptr);
    merge->AddRewardedTapPlayBonusCount(2);
    EXPECT_EQ(merge->RewardedTapPlayBonusCount(), 0);
    merge->OnLevelFinish(nullptr);
    // Finishing a level may send notices of its own, so the count restarts here and the checks
    // below see just the add and the clears.
    changed = 0;
    merge->AddRewardedTapPlayBonusCount(2);
    EXPECT_EQ(merge->RewardedTapPlayBonusCount(), 2);
    EXPECT_EQ(changed, 1);
    merge->ClearRewardedTapPlayBonusAfterGrant();
    merge->ClearRewardedTapPlayBonusAfterGrant();  // already 0: no second notice
    EXPECT_EQ(changed, 2);

    progress->SetActualLevelIndex(7);
    EXPECT_FALSE(merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel());
    // Consumption is tied to the level index at the time of the call: it holds for 7 and no longer
    // applies once the index is 8.
    merge->RegisterTapPlayBonusRewardedAdConsumedForCurrentLevel();
    EXPECT_TRUE(merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel());
    progress->SetActualLevelIndex(8);
    EXPECT_FALSE(merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel());
    // Back on level 7 before the reset, so the false below comes from the reset and not from being
    // on another level.
    progress->SetActualLevelIndex(7);
    merge->ResetTapPlayBonusStateForPrestige();
    EXPECT_FALSE(merge->IsTapPlayBonusRewardedAdConsumedForCurrentLevel());
}

}  // namespace
