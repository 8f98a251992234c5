/*
 * Tests how merge and grant animations line up with the inventory rows. A merge changes the rows
 * at once, while the icons follow over many frames: they punch, show the upgrade, slide to close
 * the holes and then look for the next merge. The tests step frames by hand and compare rows, icon
 * objects and events along the way. The craft queue and the grant flights have to wait their turn
 * around that chain.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/inventory/tests/SlotBarFixture.h"

using Perm = DB_PlayerWeaponInventory;
using Temp = DB_PlayerWeaponInventoryTemporary;

namespace {

// Eight widgets by default, so that the longest test row fits on the bar.
struct AnimatorFixture : SlotBarFixture {
    explicit AnimatorFixture(int widgets = 8) : SlotBarFixture(widgets) {
        // The base constructor has finished by now, so the queue's centre that the animator needs
        // is already set.
        AddAnimator();
        animator->ActionAllMergesComplete.Subscribe([this] { ++chainsEnded; });
        merge->ActionWeaponsMergedTemporary.Subscribe([this](DB_Weapons*, DB_Weapons*, int, const std::vector<Temp*>&) {
            // The rows are copied inside the merge event, which shows them as they are at the
            // merge, before compaction and any later step.
            temporaryMergeSnapshots.push_back(Slots<Temp>(5));
        });
    }

    // Draws the permanent inventory on the bar, as between runs.
    void Show(const std::vector<std::string>& slots) {
        Fill<Perm>(slots);
        // Filling rows does not redraw the bar by itself here, so the refresh is what creates the
        // icons that the merge then animates.
        bar->RefreshAllSlots();
    }

    bool RunChain(int maxFrames = 600) {
        // The result must be checked by the caller: false means that the animation was still
        // running after the last allowed frame.
        return h.StepUntil([&] { return !animator->IsMergeAnimationInProgress(); }, maxFrames);
    }

    int chainsEnded = 0;
    std::vector<std::vector<std::string>> temporaryMergeSnapshots;
};

TEST_F(AnimatorFixture, MergeOfTheEquippedSlotShowsTheUpgradeLargerAfterItsDisplayDelay) {
    Show({"A", "A", "A", "C"});
    // Icon objects are remembered before the merge, to tell later whether an icon was moved or
    // created anew.
    engine::GameObject* kept = IconIn(3);
    const std::vector<engine::GameObject*> merged = {IconIn(0), IconIn(1), IconIn(2)};
    merge->TriggerSingleMergePermanent();
    EXPECT_TRUE(animator->IsMergeAnimationInProgress());
    // Punches run from the last merged icon to the first, 0.05 s apart: early on only the third swings.
    h.Step(2);
    EXPECT_NE(merged[2]->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(merged[1]->transform()->localScale().x, 1.0f);
    // The first slot draws its icon at 1.2 and the others at 1, so 1.2 here is the resting size
    // and not a punch.
    EXPECT_FLOAT_EQ(merged[0]->transform()->localScale().x, 1.2f);
    // The sequence with its punches lasts 0.5 s, then the upgraded icon waits 0.25 s unscaled.
    h.StepSeconds(0.6f);
    // About 0.6 s falls between the end of the punches at 0.5 s and the end of the display delay
    // at 0.75 s. The upgrade is visible but the holes are still open.
    EXPECT_EQ(Slots<Perm>(4), (std::vector<std::string>{"B", "", "", "C"}));
    ASSERT_NE(IconIn(0), nullptr);
    EXPECT_FLOAT_EQ(IconIn(0)->transform()->localScale().x, 1.2f);
    EXPECT_EQ(IconIn(1), nullptr);
    ASSERT_TRUE(RunChain());
    EXPECT_EQ(Slots<Perm>(4), (std::vector<std::string>{"B", "C", "", ""}));
    // C slid from slot 3 to slot 1 as the same object. It stays at normal size because the larger
    // scale belongs to the first slot.
    EXPECT_EQ(IconIn(1), kept);
    EXPECT_FLOAT_EQ(kept->transform()->localScale().x, 1.0f);
    EXPECT_EQ(chainsEnded, 1);
}

TEST_F(AnimatorFixture, CompactionSlidesOnlyTheIconsBehindTheHoles) {
    // A is in slots 1, 3 and 5, so B lands in 1 and leaves holes at 3 and 5. Afterwards there are
    // two each of B, C and D, so no second merge follows and one compaction is enough.
    Show({"C", "A", "D", "A", "C", "A", "D", "B"});
    std::vector<engine::GameObject*> before;
    for (int i = 0; i < 8; ++i) before.push_back(IconIn(i));
    int compactions = 0;
    merge->ActionMergeAnimationCompleted.Subscribe([&] { ++compactions; });
    merge->TriggerSingleMergePermanent();
    ASSERT_TRUE(RunChain());
    EXPECT_EQ(Slots<Perm>(8), (std::vector<std::string>{"C", "B", "D", "C", "D", "B", "", ""}));
    // Old slots 0 and 2 never move; 4, 6 and 7 slide to 3, 4 and 5.
    EXPECT_EQ(IconIn(0), before[0]);
    // Slot 1 is not compared, because its icon is the new upgrade.
    EXPECT_EQ(IconIn(2), before[2]);
    EXPECT_EQ(IconIn(3), before[4]);
    EXPECT_EQ(IconIn(4), before[6]);
    EXPECT_EQ(IconIn(5), before[7]);
    EXPECT_EQ(IconIn(6), nullptr);
    // The widget's own reference must move along with the object, or a later merge would animate
    // the wrong icon.
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(Widget(k)->SpawnedIcon(), IconIn(k));
    EXPECT_EQ(compactions, 1);
}

TEST_F(AnimatorFixture, ChainedMergesPlayOneAfterAnotherAndTheChainEndsOnce) {
    // Three A become a B, which joins the two B behind it to make a C.
    Show({"A", "A", "A", "B", "B"});
    merge->TriggerSingleMergePermanent();
    int frames = 0;
    bool heldThroughout = true;
    while (chainsEnded == 0 && frames < 600) {
        // Sampled before each frame: the flag must not drop even for one frame between the two
        // merges, since other work waits for it to clear.
        heldThroughout = heldThroughout && animator->IsMergeAnimationInProgress();
        h.Step();
        ++frames;
    }
    EXPECT_TRUE(heldThroughout);
    EXPECT_EQ(chainsEnded, 1);
    EXPECT_FALSE(animator->IsMergeAnimationInProgress());
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"C", "", ""}));
    EXPECT_NE(IconIn(0), nullptr);
    EXPECT_EQ(IconIn(1), nullptr);
}

TEST_F(AnimatorFixture, CraftQueueWaitsForTheMergeAnimationBeforeItsNextCraft) {
    Show({"A", "A"});
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    // The second craft is queued while the merge is already playing, which is the moment when it
    // could wrongly start at once.
    ASSERT_TRUE(h.StepUntil([&] { return queue->IsMergeChainInProgress(); }, 300));
    queue->QueueCraftOperation(Weapon("C"), false, false, 0.f);
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 900));
    // C lands directly behind the upgrade, with no hole left between them.
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"B", "C", ""}));
    EXPECT_EQ(chainsEnded, 1);
    EXPECT_NE(IconIn(0), nullptr);
    EXPECT_NE(IconIn(1), nullptr);
}

// The run starts with a copy of B in slot 0. Three A are then granted, and how many find a place
// depends on the free slots.
TEST_F(AnimatorFixture, GrantFlightsFillFreeRunSlotsAndMergeOnceAfterTheLastLanding) {
    struct Case {
        const char* what;
        int freeSlots;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"three free slots: the three landed copies merge", 3, {"B", "B", "", ""}},
        {"one free slot: the other two are dropped", 1, {"B", "A", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        temporaryMergeSnapshots.clear();
        Fill<Perm>({"B"});
        EnsureRows<Temp>(5);
        Fill<Temp>({});
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart(), nullptr);
        // Reserving the widgets further along leaves the wanted number free. With one free slot,
        // widgets 2 to 7 are reserved and slot 1 remains.
        for (int i = 1 + c.freeSlots; i < bar->SlotCount(); ++i) Widget(i)->ReserveSlot();
        const int iconsBefore = canvas->childCount();

        anvil->GrantTemporaryWeaponsFromCurrentAnvil(3);
        if (c.freeSlots == 3) {
            ASSERT_EQ(canvas->childCount(), iconsBefore + 3);
            // Side by side about the centre, a spacing apart.
            const float spacing = animator->TemporarySpawnOffsetX();
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(canvas->GetChild(iconsBefore + i)->position().x,
                                -spacing + spacing * static_cast<float>(i));
        }
        // The rows are unchanged at launch: a weapon is written when its icon lands, not when it
        // sets off.
        EXPECT_EQ(Slots<Temp>(4), (std::vector<std::string>{"B", "", "", ""}));
        ASSERT_TRUE(h.StepUntil([&] { return LogsWith("[Temporary] All animations complete").size() > 0; }, 300));
        EXPECT_EQ(Slots<Temp>(4), c.after);
        ASSERT_TRUE(RunChain());
        if (c.freeSlots == 3) {
            // One merge step, and only once all three had landed.
            ASSERT_EQ(temporaryMergeSnapshots.size(), 1u);
            // The copies landed in 1, 2 and 3 and merged into slot 1. A merge check after each
            // single landing would find no triple until the last one.
            EXPECT_EQ(temporaryMergeSnapshots[0], (std::vector<std::string>{"B", "B", "", "", ""}));
            EXPECT_EQ(Slots<Temp>(2), (std::vector<std::string>{"B", "B"}));
        } else {
            EXPECT_TRUE(temporaryMergeSnapshots.empty());
        }
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelFinish(), nullptr);
        // The next case waits for the same log line, so a line left from this one would end that
        // wait before its icons had landed.
        log.Clear();
    }
}

TEST_F(AnimatorFixture, SlotIconsUseTheAnimatorsMultipliers) {
    // The multipliers are set before the bar is drawn, because they are applied when the icons are
    // drawn.
    animator->firstIconSizeMultiplier = 1.5f;
    animator->otherSlotsIconSizeMultiplier = 0.8f;
    Show({"A", "B"});
    EXPECT_FLOAT_EQ(IconIn(0)->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(IconIn(1)->transform()->localScale().x, 0.8f);
}

TEST_F(AnimatorFixture, GrantFlightsSurviveABarRefreshOnTheWay) {
    Fill<Perm>({"B"});
    EnsureRows<Temp>(5);
    Fill<Temp>({});
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart(), nullptr);
    anvil->GrantTemporaryWeaponsFromCurrentAnvil(3);
    // Into the slot phase: the icons sit in their holders when the bar is rebound.
    h.StepSeconds(1.1f);
    bar->RefreshAllSlots();
    ASSERT_TRUE(h.StepUntil([&] { return LogsWith("[Temporary] All animations complete").size() > 0; }, 300));
    ASSERT_TRUE(RunChain());
    // Every weapon reached the run's inventory and the batch ended with its merge.
    EXPECT_EQ(temporaryMergeSnapshots.size(), 1u);
    // The copied B and the B merged from the three granted A, so none of them was lost to the
    // refresh.
    EXPECT_EQ(Slots<Temp>(3), (std::vector<std::string>{"B", "B", ""}));
}

}  // namespace
