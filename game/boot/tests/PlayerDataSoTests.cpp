/*
 * Checks the player's save file from end to end: writing, loading, refusing damaged values,
 * keeping bad files aside and surviving a kill in the middle of a write. Most tests save a known
 * state, edit the file or change the rows in memory, then load and compare, so a value read from
 * the file can be told from one that merely stayed. A file that cannot be read is set aside whole,
 * while a single bad value is refused and the rest loads. Loops remove set-aside files and clear
 * the log before a case, because the checks count both.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/core/DB_Timeline.h"
#include "data/events/DB_GameEvent.h"
#include "data/core/ProgressCalculators.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/skills/DB_Blessings.h"
#include "data/shop/DB_ChanceMeter.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/world/DB_Era.h"
#include "game/boot/tests/SaveFixture.h"
#include "platform/engine/Clock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/SaveData.h"
#include "platform/tabledb/Table.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;

class PlayerDataSoTest : public SaveFixture {
protected:
    // The saved fields of one row of the file, to edit as a hand-made or damaged file would.
    void EditSavedRow(const tabledb::Row* row, const std::function<void(nlohmann::ordered_json&)>& edit) {
        // The ordered form keeps the keys in the order of the file, so the rewritten save differs
        // in the edited values and not in its layout of rows.
        auto doc = nlohmann::ordered_json::parse(ReadSave());
        // Rows are found by id across all tables. A row that is not in the file is passed over
        // without an error, so the row must be saved before it is edited.
        for (auto& table : doc["tables"])
            for (auto& r : table["rows"])
                if (r["id"] == row->Id().ToString()) edit(r["fields"]);
        WriteSave(doc.dump(1));
    }
    bool LoggedContaining(engine::LogType type, const std::string& part) const {
        // The lines and their types are parallel lists, so one index reads both.
        for (std::size_t i = 0; i < log.lines.size(); ++i)
            if (log.types[i] == type && log.lines[i].find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlayerDataSoTest, FirstRunStampsTimesAndWritesTheFile) {
    engine::Clock::Advance(engine::TimeSpan::FromHours(3));
    // An empty time stands for a regeneration clock that was never started, which the first load
    // has to stamp.
    energyRegen->SetLastUpdateTime(engine::DateTime());
    // There is no file yet, so the load takes its failure path, stamps the times and writes the
    // first save itself.
    PlayerDataSo::LoadFile();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    const engine::DateTime first = DB_PlayerProgress::E_Default()->FirstLoginTime();
    // All three times must be the same moment, so a new player has no time away and no energy
    // owed.
    EXPECT_EQ(DB_PlayerProgress::E_Default()->LastLogoutTime(), first);
    EXPECT_EQ(energyRegen->LastUpdateTime(), first);
    EXPECT_TRUE(log.HasLine("[PlayerData] Player Data Can't Load"));
    EXPECT_TRUE(log.HasLine("[PlayerDataSo] Player Data Saved"));
}

TEST_F(PlayerDataSoTest, SaveThenLoadRestoresPlayerState) {
    Set("Cash", 1234);
    int completed = 0;
    PlayerDataSo::SaveCompleted().Subscribe([&] { ++completed; });
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    EXPECT_EQ(completed, 1);
    // Memory is changed after the save, so 1234 can only come back from the file.
    Set("Cash", 1);
    PlayerDataSo::LoadFile();
    EXPECT_EQ(Get("Cash"), 1234);
    EXPECT_TRUE(log.HasLine("[PlayerData] Player Data Loaded"));
    EXPECT_TRUE(FilesStartingWith("SaveData.json.").empty()) << "no temporary or corrupt files left";
}

TEST_F(PlayerDataSoTest, UnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    // A real save is written first, so that the truncated case is half of a valid file.
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const std::string good = ReadSave();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cases fail at different depths: the first three are not valid JSON, while the last one
    // parses and fails because its tables entry is a number.
    const std::vector<Case> cases{
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not json", "\x01\x02garbage"},
        {"wrong shape", R"({"format": 1, "tables": 7})"},
    };
    for (const Case& c : cases) {
        // Copies kept by earlier cases are removed, or the count of exactly one below would not
        // hold.
        for (const auto& old : FilesStartingWith("SaveData.json.corrupt")) std::filesystem::remove(old);
        ClearLog();
        WriteSave(c.bytes);
        // This value exists only in memory: it must survive the failed load and then appear in the
        // fresh save that replaces the bad file.
        Set("Cash", 77);
        EXPECT_NO_THROW(PlayerDataSo::LoadFile()) << c.what;
        const auto aside = FilesStartingWith("SaveData.json.corrupt");
        ASSERT_EQ(aside.size(), 1u) << c.what;
        std::ifstream in(aside[0], std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), c.bytes) << c.what << ": the bad file is kept byte for byte";
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.what;
        EXPECT_TRUE(log.HasLine("[PlayerData] Player Data Can't Load")) << c.what;
        // A fresh save is written in its place and loads.
        EXPECT_NO_THROW(tabledb::SaveData::Merge(db, ReadSave())) << c.what;
        EXPECT_EQ(Get("Cash"), 77) << c.what << ": rows in memory are untouched by the bad bytes";
    }
}

TEST_F(PlayerDataSoTest, WrongTypedFieldLoadsEverythingElseAndKeepsTheOriginalAside) {
    Set("Cash", 500);
    Set("Diamond", 40);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    // Text in a number field is valid JSON, so the file still parses and only this field can be
    // refused.
    EditSavedRow(Balance("Cash"), [](auto& fields) { fields["Amount"] = "lots"; });
    // Read after the edit, because the copy set aside has to match the damaged bytes and not the
    // save before them.
    const std::string damaged = ReadSave();
    // The values in memory differ from those in the file, so Diamond at 40 proves a load and Cash
    // at 3 proves a refusal.
    Set("Cash", 3);
    Set("Diamond", 0);
    ClearLog();

    PlayerDataSo::LoadFile();
    EXPECT_EQ(Get("Diamond"), 40) << "the other fields load";
    EXPECT_EQ(Get("Cash"), 3) << "the refused field keeps its value";
    EXPECT_TRUE(log.HasLine("[PlayerData] Player Data Loaded"));
    EXPECT_TRUE(LoggedContaining(engine::LogType::Warning, "CurrencyBalance.Amount"));
    const auto aside = FilesStartingWith("SaveData.json.refused-");
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), damaged) << "the original is kept byte for byte";
    // The error names the copy, so that whoever reads the log can find the original file.
    EXPECT_TRUE(LoggedContaining(engine::LogType::Error, aside[0].filename().string()));
    // The game goes on saving over the damaged file, which is safe now.
    EXPECT_TRUE(PlayerDataSo::SaveToFile());
}

// Values of the right type whose meaning is impossible are refused one by one, each named.
TEST_F(PlayerDataSoTest, OutOfRangeValuesAreRefusedAndTheLastGoodValueStays) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // The counters in the rows below start above 0, so keeping the last good value can be told
    // from resetting it to 0.
    DB_PlayerGearInventory* gear =
        DB_PlayerGearInventory::NewEntity([](DB_PlayerGearInventory* r) { r->SetRarity(eGearRarity::Rare); });
    DB_PlayerGearSettings* chests = DB_PlayerGearSettings::NewEntity([](DB_PlayerGearSettings* r) {
        r->Setname("Default");
        r->SetRareChestOpenCount(6);
        r->SetEpicChestOpenCount(2);
    });
    DB_ShopPurchasedItems* claims =
        DB_ShopPurchasedItems::NewEntity([](DB_ShopPurchasedItems* r) { r->SetPurchasedAmount(4); });
    DB_DoubleRewardSettings* doubles = DB_DoubleRewardSettings::NewEntity([](DB_DoubleRewardSettings* r) {
        r->Setname("Default");
        r->SetFreeAdsUsed(1);
    });
    DB_Blessings* blessing = DB_Blessings::NewEntity([](DB_Blessings* r) { r->SetFreeAdsUsed(1); });
    DB_GameSpeedBonusSettings* speed =
        DB_GameSpeedBonusSettings::NewEntity([](DB_GameSpeedBonusSettings* r) { r->SetShowedRewardsCount(2); });
    DB_WeaponBonusSettings* weaponBonus =
        DB_WeaponBonusSettings::NewEntity([](DB_WeaponBonusSettings* r) { r->SetShowedRewardsCount(1); });
    DB_ChanceMeter* meter = DB_ChanceMeter::NewEntity([](DB_ChanceMeter* r) { r->SetUseCount(3); });
    DB_GameEvent* hunt = DB_GameEvent::NewEntity([](DB_GameEvent* r) { r->SetTicketRewardedDailyWatchCount(1); });
    struct Case {
        const char* field;
        const tabledb::Row* row;
        std::int64_t saved;
        std::function<std::int64_t()> read;
    };
    // Field names repeat across tables, so each case carries its own row. The smallest 32-bit
    // number is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus
    // is applied.
    const Case cases[] = {
        {"CurrentLevelIndex", progress, -7, [&] { return progress->CurrentLevelIndex(); }},
        {"Amount", Balance("Cash"), -5000, [] { return Get("Cash"); }},
        {"PrestigeLevel", progress, -1, [&] { return progress->PrestigeLevel(); }},
        // Counters a wrap below 0 would have written: the chest pity counters.
        {"RareChestOpenCount", chests, -2147483647 - 1, [&] { return chests->RareChestOpenCount(); }},
        {"EpicChestOpenCount", chests, -3, [&] { return chests->EpicChestOpenCount(); }},
        // A chest card's rewarded-ad claims and the level-end double's free ads used.
        {"PurchasedAmount", claims, -1, [&] { return claims->PurchasedAmount(); }},
        {"FreeAdsUsed", doubles, -100, [&] { return doubles->FreeAdsUsed(); }},
        // Every other use counted against a limit: each below 0 would be that many extra claims.
        {"FreeAdsUsed", blessing, -1, [&] { return blessing->FreeAdsUsed(); }},
        {"ShowedRewardsCount", speed, -2147483647 - 1, [&] { return speed->ShowedRewardsCount(); }},
        {"ShowedRewardsCount", weaponBonus, -4, [&] { return weaponBonus->ShowedRewardsCount(); }},
        {"UseCount", meter, -1, [&] { return meter->UseCount(); }},
        {"TicketRewardedDailyWatchCount", hunt, -3, [&] { return hunt->TicketRewardedDailyWatchCount(); }},
        // An enumeration number outside its list, as content refuses it.
        {"Rarity", gear, 99, [&] { return static_cast<std::int64_t>(gear->Rarity()); }},
        {"Rarity", gear, -1, [&] { return static_cast<std::int64_t>(gear->Rarity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The load of the previous case left Diamond at 11, so the shared values are set again
        // before each save.
        progress->SetCurrentLevelIndex(4);
        progress->SetPrestigeLevel(2);
        Set("Cash", 250);
        Set("Diamond", 9);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        // Memory and file agree at this point. After the edit only the file is wrong, so a refused
        // load must leave exactly this value.
        const std::int64_t good = c.read();
        EditSavedRow(c.row, [&](auto& fields) { fields[c.field] = c.saved; });
        // A second, valid edit from 9 to 11 shows that the refusal did not stop the rest of the
        // file.
        EditSavedRow(Balance("Diamond"), [](auto& fields) { fields["Amount"] = 11; });
        for (const auto& old : FilesStartingWith("SaveData.json.refused-")) std::filesystem::remove(old);
        ClearLog();

        PlayerDataSo::LoadFile();
        EXPECT_EQ(c.read(), good);
        EXPECT_EQ(Get("Diamond"), 11);
        // The leading dot ties the match to the table and field form of the warning, so the bare
        // word elsewhere in a line is not enough.
        EXPECT_TRUE(LoggedContaining(engine::LogType::Warning, std::string(".") + c.field)) << "named";
        EXPECT_EQ(FilesStartingWith("SaveData.json.refused-").size(), 1u);
    }
}

// Every saved enum field of the game: a number its type lacks (a hand-edited or damaged file) is
// refused and named, the field keeps its value and the rest of the file loads.
TEST_F(PlayerDataSoTest, SavedEnumNumbersOutsideTheirTypeAreRefused) {
    int walked = 0;
    for (tabledb::Table* table : db.Tables())
        for (tabledb::Field* field : table->Fields()) {
            // The fields are found by walking the tables, so a saved enum added later is checked
            // here without a new case.
            if (field->Kind() != tabledb::FieldKind::Enum || !field->IsSaved()) continue;
            SCOPED_TRACE(table->Name() + "." + field->Name());
            ++walked;
            auto* enumField = static_cast<tabledb::EnumFieldBase*>(field);
            ASSERT_FALSE(enumField->EnumValues().empty());
            // The last listed value is used as the good one, and the lowest number from 0 up that
            // the type lacks as the bad one. For a type with 0, 1 and 2 these are 2 and 3.
            const std::int32_t good = enumField->EnumValues().back().second;
            std::int32_t missing = 0;
            while (enumField->HasValue(missing)) ++missing;
            tabledb::Row* row = table->CreateRow();
            // The field's type is known only at run time, so the number is written through the raw
            // accessor.
            enumField->SetRawStoredValueOf(*row, good);
            Set("Diamond", 9);
            ASSERT_TRUE(PlayerDataSo::SaveToFile());
            EditSavedRow(row, [&](auto& fields) { fields[field->Name()] = missing; });
            EditSavedRow(Balance("Diamond"), [](auto& fields) { fields["Amount"] = 11; });
            for (const auto& old : FilesStartingWith("SaveData.json.refused-")) std::filesystem::remove(old);
            ClearLog();

            PlayerDataSo::LoadFile();
            EXPECT_EQ(enumField->GetRawStoredValueOf(*row), good);
            EXPECT_EQ(Get("Diamond"), 11);
            EXPECT_TRUE(
                LoggedContaining(engine::LogType::Warning,
                                 fmt::format("{}.{} of row {} ({} is not a value of {})", table->Name(), field->Name(),
                                             row->Id().ToString(), missing, enumField->EnumName())));
            EXPECT_EQ(FilesStartingWith("SaveData.json.refused-").size(), 1u);
            // The row is removed so that it does not end up in the saves made for the next fields.
            table->DeleteRow(row);
        }
    // Without a lower bound the test would pass even if the walk found no field at all.
    EXPECT_GE(walked, 2) << "the gear rarity and the premium card type";
}

// Every saved whole-number field of the game is refused below 0, as a count is, unless below 0 is
// a value it is written with: "none yet" (-1) markers, an index read clamped, a time. A count
// below 0 would hand claims out again or lose the next grant.
TEST_F(PlayerDataSoTest, EverySavedCountBelowZeroIsRefused) {
    // A field is checked unless it is listed here. A new saved whole number must therefore refuse
    // values below 0, or be added as table and field name if a negative value has a meaning for
    // it.
    const std::set<std::string> mayBeBelowZero = {
        "CloudSaveSettings.LastPromptActualLevel",
        "OfferPopupSettings.LastShownActualLevel",
        "ReviewUsSettings.LastReviewLevelIndex",
        "EventPassProgress.LastSlotIndex",
        "TarvexPassProgress.LastSeasonIndex",
        "PlayerHero.EquippedSlot",
        "WeaponBonusSettings.TapPlayBonusClaimLevelIndex",
        "EventProperty.CalculatedBaseHP",  // -1 until the tier is measured
        "ShopStoreOrder.PurchaseTime",
        "PremiumCardEnergyConfig.OriginalMaxBalance",  // 0 or below: none kept
    };
    int walked = 0;
    for (tabledb::Table* table : db.Tables())
        for (tabledb::Field* field : table->Fields()) {
            const bool whole = field->Kind() == tabledb::FieldKind::Int || field->Kind() == tabledb::FieldKind::Long;
            const std::string key = table->Name() + "." + field->Name();
            // The progress row and the balances have checks of their own, walked above.
            if (!whole || !field->IsSaved() || table->Name() == "PlayerProgress" ||
                table->Name() == "CurrencyBalance" || mayBeBelowZero.contains(key))
                continue;
            SCOPED_TRACE(key);
            ++walked;
            // The value must have the field's own width, 32 or 64 bits, both to be stored and to
            // compare equal with what is read back.
            const auto value = [&](std::int64_t v) {
                return field->Kind() == tabledb::FieldKind::Int ? tabledb::Value{static_cast<std::int32_t>(v)}
                                                                : tabledb::Value{v};
            };
            tabledb::Row* row = table->CreateRow();
            field->SetValueRaw(*row, value(3));
            Set("Diamond", 9);
            ASSERT_TRUE(PlayerDataSo::SaveToFile());
            // The highest number below 0 is used, so a check that is off by one is caught.
            EditSavedRow(row, [&](auto& fields) { fields[field->Name()] = -1; });
            EditSavedRow(Balance("Diamond"), [](auto& fields) { fields["Amount"] = 11; });
            for (const auto& old : FilesStartingWith("SaveData.json.refused-")) std::filesystem::remove(old);
            ClearLog();

            PlayerDataSo::LoadFile();
            EXPECT_EQ(field->GetValue(*row), value(3));
            EXPECT_EQ(Get("Diamond"), 11);
            EXPECT_TRUE(LoggedContaining(engine::LogType::Warning,
                                         fmt::format("{} of row {} (a count below 0)", key, row->Id().ToString())));
            EXPECT_EQ(FilesStartingWith("SaveData.json.refused-").size(), 1u);
            table->DeleteRow(row);
        }
    // The bound guards the filter above: if it began to skip too much, the loop would pass with
    // little checked.
    EXPECT_GE(walked, 25) << "the gear copies and levels, the tracks, the claim counters";
}

// The timelines played count every loop back, so a looped player's count passes the timelines the
// content has: it loads as it was saved.
TEST_F(PlayerDataSoTest, ATimelineCountPastTheContentsTimelinesLoadsAsSaved) {
    // With two timelines, the index of 7 saved below lies well past the last one and must still
    // load.
    for (const char* name : {"Timeline 1", "Timeline 2"})
        DB_Timeline::NewEntity([&](DB_Timeline* row) { row->Setname(name); });
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetActualTimelineIndex(7);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    // Put back to 0 so that 7 can only come from the file.
    progress->SetActualTimelineIndex(0);
    for (const auto& old : FilesStartingWith("SaveData.json.refused-")) std::filesystem::remove(old);
    PlayerDataSo::LoadFile();
    EXPECT_EQ(progress->ActualTimelineIndex(), 7);
    EXPECT_TRUE(FilesStartingWith("SaveData.json.refused-").empty());
}

// An era index is checked against the eras of the saved timeline, not all eras: one past them
// would leave no current era. It is refused as other values are, whichever way the bytes come.
TEST_F(PlayerDataSoTest, AnEraIndexPastItsTimelinesErasIsRefused) {
    DB_Timeline* timelines[2] = {};
    int made = 0;
    // The timelines have 3 and 2 eras, 5 in all. Index 2 fits the first timeline and the total but
    // not the second, so a check against the wrong list would let it through.
    for (const auto& [name, eras] : {std::pair{"Timeline 1", 3}, std::pair{"Timeline 2", 2}}) {
        DB_Timeline* timeline = DB_Timeline::NewEntity([&](DB_Timeline* row) { row->Setname(name); });
        timelines[made++] = timeline;
        for (int e = 0; e < eras; ++e) DB_Era::NewEntity([&](DB_Era* row) { row->SetTimeline(timeline); });
    }
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    struct Case {
        const char* what;
        int eraInMemory, savedTimeline, savedEra, expectedEra;
        bool fromFile;
    };
    // The saved timeline is index 1, with eras 0 and 1. A saved era of 2 is refused and the 1 in
    // memory stays. In the second case the 2 in memory does not fit either, so the era falls back
    // to 0. The third repeats the first through the bytes path, and the last one fits and loads
    // unchanged.
    const Case cases[] = {
        {"from the file, the era in memory fits", 1, 1, 2, 1, true},
        {"from the file, the era in memory does not fit", 2, 1, 4, 0, true},
        {"as a cloud copy's bytes", 1, 1, 2, 1, false},
        {"an era that fits loads as saved", 0, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress->SetCurrentTimelineIndex(c.savedTimeline);
        // The bad index is written by an ordinary save, which does not check it; the refusal
        // belongs to loading.
        progress->SetCurrentEraIndex(c.savedEra);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        const std::string bytes = ReadSave();
        // In memory the player is on the first timeline, where each era index used here is valid.
        // It can stop fitting only when the load moves the player to the second.
        progress->SetCurrentTimelineIndex(0);
        progress->SetCurrentEraIndex(c.eraInMemory);
        for (const auto& old : FilesStartingWith("SaveData.json.refused-")) std::filesystem::remove(old);
        ClearLog();

        // A case expects a refusal exactly when the era it should end with differs from the saved
        // one.
        const bool refused = c.expectedEra != c.savedEra;
        if (c.fromFile) {
            PlayerDataSo::LoadFile();
            EXPECT_EQ(FilesStartingWith("SaveData.json.refused-").size(), refused ? 1u : 0u);
            EXPECT_EQ(LoggedContaining(engine::LogType::Error, "PlayerProgress.CurrentEraIndex"), refused);
        } else {
            // Here the refusals are handed back in the report, so they are read from it and not
            // from the log or the folder.
            const tabledb::MergeReport report = PlayerDataSo::LoadFromBytes(bytes);
            ASSERT_EQ(report.refusedValues.size(), 1u);
            EXPECT_NE(report.refusedValues[0].find("past the last of the 2 eras of timeline 1"), std::string::npos);
        }
        EXPECT_EQ(progress->CurrentTimelineIndex(), c.savedTimeline);
        EXPECT_EQ(progress->CurrentEraIndex(), c.expectedEra);
        EXPECT_NE(Vexa::Core::Data::ProgressEra(), nullptr) << "the player has a current era";
        // The era must also be the right one of the second timeline, not merely some era.
        EXPECT_EQ(Vexa::Core::Data::ErasOfTimeline(timelines[1])[c.expectedEra], Vexa::Core::Data::ProgressEra());
    }
}

TEST_F(PlayerDataSoTest, SaveHoldingRowsTheContentLacksIsNeverOverwritten) {
    Set("Cash", 12345);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    auto doc = nlohmann::ordered_json::parse(ReadSave());
    // A row of content that this build no longer ships (a content row: not created at run time).
    doc["tables"][0]["rows"].push_back(
        {{"id", "000000000000000a000000000000000b"}, {"fields", nlohmann::ordered_json::object()}});
    WriteSave(doc.dump(1));
    const std::string held = ReadSave();
    ClearLog();

    // What the build knows is loaded, but the unknown row has no place in memory, so a later save
    // would drop it from the file.
    PlayerDataSo::LoadFile();
    EXPECT_EQ(Get("Cash"), 12345) << "what fits is loaded";
    EXPECT_TRUE(LoggedContaining(engine::LogType::Error, "000000000000000a000000000000000b"));
    Set("Cash", 1);
    // Saving stays blocked for as long as that row would be lost. The second call shows that the
    // first refusal does not lift the block.
    EXPECT_FALSE(PlayerDataSo::SaveToFile());
    EXPECT_FALSE(PlayerDataSo::SaveToFile());
    EXPECT_EQ(ReadSave(), held);
    // The reason is kept, so a caller can tell this refusal from a failed write.
    EXPECT_FALSE(PlayerDataSo::SaveBlockedReason().empty());
}

// A killed save's temporary goes at start; another game's, still running on the same folder
// (here the process that runs the tests), may be a save in progress and stays.
TEST_F(PlayerDataSoTest, StaleTemporaryOfAKilledSaveIsRemovedAtStart) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const std::string good = ReadSave();
    WriteSave("half a save");
    // The suffix is the id of the process that was writing. This number is above any that Linux
    // gives out, so its owner counts as gone.
    std::filesystem::rename(SavePath(), h.dataFolder() / "SaveData.json.tmp-99999999");
    // The rename took the save file away, so the good one is written back for the load.
    WriteSave(good);
    // The parent process is alive for the whole test, so a temporary with its id must be left
    // alone.
    const std::string running = "SaveData.json.tmp-" + std::to_string(getppid());
    { std::ofstream(h.dataFolder() / running) << "another game's save in progress"; }
    { std::ofstream(h.dataFolder() / "SaveData.json.corrupt-20260101T000000Z") << "kept"; }
    ClearLog();

    PlayerDataSo::LoadFile();
    EXPECT_EQ(FilesStartingWith("SaveData.json.tmp-"), std::vector<std::filesystem::path>{h.dataFolder() / running});
    EXPECT_EQ(FilesStartingWith("SaveData.json.corrupt-").size(), 1u) << "only temporaries go";
    EXPECT_TRUE(log.HasLine("[PlayerData] Player Data Loaded"));
    EXPECT_TRUE(LoggedContaining(engine::LogType::Warning, "SaveData.json.tmp-99999999"));
}

TEST_F(PlayerDataSoTest, SavingSuspendedSkipsSaves) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const std::string before = ReadSave();
    int completed = 0;
    PlayerDataSo::SaveCompleted().Subscribe([&] { ++completed; });
    PlayerDataSo::SetSavingSuspended(true);
    Set("Cash", 999);
    ClearLog();
    // A suspended save reports false and does not announce completion, so listeners do not take it
    // for a written file.
    EXPECT_FALSE(PlayerDataSo::SaveToFile());
    EXPECT_FALSE(PlayerDataSo::SaveToFile());
    EXPECT_EQ(ReadSave(), before);
    EXPECT_EQ(completed, 0);
    // The line is logged on each suppressed call, not just on the first.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "[PlayerDataSo] SaveToFile suppressed (SavingSuspended)."),
              2);
}

TEST_F(PlayerDataSoTest, WriteFailureIsReportedAndKeepsTheOldSave) {
    Set("Cash", 5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const std::string before = ReadSave();
    int completed = 0;
    PlayerDataSo::SaveCompleted().Subscribe([&] { ++completed; });
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(h.dataFolder() / ("SaveData.json.tmp-" + std::to_string(getpid())));
    Set("Cash", 6);
    ClearLog();
    EXPECT_FALSE(PlayerDataSo::SaveToFile());
    // The new bytes go to the temporary first, so a failure there never reaches the existing save.
    EXPECT_EQ(ReadSave(), before);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(PlayerDataSoTest, PersistedLevelLoopFlagTurnsTheLoopOnOnly) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    struct Case {
        int pref;  // -1: key absent
        bool saved;
        bool expected;
    };
    // Only a preference of exactly 1 turns the loop on; 2 does not. A preference of 0 does not
    // turn off a loop that the save has on, as the last case shows, and with no key the saved
    // value decides.
    for (const Case& c : {Case{1, false, true}, Case{0, false, false}, Case{2, false, false}, Case{-1, false, false},
                          Case{0, true, true}}) {
        DB_GameSettings::E_Default()->SetIsLevelLooped(c.saved);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        // Switched off in memory after the save, so a loop that is on after the load came from the
        // file or the preference.
        DB_GameSettings::E_Default()->SetIsLevelLooped(false);
        // The key outlives a case, so the absent case has to delete it and cannot rely on it never
        // being set.
        if (c.pref < 0) engine::PlayerPrefs::DeleteKey("IsLevelLooped");
        else engine::PlayerPrefs::SetInt("IsLevelLooped", c.pref);
        PlayerDataSo::LoadFile();
        EXPECT_EQ(DB_GameSettings::E_Default()->IsLevelLooped(), c.expected) << c.pref << " " << c.saved;
    }
}

TEST_F(PlayerDataSoTest, DeleteSaveRemovesTheFileAndLogsEitherWay) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    PlayerDataSo::DeleteSave();
    EXPECT_FALSE(PlayerDataSo::FileExists());
    // Deleting a save that is not there is no error and logs the same line again, which makes the
    // count 2.
    PlayerDataSo::DeleteSave();
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "[PlayerDataSo] Player Data Deleted"), 2);
}

// A child saves new states in a loop and is killed at random moments; the file must always
// hold a whole save, the one before or after the interrupted write.
TEST_F(PlayerDataSoTest, KilledMidSaveLeavesOldOrNewNeverTorn) {
    Set("Cash", 0);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    // The fixed seed gives the same series of delays in each run, though the exact point of a kill
    // still depends on the machine.
    std::mt19937 random(12345);
    std::int64_t lastSeen = 0;
    for (int round = 0; round < 50; ++round) {
        // The child says when its first save is on disk; the kill comes a while after that, so a
        // loaded machine that is slow to run the child still kills it mid-save, not before.
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child works on its own copy of the rows and loops until it is killed, so it never
        // returns into the test framework.
        if (child == 0) {
            close(saved[0]);
            engine::Debug::SetEchoToStderr(false);
            // Counting starts above the last value seen, so any save the child completes holds
            // more Cash than the round before.
            for (std::int64_t i = lastSeen + 1;; ++i) {
                Set("Cash", i);
                // Grow the save so a write takes a while.
                Set("Diamond", i * 7);
                // The byte is sent once, after the first complete save. The closed end is then
                // marked with -1, so later saves skip this step.
                if (PlayerDataSo::SaveToFile() && saved[1] >= 0) {
                    [[maybe_unused]] const ssize_t said = write(saved[1], "s", 1);
                    close(saved[1]);
                    saved[1] = -1;
                }
            }
        }
        // The parent must close its copy of the write end; otherwise a child that died early would
        // not show up as end of file.
        close(saved[1]);
        pollfd first{saved[0], POLLIN, 0};
        // The limit of 60 seconds keeps a stuck child from blocking the test forever.
        const bool told = poll(&first, 1, 60'000) == 1;
        char byte = 0;
        // The poll also returns when the child dies and the pipe closes. The read then gives 0
        // bytes, so only a real byte counts as a first save.
        const bool firstSave = told && read(saved[0], &byte, 1) == 1;
        close(saved[0]);
        // A wait of up to 8 milliseconds spreads the kills over different points of later writes.
        if (firstSave) usleep(std::uniform_int_distribution<int>(0, 8000)(random));
        // This signal cannot be caught, so the child gets no chance to finish or tidy up its
        // write.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the file is read and the next one starts.
        waitpid(child, &status, 0);
        // Checked only after the kill and the wait, so a failed round leaves no child running.
        ASSERT_TRUE(firstSave) << "kill " << round << ": the child never completed a save";
        const std::string bytes = ReadSave();
        // The bytes are merged directly because a normal load would set a torn file aside and
        // carry on, hiding the failure.
        ASSERT_NO_THROW(tabledb::SaveData::Merge(db, bytes)) << "kill " << round << ": torn save";
        EXPECT_GT(Get("Cash"), lastSeen) << "kill " << round;
        // Each state has Diamond at 7 times Cash, such as 84 for 12, so a file mixing two saves
        // would break the ratio.
        EXPECT_EQ(Get("Diamond"), Get("Cash") * 7) << "kill " << round;
        lastSeen = Get("Cash");
    }
}

}  // namespace
