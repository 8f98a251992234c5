// Scene references and binders of the skill, hero, blessing, prestige and pet tables: the ids
// that saved scenes name the tables by, and binders that work on the bound row itself.
#include <gtest/gtest.h>

#include <string>

#include "data/skills/DB_BlessingLevelTable.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "data/skills/DB_PetSettings.h"
#include "data/skills/DB_PlayerHero.h"
#include "data/skills/DB_PrestigeConfig.h"
#include "data/skills/DB_PrestigeTier.h"
#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/skills/DB_ViewSkills.h"
#include "data/skills/MB_Blessings.h"
#include "data/skills/MB_CostTable.h"
#include "game/testing/ShippedDatabase.h"
#include "platform/tabledb/Errors.h"

namespace Vexa::Data {
namespace {

// Every kind of reference of a table names that table, loaded or not.
template <class RefC, class RefR, class RefF>
void ExpectTableId(const char* table, const char* id) {
    SCOPED_TRACE(table);
    // Parsed once from the literal text, so the three reference kinds are compared with the same
    // value and not merely with each other.
    const tabledb::RowId expected = tabledb::RowId::Parse(id);
    // Each reference is a default-constructed temporary that points at no row, so the id has to
    // come from its type.
    EXPECT_EQ(RefC().TargetMetaId(), expected);
    EXPECT_EQ(RefR().TargetMetaId(), expected);
    // This kind exposes the table id as a constraint instead of a target, but it must be the same
    // id.
    EXPECT_EQ(RefF().MetaIdConstraint(), expected);
}

// Builds the three reference type names from the table's name and passes the same name as text for
// the failure trace, so a line below cannot mix the types of two tables.
#define EXPECT_TABLE_ID(Table, id) ExpectTableId<DB_##Table##_RefC, DB_##Table##_RefR, DB_##Table##_RefF>(#Table, id)

// No database is created in this test, so the ids cannot depend on loaded content. Changing an id
// here to make the test pass would break the scenes that already name the table by the old one.
TEST(SkillsReferences, EveryTableIsNamedByItsFixedId) {
    EXPECT_TABLE_ID(SkillRarity, "439a27e53e3ea5baa0cd079ef3d5a69f");
    EXPECT_TABLE_ID(SkillsPassive, "4aa54ef160feedfcf329932f989170bd");
    EXPECT_TABLE_ID(SkillsActive, "4fe0ceb0a5ace90bd50d4e1a97448ea5");
    EXPECT_TABLE_ID(StatPrestige, "448114c1e0bbb2fc4c374d662ba621a0");
    EXPECT_TABLE_ID(CostTable, "4f524f056e610cef9372196a487a6aac");
    EXPECT_TABLE_ID(PrestigeTier, "4b30049502e49e368308438b3b3d4d93");
    EXPECT_TABLE_ID(PrestigeConfig, "4b34b4b8af970e9bbea0bea4150f90b1");
    EXPECT_TABLE_ID(PetSettings, "4c0f4de3317424985229e974dff1e99b");
    EXPECT_TABLE_ID(SkillDamageConfig, "45402863d859790ae69b24c0e6f099ad");
    EXPECT_TABLE_ID(BlessingsSettings, "49eac86ad22c6a0bd482f47174e1cf9e");
    EXPECT_TABLE_ID(Blessings, "489e4828f010ff59d943e00b4c544fb3");
    EXPECT_TABLE_ID(BlessingLevelTable, "4a5413f509cab637b9cc03ed3c1812aa");
    EXPECT_TABLE_ID(BlessingsCardSettings, "4f31857d99b0f74606e87c3fccc2a1be");
    EXPECT_TABLE_ID(Hero, "40868fad73d24bde7accfd380280f694");
    EXPECT_TABLE_ID(HeroUpgradeNode, "4a01bab225241c4a393825951d6e2783");
    EXPECT_TABLE_ID(HeroPermaSkill, "43e5811e81a7e7b26d11338b3ac60e92");
    EXPECT_TABLE_ID(PlayerHero, "42b62cf2e0bc730a954e0a46123e958f");
    // The skills view has its own id, not one of its member tables'.
    EXPECT_EQ(DB_ViewSkills_RefC().ViewIdConstraint(), tabledb::RowId::Parse("41b994a0d0b1791babe5df89381de399"));
}

TEST(SkillsReferences, LoadedTablesCarryTheSameIds) {
    Testing::ShippedDatabase shipped;
    // Ties the id known to the reference type to the id of the table object that was really
    // loaded.
    EXPECT_EQ(DB_StatPrestige::MetaDefault()->Id(), DB_StatPrestige_RefC().TargetMetaId());
    EXPECT_EQ(MB_Blessings::MetaDefault()->Id(), tabledb::RowId::Parse("489e4828f010ff59d943e00b4c544fb3"));
    // Single fields have fixed ids too, and the binder must find each field under its own id.
    EXPECT_EQ(MB_Blessings::_CurrentLevel()->Id(), tabledb::RowId::Parse("4b8eee804fd3adeb230992bf15d96fb3"));
    EXPECT_EQ(MB_CostTable::_RequiredPrestigeLevel()->Id(), tabledb::RowId::Parse("4f52bbdd02f698629dfdc45879c65e9d"));
}

TEST(SkillsReferences, BlessingBinderWorksOnTheBoundRowOnly) {
    Testing::ShippedDatabase shipped;
    // Two rows are needed: one to bind and one to show that its neighbour stays untouched.
    ASSERT_GE(DB_Blessings::CountEntities(), 2);
    DB_Blessings* first = DB_Blessings::GetEntity(0);
    DB_Blessings* second = DB_Blessings::GetEntity(1);
    MB_Blessings binder;
    // Binds the second row on purpose. A binder that wrongly worked on the first row of the table
    // would be caught by the two checks after the write.
    binder.SetEntity(second);
    binder.SetCurrentLevel(4);
    EXPECT_EQ(second->CurrentLevel(), 4);
    // Still at the shipped value 0, so the write of 4 reached the bound row alone.
    EXPECT_EQ(first->CurrentLevel(), 0);
    const auto levels = binder.BlessingLevelTable();
    EXPECT_EQ(levels, second->BlessingLevelTable());
    // Checks the relation from the other side: each level row must point back to the blessing it
    // was listed under.
    for (DB_BlessingLevelTable* level : levels) EXPECT_EQ(level->Blessings(), second);

    // Bound to a row of another table: every value access fails and nothing is written.
    binder.SetEntity(DB_CostTable::GetEntity(0));
    EXPECT_THROW(binder.CurrentLevel(), tabledb::InvalidCastException);
    // The write must throw before it changes anything, which the check for the earlier value 4
    // confirms.
    EXPECT_THROW(binder.SetCurrentLevel(9), tabledb::InvalidCastException);
    EXPECT_EQ(second->CurrentLevel(), 4);
}

// A reload gives new table objects; the binder's cached ones must follow.
TEST(SkillsReferences, BinderLooksTablesUpAgainAfterAReload) {
    // Kept outside the block, but after the block its old table may be gone, so it must not be
    // dereferenced there.
    tabledb::Table* before = nullptr;
    {
        // This database is destroyed at the end of the block, before the second one is created,
        // which makes the second a true reload.
        Testing::ShippedDatabase shipped;
        // Asking once here fills the binder's cached lookup, so there is something out of date to
        // replace after the reload.
        before = MB_CostTable::MetaDefault();
        ASSERT_NE(before, nullptr);
    }
    Testing::ShippedDatabase shipped;
    // Compared with the row class's current table and not with the old pointer, since a new object
    // may happen to get the same address as the old one.
    EXPECT_EQ(MB_CostTable::MetaDefault(), DB_CostTable::MetaDefault());
    MB_CostTable binder;
    // The first cost row of the damage stat. Its link back to that stat and its level 1 show that
    // the binder also reads values through the new tables.
    binder.SetEntity(DB_StatPrestige::E_Damage()->CostTable().at(0));
    EXPECT_EQ(binder.StatPrestige(), DB_StatPrestige::E_Damage());
    EXPECT_EQ(binder.Level(), 1);
}

}  // namespace
}  // namespace Vexa::Data
