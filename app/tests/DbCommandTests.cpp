#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Commands.h"

namespace vexa::app {
namespace {

// The repository, found from the shipped content folder (absolute, whatever the working folder).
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

}  // namespace
}  // namespace vexa::app
