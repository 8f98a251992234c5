/*
 * Checks the saved text of the level end in two layers: one row's column record, and the era text
 * that stores such records as strings under their row index. Records are built, written, read back
 * and compared, which fixes the writer's exact output and the parser's tolerance together. Bad
 * input is parsed over a filled target, which has to come out as it went in. From the same texts
 * follows the decision whether a row still gets a platform.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/finish/LevelEndColumnStateText.h"
#include "game/finish/PlatformColumnData.h"
#include "platform/engine/testing/LogCapture.h"

using namespace Vexa::Game::Components::LevelEnd;

namespace {

// Entries are set in the order given, and the written text follows that order, so a test can
// choose one that differs from the numeric order. The destroyed flag is not worked out from the
// entries.
PlatformColumnData Record(std::initializer_list<std::pair<int, ColumnSpawnData>> entries, bool destroyed = false) {
    PlatformColumnData record;
    for (const auto& [k, v] : entries) record.columns->Set(k, v);
    record.isPlatformDestroyed = destroyed;
    return record;
}

}  // namespace

TEST(PlatformColumnData, WritesCompactTextInFieldAndInsertionOrder) {
    // Key 3 goes in before key 0, so output sorted by key would fail here.
    PlatformColumnData record = Record({{3, {1, true, false, 250.f}}, {0, {0, false, true, 1234.5f}}});
    EXPECT_EQ(
        record.ToJson(),
        "{\"columns\":{\"3\":{\"prefabIndex\":1,\"isSpawned\":true,\"isGemReward\":false,\"currentHealth\":250.0},"
        "\"0\":{\"prefabIndex\":0,\"isSpawned\":false,\"isGemReward\":true,\"currentHealth\":1234.5}},"
        "\"isPlatformDestroyed\":false}");
    EXPECT_EQ(LevelEndColumnStateText::DestroyedPlatformJson(), "{\"columns\":{},\"isPlatformDestroyed\":true}");
}

TEST(PlatformColumnData, HealthTextReadsBackToTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.f, "0.0"}, {250.f, "250.0"}, {1234.5f, "1234.5"}, {37.5f, "37.5"}, {-3.f, "-3.0"}, {0.1f, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(FormatHealth(c.value), c.text) << c.value;
    // The spelling of these is left open; just the value read back counts, compared without
    // tolerance. They include a value near the float maximum and one that needs nine digits.
    for (float v : {1e-7f, 3.4e38f, 123456789.f, 0.333333343f}) {
        PlatformColumnData in = Record({{0, {0, true, false, v}}});
        PlatformColumnData out;
        ASSERT_TRUE(PlatformColumnData::TryParse(in.ToJson(), out));
        EXPECT_EQ(out.columns->Find(0)->currentHealth, v);
    }
}

// Twelve entries take the keys to 10 and 11, where sorting them as text would put "10" before "2".
// Comparing the rewritten text checks the order itself.
TEST(PlatformColumnData, RoundTripKeepsEntryOrderBeyondNine) {
    PlatformColumnData in;
    for (int i = 0; i < 12; ++i) in.columns->Set(i, ColumnSpawnData{i % 3, i % 2 == 0, i % 4 == 0, float(i * 10)});
    PlatformColumnData out;
    ASSERT_TRUE(PlatformColumnData::TryParse(in.ToJson(), out));
    EXPECT_EQ(out, in);
    EXPECT_EQ(out.ToJson(), in.ToJson());
}

TEST(PlatformColumnData, ReadsWhatTheRecordCanMean) {
    struct Case {
        const char* text;
        bool hasColumns;
        std::size_t count;
        bool destroyed;
    } cases[] = {
        {"{\"columns\":{},\"isPlatformDestroyed\":false}", true, 0, false},
        {"{\"isPlatformDestroyed\":true}", true, 0, true},  // missing map: the default empty one
        {"{\"columns\":null,\"isPlatformDestroyed\":false}", false, 0, false},
        {"{\"isPlatformDestroyed\":false,\"columns\":{\"2\":{\"currentHealth\":7}}}", true, 1, false},
        {" { \"columns\" : { \"1\" : null } , \"extra\" : [1,2] } ", true, 1, false},
    };
    // A null map and an empty one are different results: null leaves columns without a value,
    // while a missing field leaves the default empty map. That is why Count is asked just when a
    // map is there. An entry whose value is null still counts as one.
    for (const auto& c : cases) {
        PlatformColumnData out;
        ASSERT_TRUE(PlatformColumnData::TryParse(c.text, out)) << c.text;
        EXPECT_EQ(out.columns.has_value(), c.hasColumns) << c.text;
        if (out.columns) {
            EXPECT_EQ(out.columns->Count(), c.count) << c.text;
        }
        EXPECT_EQ(out.isPlatformDestroyed, c.destroyed) << c.text;
    }
    PlatformColumnData out;
    bool isNull = false;
    ASSERT_TRUE(PlatformColumnData::TryParse("null", out, &isNull));
    EXPECT_TRUE(isNull);
}

TEST(PlatformColumnData, RefusedTextLeavesTheRecordUntouched) {
    // Several of these are well-formed JSON that the record still refuses: a list for the map, a
    // fraction or an overflowing number for an int, a number for a bool, 1e300 for a float. A null
    // entry is accepted, but the number 7 in its place is not.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        "{\"columns\":[]}",
        "{\"columns\":{\"x\":{}}}",
        "{\"columns\":{\"01a\":{}}}",
        "{\"columns\":{\"0\":{\"prefabIndex\":1.5}}}",
        "{\"columns\":{\"0\":{\"prefabIndex\":99999999999}}}",
        "{\"columns\":{\"0\":{\"isSpawned\":1}}}",
        "{\"columns\":{\"0\":{\"currentHealth\":\"5\"}}}",
        "{\"columns\":{\"0\":{\"currentHealth\":1e300}}}",
        "{\"columns\":{\"0\":7}}",
        "{\"isPlatformDestroyed\":\"yes\"}",
        "{\"columns\":{}}trailing",
        "{\"columns\":{\"0\":{\"a\":[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}}}",
        "{\"columns\":{\"0\":\"\xff\xfe\"}}",
    };
    // The target starts with a filled column, so a parser that cleared or half filled it before
    // failing would be caught.
    PlatformColumnData kept = Record({{4, {2, true, true, 9.f}}});
    for (const char* text : bad) {
        PlatformColumnData out = kept;
        EXPECT_FALSE(PlatformColumnData::TryParse(text, out)) << text;
        EXPECT_EQ(out, kept) << text;
    }
}

TEST(LevelEndColumnStateText, TwoRowsRoundTripAndDecideWhichRowsAreBuilt) {
    PlatformColumnData row1;
    for (int i = 0; i < 10; ++i) row1.columns->Set(i, ColumnSpawnData{0, i == 3 || i == 7, false, 0.f});
    LevelEndColumnStateText::RowRecords rows{{1, row1.ToJson()}, {0, LevelEndColumnStateText::DestroyedPlatformJson()}};
    std::string text = LevelEndColumnStateText::WriteEraState(rows);
    // rfind from position 0 is a prefix test. Row 0 is written first though row 1 was listed
    // first, and its record is a string inside the text, hence the second layer of escaped quotes.
    EXPECT_EQ(text.rfind("{\"0\":\"{\\\"columns\\\":{},\\\"isPlatformDestroyed\\\":true}\",\"1\":\"", 0), 0u) << text;

    LevelEndColumnStateText::RowRecords read;
    ASSERT_TRUE(LevelEndColumnStateText::TryParseEraState(text, read));
    EXPECT_EQ(read, rows);
    EXPECT_FALSE(LevelEndColumnStateText::ShouldSpawnPlatform(read[0]));
    EXPECT_TRUE(LevelEndColumnStateText::ShouldSpawnPlatform(read[1]));
}

TEST(LevelEndColumnStateText, ShouldSpawnPlatformFollowsTheRecord) {
    struct Case {
        const char* text;
        bool spawn;
    } cases[] = {
        {"", true},
        {"garbage", true},
        {"null", true},
        {"{\"columns\":{},\"isPlatformDestroyed\":false}", true},
        {"{\"columns\":null,\"isPlatformDestroyed\":false}", true},
        {"{\"columns\":{\"0\":{\"isSpawned\":true}},\"isPlatformDestroyed\":true}", false},
        {"{\"columns\":{\"0\":{\"isSpawned\":false},\"1\":{\"isSpawned\":false}},\"isPlatformDestroyed\":false}",
         false},
        {"{\"columns\":{\"0\":{\"isSpawned\":false},\"1\":{\"isSpawned\":true}}}", true},
        {"{\"columns\":{\"0\":{\"isSpawned\":false},\"1\":null}}", true},
    };
    // Without a readable record the row counts as fresh and is built, as it is with an empty or
    // null map and no flag. The flag wins over a column still marked spawned. Otherwise one
    // spawned or null entry is enough to build, and a map with entries that are all unspawned is
    // not built.
    for (const auto& c : cases) EXPECT_EQ(LevelEndColumnStateText::ShouldSpawnPlatform(c.text), c.spawn) << c.text;
}

TEST(LevelEndColumnStateText, BadEraTextIsRefusedWithOneErrorAndKeepsTheOldRows) {
    const char* bad[] = {"{",
                         "[\"a\"]",
                         "{\"a\":\"x\"}",
                         "{\"-\":\"x\"}",
                         "{\"0\":5}",
                         "{\"0\":null}",
                         "\"str\"",
                         "{\"99999999999\":\"x\"}",
                         "{\"0\":\"x\"} {}"};
    for (const char* text : bad) {
        engine::testing::LogCapture log;
        LevelEndColumnStateText::RowRecords rows{{2, "kept"}};
        EXPECT_FALSE(LevelEndColumnStateText::TryParseEraState(text, rows)) << text;
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[2], "kept");
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << text;
    }
    engine::testing::LogCapture log;
    LevelEndColumnStateText::RowRecords rows{{2, "kept"}};
    EXPECT_FALSE(LevelEndColumnStateText::TryParseEraState("", rows));  // no saved state: quiet
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // Success replaces the old rows instead of merging: row 2 goes and -1 and 7 remain, where a
    // merge would hold three. A negative key is accepted, while the lone "-" above was refused.
    EXPECT_TRUE(LevelEndColumnStateText::TryParseEraState("{\"-1\":\"\",\"7\":\"r\"}", rows));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[7], "r");
}
