// The player state of the hero, blessing, prestige and pet tables: exactly the fields the game
// writes are saved, and each survives a save and a merge into a freshly loaded database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_PetSettings.h"
#include "data/skills/DB_PlayerHero.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/skills/PermaSkillMask.h"
#include "game/testing/ShippedDatabase.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/DateTime.h"
#include "platform/tabledb/SaveData.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

// Each entry is a table's name and its saved fields. PlayerHero also lists its name and hero link,
// because its rows are made during play and are not in the shipped content to be matched. A new
// saved field has to be added here, or the exact comparison below fails.
const std::vector<SavedCase> kSkillsSaved = {
    {"StatPrestige", {"CurrentLevel"}},
    {"PetSettings", {"IsPetActive", "PetActiveEndTime"}},
    {"Blessings", {"CurrentLevel", "CurrentXP", "IsActive", "RemainingLevels", "CooldownEndTime", "FreeAdsUsed"}},
    {"BlessingsCardSettings", {"EndTime"}},
    {"PlayerHero", {"name", "Hero", "IsUnlocked", "CompletedNodeCount", "PermaSkillMask", "EquippedSlot"}},
};

TEST(SkillsSave, ExactlyThePlayerStateFieldsAreSaved) {
    // The comparison works both ways: a saved field absent from the list fails, and so does a
    // listed field that is not saved.
    Testing::ExpectExactlyTheseSavedFields("skills", kSkillsSaved);
}

TEST(SkillsSave, EverySavedFieldSurvivesSaveAndMerge) {
    // Takes its tables from the same list, so an entry added there is covered here too.
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kSkillsSaved));
}

TEST(SkillsSave, PlayerStateSurvivesSaveAndMerge) {
    // The three times differ and live outside the block, so they can be compared after the reload
    // and a mix-up between fields would show.
    const engine::DateTime freeWindowEnd(2026, 5, 2, 9, 0, 0);
    const engine::DateTime cardEnd(2026, 6, 1, 12, 0, 0);
    const engine::DateTime petEnd(2026, 5, 7, 10, 0, 0);
    // The only result carried from the first database to the second; every row pointer from the
    // first load stays inside the block.
    std::string bytes;
    {
        Testing::ShippedDatabase shipped;
        // Hero rows are made at run time, one per hero.
        DB_Hero* blaze = DB_Hero::GetEntity("Blaze");
        // Both heroes are fetched and checked before any player row is made, since their names and
        // links are copied into those rows.
        DB_Hero* frost = DB_Hero::GetEntity("Frost");
        ASSERT_NE(blaze, nullptr);
        ASSERT_NE(frost, nullptr);
        DB_PlayerHero* first = DB_PlayerHero::NewEntity();
        first->Setname(blaze->name());
        first->SetHero(blaze);
        first->SetIsUnlocked(true);
        first->SetCompletedNodeCount(3);
        // Unlocking position 2 of an empty mask pads it to "001", the text expected after the
        // merge.
        first->SetPermaSkillMask(PermaSkillMask::WithUnlocked("", 2));
        first->SetEquippedSlot(0);
        DB_PlayerHero* second = DB_PlayerHero::NewEntity();
        second->Setname(frost->name());
        second->SetHero(frost);
        // The other fields of this row are left at their defaults, so the merge is also checked
        // for values nobody set. The slot is -1 to show that a negative number survives.
        second->SetEquippedSlot(-1);

        DB_Blessings* power = DB_Blessings::GetEntity("Blessing of Power");
        power->SetCurrentLevel(2);
        power->SetCurrentXP(15);
        power->SetIsActive(true);
        power->SetRemainingLevels(2);
        power->SetCooldownEndTime(freeWindowEnd);
        power->SetFreeAdsUsed(1);
        DB_BlessingsCardSettings::GetEntity("Default")->SetEndTime(cardEnd);
        DB_StatPrestige::E_CritDamage()->SetCurrentLevel(4);
        DB_PetSettings::E_7DayPet()->SetIsPetActive(true);
        DB_PetSettings::E_7DayPet()->SetPetActiveEndTime(petEnd);
        // Must happen before the block ends, while the database and its changed rows still exist.
        bytes = tabledb::SaveData::Write(*shipped.db);
    }

    // A fresh load holds shipped values and no player heroes, so whatever differs below comes from
    // the saved bytes.
    Testing::ShippedDatabase shipped;
    tabledb::SaveData::Merge(*shipped.db, bytes);
    // Both rows have to be created by the merge. The count is asserted because the rows are then
    // read by index, in the order they were made.
    ASSERT_EQ(DB_PlayerHero::CountEntities(), 2);
    DB_PlayerHero* first = DB_PlayerHero::GetEntity(0);
    EXPECT_EQ(first->name(), "Blaze");
    // The link must lead to the hero object of this load, not merely carry the right name.
    EXPECT_EQ(first->Hero(), DB_Hero::GetEntity("Blaze"));
    EXPECT_TRUE(first->IsUnlocked());
    EXPECT_EQ(first->CompletedNodeCount(), 3);
    EXPECT_EQ(first->PermaSkillMask(), "001");
    EXPECT_EQ(first->EquippedSlot(), 0);
    DB_PlayerHero* second = DB_PlayerHero::GetEntity(1);
    EXPECT_EQ(second->Hero(), DB_Hero::GetEntity("Frost"));
    EXPECT_FALSE(second->IsUnlocked());
    // An empty mask must come back empty, without padding.
    EXPECT_EQ(second->PermaSkillMask(), "");
    EXPECT_EQ(second->EquippedSlot(), -1);

    DB_Blessings* power = DB_Blessings::GetEntity("Blessing of Power");
    EXPECT_EQ(power->CurrentLevel(), 2);
    EXPECT_EQ(power->CurrentXP(), 15);
    EXPECT_TRUE(power->IsActive());
    EXPECT_EQ(power->RemainingLevels(), 2);
    EXPECT_EQ(power->CooldownEndTime(), freeWindowEnd);
    EXPECT_EQ(power->FreeAdsUsed(), 1);
    // Rows that were not changed before the save must keep their shipped values; the same holds
    // for the damage stat and the five-day pet below.
    EXPECT_EQ(DB_Blessings::GetEntity("Blessing of Wealth")->CurrentLevel(), 0);
    EXPECT_EQ(DB_BlessingsCardSettings::GetEntity("Default")->EndTime(), cardEnd);
    EXPECT_EQ(DB_StatPrestige::E_CritDamage()->CurrentLevel(), 4);
    EXPECT_EQ(DB_StatPrestige::E_Damage()->CurrentLevel(), 0);
    EXPECT_TRUE(DB_PetSettings::E_7DayPet()->IsPetActive());
    EXPECT_EQ(DB_PetSettings::E_7DayPet()->PetActiveEndTime(), petEnd);
    EXPECT_FALSE(DB_PetSettings::E_5DayPet()->IsPetActive());
}

// Mask character i stands for position i of the hero's permanent-skill list, which keeps the
// content's order from load to load.
TEST(SkillsSave, MaskPositionsFollowTheHerosPermanentSkillList) {
    // Names are copied as text because the row objects of the first load do not outlive its block.
    std::vector<std::string> firstLoad;
    {
        Testing::ShippedDatabase shipped;
        const auto list = DB_Hero::GetEntity("Volt")->RelatedHeroPermaSkillListUsingHeroRelation().value();
        for (auto* skill : list) firstLoad.push_back(skill->name());
    }
    Testing::ShippedDatabase shipped;
    const auto list = DB_Hero::GetEntity("Volt")->RelatedHeroPermaSkillListUsingHeroRelation().value();
    // Equal sizes are required first, as the loop uses one index for both lists.
    ASSERT_EQ(list.size(), firstLoad.size());
    // Gives "01". Position 1 is used because it tells a correct reading apart from one that always
    // starts at the front.
    const std::string mask = PermaSkillMask::WithUnlocked("", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->name(), firstLoad[i]);
        // Only the second skill may read as unlocked. From the third on, the position lies past
        // the end of "01" and counts as locked.
        EXPECT_EQ(PermaSkillMask::IsUnlocked(mask, static_cast<int>(i)), i == 1) << list[i]->name();
    }
    // Pins the first position to a known skill, since two loads could agree with each other and
    // still both have the wrong order. Reordering the content would make existing masks unlock
    // different skills.
    EXPECT_EQ(list[0]->name(), "Volt Perma 1");
}

}  // namespace
}  // namespace Vexa::Data
