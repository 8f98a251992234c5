#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Commands.h"

namespace vexa::app {
namespace {

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

struct CheckRun {
    int code;
    std::string out;
};

CheckRun Check(const std::filesystem::path& contentDir) {
    ::testing::internal::CaptureStdout();
    const int code = RunDb({"check", "--content-dir", contentDir.string()});
    return {code, ::testing::internal::GetCapturedStdout()};
}

TEST(DbCommand, CheckPassesOnTheShippedContent) {
    const CheckRun run = Check(kRoot / "content");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no problems"), std::string::npos) << run.out;
}

TEST(DbCommand, CheckFailsNamingTheRowOfABrokenRelation) {
    const CheckRun run = Check(kRoot / "data/world/tests/fixture/BrokenRelation");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("Tutorial.json: row 1 \"tutorial_weapon_gate\": field \"Level\": no row named \"stone_99\""),
              std::string::npos)
        << run.out;
}

TEST(DbCommand, CheckReportsAnEmptyRequiredTableAndCyclesNotAboveZero) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexa-db-check-damaged";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(std::filesystem::path(VEXA_CONTENT_DIR) / "database", dir / "database",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "database/Timeline.json", std::ios::trunc) << R"({"table": "Timeline", "rows": []})";
    std::ofstream(dir / "database/CurrencyRegeneration.json", std::ios::trunc) << R"({"table": "CurrencyRegeneration", "rows": [
        {"name": "GiantHuntTicket Regeneration", "Balance": "GiantHuntTicket", "MaxBalance": 3, "CycleDuration": 0.0, "AmountPerCycle": 1},
        {"name": "Energy Regeneration", "Balance": "Energy", "MaxBalance": 10, "CycleDuration": -600.0, "AmountPerCycle": 1}]})";
    const CheckRun run = Check(dir);
    EXPECT_EQ(run.code, 1);
    for (const char* line : {"Timeline.json: the table is empty and the game needs its rows",
                             "CurrencyRegeneration.json: row \"GiantHuntTicket Regeneration\": CycleDuration is 0 s",
                             "CurrencyRegeneration.json: row \"Energy Regeneration\": CycleDuration is -600 s"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexa::app
