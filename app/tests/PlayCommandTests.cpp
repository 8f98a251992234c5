#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "content/scenes/GameContent.h"
#include "game/boot/CloudSaveCodec.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_PlayerProgress.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace vexa::app {
namespace {

// Two seconds on the main menu: a script presses nothing, so no run starts.
std::string MainMenuScript() {
    static const engine::testing::TempFolder folder("vexa-main-menu");  // removed at exit
    static const std::string path = [] {
        const auto file = folder / "main-menu.txt";
        std::ofstream(file) << "wait 2\n";
        return file.string();
    }();
    return path;
}

TEST(PlayCommand, BadUsageAndUnusableDataFoldersExitWith2) {
    engine::testing::Harness h;
    const auto blocker = h.dataFolder() / "a-file";
    std::ofstream(blocker) << "not a folder";
    for (const Args& args :
         {Args{"--bogus"}, Args{"--frames"}, Args{"--frames", "ten"}, Args{"--frames", "-1"}, Args{"--seed", "1.5"},
          Args{"--data-dir", ""}, Args{"--levels", "0"}, Args{"--levels", "two"},
          Args{"--levels", "2", "--frames", "60"}, Args{"--levels", "2", "--script", "-"},
          Args{"--script", h.dataFolder().string()}, Args{"--data-dir", (blocker / "inside").string()}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunPlay(args), 2) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("vexa play: ", 0), 0u) << err;
    }
}

// A run whose every save failed says so and fails, so a script driving it does not take it for a
// good run; a huge remote version text is not echoed whole.
TEST(PlayCommand, ARunThatCouldNotSaveExitsNonZeroWithTheReason) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "blocked";
    std::filesystem::create_directories(folder / "SaveData.json" / "in-the-way");
    std::ofstream(folder / "remote-config.json") << nlohmann::json{{"ConfigVer", std::string(100000, 'v')}}.dump();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunPlay({"--script", MainMenuScript(), "--data-dir", folder.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("vexa play: no save could be written: "), std::string::npos) << err.substr(err.size() - 500);
    EXPECT_NE(out.find("(100000 bytes in all)"), std::string::npos);
    EXPECT_LT(out.size(), 5000u);
}

TEST(PlayCommand, RunsTheFramesOnTheGivenDataFolder) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "fresh" / "data";
    ::testing::internal::CaptureStdout();
    // Enough frames for the start-up chain, with its shop and offer steps, to finish.
    const int code = RunPlay({"--frames", "60", "--seed", "7", "--data-dir", folder.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(out.find("frames: 60\n"), std::string::npos) << out;
    EXPECT_NE(out.find("simulated time: 1.00 s\n"), std::string::npos) << out;
}

TEST(PlayCommand, BootsToTheMainMenuWritesTheSaveAndShowsTheSameBalancesNextTime) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    auto play = [&] {
        ::testing::internal::CaptureStdout();
        const int code = RunPlay({"--script", MainMenuScript(), "--data-dir", folder.string()});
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

// A fresh play prints the tutorial's steps as the first level's build shows them.
TEST(PlayCommand, PrintsTheTutorialStepsTheFirstLevelShows) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "tutorial";
    ::testing::internal::CaptureStdout();
    const int code = RunPlay({"--frames", "2400", "--data-dir", folder.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("tutorial step tutorial_steer shown\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tutorial step tutorial_weapon_gate shown\n"), std::string::npos) << out;
}

// The printed report of one run; its log lines go to `log` when asked for.
std::string Play(const Args& args, std::string* log = nullptr) {
    engine::testing::LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunPlay(args);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << out << err;
    if (log != nullptr)
        for (const std::string& line : capture.Texts()) *log += line + "\n";
    return out;
}

// The value printed after `label` up to the end of its line, or "(none)".
std::string Printed(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    if (at == std::string::npos) return "(none)";
    const std::size_t from = at + label.size();
    return out.substr(from, out.find('\n', from) - from);
}

TEST(PlayCommand, PrintsTheRemoteGroupsAppliedFromTheDataFolder) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "remote";
    const std::string withoutFile = Play({"--script", MainMenuScript(), "--data-dir", folder.string()});
    EXPECT_EQ(withoutFile.find("remote applied:"), std::string::npos) << withoutFile;

    // One good group, one that is not JSON, one the service has only as a default.
    std::ofstream(folder / "remote-config.json")
        << R"({"AdSettings": "{\"AdFreeDays\": 3}", "GateConfig": "{not json", "ConfigVer": "v5"})";
    const std::string out = Play({"--script", MainMenuScript(), "--data-dir", folder.string()});
    EXPECT_NE(out.find("remote applied: AdSettings\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("remote applied: GateConfig"), std::string::npos) << out;
    EXPECT_EQ(Printed(out, "remote config version: "), "v5");

    std::ofstream(folder / "remote-config.json") << "{}";
    EXPECT_EQ(Printed(Play({"--script", MainMenuScript(), "--data-dir", folder.string()}), "remote applied: "), "none");
}

// Without --cloud-dir the cloud side is the folder the help names.
TEST(PlayCommand, TheCloudFolderIsWhereTheHelpSaysItIs) {
    engine::testing::Harness h;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunPlay({"--help"}), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("--cloud-dir DIR cloud save folder (default: the cloud/ folder inside the data folder)"),
              std::string::npos)
        << help;
    const auto folder = h.dataFolder() / "device";
    Play({"--frames", "420", "--data-dir", folder.string()});
    EXPECT_TRUE(std::filesystem::exists(folder / "cloud" / "variables.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.string() + "-cloud"));
}

// Files planted with 100,000 nested arrays (a stack overflow for anything that walks them) are
// refused as they are read, each with its reader's line; the game boots on.
TEST(PlayCommand, DeeplyNestedFilesAreRefusedWithTheirReadersLines) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        const char* file;  // in the data folder
        std::string text;
        const char* line;  // the reader's line
        bool once;         // else once for each read (each application of the remote values)
    };
    const Case cases[] = {
        {"remote config", "remote-config.json", deep,
         "remote-config.json is not a JSON object (nested deeper than 64 levels); fix or remove it, activating last "
         "cached/baked values",
         true},
        {"remote config value", "remote-config.json", R"({"ConfigVer": "v9", "AdSettings": )" + deep + "}",
         "remote-config.json is not a JSON object (nested deeper than 64 levels)", true},
        {"remote group text", "remote-config.json", R"({"AdSettings": ")" + std::string(100000, '[') + R"("})",
         "[AdSettings] apply failed, keeping defaults: [AdSettings] the value is not valid JSON", false},
        {"cloud variables", "cloud/variables.json", deep, "variables.json is not a JSON object; a copy was kept as ",
         true},
        {"save field", "SaveData.json",
         R"({"format": 1, "tables": [{"table": "PlayerProgress", "rows": [{"id": "x", "fields": {"A": )" + deep +
             "}}]}]}",
         "Save data is not valid JSON: nested deeper than 64 levels", true},
        {"settings", "PlayerPrefs.json", R"({"strings": {"A": )" + deep + "}}",
         "PlayerPrefs.json could not be read (nested deeper than 64 levels); it was kept as ", true},
    };
    engine::testing::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = h.dataFolder() / (std::string("deep-") + std::to_string(&c - cases));
        std::filesystem::create_directories((folder / c.file).parent_path());
        std::ofstream(folder / c.file, std::ios::binary) << c.text;
        std::string log;
        const std::string out = Play({"--script", MainMenuScript(), "--data-dir", folder.string()}, &log);
        std::size_t lines = 0;
        for (std::size_t at = log.find(c.line); at != std::string::npos; at = log.find(c.line, at + 1)) ++lines;
        if (c.once) EXPECT_EQ(lines, 1u) << log.substr(0, 4000);
        else EXPECT_GE(lines, 1u) << log.substr(0, 4000);
        EXPECT_NE(Printed(out, "level index: "), "(none)") << out;
    }
}

// The era upgrades the player buys on the menus print a line each with what they cost: one for
// each upgrade the game reports bought, and together they are where the starting Diamonds went.
TEST(PlayCommand, EachEraUpgradeBoughtPrintsItsPrice) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "upgrades";
    const std::string out = Play({"--levels", "1", "--seed", "1", "--data-dir", folder.string()});
    std::vector<std::string> stats;
    long paid = 0;
    for (std::size_t at = out.find("era upgrade "); at != std::string::npos; at = out.find("era upgrade ", at + 1)) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const std::size_t bought = line.find(" bought for ");
        ASSERT_NE(bought, std::string::npos) << line;
        stats.push_back(line.substr(12, bought - 12));
        paid += std::stol(line.substr(bought + 12));
        EXPECT_EQ(line.substr(line.rfind(' ') + 1), "diamond") << line;
    }
    ASSERT_FALSE(stats.empty()) << out;
    EXPECT_GT(paid, 0);
    std::vector<std::string> reported;
    std::ifstream events(folder / "sdk" / "game_analytics.jsonl");
    for (std::string line; std::getline(events, line);) {
        const auto event = nlohmann::json::parse(line);
        const std::string id = event.value("id", "");
        if (id.rfind("stat_upgrade:", 0) == 0) reported.push_back(id.substr(13, id.find(':', 13) - 13));
    }
    EXPECT_EQ(stats, reported) << out;
}

// The other files of the data folder, planted truncated, deep or with fields of the wrong type:
// each is refused with one line, kept aside as it was, and the game boots on.
TEST(PlayCommand, HostileFilesAreRefusedWithOneLineAndKeptAside) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        const char* file;  // in the data folder
        std::string text;
        std::string line;  // the reader's line, after the file's path where it names it
        int seconds = 2;   // of play on the menus (a signed-out start waits out the sign-in first)
    };
    const std::string notifications = " is not readable; starting with no scheduled notifications; it was kept as ";
    const std::string adjust = "Failed to read AdjustTracking.json, starting fresh: ";
    const std::string store = "Store: the unconfirmed orders file ";
    const Case cases[] = {
        {"notifications truncated", "sdk/notifications.json",
         R"({"permission": "Allowed", "scheduled": [{"id": 1, "ti)", notifications},
        {"notifications deep", "sdk/notifications.json", R"({"scheduled": )" + deep + "}", notifications},
        {"notifications wrong types", "sdk/notifications.json", R"({"permission": 5, "nextId": "3"})", notifications},
        {"notification of the wrong type", "sdk/notifications.json",
         R"({"scheduled": [{"id": 1, "title": 7, "fireTime": "2026-01-01T00:00:00.0000000Z"}]})", notifications},
        {"attribution truncated", "AdjustTracking.json", R"({"RewardedWatchCount": 3, "Fir)", adjust},
        {"attribution wrong types", "AdjustTracking.json", R"({"RewardedWatchCount": "three"})", adjust},
        {"attribution deep", "AdjustTracking.json", deep, adjust},
        {"unconfirmed orders deep", "sdk/store_unconfirmed.json", R"({"orders": )" + deep + "}", store},
        {"unconfirmed orders wrong types", "sdk/store_unconfirmed.json", R"({"next": 2, "orders": [{"productId": 7}]})",
         store},
        {"cloud entries of the wrong shape", "cloud/variables.json",
         R"({"SaveBlob": 5, "SaveVersion": {"written": 1}})",
         "has entries that are not {\"value\": ...} (SaveBlob, SaveVersion); they are left out; a copy was kept as "},
        {"cloud entry of the wrong type", "cloud/variables.json",
         R"({"SaveVersion": {"value": "3", "writtenUtc": "2026-01-01T00:00:00.0000000Z"}})",
         R"( holds "3" for "SaveVersion", not a whole number; it reads as 0; a copy was kept as )"},
        {"cloud account of the wrong type", "cloud/account.json", R"({"signedOutStart": "no"})",
         R"( is not valid (it holds {"signedOutStart": true or false}); the account starts signed out; a copy was kept as )",
         6},
    };
    engine::testing::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = h.dataFolder() / (std::string("hostile-") + std::to_string(&c - cases));
        const auto file = folder / c.file;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.text;
        const auto script = h.dataFolder() / ("menus-" + std::to_string(c.seconds) + "s.txt");
        std::ofstream(script) << "wait " << c.seconds << "\n";
        std::string log;
        const std::string out = Play({"--script", script.string(), "--data-dir", folder.string()}, &log);
        std::size_t lines = 0;
        for (std::size_t at = log.find(c.line); at != std::string::npos; at = log.find(c.line, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << log.substr(0, 4000);
        EXPECT_NE(log.find(" kept as " + file.string() + ".corrupt-"), std::string::npos) << log.substr(0, 4000);
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0)
                kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream copy(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), c.text);
        EXPECT_NE(Printed(out, "level index: "), "(none)") << out;
    }
}

// A save file of a player on that level (and that many levels played, when given), as the game
// writes it.
void WriteSaveAt(const std::filesystem::path& folder, int level, int actualLevel = -1) {
    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    tabledb::ContentLoader::LoadDirectory(db, content::DefaultContentDir() / "database");
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(level);
    if (actualLevel >= 0) DB_PlayerProgress::E_Default()->SetActualLevelIndex(actualLevel);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "SaveData.json", std::ios::binary) << tabledb::SaveData::Write(db);
    tabledb::Database::SetCurrent(nullptr);
}

// The count of levels played stays at the largest int after a win instead of wrapping below 0.
TEST(PlayCommand, AWinAtTheLargestLevelCountKeepsItThere) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "far";
    WriteSaveAt(folder, 0, std::numeric_limits<int>::max());
    const std::string out = Play({"--levels", "1", "--data-dir", folder.string()});
    ASSERT_EQ(Printed(out, "level index: "), "1") << out;
    std::ifstream in(folder / "SaveData.json", std::ios::binary);
    const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(save.find("\"ActualLevelIndex\": 2147483647"), std::string::npos) << save.substr(0, 3000);
}

// Two devices of one account: the second plays with the first one's cloud folder.
class PlayCloud : public ::testing::Test {
protected:
    std::string PlayOn(const std::filesystem::path& folder, const std::filesystem::path& cloudFolder) {
        return Play({"--frames", "420", "--data-dir", folder.string(), "--cloud-dir", cloudFolder.string()});
    }

    engine::testing::Harness h;
    std::filesystem::path first = h.dataFolder() / "first";
    std::filesystem::path cloud = h.dataFolder() / "account-cloud";
};

TEST_F(PlayCloud, TheSecondDeviceTakesTheNewerProgress) {
    struct Case {
        const char* what;
        int secondLevel;  // -1: a fresh install
        int levelAfter;
    };
    const Case cases[] = {
        {"fresh install", -1, 5},
        {"behind the cloud", 2, 5},
        {"ahead of the cloud", 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(cloud);
        WriteSaveAt(first, 5);
        ASSERT_EQ(Printed(PlayOn(first, cloud), "level index: "), "5");
        const auto second = h.dataFolder() / ("second-" + std::to_string(c.secondLevel));
        if (c.secondLevel >= 0) WriteSaveAt(second, c.secondLevel);

        const std::string out = PlayOn(second, cloud);
        EXPECT_EQ(Printed(out, "level index: "), std::to_string(c.levelAfter)) << out;
        EXPECT_NE(Printed(out, "cloud synced version: "), "0");
    }
}

TEST_F(PlayCloud, ProgressMadeOnTheSecondDeviceReachesTheFirst) {
    WriteSaveAt(first, 5);
    PlayOn(first, cloud);
    const auto second = h.dataFolder() / "second";
    WriteSaveAt(second, 8);
    const std::string pushed = PlayOn(second, cloud);
    ASSERT_EQ(Printed(pushed, "level index: "), "8");

    const std::string back = PlayOn(first, cloud);
    EXPECT_EQ(Printed(back, "level index: "), "8") << back;
    // The first device took the pushed version; leaving it uploads again (its logout time moved).
    EXPECT_GE(std::stoi(Printed(back, "cloud synced version: ")), std::stoi(Printed(pushed, "cloud synced version: ")));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The level index a save's bytes hold, -1 when they hold none.
int SavedLevel(const std::string& bytes) {
    const nlohmann::json save = nlohmann::json::parse(bytes, nullptr, false);
    if (save.is_discarded()) return -1;
    for (const auto& table : save["tables"])
        if (table["table"] == "PlayerProgress")
            for (const auto& row : table["rows"])
                if (row["fields"].contains("CurrentLevelIndex")) return row["fields"]["CurrentLevelIndex"].get<int>();
    return -1;
}

// The save file as the game left it, moved on to that level.
void MoveSaveToLevel(const std::filesystem::path& file, int level) {
    nlohmann::json save = nlohmann::json::parse(ReadFileBytes(file));
    for (auto& table : save["tables"])
        if (table["table"] == "PlayerProgress")
            for (auto& row : table["rows"])
                if (row["fields"].contains("CurrentLevelIndex")) row["fields"]["CurrentLevelIndex"] = level;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << save.dump();
}

nlohmann::json CloudVariables(const std::filesystem::path& cloud) {
    return nlohmann::json::parse(ReadFileBytes(cloud / "variables.json"));
}

std::string CloudSaveBytes(const std::filesystem::path& cloud) {
    const auto decoded = Vexa::Game::Managers::CloudSaveCodec::DecodeBase64(
        CloudVariables(cloud)["SaveBlob"]["value"].get<std::string>());
    return decoded.value_or("");
}

// Another device played the cloud copy on to that level and uploaded it.
void MoveCloudLevel(const std::filesystem::path& cloud, int level) {
    nlohmann::json vars = CloudVariables(cloud);
    nlohmann::json save = nlohmann::json::parse(CloudSaveBytes(cloud));
    for (auto& table : save["tables"])
        if (table["table"] == "PlayerProgress")
            for (auto& row : table["rows"])
                if (row["fields"].contains("CurrentLevelIndex")) row["fields"]["CurrentLevelIndex"] = level;
    nlohmann::json meta = nlohmann::json::parse(vars["SaveMeta"]["value"].get<std::string>());
    meta["levelIndex"] = level;
    vars["SaveBlob"]["value"] = Vexa::Game::Managers::CloudSaveCodec::EncodeBase64(save.dump());
    vars["SaveVersion"]["value"] = vars["SaveVersion"]["value"].get<int>() + 1;
    vars["SaveMeta"]["value"] = meta.dump();
    std::ofstream(cloud / "variables.json", std::ios::trunc) << vars.dump();
}

// Files beside the save whose names start with "SaveData.json.<what>-".
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& folder, const std::string& what) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("SaveData.json." + what + "-", 0) == 0) kept.push_back(entry.path());
    return kept;
}

// Each run's last save is in the cloud copy when the game has quit, not only the one before it.
TEST_F(PlayCloud, TheLastSaveOfARunIsInTheCloudCopyAfterTheQuit) {
    WriteSaveAt(first, 5);
    for (int run = 1; run <= 2; ++run) {
        PlayOn(first, cloud);
        EXPECT_TRUE(CloudSaveBytes(cloud) == ReadFileBytes(first / "SaveData.json"))
            << "after run " << run << " the cloud copy is behind the local save";
    }
    EXPECT_EQ(SavedLevel(CloudSaveBytes(cloud)), 5);
}

// An unreadable save starts a fresh game, which is no progress: the cloud copy is taken and
// nothing is uploaded over it.
TEST_F(PlayCloud, AnUnreadableSaveTakesTheCloudCopyInsteadOfUploadingAFreshGame) {
    WriteSaveAt(first, 5);
    PlayOn(first, cloud);
    std::ofstream(first / "SaveData.json", std::ios::trunc) << "{\"tables\": [";
    std::string log;
    const std::string out =
        Play({"--frames", "420", "--data-dir", first.string(), "--cloud-dir", cloud.string()}, &log);
    EXPECT_EQ(Printed(out, "level index: "), "5") << out;
    EXPECT_EQ(SavedLevel(CloudSaveBytes(cloud)), 5);
    EXPECT_EQ(SavedLevel(ReadFileBytes(first / "SaveData.json")), 5);
    EXPECT_EQ(KeptAside(first, "corrupt").size(), 1u);
    EXPECT_NE(log.find("Launch sync decision: AutoApplyCloud"), std::string::npos) << log;
}

// The sync state lives in PlayerPrefs.json. Unreadable or deleted, nothing says the local save
// is the cloud's copy: the newer local progress stays and goes up, the older cloud copy is not
// applied over it.
TEST_F(PlayCloud, ALostSyncStateNeverLosesTheNewerLocalSave) {
    struct Case {
        const char* what;
        bool deleted;
        int levelAfter, cloudLevelAfter;
        std::size_t replacedCopies;
    };
    const Case cases[] = {{"unreadable", false, 7, 7, 0}, {"deleted", true, 7, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(cloud);
        WriteSaveAt(first, 5);
        PlayOn(first, cloud);
        MoveSaveToLevel(first / "SaveData.json", 7);  // played on since, and not uploaded yet
        if (c.deleted) std::filesystem::remove(first / "PlayerPrefs.json");
        else std::ofstream(first / "PlayerPrefs.json", std::ios::trunc) << "{\"ints\": ";
        const std::string out = PlayOn(first, cloud);
        EXPECT_EQ(Printed(out, "level index: "), std::to_string(c.levelAfter)) << out;
        EXPECT_EQ(SavedLevel(CloudSaveBytes(cloud)), c.cloudLevelAfter);
        const auto replaced = KeptAside(first, "replaced");
        ASSERT_EQ(replaced.size(), c.replacedCopies);
        for (const auto& copy : replaced) EXPECT_EQ(SavedLevel(ReadFileBytes(copy)), 7);
    }
}

// Each replacement by the cloud copy keeps the local save aside; only the newest few copies stay.
TEST_F(PlayCloud, OnlyTheNewestReplacedSavesAreKept) {
    WriteSaveAt(first, 5);
    PlayOn(first, cloud);
    // Copies left by earlier replacements, the oldest first ("-1" was made in the same second).
    const std::vector<std::string> older = {"20240101T000000Z",   "20240101T000000Z-1",  "20240102T000000Z",
                                            "20240102T000000Z-2", "20240102T000000Z-10", "20240103T000000Z"};
    for (const std::string& stamp : older) std::ofstream(first / ("SaveData.json.replaced-" + stamp)) << stamp;
    std::ofstream(first / "SaveData.json.replaced-notes.txt") << "not a copy of ours";
    MoveSaveToLevel(first / "SaveData.json", 7);
    MoveCloudLevel(cloud, 9);
    std::string log;
    Play({"--frames", "420", "--data-dir", first.string(), "--cloud-dir", cloud.string()}, &log);
    std::vector<std::string> kept;
    for (const auto& copy : KeptAside(first, "replaced")) kept.push_back(copy.filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 6u) << log.substr(0, 3000);
    // The two oldest went; the one this run made (level 7) and the file that is no copy stay.
    for (const std::string& gone : {older[0], older[1]})
        EXPECT_FALSE(std::filesystem::exists(first / ("SaveData.json.replaced-" + gone))) << gone;
    for (const std::string& stays : {older[2], older[3], older[4], older[5]})
        EXPECT_TRUE(std::filesystem::exists(first / ("SaveData.json.replaced-" + stays))) << stays;
    EXPECT_TRUE(std::filesystem::exists(first / "SaveData.json.replaced-notes.txt"));
    const auto made = std::find_if(kept.begin(), kept.end(), [&](const std::string& name) {
        return SavedLevel(ReadFileBytes(first / name)) == 7;
    });
    EXPECT_NE(made, kept.end());
    EXPECT_NE(log.find("Removed 2 older replaced copies of the save; the newest 5 are kept."), std::string::npos)
        << log;
}

TEST(PlayCommand, ACloudFolderThatIsNotSaveDataLeavesTheLocalProgress) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "device";
    const auto cloud = h.dataFolder() / "broken-cloud";
    Play({"--script", MainMenuScript(), "--data-dir", folder.string(), "--cloud-dir",
          (h.dataFolder() / "own").string()});
    std::ifstream in(folder / "SaveData.json", std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::filesystem::create_directories(cloud);
    const nlohmann::json vars = {{"SaveBlob", {{"value", "bm90IGEgc2F2ZQ=="}}},  // "not a save"
                                 {"SaveVersion", {{"value", 9}}},
                                 {"SaveMeta", {{"value", R"({"hasProgress":true,"levelIndex":30})"}}}};
    std::ofstream(cloud / "variables.json") << vars.dump();
    std::string log;
    const std::string out =
        Play({"--script", MainMenuScript(), "--data-dir", folder.string(), "--cloud-dir", cloud.string()}, &log);
    EXPECT_NE(log.find("Cloud blob is not valid save data; the local save is kept"), std::string::npos) << log;
    EXPECT_EQ(Printed(out, "level index: "), "0") << out;
    std::ifstream after(folder / "SaveData.json", std::ios::binary);
    // The quit writes the save again: only the session's clocks may differ.
    const auto progress = [](const std::string& text) {
        nlohmann::json save = nlohmann::json::parse(text);
        for (auto& table : save["tables"])
            if (table["table"] == "PlayerProgress")
                for (auto& row : table["rows"])
                    for (const char* clock : {"PlayTimeMinute", "LastSessionStartTime", "LastLogoutTime"})
                        row["fields"].erase(clock);
        return save;
    };
    EXPECT_EQ(progress(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>())),
              progress(before));
}

}  // namespace
}  // namespace vexa::app
