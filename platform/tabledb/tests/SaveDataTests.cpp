// The save add-on: deterministic bytes of the player state and the merge back into live rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "FixtureDb.h"
#include "platform/engine/testing/LogCapture.h"
#include "fixture/core/DB_Coin.h"
#include "fixture/core/DB_Hero.h"
#include "fixture/core/DB_HeroItem.h"
#include "platform/tabledb/SaveData.h"

namespace {

using tabledb::SaveData;

TEST(SaveData, SameStateGivesTheSameBytes) {
    std::string first, withRow;
    {
        // The block ends this database before the next fixture is built, so only the strings carry
        // over to the comparison.
        FixtureDb f;
        first = SaveData::Write(*f.db);
        EXPECT_EQ(SaveData::Write(*f.db), first);
        // The id is given explicitly because a random one would differ between the two databases
        // and so would the bytes.
        DB_HeroItem::NewEntity(DB_Hero::E_Default(), tabledb::RowId(3, 4));
        withRow = SaveData::Write(*f.db);
    }
    // A second database with the same state (content and run-time rows) writes the same bytes.
    FixtureDb g;
    // The row needs the same owner, id and field values as in the first database for the texts to
    // match.
    DB_HeroItem::NewEntity(DB_Hero::E_Default(), tabledb::RowId(3, 4));
    EXPECT_EQ(SaveData::Write(*g.db), withRow);

    // Only player state: Power and Title are content, Level and Notes are saved.
    EXPECT_EQ(first.find("\"Power\""), std::string::npos);
    EXPECT_EQ(first.find("\"Title\""), std::string::npos);
    EXPECT_NE(first.find("\"Level\""), std::string::npos);
    EXPECT_EQ(first.find("\"Coin\""), std::string::npos) << "Coin has no player state and no run-time rows";
    EXPECT_LT(first.find("\"Hero\""), first.find("\"HeroItem\"")) << "tables in index order";
}

TEST(SaveData, RoundTripRestoresValuesInPlace) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    DB_HeroItem* made = DB_HeroItem::NewEntity(hero, [](DB_HeroItem* i) {
        i->Setname("Bow");
        i->SetCount(5);
    });
    DB_HeroItem* second = DB_HeroItem::NewEntity(hero, [](DB_HeroItem* i) { i->Setname("Axe"); });
    // The ids are copied now because made is deleted below, and its row can later be found only by
    // id.
    const tabledb::RowId madeId = made->Id(), secondId = second->Id();
    hero->SetLastSeen(engine::DateTime(123456789, engine::DateTimeKind::Local));
    hero->SetTint({0.1f, 0.2f, 0.3f, 0.4f});  // content, not saved
    const std::string saved = SaveData::Write(*f.db);

    // Change everything the save covers.
    hero->SetLevel(50);
    hero->SetNotes("changed");
    hero->SetSteps({});
    hero->SetClass(eHeroClass::Knight);
    hero->SetBest(DB_Coin::GetEntity("Gem"));
    hero->SetLoot(nullptr);
    hero->SetAlive(false);
    hero->SetTint({1, 1, 1, 1});
    // Reading Best() here fills the relation cache with Gem. Without this read the check after the
    // merge could pass even if the merge left a stale cache behind.
    ASSERT_EQ(hero->Best()->name(), "Gem");
    DB_HeroItem::MetaDefault()->DeleteRow(made);
    // This row is made after the save was written, so the merge has to remove it again.
    DB_HeroItem* extra = DB_HeroItem::NewEntity(hero);

    int notifications = 0;
    // Subscribing after the edits means that only the merge could raise the count. It is expected
    // to write values without raising ValueChanged.
    f.db->Events().ValueChanged.Subscribe([&](const tabledb::ValueChange&) { ++notifications; });
    SaveData::Merge(*f.db, saved);

    EXPECT_EQ(DB_Hero::E_Default(), hero) << "row objects keep their addresses";
    EXPECT_EQ(hero->Level(), 3);
    EXPECT_EQ(hero->Notes(), "{\"a\":1}");
    EXPECT_EQ(hero->Steps(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(hero->Class(), eHeroClass::Mage);
    EXPECT_EQ(hero->Best(), DB_Coin::E_Cash()) << "the relation cache went stale and resolved again";
    EXPECT_EQ(hero->Loot()->name(), "Gem");
    EXPECT_TRUE(hero->Alive());
    EXPECT_EQ(hero->LastSeen().Ticks(), 123456789);
    EXPECT_EQ(hero->LastSeen().Kind(), engine::DateTimeKind::Local);
    // The save was written while Tint held 0.1 to 0.4. The later value of all ones survives, which
    // shows that the merge left the field alone.
    EXPECT_EQ(hero->Tint(), glm::vec4(1, 1, 1, 1)) << "content fields are not in the save";
    EXPECT_EQ(notifications, 0);

    // Run-time rows: the deleted one is back with its id, the unsaved one is gone, saved order kept.
    EXPECT_EQ(DB_HeroItem::GetEntity(extra->Id()), nullptr);
    const auto items = hero->Items();
    // Two items come from the fixture content, followed by Bow and Axe in the order in which they
    // were saved.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2]->Id(), madeId);
    EXPECT_EQ(items[2]->name(), "Bow");
    EXPECT_EQ(items[2]->Count(), 5);
    EXPECT_EQ(items[3]->Id(), secondId);
    // Only second is compared by address. The deleted row is recreated, so for that one just the
    // id and the values are promised.
    EXPECT_EQ(items[3], second) << "a run-time row that still exists keeps its address";
    // Writing again covers what the single checks leave out, including the order of rows and the
    // fields not named above.
    EXPECT_EQ(SaveData::Write(*f.db), saved);
}

TEST(SaveData, MergeIntoAFreshDatabaseRecreatesPlayerRows) {
    std::string saved;
    {
        FixtureDb f;
        // One run-time row and one changed content row: the first has to be created in the fresh
        // database, the second is found by its id and updated.
        DB_Hero::NewEntity(tabledb::RowId(8, 8))->SetLevel(77);
        DB_Hero::E_CritDamage()->SetGold(-5);
        saved = SaveData::Write(*f.db);
    }
    FixtureDb g;
    SaveData::Merge(*g.db, saved);
    ASSERT_NE(DB_Hero::GetEntity(tabledb::RowId(8, 8)), nullptr);
    EXPECT_EQ(DB_Hero::GetEntity(tabledb::RowId(8, 8))->Level(), 77);
    // The run-time mark has to survive the merge, because it decides that the next save writes the
    // row as a created one with all its fields.
    EXPECT_TRUE(DB_Hero::GetEntity(tabledb::RowId(8, 8))->CreatedAtRunTime());
    EXPECT_EQ(DB_Hero::E_CritDamage()->Gold(), -5);
    EXPECT_EQ(SaveData::Write(*g.db), saved);
}

TEST(SaveData, BadBytesChangeNothing) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    const std::string good = SaveData::Write(*f.db);
    // The state is moved away from the good save, so any part of a bad input that got applied
    // would show: the truncated text, for one, holds the older level.
    hero->SetLevel(11);
    DB_Hero::NewEntity(tabledb::RowId(6, 6));
    const std::string before = SaveData::Write(*f.db);
    const std::string id = hero->Id().ToString();
    // Inputs run from text that is not JSON to well-formed documents with one wrong part. In the
    // repeated id and the non-boolean created cases a valid Level of 1 comes first, so the whole
    // document must be checked before the first write.
    const std::string bad[] = {
        "",
        "not json",
        good.substr(0, good.size() / 2),
        "[]",
        R"({"format": 2, "tables": []})",
        R"({"format": 4294967297, "tables": []})",  // 2^32 + 1: cut to 32 bits it reads as 1
        R"({"format": 1})",
        R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": "xyz", "fields": {}}]}]})",
        R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": ")" + id + R"(", "fields": {"Level": 1}},
            {"id": ")" +
            id + R"(", "fields": {}}]}]})",
        R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": ")" + id + R"(", "fields": {"Level": 1}},
            {"id": "00000000000000090000000000000009", "created": "yes", "fields": {}}]}]})",
        "\xff\xfe{}",
    };
    // The cases share one database without a reset, which works only because each must leave it
    // exactly as it was.
    for (const std::string& bytes : bad) {
        // The trace is cut to 80 bytes, as one of the inputs is half of a full save.
        SCOPED_TRACE(bytes.substr(0, 80));
        EXPECT_THROW(SaveData::Merge(*f.db, bytes), tabledb::SaveDataError);
        EXPECT_EQ(SaveData::Write(*f.db), before);
        EXPECT_EQ(hero->Level(), 11);
    }
}

TEST(SaveData, UnknownPartsAreSkippedWithOneWarning) {
    FixtureDb f;
    engine::testing::LogCapture log;
    const std::string id = DB_Hero::E_Default()->Id().ToString();
    // Four parts have no place here: the table Retired, the field Mana, Items, which is a list of
    // related rows and not a stored value, and a row id the database does not know. That row does
    // not carry the created mark, so it is reported and not made.
    const auto report = SaveData::Merge(*f.db, R"({"format": 1, "tables": [
        {"table": "Retired", "rows": []},
        {"table": "Hero", "rows": [{"id": ")" + id +
                                                   R"(", "fields": {"Level": 42, "Mana": 3, "Items": []}},
                                   {"id": "00000000000000090000000000000009", "fields": {"Level": 1}}]}]})");
    EXPECT_EQ(DB_Hero::E_Default()->Level(), 42);
    // All skipped parts share one warning, so the checks below look for each name in the same
    // line.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("table Retired"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("Hero.Mana"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("Hero.Items"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("row 00000000000000090000000000000009"), std::string::npos);
    // A row with nowhere to go lost its saved state; an empty retired table lost nothing.
    ASSERT_EQ(report.lostRows.size(), 1u);
    EXPECT_NE(report.lostRows[0].find("00000000000000090000000000000009"), std::string::npos);
}

// Asked to refuse them, a save holding a row or a table with rows this database does not have
// changes nothing and lists them; one without such rows applies as usual.
TEST(SaveData, RefusedLostRowsLeaveTheDatabaseAsItWas) {
    FixtureDb f;
    engine::testing::LogCapture log;
    const std::string id = DB_Hero::E_Default()->Id().ToString();
    // This piece leaves the row list and the table open. extraRow can then be added inside the
    // list, while extraTable needs the list and the table closed first.
    const std::string hero = R"({"table": "Hero", "rows": [{"id": ")" + id + R"(", "fields": {"Level": 42}})";
    const std::string extraRow = R"(, {"id": "00000000000000090000000000000009", "fields": {"Level": 1}})";
    const std::string extraTable = R"(, {"table": "Retired", "rows": [{"id": ")" + id + R"(", "fields": {}}]})";
    const std::string before = SaveData::Write(*f.db);
    for (const std::string& bytes : {R"({"format": 1, "tables": [)" + hero + extraRow + "]}]}",
                                     R"({"format": 1, "tables": [)" + hero + "]}" + extraTable + "]}"}) {
        SCOPED_TRACE(bytes);
        // The empty third argument passes no value check; the last one asks for a refusal when
        // rows would be lost.
        const auto report = SaveData::Merge(*f.db, bytes, {}, true);
        EXPECT_EQ(report.lostRows.size(), 1u);
        // Level 42 for the known row is valid in both saves, but it must not be applied either:
        // the refusal covers the whole merge.
        EXPECT_EQ(SaveData::Write(*f.db), before);
    }
    // The same flag with nothing to lose lets the merge through, and Level becomes 42.
    EXPECT_TRUE(SaveData::Merge(*f.db, R"({"format": 1, "tables": [)" + hero + "]}]}", {}, true).lostRows.empty());
    EXPECT_EQ(DB_Hero::E_Default()->Level(), 42);
}

TEST(SaveData, RunTimeRowKeepsEveryFieldThroughAReload) {
    // Coin saves no field at all; a row the game makes at run time still needs its values back.
    std::string saved;
    // The ids outlive the first database, whose row pointers cannot be used after the block.
    tabledb::RowId coinId, heroId;
    {
        FixtureDb f;
        DB_Coin* coin = DB_Coin::NewEntity([](DB_Coin* c) {
            c->Setname("Ticket");
            c->SetValue(250);
        });
        DB_Hero* hero = DB_Hero::NewEntity();
        // On a content row this value would stay out of the save. A row made at run time has no
        // content to fall back on, so all its fields have to be written.
        hero->SetPower(7.5f);  // content field of a run-time row
        hero->SetTitle("Scout");
        hero->SetLevel(9);
        coinId = coin->Id();
        heroId = hero->Id();
        saved = SaveData::Write(*f.db);
    }
    FixtureDb g;
    engine::testing::LogCapture log;
    const tabledb::MergeReport report = SaveData::Merge(*g.db, saved);
    const DB_Coin* coin = DB_Coin::GetEntity(coinId);
    const DB_Hero* hero = DB_Hero::GetEntity(heroId);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(coin->name(), "Ticket");
    EXPECT_EQ(coin->Value(), 250);
    // The lookup by name must know the loaded name, not just the id of the recreated row.
    EXPECT_EQ(DB_Coin::GetEntity("Ticket"), coin);
    EXPECT_FLOAT_EQ(hero->Power(), 7.5f);
    EXPECT_EQ(hero->Title(), "Scout");
    EXPECT_EQ(hero->Level(), 9);
    // Content fields of a run-time row are legitimate in a save, so they are neither reported nor
    // warned about.
    EXPECT_TRUE(report.contentFields.empty());
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(SaveData::Write(*g.db), saved);
}

TEST(SaveData, ContentFieldsOfContentRowsAreNotTakenFromASave) {
    FixtureDb f;
    engine::testing::LogCapture log;
    DB_Hero* hero = DB_Hero::E_Default();
    // Both values are copied before the merge, since hero is the very row it writes to.
    const float power = hero->Power();
    const std::string title = hero->Title();
    const std::string coinId = DB_Coin::E_Cash()->Id().ToString();
    const auto report = SaveData::Merge(*f.db, R"({"format": 1, "tables": [
        {"table": "Hero", "rows": [{"id": ")" + hero->Id().ToString() +
                                                   R"(",
                                    "fields": {"Level": 12, "Power": 999.0, "Title": "Hacked"}}]},
        {"table": "Coin", "rows": [{"id": ")" + coinId +
                                                   R"(", "fields": {"name": "Free", "Value": 0}}]}]})");
    EXPECT_EQ(hero->Level(), 12) << "player state is applied";
    EXPECT_FLOAT_EQ(hero->Power(), power);
    EXPECT_EQ(hero->Title(), title);
    EXPECT_EQ(DB_Coin::E_Cash()->name(), "Cash");
    EXPECT_EQ(DB_Coin::E_Cash()->Value(), 1);
    // The four are Hero.Power, Hero.Title, Coin.name and Coin.Value. Level is player state and
    // does not count.
    EXPECT_EQ(report.contentFields.size(), 4u);
    ASSERT_EQ(log.Warnings().size(), 1u) << "one warning for all of them";
    EXPECT_NE(log.Warnings()[0].find("Hero.Title"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("Coin.name"), std::string::npos);
}

// A value that does not fit its field, or that the caller's check refuses, is left out alone.
TEST(SaveData, RefusedValuesAreSkippedAndTheRestApplies) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    hero->SetLevel(4);
    hero->SetGold(100);
    const std::string id = hero->Id().ToString();
    const tabledb::SavedValueCheck notNegative = [](const tabledb::Field& field, const tabledb::Value& value) {
        // The name is tested first, so std::get runs only for Gold, whose value is a 64-bit
        // integer; on another alternative it would throw. An empty string accepts the value, any
        // other text is the reason for refusing it.
        if (field.Name() == "Gold" && std::get<std::int64_t>(value) < 0) return std::string("below 0");
        return std::string();
    };
    // level and gold are the values expected after the merge. Each case starts from 4 and 100, so
    // seeing those again means that the saved value was left out.
    struct Case {
        const char* fields;
        int level;
        std::int64_t gold;
        const char* refused;
    };
    // Some numbers are chosen for what a cut would make of them: 3000000000 is above the 32-bit
    // maximum of 2147483647, 4294967301 is 2^32 + 5 and would turn into the valid class 5, and
    // 18446744073709551615 would turn into -1 in the list.
    const Case cases[] = {
        {R"("Level": "high", "Gold": 7, "Notes": "kept")", 4, 7, "Hero.Level"},
        {R"("Level": 8, "Gold": -5000, "Notes": "kept")", 8, 100, "Hero.Gold"},
        {R"("Level": 8, "Gold": 7, "LastSeen": "2020", "Notes": "kept")", 8, 7, "Hero.LastSeen"},
        {R"("Level": 3000000000, "Gold": 7, "Notes": "kept")", 4, 7, "Hero.Level"},
        // Enum numbers the type does not have (eHeroClass is 0, 1 and 5), and list numbers
        // past 64 bits signed that would wrap to small ones.
        {R"("Level": 8, "Gold": 7, "Class": 2, "Notes": "kept")", 8, 7, "2 is not a value of eHeroClass"},
        {R"("Level": 8, "Gold": 7, "Class": -1, "Notes": "kept")", 8, 7, "Hero.Class"},
        {R"("Level": 8, "Gold": 7, "Class": 4294967301, "Notes": "kept")", 8, 7, "Hero.Class"},
        {R"("Level": 8, "Gold": 7, "Steps": [18446744073709551615], "Notes": "kept")", 8, 7, "Hero.Steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Every field a case may touch is set again, so a value applied by an earlier case cannot
        // hide a failure in this one.
        hero->SetLevel(4);
        hero->SetGold(100);
        hero->SetNotes("");
        hero->SetClass(eHeroClass::Archer);
        hero->SetSteps({4});
        // A new capture for each case keeps the warning count at one per merge.
        engine::testing::LogCapture log;
        const auto report =
            SaveData::Merge(*f.db,
                            std::string(R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": ")") + id +
                                R"(", "fields": {)" + c.fields + "}}]}]}",
                            notNegative);
        EXPECT_EQ(hero->Level(), c.level);
        EXPECT_EQ(hero->Gold(), c.gold);
        // Notes is the last field in each case, so reading it back shows that the merge went on
        // past the refused value.
        EXPECT_EQ(hero->Notes(), "kept");
        EXPECT_EQ(hero->Class(), eHeroClass::Archer);
        // A list with one bad number is refused as a whole, and the old list stays.
        EXPECT_EQ(hero->Steps(), std::vector<std::int32_t>{4});
        ASSERT_EQ(report.refusedValues.size(), 1u);
        EXPECT_NE(report.refusedValues[0].find(c.refused), std::string::npos);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(c.refused), std::string::npos);
    }
}

// A saved enumeration number must be one of the enumeration's values; any other is refused alone.
TEST(SaveData, EnumNumbersOutsideTheirListAreRefused) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    const std::string id = hero->Id().ToString();
    // value is pasted into the JSON as it stands, so it is a number there and not a string.
    struct Case {
        const char* value;
        eHeroClass loaded;
        bool refused;
    };
    // 3 lies between the valid 1 and 5, so a check of the range alone would let it in. The last
    // case loads the class that was already set; only its empty refusal list tells it from a
    // refused one.
    const Case cases[] = {{"5", eHeroClass::Mage, false},
                          {"3", eHeroClass::Archer, true},
                          {"-1", eHeroClass::Archer, true},
                          {"1", eHeroClass::Archer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        hero->SetClass(eHeroClass::Archer);
        hero->SetNotes("");
        engine::testing::LogCapture log;
        const auto report =
            SaveData::Merge(*f.db, std::string(R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": ")") + id +
                                       R"(", "fields": {"Class": )" + c.value + R"(, "Notes": "kept"}}]}]})");
        EXPECT_EQ(hero->Class(), c.loaded);
        EXPECT_EQ(hero->Notes(), "kept");
        ASSERT_EQ(report.refusedValues.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // The brackets and the number pin the whole reason, so a message naming some other
            // number would not match.
            EXPECT_NE(report.refusedValues[0].find(std::string("(") + c.value + " is not a value of eHeroClass)"),
                      std::string::npos)
                << report.refusedValues[0];
        }
    }
}

// A float, colour or vector number past the float range would load as infinity: it is refused
// alone; the ends of the range and the written infinities load as they were.
TEST(SaveData, FloatsPastTheFloatRangeAreRefused) {
    FixtureDb f;
    // A run-time row is needed here: Power and Tint are content fields, and on a content row they
    // would be skipped before their size mattered.
    DB_Hero* hero = DB_Hero::NewEntity();
    const std::string id = hero->Id().ToString();
    const auto merge = [&](const std::string& fields) {
        return SaveData::Merge(*f.db, std::string(R"({"format": 1, "tables": [{"table": "Hero", "rows": [{"id": ")") +
                                          id + R"(", "fields": {)" + fields + "}}]}]}");
    };
    struct Case {
        const char* fields;
        const char* refused;
    };
    // The largest float is about 3.4e38, so 1e39 is an ordinary double that turns into infinity
    // when narrowed. In the vectors just one component is too large.
    const Case cases[] = {
        {R"("Power": 1e39, "Notes": "kept")", "Hero.Power"},
        {R"("Power": -1e300, "Notes": "kept")", "Hero.Power"},
        {R"("Tint": [1, 1, 1e39, 1], "Notes": "kept")", "Hero.Tint"},
        {R"("Offset": [0, -1e39], "Notes": "kept")", "Hero.Offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        hero->SetPower(2.f);
        hero->SetTint(glm::vec4(1.f));
        hero->SetOffset(glm::vec2(3.f));
        hero->SetNotes("");
        engine::testing::LogCapture log;
        const auto report = merge(c.fields);
        EXPECT_EQ(hero->Power(), 2.f);
        EXPECT_EQ(hero->Tint(), glm::vec4(1.f));
        // In the Offset case the saved x of 0 is fine, yet x stays 3: a vector is taken whole or
        // not at all.
        EXPECT_EQ(hero->Offset(), glm::vec2(3.f));
        EXPECT_EQ(hero->Notes(), "kept");
        ASSERT_EQ(report.refusedValues.size(), 1u);
        EXPECT_NE(report.refusedValues[0].find(c.refused), std::string::npos) << report.refusedValues[0];
        ASSERT_EQ(log.Warnings().size(), 1u);
    }

    const float top = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity();
    hero->SetPower(-top);
    // Infinities that the row really held must load again, so the refusal above may hit only
    // finite numbers that do not fit.
    hero->SetTint(glm::vec4(top, -inf, inf, 0.f));
    hero->SetOffset(glm::vec2(-top, top));
    const std::string saved = SaveData::Write(*f.db);
    // Everything is cleared first, so the values compared below can only come from the save.
    hero->SetPower(0.f);
    hero->SetTint(glm::vec4(0.f));
    hero->SetOffset(glm::vec2(0.f));
    EXPECT_TRUE(SaveData::Merge(*f.db, saved).refusedValues.empty());
    EXPECT_EQ(hero->Power(), -top);
    EXPECT_EQ(hero->Tint(), glm::vec4(top, -inf, inf, 0.f));
    EXPECT_EQ(hero->Offset(), glm::vec2(-top, top));
}

TEST(SaveData, NonFiniteAndExtremeValuesRoundTrip) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    // The magnitude of INT64_MIN is one more than INT64_MAX, so code that negates the number
    // before printing it would overflow.
    hero->SetGold(INT64_MIN);
    // A line break and a quote need escaping in JSON, while the last two bytes form one UTF-8
    // character that has to come back unchanged.
    hero->SetNotes("line\nquote\" \xc3\xa9");
    hero->SetLastSeen(engine::DateTime::MaxValue);
    const std::string saved = SaveData::Write(*f.db);
    hero->SetGold(0);
    hero->SetNotes("");
    SaveData::Merge(*f.db, saved);
    EXPECT_EQ(hero->Gold(), INT64_MIN);
    EXPECT_EQ(hero->Notes(), "line\nquote\" \xc3\xa9");
    EXPECT_EQ(hero->LastSeen(), engine::DateTime::MaxValue);
}

// The text is the document's own pretty print (a tab a level, members in written order), with
// every kind of value in it: nested objects and lists, run-time rows, escapes, bad UTF-8.
TEST(SaveData, TheTextIsTheDocumentsPrettyPrint) {
    FixtureDb f;
    DB_Hero* hero = DB_Hero::E_Default();
    hero->SetGold(-7);
    // The byte 0xff is never valid in UTF-8, so the writer has to replace it; otherwise the parse
    // below would throw on the text.
    hero->SetNotes("tab\t quote\" slash\\ \xc3\xa9 bad \xff end");
    hero->SetLastSeen(engine::DateTime(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Utc));
    DB_HeroItem::NewEntity(hero, tabledb::RowId(3, 4));
    const std::string saved = SaveData::Write(*f.db);
    // ordered_json keeps members in the order they were read. The plain json type sorts its keys,
    // and its dump would not match the written order.
    const auto doc = nlohmann::ordered_json::parse(saved, nullptr, true, false);
    // The dump indents by one tab per level and leaves non-ASCII characters unescaped. It ends
    // without a line break, so the one that the save ends with is added here.
    EXPECT_EQ(doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", saved);
    EXPECT_NE(saved.find("\"created\": true"), std::string::npos);

    // Text holding saved text of its own: quotes and backslashes escaped again, among control bytes.
    hero->SetNotes(R"({"0":"{\"columns\":{\"0\":1}}","1":"\\"})" + std::string("\x01\x1f\x7f\b\f\r\t end"));
    {
        const std::string text = SaveData::Write(*f.db);
        const auto again = nlohmann::ordered_json::parse(text, nullptr, true, false);
        EXPECT_EQ(again.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", text);
    }

    // A date of each kind, at both ends of its range.
    for (const engine::DateTimeKind kind :
         {engine::DateTimeKind::Utc, engine::DateTimeKind::Local, engine::DateTimeKind::Unspecified})
        for (const std::int64_t ticks : {std::int64_t(0), engine::DateTime::MaxTicks}) {
            hero->SetLastSeen(engine::DateTime(ticks, kind));
            const std::string text = SaveData::Write(*f.db);
            const auto again = nlohmann::ordered_json::parse(text, nullptr, true, false);
            ASSERT_EQ(again.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", text)
                << "ticks " << ticks << " kind " << int(kind);
            ASSERT_NE(text.find("\"ticks\": " + std::to_string(ticks)), std::string::npos);
        }

    // A byte of every value at each place of a note long enough to be read eight bytes at a
    // time, and ids and numbers at their extremes.
    hero->SetGold(std::numeric_limits<std::int32_t>::min());
    // The first half has all its bits set and the second is 1, so the id's text has 16 digits of f
    // followed by 15 zeros and a 1.
    DB_HeroItem::NewEntity(hero, tabledb::RowId(~0ull, 1));
    // The places are the first and last byte of the first group of eight, the first byte and an
    // inner one of the second, and the end of the four bytes left over. Zero is left out of the
    // byte values.
    for (int byte = 1; byte < 256; ++byte)
        for (const std::size_t at :
             {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(13), std::size_t(19)}) {
            std::string notes(20, 'a');
            // From 0x80 on, a single byte between plain letters is not valid UTF-8, so these
            // rounds test replacement at each place, and the lower values test escaping and plain
            // copying.
            notes[at] = char(byte);
            hero->SetNotes(notes);
            const std::string text = SaveData::Write(*f.db);
            const auto again = nlohmann::ordered_json::parse(text, nullptr, true, false);
            ASSERT_EQ(again.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", text)
                << "byte " << byte << " at " << at;
        }

    // Tables of one row and of many (whose keys are made once for all their rows), with rows
    // named in text that needs escaping.
    for (int items = 0; items < 6; ++items) {
        // The callback captures items by reference, and the name gets a quote and a line break, so
        // each added row needs escaping of its own.
        DB_HeroItem::NewEntity(hero, [&](DB_HeroItem* i) { i->Setname("item \"" + std::to_string(items) + "\"\n"); });
        const std::string text = SaveData::Write(*f.db);
        const auto again = nlohmann::ordered_json::parse(text, nullptr, true, false);
        ASSERT_EQ(again.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", text)
            << items << " more items";
    }

    // No saved rows at all: an empty list of tables.
    tabledb::Database empty;
    EXPECT_EQ(SaveData::Write(empty), "{\n\t\"format\": 1,\n\t\"tables\": []\n}\n");
}

}  // namespace
