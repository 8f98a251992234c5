/*
 * Tests which eras count as reached for skill unlocks, and the texts that tell the player where a
 * skill unlocks. Progress is a timeline index plus an era index; the tests move it between two
 * timelines of three eras and ask about each era. Eras without a timeline, null eras and skills
 * without an unlock era cover the fallbacks.
 */
#include <gtest/gtest.h>

#include "data/skills/DB_SkillsActive.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/inventory/tests/InventoryFixture.h"

using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;

namespace {

struct UnlockFixture : InventoryFixture {
    // Two timelines of three eras each, after the shipped ones.
    DB_Timeline* first = DB_Timeline::NewEntity();
    DB_Timeline* second = DB_Timeline::NewEntity();
    std::vector<DB_Era*> firstEras, secondEras;
    UnlockFixture() {
        // Eras are attached in creation order, and the tests rely on that order as their position
        // within the timeline.
        for (int i = 0; i < 3; ++i) {
            firstEras.push_back(DB_Era::NewEntity());
            firstEras.back()->SetTimeline(first);
            secondEras.push_back(DB_Era::NewEntity());
            secondEras.back()->SetTimeline(second);
        }
    }
};

TEST_F(UnlockFixture, CurrentAndEarlierErasAreReached) {
    struct Case {
        int timeline, era;  // progress, as positions among the two test timelines
        std::vector<bool> firstReached, secondReached;
    };
    // An era is reached when its timeline is earlier, or when the timeline is the same and its
    // position is not later. At era 0 of the second timeline, all three eras of the first are open
    // but just one of the second.
    const Case cases[] = {
        {0, 1, {true, true, false}, {false, false, false}},
        {1, 0, {true, true, true}, {true, false, false}},
    };
    for (const Case& c : cases) {
        // The timeline index is a row index over the whole table, so it comes from the row, while
        // the era index is a position inside its timeline.
        progress->SetCurrentTimelineIndex((c.timeline == 0 ? first : second)->RowIndex());
        progress->SetCurrentEraIndex(c.era);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SkillProgressUnlock::IsUnlockedForCurrentProgress(firstEras[i]), c.firstReached[i])
                << c.timeline << c.era << i;
            EXPECT_EQ(SkillProgressUnlock::IsUnlockedForCurrentProgress(secondEras[i]), c.secondReached[i])
                << c.timeline << c.era << i;
        }
    }
    // An era without a timeline has no position to compare, so it counts as unlocked, as does
    // null.
    DB_Era* loose = DB_Era::NewEntity();
    EXPECT_TRUE(SkillProgressUnlock::IsUnlockedForCurrentProgress(loose));
    EXPECT_TRUE(SkillProgressUnlock::IsUnlockedForCurrentProgress(nullptr));
    // The text for such an era falls back to the first position instead of staying empty.
    EXPECT_EQ(SkillProgressUnlock::GetUnlockDescriptionForEra(loose), "Unlocks at:\nTimeline 1, Era 1");
}

TEST_F(UnlockFixture, TextsNameTheTimelineAndEraFromOne) {
    // Texts count from one: the era at position 2 reads as Era 3.
    EXPECT_EQ(SkillProgressUnlock::GetUnlockDescriptionForEra(secondEras[2]),
              "Unlocks at:\nTimeline " + std::to_string(second->RowIndex() + 1) + ", Era 3");
    EXPECT_EQ(SkillProgressUnlock::GetUnlockDescriptionForEra(nullptr), "");

    DB_SkillsActive* skill = DB_SkillsActive::NewEntity();
    EXPECT_EQ(SkillProgressUnlock::GetLockedSkillUnlockDescription(skill), "");  // no unlock era
    skill->SetUnlockEra(firstEras[1]);
    EXPECT_EQ(SkillProgressUnlock::GetLockedSkillUnlockDescription(skill),
              "Unlock\nTimeline " + std::to_string(first->RowIndex() + 1) + "\nEra 2");
    // For a locked skill, an era without a timeline keeps the headings and drops the numbers,
    // unlike the era text, which falls back to 1 and 1.
    skill->SetUnlockEra(DB_Era::NewEntity());
    EXPECT_EQ(SkillProgressUnlock::GetLockedSkillUnlockDescription(skill), "Unlock\nTimeline\nEra");
    // A null skill is locked, although a null era counts as unlocked.
    EXPECT_FALSE(SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(nullptr));
    EXPECT_TRUE(SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(skill));
}

}  // namespace
