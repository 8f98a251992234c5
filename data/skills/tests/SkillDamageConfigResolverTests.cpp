/*
 * Checks the lookup from a shot key to its damage row in the database tables, by the row's own
 * name or by the name of its linked skill. The resolver stores the answer for each key, including
 * a failed search, so edits to the table show only after Clear.
 */
#include "data/skills/SkillDamageConfigResolver.h"

#include <gtest/gtest.h>

#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillsActive.h"
#include "game/testing/ShippedDatabase.h"

namespace Vexa::Data {
namespace {

struct SkillDamageConfigResolverFixture : testing::Test {
    // Declared before the resolver, so the database exists first and is destroyed last; each test
    // gets a fresh pair.
    Testing::ShippedDatabase empty{false};
    SkillDamageConfigResolver resolver;

    static DB_SkillDamageConfig* AddRow(const std::string& name, DB_SkillsActive* skill = nullptr) {
        DB_SkillDamageConfig* row = DB_SkillDamageConfig::NewEntity();
        row->Setname(name);
        row->SetSkill(skill);
        return row;
    }
};

TEST_F(SkillDamageConfigResolverFixture, FindsRowsByNameOrSkill) {
    DB_SkillsActive* freeze = DB_SkillsActive::NewEntity();
    freeze->Setname("Freeze Shot");
    // The row's own name has nothing in common with the key "FreezeShot", so a match can come only
    // through the linked skill.
    DB_SkillDamageConfig* ice = AddRow("Ice Storm", freeze);
    DB_SkillDamageConfig* burn = AddRow("burn shot");
    DB_SkillDamageConfig* toxic = AddRow("ToxicShotDeluxe");
    EXPECT_EQ(resolver.Resolve("FreezeShot"), ice);
    EXPECT_EQ(resolver.Resolve("BurnShot"), burn);
    EXPECT_EQ(resolver.Resolve("ToxicShot"), toxic);
    EXPECT_EQ(resolver.Resolve("ElectricShot"), nullptr);
    EXPECT_EQ(resolver.Resolve(""), nullptr);
}

TEST_F(SkillDamageConfigResolverFixture, RemembersEachKeysAnswerUntilCleared) {
    DB_SkillDamageConfig* burn = AddRow("BurnShot");
    EXPECT_EQ(resolver.Resolve("BurnShot"), burn);
    EXPECT_EQ(resolver.Resolve("ElectricShot"), nullptr);
    DB_SkillDamageConfig* electric = AddRow("ElectricShot");
    // After the rename no row carries the name "BurnShot", so the next answer for that key must
    // come from memory.
    burn->Setname("Renamed");
    EXPECT_EQ(resolver.Resolve("BurnShot"), burn);
    EXPECT_EQ(resolver.Resolve("ElectricShot"), nullptr);  // a key that found nothing stays so
    resolver.Clear();
    EXPECT_EQ(resolver.Resolve("ElectricShot"), electric);
}

}  // namespace
}  // namespace Vexa::Data
