#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "platform/engine/testing/TempFolder.h"

namespace vexa::app {
namespace {

// The source tree, from the content folder the build names (absolute, whatever the test's working
// folder and however the compiler was handed this file's path).
const std::filesystem::path kRoot = std::filesystem::path(VEXA_CONTENT_DIR).parent_path();

struct CheckRun {
    int code;
    std::string out;
};

CheckRun Check(const std::filesystem::path& contentDir) {
    ::testing::internal::CaptureStdout();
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
        if (line.find(" problem(s)") != std::string::npos || line.find("no problems") != std::string::npos) continue;
        ++problems;
        EXPECT_NE(line.find("has no registered template"), std::string::npos) << line;
        for (const char* family :
             {"\"Prefabs/Weapons/", "\"Prefabs/Bullets/", "\"Prefabs/Road/", "\"Prefabs/Environment/",
              "\"Prefabs/Portal/", "\"Prefabs/LevelEnd", "\"Materials/", "\"Prefabs/Currency/", "\"Prefabs/SkillCards/",
              "\"Prefabs/UI/frame_weapon_", "\"Layouts/"})
            EXPECT_EQ(line.find(family), std::string::npos) << line;
    }
    EXPECT_EQ(run.code, problems == 0 ? 0 : 1) << run.out;
}

TEST(DbCommand, CheckFailsNamingTheRowOfABrokenRelation) {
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
    std::ofstream(dir / "database/Timeline.json", std::ios::trunc) << R"({"table": "Timeline", "rows": []})";
    std::ofstream(dir / "database/CurrencyRegeneration.json", std::ios::trunc)
        << R"({"table": "CurrencyRegeneration", "rows": [
        {"name": "GiantHuntTicket Regeneration", "Balance": "GiantHuntTicket", "MaxBalance": 3, "CycleDuration": 0.0, "AmountPerCycle": 1},
        {"name": "Energy Regeneration", "Balance": "Energy", "MaxBalance": 10, "CycleDuration": -600.0, "AmountPerCycle": 1}]})";
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, 1);
    for (const char* line : {"Timeline.json: the table is empty and the game needs its rows",
                             "CurrencyRegeneration.json: row \"GiantHuntTicket Regeneration\": CycleDuration is 0 s",
                             "CurrencyRegeneration.json: row \"Energy Regeneration\": CycleDuration is -600 s"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// A column the shop's rows must have, taken out of every row: the shop would sell for nothing,
// so the check (and the loader under it) refuses the content.
TEST(DbCommand, CheckRefusesAColumnThatNoRowOfATableGivesWhenItsRowsMustHaveIt) {
    const engine::testing::TempFolder dir("vexa-db-check-columns");
    std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR) / "database", dir / "database",
                          std::filesystem::copy_options::recursive);
    const auto strip = [&](const char* table, const char* column) {
        const std::filesystem::path file = dir / "database" / (std::string(table) + ".json");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        for (auto& row : doc["rows"]) row.erase(column);
        std::ofstream(file, std::ios::trunc) << doc.dump();
    };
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

// Layouts are read only when a level loads them; the check reads every one.
TEST(DbCommand, CheckNamesEveryLayoutThatCannotBeRead) {
    const engine::testing::TempFolder dir("vexa-db-check-layouts");
    const std::filesystem::path shipped(VEXA_CONTENT_DIR);
    std::filesystem::create_directories(dir / "layouts");
    std::filesystem::copy(shipped / "database", dir / "database", std::filesystem::copy_options::recursive);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "layouts"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    ASSERT_GE(files.size(), 2u);
    const std::string garbage[] = {"garbage", std::string(100000, '[') + std::string(100000, ']'), R"({"length": -1})"};
    for (std::size_t i = 0; i < files.size(); ++i)
        std::ofstream(dir / "layouts" / files[i], std::ios::trunc) << garbage[i % 3];
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.find("no problems"), std::string::npos) << run.out;
    for (const std::string& file : files) EXPECT_NE(run.out.find("layout " + file + ": "), std::string::npos) << file;
    EXPECT_NE(run.out.find("nested deeper than 64 levels"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vexa::app
