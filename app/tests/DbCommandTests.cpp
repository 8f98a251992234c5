/*
 * Runs the content check, and in places the game itself, on shipped and on deliberately damaged
 * content, and compares exit codes and printed problem lines. Most tests copy content into a
 * temporary folder, rewrite some of its JSON files, call Check on the copy and search the output
 * for the expected text. Two of them then start a play, with the VEXA_CONTENT_DIR variable
 * pointing at the copy for the length of that call. One test goes below the command: it loads
 * stripped tables straight into a Database and compares the reported columns with a set worked out
 * from the schema files.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "data/Tables.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

namespace vexa::app {
namespace {

// The source tree, from the content folder the build names (absolute, whatever the test's working
// folder and however the compiler was handed this file's path).
const std::filesystem::path kRoot = std::filesystem::path(VEXA_CONTENT_DIR).parent_path();

struct CheckRun {
    // 0 when the check found no problem, 1 when it printed at least one.
    int code;
    std::string out;
};

CheckRun Check(const std::filesystem::path& contentDir) {
    ::testing::internal::CaptureStdout();
    // The code is stored before the output is fetched, because fetching ends the capture: the
    // command must have finished by then.
    const int code = RunDb({"check", "--content-dir", contentDir.string()});
    return {code, ::testing::internal::GetCapturedStdout()};
}

// The shipped tables read without a problem, and every template of the weapons, bullets, road
// dressing, portals, level end, materials and screen templates is registered. Templates of the
// placed level objects, track hazards and the player come with their own builders; until they are
// all registered the check lists them, and nothing else.
TEST(DbCommand, CheckPassesOnTheShippedContent) {
    const CheckRun run = Check(kRoot / "content");
    std::istringstream lines(run.out);
    std::string line;
    int problems = 0;
    while (std::getline(lines, line)) {
        // The closing summary is not a problem line. Every other line counts as one, so a new kind
        // of message fails the test below instead of slipping by.
        if (line.find(" problem(s)") != std::string::npos || line.find("no problems") != std::string::npos) continue;
        ++problems;
        EXPECT_NE(line.find("has no registered template"), std::string::npos) << line;
        // The opening quote is part of each pattern, so it matches only where a template name
        // begins. Patterns without a closing slash, such as the one for LevelEnd, cover every name
        // that starts that way.
        for (const char* family :
             {"\"Prefabs/Weapons/", "\"Prefabs/Bullets/", "\"Prefabs/Road/", "\"Prefabs/Environment/",
              "\"Prefabs/Portal/", "\"Prefabs/LevelEnd", "\"Materials/", "\"Prefabs/Currency/", "\"Prefabs/SkillCards/",
              "\"Prefabs/UI/frame_weapon_", "\"Layouts/"})
            EXPECT_EQ(line.find(family), std::string::npos) << line;
    }
    // The exit code must agree with the lines counted here, whether or not templates are still
    // unregistered.
    EXPECT_EQ(run.code, problems == 0 ? 0 : 1) << run.out;
}

TEST(DbCommand, CheckFailsNamingTheRowOfABrokenRelation) {
    // The fixture holds a tutorial row whose Level names a row that does not exist. The message
    // must lead a content editor to the spot: file, row number and name, field, and the name that
    // was not found.
    const CheckRun run = Check(kRoot / "data/world/tests/fixture/BrokenRelation");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("Tutorial.json: row 1 \"tutorial_weapon_gate\": field \"Level\": no row named \"stone_99\""),
              std::string::npos)
        << run.out;
}

TEST(DbCommand, CheckReportsAnEmptyRequiredTableAndCyclesNotAboveZero) {
    const engine::testing::TempFolder dir("vexa-db-check-damaged");
    std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR) / "database", dir / "database",
                          std::filesystem::copy_options::recursive);
    // The file stays and is valid JSON, but has no rows: an empty table is a different case from a
    // missing or unreadable file.
    std::ofstream(dir / "database/Timeline.json", std::ios::trunc) << R"({"table": "Timeline", "rows": []})";
    // One duration is exactly 0 and the other below it, so both the border and the negative side
    // of "above zero" are covered. The messages print them without decimals, -600.0 as -600.
    std::ofstream(dir / "database/CurrencyRegeneration.json", std::ios::trunc)
        << R"({"table": "CurrencyRegeneration", "rows": [
        {"name": "GiantHuntTicket Regeneration", "Balance": "GiantHuntTicket", "MaxBalance": 3, "CycleDuration": 0.0, "AmountPerCycle": 1},
        {"name": "Energy Regeneration", "Balance": "Energy", "MaxBalance": 10, "CycleDuration": -600.0, "AmountPerCycle": 1}]})";
    const CheckRun run = Check(dir);
    // Only the three lines below are looked for; the check may print more about this copy, which
    // has the database folder but no layouts.
    EXPECT_EQ(run.code, 1);
    for (const char* line :
         {"Timeline.json: the table is empty and the game needs its rows",
          "CurrencyRegeneration.json: row \"GiantHuntTicket Regeneration\": CycleDuration is 0 minutes",
          "CurrencyRegeneration.json: row \"Energy Regeneration\": CycleDuration is -600 minutes"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// A column the shop's rows must have, taken out of every row: the shop would sell for nothing,
// so the check (and the loader under it) refuses the content.
TEST(DbCommand, CheckRefusesAColumnThatNoRowOfATableGivesWhenItsRowsMustHaveIt) {
    const engine::testing::TempFolder dir("vexa-db-check-columns");
    std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR) / "database", dir / "database",
                          std::filesystem::copy_options::recursive);
    // Takes one column out of every row of a table. The file is parsed to the end before it is
    // opened again, since opening with trunc empties it. Erasing a key that a row does not have
    // changes nothing.
    const auto strip = [&](const char* table, const char* column) {
        const std::filesystem::path file = dir / "database" / (std::string(table) + ".json");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        for (auto& row : doc["rows"]) row.erase(column);
        std::ofstream(file, std::ios::trunc) << doc.dump();
    };
    // Two tables are damaged before a single check, so the first problem found must not stop it
    // from reporting the second.
    strip("ShopItem", "Price");
    strip("InAppPurchaseCatalog", "DRDProductID");
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, 1);
    for (const char* line :
         {"ShopItem.json: field \"Price\": no row gives this column, which the rows of ShopItem must have",
          "InAppPurchaseCatalog.json: field \"DRDProductID\": no row gives this column, which the rows of "
          "InAppPurchaseCatalog must have"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// A copy of the shipped content with one file's rows changed by `edit`.
void EditRows(const std::filesystem::path& dir, const char* table,
              const std::function<void(nlohmann::json& rows)>& edit) {
    // The file is rewritten in place, so the folder passed in must be a copy and never the shipped
    // content. The edit gets a reference into the parsed document, and what it changes there is
    // what is written back.
    const std::filesystem::path file = dir / "database" / (std::string(table) + ".json");
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    edit(doc["rows"]);
    std::ofstream(file, std::ios::trunc) << doc.dump();
}

// Content that would play on silently (a squad that never moves, an enumeration value the game
// has no case for) fails the check with the file, row and field named, and stops a play with
// that same line and exit code 1 before the save is touched.
TEST(DbCommand, ContentALevelCannotEndOnFailsTheCheckAndThePlay) {
    struct Case {
        const char* what;
        const char* table;
        std::function<void(nlohmann::json&)> edit;
        // Text that must appear both in the output of the check and in that of the play. It is
        // searched as a part of the output, so a case may leave out the file and row in front of
        // the field.
        const char* line;
    };
    // Each edit touches only the first row. The rarity 5000000000 does not fit in 32 bits and
    // would become 705032704 if cut down to them; the message must show the full number, so the
    // value has to be judged before it is narrowed.
    const Case cases[] = {
        {"move speed removed", "RunnerSettings", [](nlohmann::json& rows) { rows[0].erase("MoveSpeed"); },
         "RunnerSettings.json: field \"MoveSpeed\": no row gives this column, which the rows of RunnerSettings must "
         "have"},
        {"move speed 0", "RunnerSettings", [](nlohmann::json& rows) { rows[0]["MoveSpeed"] = 0.0; },
         "RunnerSettings.json: row \"Default\": MoveSpeed is 0; the squad must move forward (above 0) or no level "
         "can end"},
        {"move speed on cleaning 0", "RunnerSettings",
         [](nlohmann::json& rows) { rows[0]["MoveSpeedOnCleaning"] = 0.0; },
         "RunnerSettings.json: row \"Default\": MoveSpeedOnCleaning is 0; the squad must move forward (above 0)"},
        {"slide speed below 0", "RunnerSettings", [](nlohmann::json& rows) { rows[0]["SlideSpeed"] = -1.5; },
         "RunnerSettings.json: row \"Default\": SlideSpeed is -1.5; a steering factor must be 0 or above"},
        {"slide speed on cleaning below 0", "RunnerSettings",
         [](nlohmann::json& rows) { rows[0]["SlideSpeedOnCleaning"] = -0.5; },
         "RunnerSettings.json: row \"Default\": SlideSpeedOnCleaning is -0.5; a steering factor must be 0 or above"},
        {"fire mode 99", "Weapons", [](nlohmann::json& rows) { rows[0]["FireMode"] = 99; },
         "field \"FireMode\": 99 is not a value of eWeaponFireMode"},
        {"fire mode -1", "Weapons", [](nlohmann::json& rows) { rows[0]["FireMode"] = -1; },
         "field \"FireMode\": -1 is not a value of eWeaponFireMode"},
        {"gear rarity 5000000000", "GearRarity", [](nlohmann::json& rows) { rows[0]["Rarity"] = 5000000000LL; },
         "field \"Rarity\": 5000000000 is not a value of eGearRarity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one edit cannot add its problem to the next. All of
        // the content is copied, because the play needs more of it than the database.
        const engine::testing::TempFolder dir("vexa-db-check-level-end");
        std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR), dir.path(),
                              std::filesystem::copy_options::recursive);
        EditRows(dir.path(), c.table, c.edit);
        const CheckRun run = Check(dir);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;

        // The game itself, on that content.
        ::setenv("VEXA_CONTENT_DIR", dir.path().c_str(), 1);
        engine::testing::LogCapture log;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The save folder lies inside the copy and does not exist yet, so a SaveData.json found
        // there afterwards can only come from this play.
        const int code = RunPlay({"--levels", "1", "--data-dir", (dir / "data").string()});
        std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        ::unsetenv("VEXA_CONTENT_DIR");
        // The refusal may be printed or logged, so both streams and the log are joined into one
        // text before the search.
        for (const std::string& line : log.Texts()) out += line + "\n";
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out.substr(0, 5000);
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "SaveData.json")) << "the save was touched";
    }
}

// A steering factor of 0 only takes the finger's steering away: the check raises nothing about the
// runner row and a play of that content runs its level to the end.
TEST(DbCommand, SteeringFactorsOfZeroAreContentThatPlays) {
    const engine::testing::TempFolder dir("vexa-db-check-no-steering");
    std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR), dir.path(),
                          std::filesystem::copy_options::recursive);
    EditRows(dir.path(), "RunnerSettings", [](nlohmann::json& rows) {
        // Exactly 0 is the lowest steering factor allowed; the test before this one has -1.5 and
        // -0.5 refused.
        rows[0]["SlideSpeed"] = 0.0;
        rows[0]["SlideSpeedOnCleaning"] = 0.0;
    });
    // The shipped content may itself have unregistered templates and end with code 1. The edited
    // copy is therefore held to the same code as the shipped content and not to 0.
    const CheckRun shipped = Check(kRoot / "content");
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, shipped.code) << run.out;
    EXPECT_EQ(run.out.find("RunnerSettings.json"), std::string::npos) << run.out;

    ::setenv("VEXA_CONTENT_DIR", dir.path().c_str(), 1);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The seed is fixed so that the play runs the same way each time.
    const int code = RunPlay({"--levels", "1", "--seed", "1", "--data-dir", (dir / "data").string()});
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ::unsetenv("VEXA_CONTENT_DIR");
    EXPECT_EQ(code, 0) << out.substr(0, 5000);
    EXPECT_EQ(out.find("RunnerSettings.json"), std::string::npos) << out.substr(0, 5000);
}

// Every column the shipped rows give is one the game reads: taken out of all the rows at once,
// each is named, except player state and the fields whose schema states a default.
TEST(DbCommand, EveryShippedColumnIsRequiredOrHasAStatedDefault) {
    const std::filesystem::path shipped = std::filesystem::path(VEXA_CONTENT_DIR) / "database";
    std::map<std::string, nlohmann::json> schemas;  // by table
    // Only files directly inside a folder named schema count, and of those only the ones that
    // state a table. The result is looked up by table name below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / "data"))
        if (entry.path().extension() == ".json" && entry.path().parent_path().filename() == "schema") {
            const nlohmann::json schema = nlohmann::json::parse(std::ifstream(entry.path()));
            if (schema.contains("table")) schemas[schema["table"]] = schema;
        }
    std::vector<std::pair<std::string, std::string>> files;
    // Holds whole problem lines and not just column names, so the comparison at the end also
    // checks file, table and wording.
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(entry.path()));
        const std::string table = doc.value("table", entry.path().stem().string());
        // Builds the line the loader is expected to print for one column of the current table. For
        // MoveSpeed of RunnerSettings it starts with: RunnerSettings.json: field "MoveSpeed": no
        // row gives this column.
        const auto missing = [&](const std::string& column) {
            expected.insert(table + ".json: field \"" + column + "\": no row gives this column, which the rows of " +
                            table + " must have");
        };
        const nlohmann::json& schema = schemas[table];
        // A table without rows adds nothing to the expected set: the complaint is about rows that
        // lack a column, and here there are none.
        if (!doc["rows"].empty()) {
            for (const nlohmann::json& field : schema["fields"]) {
                const std::string kind = field["kind"];
                // These kinds and flags mark the fields that may be absent from all rows without a
                // complaint, so none of them is expected to be named.
                if (kind == "name" || kind == "nested" || kind == "computed" || kind == "sceneref" ||
                    field.value("save", false) || field.value("optional", false))
                    continue;
                missing(field["name"]);
            }
            // Some schemas list further required columns apart from their fields; they are
            // reported with the same message.
            for (const nlohmann::json& column : schema.value("requiredColumns", nlohmann::json::array()))
                missing(column);
        }
        // Leaves each row in place with only its name and id. The rows must stay, or the table
        // would count as empty. Erasing returns the iterator to the next entry, so the loop moves
        // on by itself only past a key it keeps.
        for (nlohmann::json& row : doc["rows"])
            for (auto it = row.begin(); it != row.end();)
                it = it.key() == "name" || it.key() == "id" ? std::next(it) : row.erase(it);
        files.emplace_back(entry.path().filename().string(), doc.dump());
    }
    // If no table were read, both sets would be empty and equal, and the test would pass without
    // checking anything.
    ASSERT_GT(expected.size(), 400u) << "the shipped tables were not read";
    tabledb::Database db;
    // The tables must be registered before the texts are loaded into the database.
    data::RegisterTables(db);
    engine::testing::LogCapture log;
    std::set<std::string> named;
    // Rows stripped this far can raise other problems too; only those about a column that no row
    // gives are kept.
    for (const tabledb::ContentProblem& p : tabledb::ContentLoader::LoadTexts(db, files))
        if (p.message.find("no row gives this column") != std::string::npos) named.insert(p.ToString());
    // Equal sets work in both directions: a required column that goes unreported fails, and so
    // does a report about a column that may be absent.
    EXPECT_EQ(named, expected);
}

// Layouts are read only when a level loads them; the check reads every one.
TEST(DbCommand, CheckNamesEveryLayoutThatCannotBeRead) {
    const engine::testing::TempFolder dir("vexa-db-check-layouts");
    const std::filesystem::path shipped(VEXA_CONTENT_DIR);
    std::filesystem::create_directories(dir / "layouts");
    // The tables are copied unchanged; only the layouts are damaged.
    std::filesystem::copy(shipped / "database", dir / "database", std::filesystem::copy_options::recursive);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "layouts"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // The damage is dealt out in turn and the second file gets the deep nesting that the last
    // check looks for, so two files are the least this test can work with.
    ASSERT_GE(files.size(), 2u);
    // Three ways to be unreadable: no JSON at all, balanced brackets 100000 deep that fail for
    // their depth and not their syntax, and well-formed JSON with a negative length.
    const std::string garbage[] = {"garbage", std::string(100000, '[') + std::string(100000, ']'), R"({"length": -1})"};
    for (std::size_t i = 0; i < files.size(); ++i)
        std::ofstream(dir / "layouts" / files[i], std::ios::trunc) << garbage[i % 3];
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.find("no problems"), std::string::npos) << run.out;
    // Which file gets which damage depends on the order the folder is listed in, so this only asks
    // that each file is named.
    for (const std::string& file : files) EXPECT_NE(run.out.find("layout " + file + ": "), std::string::npos) << file;
    EXPECT_NE(run.out.find("nested deeper than 64 levels"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vexa::app
