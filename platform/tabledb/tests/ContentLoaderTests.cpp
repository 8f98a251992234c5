// Loading content rows: ids, relations by name, and problems that name file, row and field.
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "platform/engine/testing/LogCapture.h"
#include "fixture/core/DB_Coin.h"
#include "fixture/core/DB_Hero.h"
#include "fixture/core/DB_HeroItem.h"
#include "fixture/core/DB_Offer.h"
#include "platform/tabledb/DerivedIds.h"

namespace {

using tabledb::ContentLoader;
using tabledb::ContentProblem;

// Loads the given Hero text next to two fixed coins, so a hero can name Cash or Gem as a relation
// target and a test varies nothing but the hero rows.
std::vector<ContentProblem> Load(FixtureDb& f, const std::string& hero) {
    return ContentLoader::LoadTexts(
        *f.db, {{"Coin.json", R"({"rows": [{"name": "Cash"}, {"name": "Gem"}]})"}, {"Hero.json", hero}});
}

TEST(ContentLoader, RowIdsComeFromContentSchemaOrNames) {
    {
        FixtureDb f;
        EXPECT_EQ(DB_Hero::E_11Offer()->Id(), tabledb::RowId(1, 2)) << "stated in the schema";
        EXPECT_EQ(DB_Coin::E_Cash()->Id(), tabledb::DerivedRowId("Coin", {}, "Cash", 0));
        // Rows 3 and 4 are both named Twin. The last argument counts earlier rows of the same name
        // from 0, so row 4 is derived with 1.
        EXPECT_EQ(DB_Hero::GetEntity(4)->Id(), tabledb::DerivedRowId("Hero", {}, "Twin", 1))
            << "a repeated name counts";
        // The hero in row 0 owns a Sword too, yet this one is derived with count 0, because the
        // owner's id is part of the derivation.
        DB_HeroItem* swordOfTwin = DB_HeroItem::GetEntity(2);
        EXPECT_EQ(swordOfTwin->Id(), tabledb::DerivedRowId("HeroItem", DB_Hero::GetEntity("Twin")->Id(), "Sword", 0))
            << "nested rows count per owner";
    }
    FixtureDb g(false);
    // The first 16 hex digits are the high half of the id and the last 16 the low half: a is 10
    // and b is 11.
    const auto problems = Load(g, R"({"rows": [{"id": "000000000000000a000000000000000b", "name": "X"}]})");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(DB_Hero::GetEntity("X")->Id(), tabledb::RowId(10, 11));
    // A row from content is not a run-time row, even when the text states its id.
    EXPECT_FALSE(DB_Hero::GetEntity("X")->CreatedAtRunTime());
}

TEST(ContentLoader, RelationFormsResolve) {
    FixtureDb f(false);
    // Covers a relation given as an id object, as null, as a table with an id for the view field
    // Loot, and as a plain name for Holder. Each row here names its target in one of these ways,
    // and all must load without a problem.
    const auto problems = ContentLoader::LoadTexts(
        *f.db,
        {{"Coin.json", R"({"rows": [{"name": "Cash"}, {"name": "Gem", "id": "0000000000000001000000000000000f"}]})"},
         {"Hero.json", R"({"rows": [{"name": "A", "Best": {"id": "0000000000000001000000000000000f"}},
                                           {"name": "B", "Best": null, "Loot": {"table": "Coin", "id": "0000000000000001000000000000000f"}}]})"},
         {"HeroItem.json", R"({"rows": [{"name": "S", "Holder": "A"}, {"name": "S", "Holder": "B"},
                                               {"name": "T", "Holder": "A"}]})"}});
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    EXPECT_EQ(DB_Hero::GetEntity("A")->Best()->name(), "Gem");
    EXPECT_EQ(DB_Hero::GetEntity("B")->Best(), nullptr);
    EXPECT_EQ(DB_Hero::GetEntity("B")->Loot()->name(), "Gem");
    // Two items are named S, but only the one whose Holder is B counts here; the other S and T
    // belong to A.
    EXPECT_EQ(DB_Hero::GetEntity("B")->Items().size(), 1u);
}

TEST(ContentLoader, NestedTargetsWithRepeatedNamesAreNamedWithTheirOwner) {
    FixtureDb f(false);
    // A's Favorite points at an item from a later file, owned by a hero from a later row. It can
    // resolve only if relations are looked up after the rows of all files exist.
    const auto problems = ContentLoader::LoadTexts(
        *f.db, {{"Hero.json", R"({"rows": [{"name": "A", "Favorite": {"owner": "B", "name": "S"}}, {"name": "B"}]})"},
                {"HeroItem.json", R"({"rows": [{"name": "S", "Holder": "A"}, {"name": "S", "Holder": "B"}]})"}});
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    // Item 1 is the S held by B; choosing by name alone would give item 0.
    EXPECT_EQ(DB_Hero::GetEntity("A")->Favorite(), DB_HeroItem::GetEntity(1));
    EXPECT_NE(DB_HeroItem::GetEntity(0)->Id(), DB_HeroItem::GetEntity(1)->Id());
}

TEST(ContentLoader, ProblemsNameFileRowAndField) {
    // One Hero text with a single mistake, the index of the row and the field that must be blamed,
    // and a fragment the message must contain.
    struct Case {
        const char* hero;
        int row;
        const char* field;
        // The numbers sit just past a limit or would turn into a valid value if cut.
        // 9223372036854775808 is one more than the largest 64-bit integer. 4294967301 is 2^32 + 5,
        // so cutting it to 32 bits would give 5, a real value of the enumeration; the check
        // therefore has to see the full number.
        const char* says;
    } cases[] = {
        {R"({"rows": [{"name": "A", "Levl": 1}]})", 0, "Levl", "no such field"},
        {R"({"rows": [{"name": "A"}, {"name": "B", "Level": "three"}]})", 1, "Level", "int"},
        {R"({"rows": [{"name": "A", "Level": 3000000000}]})", 0, "Level", "32-bit"},
        {R"({"rows": [{"name": "A", "Gold": 9223372036854775808}]})", 0, "Gold", "64-bit"},
        {R"({"rows": [{"name": "A", "Class": "Rogue"}]})", 0, "Class", "eHeroClass"},
        // Numbers stand for values only where the enumeration has them (0, 1 and 5).
        {R"({"rows": [{"name": "A", "Class": 99}]})", 0, "Class", "99 is not a value of eHeroClass"},
        {R"({"rows": [{"name": "A", "Class": 3}]})", 0, "Class", "3 is not a value of eHeroClass"},
        {R"({"rows": [{"name": "A", "Class": -1}]})", 0, "Class", "-1 is not a value of eHeroClass"},
        {R"({"rows": [{"name": "A", "Class": 5000000000}]})", 0, "Class", "5000000000 is not a value"},
        {R"({"rows": [{"name": "A", "Class": 4294967301}]})", 0, "Class", "4294967301 is not a value"},
        {R"({"rows": [{"name": "A", "Class": 18446744073709551615}]})", 0, "Class", "is not a value"},
        {R"({"rows": [{"name": "A", "Best": "Ruby"}]})", 0, "Best", "Ruby"},
        {R"({"rows": [{"name": "A", "Tint": [1, 2]}]})", 0, "Tint", "[r, g, b, a]"},
        // Past the float range a number would load as infinity.
        {R"({"rows": [{"name": "A", "Power": 1e39}]})", 0, "Power", "float range"},
        {R"({"rows": [{"name": "A", "Power": -1e300}]})", 0, "Power", "float range"},
        {R"({"rows": [{"name": "A", "Tint": [1, 1, 1e39, 1]}]})", 0, "Tint", "float range"},
        {R"({"rows": [{"name": "A", "Offset": [0, -1e39]}]})", 0, "Offset", "float range"},
        {R"({"rows": [{"name": "A", "LastSeen": "yesterday"}]})", 0, "LastSeen", "ISO 8601"},
        {R"({"rows": [{"name": "A", "Items": []}]})", 0, "Items", "not given in content"},
        {R"({"rows": [{"name": "A", "Loot": {"table": "Nope", "name": "x"}}]})", 0, "Loot", "Nope"},
        {R"({"rows": [{"name": "A", "id": "zz"}]})", 0, "id", "row id"},
        {R"({"rows": [{"name": "A", "id": "0000000000000001000000000000000f"},
                      {"name": "B", "id": "0000000000000001000000000000000f"}]})",
         1, "id", "already"},
        {R"({"rows": [{"name": "A", "Steps": [1, "x"]}]})", 0, "Steps", "integers"},
        {R"({"rows": [{"name": "A", "Steps": [1, 3000000000]}]})", 0, "Steps", "32-bit"},
        {R"({"rows": [{"name": "A", "Steps": [-3000000000]}]})", 0, "Steps", "32-bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        // A fresh database per case keeps rows and ids of one case from clashing with the next.
        FixtureDb f(false);
        // Created after the database, so the error count below covers the load alone.
        engine::testing::LogCapture log;
        const auto problems = Load(f, c.hero);
        // Stops the test unless there is exactly one problem, since the lines below index element
        // 0.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, "Hero.json");
        EXPECT_EQ(problems[0].row, c.row);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
        EXPECT_EQ(log.Errors().size(), 1u) << "every problem is logged";
        // In a case with a single row this also shows that the row holding the refused value is
        // itself kept.
        EXPECT_GE(DB_Hero::CountEntities(), 1) << "the other rows still load";
    }
}

// A number that is a value of the enumeration loads as that value.
TEST(ContentLoader, EnumNumbersOfTheListLoad) {
    FixtureDb f(false);
    const auto problems = Load(f, R"({"rows": [{"name": "A", "Class": 5}, {"name": "B", "Class": 0}]})");
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    // The enumeration has 0, 1 and 5, so 5 is matched as a value and not as a position in the
    // list.
    EXPECT_EQ(DB_Hero::GetEntity("A")->Class(), eHeroClass::Mage);
    EXPECT_EQ(DB_Hero::GetEntity("B")->Class(), eHeroClass::Knight);
}

// A column content gives that no row gives would read as 0 everywhere: refused, unless it is
// player state or marked optional, whose defaults are the stated ones.
TEST(ContentLoader, AColumnNoRowGivesIsAProblemUnlessItHasAStatedDefault) {
    FixtureDb f(false);
    engine::testing::LogCapture log;
    // Price is missing from both Offer rows and is the one column reported. Title is given by one
    // of the two heroes, which is enough, and the other absent Hero columns raise nothing.
    const auto problems = ContentLoader::LoadTexts(
        *f.db, {{"Coin.json", R"({"rows": [{"name": "Cash"}]})"},
                {"Hero.json", R"({"rows": [{"name": "Default"}, {"name": "B", "Title": "x"}]})"},
                {"Offer.json", R"({"rows": [{"name": "Starter"}, {"name": "Default"}]})"}});
    ASSERT_EQ(problems.size(), 1u) << problems.front().ToString();
    // The text names file and field but no row, because the problem belongs to the whole column.
    EXPECT_EQ(problems[0].ToString(),
              "Offer.json: field \"Price\": no row gives this column, which the rows of Offer must have");
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(DB_Offer::CountEntities(), 2) << "the rows still load";

    // A second database starts without the Offer rows loaded above, so this load is judged on its
    // own.
    FixtureDb again(false);
    EXPECT_TRUE(
        ContentLoader::LoadTexts(*again.db, {{"Offer.json", R"({"rows": [{"name": "A"}, {"name": "B", "Price": 1}]})"}})
            .empty())
        << "one row giving the column is enough";
}

TEST(ContentLoader, BrokenFilesAreProblemsNotCrashes) {
    FixtureDb f(false);
    engine::testing::LogCapture log;
    // Four different failures: text that does not parse, a table name that disagrees with the file
    // name, a file for an unknown table, and a top level that is an array. The checks below rely
    // on the problems coming back in the order of the files.
    const auto problems = ContentLoader::LoadTexts(*f.db, {{"Hero.json", "{ nope"},
                                                           {"Coin.json", R"({"table": "Hero", "rows": []})"},
                                                           {"Ghost.json", R"({"rows": []})"},
                                                           {"HeroItem.json", R"([1, 2])"}});
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].ToString().find("Hero.json: not valid JSON"), std::string::npos);
    EXPECT_NE(problems[1].message.find("named after Coin"), std::string::npos);
    EXPECT_NE(problems[2].message.find("no table \"Ghost\""), std::string::npos);
    EXPECT_EQ(problems[3].file, "HeroItem.json");
    // Neither the unreadable Hero.json nor the Coin.json that claims to be Hero may add a hero
    // row.
    EXPECT_EQ(DB_Hero::CountEntities(), 0);

    // A directory that does not exist is answered with one problem instead of an exception.
    const auto missing = ContentLoader::LoadDirectory(*f.db, "/nonexistent/content");
    ASSERT_EQ(missing.size(), 1u);
}

}  // namespace
