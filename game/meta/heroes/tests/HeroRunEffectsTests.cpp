// What the equipped heroes bring into a run: their perma skills' values join the run's stats at
// the level start, and their own skills join the skill-card pool only while they are equipped.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/core/DB_EventBus.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "game/finish/SkillManager.h"
#include "game/meta/heroes/tests/HeroFixture.h"

namespace {

using Vexa::Game::Managers::SkillManager;

// Each test gets a live SkillManager on its own object before its body runs, so it exists by the
// time a test raises the level start or asks for the pool.
class HeroRunEffectsTest : public HeroFixture {
protected:
    HeroRunEffectsTest() { skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>(); }

    // Finds the run's row by its stat row, not by a name. A stat that has no row in the run reads
    // as 0, so a 0 here means "nothing added" whether the row is absent or holds zero.
    static float InRun(const char* stat) {
        DB_StatParameters* row = DB_StatParameters::GetEntity(std::string_view(stat));
        DB_StatsPlayerInLevel* value =
            DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == row; });
        return value ? value->Value() : 0.f;
    }
    // Goes through the event bus instead of calling the manager, so the tests also depend on the
    // level start being listened to.
    static void StartLevel() {
        const Vexa::Core::EventPayload payload{{"LevelIndex", 0}};
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart(), payload);
    }

    SkillManager* skills = nullptr;
};

TEST_F(HeroRunEffectsTest, TheEquippedHerosUnlockedPermaSkillsJoinTheRunAtEveryLevelStart) {
    EquippedBlaze();
    Set(DB_Currency::E_HeroUpgrade(), 20);
    ASSERT_TRUE(Heroes()->TryUnlockPermaSkill(Perma("Blaze Perma 1")));  // +10 Damage
    StartLevel();
    EXPECT_FLOAT_EQ(InRun("Damage"), 10.f);
    EXPECT_FLOAT_EQ(InRun("CriticalDamage"), 0.f) << "the locked perma skill adds nothing";
    // A second start without a change in between would read 20 if the values were added to those
    // of the previous run.
    StartLevel();
    EXPECT_FLOAT_EQ(InRun("Damage"), 10.f) << "the level start clears the run first";

    Heroes()->UnequipSlot(0);
    StartLevel();
    EXPECT_FLOAT_EQ(InRun("Damage"), 0.f);
}

TEST_F(HeroRunEffectsTest, AHerosOwnSkillsAreDrawnOnlyWhileTheHeroIsEquipped) {
    At(1, 2);  // every era reached
    DB_Hero* blaze = Hero("Blaze");
    const std::vector<DB_ViewSkills*> own = Heroes()->GetHeroSkills(blaze);
    ASSERT_FALSE(own.empty());
    DB_SkillRarity* rarity = nullptr;
    // A skill is either passive or active and the rarity sits on the concrete type, so both casts
    // are tried; a skill of neither type leaves null and the assertion ends the test.
    if (auto* passive = dynamic_cast<DB_SkillsPassive*>(own[0])) rarity = passive->Rarity();
    if (auto* active = dynamic_cast<DB_SkillsActive*>(own[0])) rarity = active->Rarity();
    ASSERT_NE(rarity, nullptr);
    // The pool is fetched anew at each call, so the same check can be repeated after the unlock
    // and after the equip.
    const auto inPool = [&] {
        const std::vector<DB_ViewSkills*> pool = SkillManager::GetSkillsByRarity(rarity);
        return std::find(pool.begin(), pool.end(), own[0]) != pool.end();
    };
    EXPECT_FALSE(inPool());
    ASSERT_TRUE(Heroes()->TryUnlockHero(blaze));
    EXPECT_FALSE(inPool()) << "owned is not enough";
    ASSERT_TRUE(Heroes()->TryEquip(blaze, 0));
    EXPECT_TRUE(inPool());
}

}  // namespace
