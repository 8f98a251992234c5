#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "platform/engine/testing/Harness.h"

namespace vexa::app {
namespace {

TEST(PlayCommand, BadUsageAndUnusableDataFoldersExitWith2) {
    engine::testing::Harness h;
    const auto blocker = h.dataFolder() / "a-file";
    std::ofstream(blocker) << "not a folder";
    for (const Args& args : {Args{"--bogus"}, Args{"--frames"}, Args{"--frames", "ten"}, Args{"--frames", "-1"},
                             Args{"--seed", "1.5"}, Args{"--data-dir", ""},
                             Args{"--data-dir", (blocker / "inside").string()}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunPlay(args), 2) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("vexa play: ", 0), 0u) << err;
    }
}

TEST(PlayCommand, RunsTheFramesOnTheGivenDataFolder) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "fresh" / "data";
    ::testing::internal::CaptureStdout();
    const int code = RunPlay({"--frames", "30", "--seed", "7", "--data-dir", folder.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(out.find("frames: 30\n"), std::string::npos) << out;
    EXPECT_NE(out.find("simulated time: 0.50 s\n"), std::string::npos) << out;
}

TEST(PlayCommand, BootsToTheMainMenuWritesTheSaveAndShowsTheSameBalancesNextTime) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    auto play = [&] {
        ::testing::internal::CaptureStdout();
        const int code = RunPlay({"--frames", "120", "--data-dir", folder.string()});
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << out;
        return out;
    };
    auto balances = [](const std::string& out) {
        std::string lines;
        for (std::size_t at = out.find("balance "); at != std::string::npos; at = out.find("balance ", at + 1))
            lines += out.substr(at, out.find('\n', at) - at + 1);
        return lines;
    };

    const std::string first = play();
    for (const char* line : {"start-up: LoadRemote\n", "start-up: LoadLocal\n", "start-up: Initialized\n",
                             "[StartupTiming] boot=", "game state: MainMenu\n", "balance Cash "})
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "SaveData.json"));

    const std::string second = play();
    EXPECT_FALSE(balances(first).empty());
    EXPECT_EQ(balances(second), balances(first));
}

}  // namespace
}  // namespace vexa::app
