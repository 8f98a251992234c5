// The journey: the vexa program's autoplayer on a fresh data folder for fifteen levels, then the
// game started again on that folder; and a journey killed mid-run that resumes from its save.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/UiTree.h"
#include "content/scenes/GameContent.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

extern char** environ;

namespace vexa::app {
namespace {

const engine::DateTime kStart(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Utc);
// The seed and the levels after which a plain play has passed an era and prestiged.
constexpr int kPrestigeJourneyLevels = 25;
constexpr const char* kPrestigeJourneySeed = "11";
constexpr const char* kStartText = "2026-01-05T09:00:00Z";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Starts the program with args, its output and log into files; its process id (0: did not start).
pid_t StartProgram(const std::vector<std::string>& args, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
    std::vector<std::string> all = {VEXA_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Its exit code once it ends (-1: it did not start or did not exit).
int ExitCode(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    return ExitCode(StartProgram(args, out, err));
}

// The log lines that report a fault.
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(log))
        if (line.rfind("[error]", 0) == 0 || line.rfind("[exception]", 0) == 0 || line.rfind("[assert]", 0) == 0)
            errors.push_back(line);
    return errors;
}

// "<Currency> <amount>" by currency.
std::map<std::string, std::string> ByCurrency(const std::vector<std::string>& balances) {
    std::map<std::string, std::string> by;
    for (const std::string& b : balances) {
        const auto space = b.rfind(' ');
        by[b.substr(0, space)] = b.substr(space + 1);
    }
    return by;
}

// A folder under the temporary directory, gone with everything in it when the test ends.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempFolder() {
        std::error_code ec;
        for (const char* suffix : {"", ".out", ".log", "-cloud"})
            std::filesystem::remove_all(path.string() + suffix, ec);
    }
};

long Number(const std::string& line, const std::string& label) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(" " + label + " (-?[0-9]+)")) ? std::stol(m[1]) : -1;
}

// The game booted again on the folder, at the given moment of the simulated clock.
struct Resumed {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    PlaySession play;
    bool initialized = false;
    Resumed(const std::filesystem::path& folder, engine::DateTime now) : play(Options(folder, now)) {
        std::string error;
        EXPECT_TRUE(play.Start(&error)) << error;
        initialized = play.started() && play.session().StepUntilInitialized(600);
    }
    ~Resumed() { play.Close(); }
    static GameSession::Options Options(const std::filesystem::path& folder, engine::DateTime now) {
        GameSession::Options options;
        options.dataDir = folder.string();
        options.clockStart = now;
        return options;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (std::size_t i = 0; i < log.lines.size(); ++i)
            if (log.types[i] != engine::LogType::Log && log.types[i] != engine::LogType::Warning)
                errors.push_back(log.lines[i]);
        return errors;
    }
};

TEST(Journey, FifteenLevelsOnAFreshFolderThenARestartFindsEverythingSaved) {
    const TempFolder temp("vexa-journey");
    const std::filesystem::path& folder = temp.path;
    const auto out = folder.string() + ".out";
    const auto err = folder.string() + ".log";
    const int levels = 15;
    ASSERT_EQ(RunProgram({"play", "--levels", std::to_string(levels), "--seed", "1", "--clock", kStartText,
                          "--data-dir", folder.string()},
                         out, err),
              0)
        << ReadFile(err).substr(0, 4000);
    const std::string printed = ReadFile(out);
    std::vector<std::string> levelLines, balances;
    std::string summary;
    long frames = -1;
    for (const std::string& line : Lines(printed)) {
        if (line.rfind("level ", 0) == 0 && line.rfind("level index", 0) != 0) levelLines.push_back(line);
        if (line.rfind("summary: ", 0) == 0) summary = line;
        if (line.rfind("balance ", 0) == 0) balances.push_back(line.substr(8));
        if (line.rfind("frames: ", 0) == 0) frames = std::stol(line.substr(8));
    }
    ASSERT_EQ(levelLines.size(), std::size_t(levels)) << printed;
    ASSERT_FALSE(summary.empty()) << printed;
    EXPECT_EQ(Number(summary, "levels"), levels) << summary;
    EXPECT_GE(Number(summary, "wins"), 10) << summary;
    EXPECT_GT(Number(summary, "gates"), 0) << summary;
    EXPECT_GE(Number(summary, "merges"), 1) << summary;
    // Every run hits the columns with the squad it has, so one session gets through the first era.
    EXPECT_TRUE(std::any_of(levelLines.begin(), levelLines.end(), [](const std::string& line) {
        return line.find(" era 1 ") != std::string::npos;
    })) << printed;
    EXPECT_EQ(ErrorLines(ReadFile(err)), std::vector<std::string>{});
    // The anvil's merge step completes as the player saves up for three crafts in a row.
    EXPECT_NE(ReadFile(folder / "vexa.log").find("[TutorialCondition] Tutorial step 'tutorial_merge' completed."),
              std::string::npos);
    ASSERT_GT(frames, 0);

    // Started again where the clock stopped: the same balances, the levels won kept.
    Resumed again(folder, kStart.AddSeconds(double(frames) / 60));
    ASSERT_TRUE(again.initialized);
    EXPECT_EQ(ByCurrency(GameSession::Balances()), ByCurrency(balances));
    EXPECT_GE(DB_PlayerProgress::E_Default()->ActualLevelIndex(), 10);
    // Where the game has an anvil button, the journey crafted with it.
    if (UiTree::Find("ButtonAnvil", false).anyNamed) {
        EXPECT_GE(Number(summary, "crafts"), 1) << summary;
    }
    EXPECT_EQ(again.Errors(), std::vector<std::string>{});
}

// One session on a fresh folder plays on through the first eras' portals, stays in a later era long
// enough for the prestige button, presses it, and plays on; no debug option helps.
TEST(Journey, OneSessionPassesAnEraAndPrestigesThroughThePlay) {
    const TempFolder temp("vexa-journey-prestige");
    const std::filesystem::path& folder = temp.path;
    const auto out = folder.string() + ".out";
    const auto err = folder.string() + ".log";
    const int levels = kPrestigeJourneyLevels;
    ASSERT_EQ(RunProgram({"play", "--levels", std::to_string(levels), "--seed", kPrestigeJourneySeed, "--clock",
                          kStartText, "--data-dir", folder.string()},
                         out, err),
              0)
        << ReadFile(err).substr(0, 4000);
    const std::string printed = ReadFile(out);
    std::string summary;
    std::vector<int> eras;
    bool prestigedAfterAnEra = false;
    int erasCompleted = 0;
    for (const std::string& line : Lines(printed)) {
        if (line.rfind("summary: ", 0) == 0) summary = line;
        if (line == "era completed") ++erasCompleted;
        if (line == "prestiged" && erasCompleted > 0) prestigedAfterAnEra = true;
        if (line.rfind("level ", 0) == 0 && line.rfind("level index", 0) != 0) eras.push_back(int(Number(line, "era")));
    }
    ASSERT_FALSE(summary.empty()) << printed;
    EXPECT_EQ(Number(summary, "levels"), levels) << summary;
    EXPECT_GE(Number(summary, "eras"), 1) << summary;
    EXPECT_EQ(Number(summary, "eras"), erasCompleted) << summary;
    EXPECT_GE(Number(summary, "prestiges"), 1) << summary;
    EXPECT_TRUE(prestigedAfterAnEra) << printed;
    // The level lines move on from the first era and stay in a later one for the prestige's levels.
    ASSERT_FALSE(eras.empty());
    EXPECT_EQ(eras.front(), 0);
    EXPECT_GE(std::count_if(eras.begin(), eras.end(), [](int era) { return era > 0; }), 6) << printed;
    EXPECT_EQ(ErrorLines(ReadFile(err)), std::vector<std::string>{});

    // The save holds the prestige and the later era (or, past the last era, the next timeline).
    const nlohmann::json save = nlohmann::json::parse(ReadFile(folder / "SaveData.json"), nullptr, false);
    ASSERT_TRUE(save.is_object() && save.contains("tables"));
    nlohmann::json progress = nlohmann::json::object();
    for (const auto& t : save.at("tables"))
        if (t.at("table") == "PlayerProgress" && !t.at("rows").empty()) progress = t.at("rows").at(0).at("fields");
    EXPECT_GE(progress.value("PrestigeLevel", 0), 1) << progress.dump();
    EXPECT_TRUE(progress.value("CurrentEraIndex", 0) >= 1 || progress.value("CurrentTimelineIndex", 0) >= 1)
        << progress.dump();
}

// Two players on fresh folders with the same seed play the same level: the same lines, byte for
// byte the same save.
TEST(Journey, TheSameSeedPlaysTheSameLinesAndSave) {
    const TempFolder first("vexa-journey-seed-a"), second("vexa-journey-seed-b");
    std::vector<pid_t> players;
    for (const TempFolder* t : {&first, &second})
        players.push_back(StartProgram({"play", "--levels", "1", "--seed", "3", "--data-dir", t->path.string()},
                                       t->path.string() + ".out", t->path.string() + ".log"));
    for (pid_t pid : players) ASSERT_EQ(ExitCode(pid), 0);
    const auto printed = [](const TempFolder& t) {
        std::string lines;
        for (const std::string& line : Lines(ReadFile(t.path.string() + ".out")))
            if (line.rfind("data folder: ", 0) != 0) lines += line + "\n";
        return lines;
    };
    const std::string lines = printed(first);
    EXPECT_NE(lines.find("\nsummary: levels 1 "), std::string::npos) << lines;
    EXPECT_EQ(printed(second), lines);
    const std::string save = ReadFile(first.path / "SaveData.json");
    EXPECT_FALSE(save.empty());
    EXPECT_TRUE(save == ReadFile(second.path / "SaveData.json")) << "the saves differ";
}

// A moment of the save's player-progress row.
engine::DateTime SavedMoment(const std::filesystem::path& folder, const std::string& field) {
    const std::string text = ReadFile(folder / "SaveData.json");
    const std::regex pattern("\"" + field + R"(":\s*\{\s*"ticks":\s*([0-9]+))");
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return engine::DateTime::MinValue;
    return engine::DateTime(std::stoll(match[1].str()), engine::DateTimeKind::Utc);
}

// Without --clock a later session goes on from the save's own clock: it starts after the last
// one left, not at the fixed start again.
TEST(Journey, ALaterSessionStartsNoEarlierThanTheSaveWasLeft) {
    const TempFolder temp("vexa-journey-clock");
    const auto out = temp.path.string() + ".out", err = temp.path.string() + ".log";
    for (int session = 0; session < 2; ++session) {
        const engine::DateTime left = SavedMoment(temp.path, "LastLogoutTime");
        ASSERT_EQ(RunProgram({"play", "--levels", "1", "--seed", "2", "--data-dir", temp.path.string()}, out, err), 0)
            << ReadFile(err).substr(0, 4000);
        if (session == 0) continue;
        const engine::DateTime started = SavedMoment(temp.path, "LastSessionStartTime");
        EXPECT_GE(started.Ticks(), left.Ticks()) << "the second session started before the first one was left";
        EXPECT_GT(SavedMoment(temp.path, "LastLogoutTime").Ticks(), started.Ticks());
    }
}

// A session that starts out of energy waits on the simulated clock for the next one, then plays.
TEST(Journey, OutOfEnergyTheSessionWaitsForTheNextOneAndPlays) {
    const TempFolder temp("vexa-journey-energy");
    const auto out = temp.path.string() + ".out", err = temp.path.string() + ".log";
    ASSERT_EQ(RunProgram({"play", "--levels", "1", "--seed", "4", "--data-dir", temp.path.string()}, out, err), 0)
        << ReadFile(err).substr(0, 4000);
    std::string energyId;
    {
        Resumed saved(temp.path, SavedMoment(temp.path, "LastLogoutTime"));
        ASSERT_TRUE(saved.initialized);
        const DB_CurrencyBalance* energy = DB_CurrencyBalance::FindEntity(
            [](DB_CurrencyBalance* b) { return b->Currency() == DB_Currency::E_Energy(); });
        ASSERT_NE(energy, nullptr);
        energyId = energy->Id().ToString();
    }
    // The save as a player leaves it with no energy.
    nlohmann::json save = nlohmann::json::parse(ReadFile(temp.path / "SaveData.json"));
    bool emptied = false;
    for (auto& table : save["tables"])
        if (table["table"] == "CurrencyBalance")
            for (auto& row : table["rows"])
                if (row["id"] == energyId) {
                    row["fields"]["Amount"] = 0;
                    emptied = true;
                }
    ASSERT_TRUE(emptied);
    std::ofstream(temp.path / "SaveData.json", std::ios::binary | std::ios::trunc) << save.dump(1, '\t');

    ASSERT_EQ(RunProgram({"play", "--levels", "1", "--seed", "4", "--data-dir", temp.path.string()}, out, err), 0)
        << ReadFile(out) << ReadFile(err).substr(0, 4000);
    const std::string printed = ReadFile(out);
    const std::regex waited("waited ([0-9]+) s for energy");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(printed, match, waited)) << printed;
    EXPECT_GT(std::stol(match[1].str()), 0);
    EXPECT_NE(printed.find("\nsummary: levels 1 "), std::string::npos) << printed;
    EXPECT_EQ(ReadFile(err).find("Not enough energy"), std::string::npos)
        << "the player waited instead of pressing Play without energy";
}

// A level's play in the terminal: the level line on stdout, only warnings and errors on stderr
// (the info lines in vexa.log), and all of them back on stderr with --verbose.
TEST(Journey, ALevelPlayKeepsTheTerminalQuietUnlessVerbose) {
    const TempFolder quiet("vexa-journey-quiet"), verbose("vexa-journey-verbose");
    const pid_t quietPid = StartProgram({"play", "--levels", "1", "--seed", "1", "--data-dir", quiet.path.string()},
                                        quiet.path.string() + ".out", quiet.path.string() + ".log");
    const pid_t verbosePid =
        StartProgram({"play", "--verbose", "--levels", "1", "--seed", "1", "--data-dir", verbose.path.string()},
                     verbose.path.string() + ".out", verbose.path.string() + ".log");
    ASSERT_EQ(ExitCode(quietPid), 0);
    ASSERT_EQ(ExitCode(verbosePid), 0);
    const auto levelLine = [](const TempFolder& t) {
        for (const std::string& line : Lines(ReadFile(t.path.string() + ".out")))
            if (line.rfind("level 0 ", 0) == 0) return line;
        return std::string();
    };
    EXPECT_FALSE(levelLine(quiet).empty());
    EXPECT_EQ(levelLine(quiet), levelLine(verbose));
    const std::vector<std::string> err = Lines(ReadFile(quiet.path.string() + ".log"));
    EXPECT_LT(err.size(), 40u);
    for (const std::string& line : err) EXPECT_NE(line.rfind("[info]", 0), 0u) << line;
    const std::string log = ReadFile(quiet.path / "vexa.log");
    EXPECT_NE(log.find("[info] "), std::string::npos) << "the info lines are gone from vexa.log too";
    const std::vector<std::string> verboseErr = Lines(ReadFile(verbose.path.string() + ".log"));
    EXPECT_GT(verboseErr.size(), err.size() + 40);
    for (const std::string& text : {log, ReadFile(verbose.path.string() + ".log")})
        for (const char* label : {"System Device ID: ", "Adjust Device ID: ", "Google Advertising ID: "}) {
            const auto at = text.find(label);
            if (at != std::string::npos) {
                EXPECT_EQ(text.compare(at + std::strlen(label), 7, "(known)"), 0) << label;
            }
        }
}

// Content that stops the start-up (a table with a field of the wrong type): a level play does not
// wait for a start that never comes; it ends with the content's line and the reason, and fails.
TEST(Journey, ALevelPlayOnContentThatStopsTheStartExitsWithTheContentsLine) {
    const TempFolder temp("vexa-journey-broken-content");
    const std::filesystem::path content = temp.path.string() + "-cloud";  // removed with the folder
    const std::filesystem::path shipped = content::DefaultContentDir();
    std::filesystem::create_directories(content);
    std::filesystem::copy(shipped / "database", content / "database", std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(std::filesystem::absolute(shipped / "layouts"), content / "layouts");
    {
        const std::filesystem::path table = content / "database" / "RunnerSettings.json";
        std::string text = ReadFile(table);
        const auto at = text.find("\"MoveSpeed\": 8.0");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen("\"MoveSpeed\": 8.0"), "\"MoveSpeed\": \"fast\"");
        std::ofstream(table, std::ios::trunc) << text;
    }
    const char* before = std::getenv("VEXA_CONTENT_DIR");
    const std::string kept = before ? before : "";
    setenv("VEXA_CONTENT_DIR", content.c_str(), 1);
    const pid_t pid = StartProgram({"play", "--levels", "3", "--data-dir", temp.path.string()},
                                   temp.path.string() + ".out", temp.path.string() + ".log");
    if (before) setenv("VEXA_CONTENT_DIR", kept.c_str(), 1);
    else unsetenv("VEXA_CONTENT_DIR");
    // A start that is never waited for ends in a minute of simulated frames; far less than this.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1200 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(100'000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running after two minutes";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadFile(temp.path.string() + ".log");
    EXPECT_NE(err.find("RunnerSettings.json: row 0 \"Default\": field \"MoveSpeed\": expected a float value"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("vexa play: the autoplayer stopped: 0 of 3 levels ended"), std::string::npos) << err;
    EXPECT_NE(err.find("the start-up has not finished in 60 simulated seconds"), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::exists(temp.path / "SaveData.json"), false) << "the stopped start saved nothing";
}

// Twelve levels with seed 2 print the same level lines and summary as the copy kept beside this
// test: a change that was meant only to make frames cheaper must not move a single number.
TEST(Journey, TwelveLevelsWithSeedTwoPrintTheKeptLinesByteForByte) {
    const TempFolder temp("vexa-journey-twelve");
    ASSERT_EQ(
        RunProgram({"play", "--levels", "12", "--seed", "2", "--clock", kStartText, "--data-dir", temp.path.string()},
                   temp.path.string() + ".out", temp.path.string() + ".log"),
        0)
        << ReadFile(temp.path.string() + ".log").substr(0, 4000);
    std::string printed;
    for (const std::string& line : Lines(ReadFile(temp.path.string() + ".out")))
        if ((line.rfind("level ", 0) == 0 && line.rfind("level index", 0) != 0) || line.rfind("summary: ", 0) == 0)
            printed += line + "\n";
    const std::string kept = ReadFile(VEXA_TWELVE_LEVEL_LINES);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(printed, kept);

    // Every Diamond that left the wallet has its line: what the era upgrades and the paid bonuses
    // bought, what the era changes left behind. The lines add up to what the summary says went,
    // which is what came in less what the balance grew by from the 50 a new player holds.
    const std::regex spendLine(
        R"(^(?:(.*) bought for |era change took )([0-9]+) diamond$|^([0-9]+) diamond spent after )");
    long lined = 0;
    std::map<std::string, long> bought;
    std::string summary;
    for (const std::string& line : Lines(ReadFile(temp.path.string() + ".out"))) {
        if (line.rfind("summary: ", 0) == 0) summary = line;
        std::smatch m;
        if (!std::regex_search(line, m, spendLine)) continue;
        const long amount = std::stol(m[2].matched ? m[2].str() : m[3].str());
        lined += amount;
        bought[m[1].matched ? m[1].str().substr(0, m[1].str().rfind("era upgrade", 0) == 0 ? 11 : std::string::npos)
                            : std::string(m[2].matched ? "era change" : "other")] += amount;
    }
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(lined, Number(summary, "spent")) << summary;
    // A balance of 0 is left out of the balances.
    const long held = std::max(0L, Number(summary.substr(summary.find(" balances")), "Diamond"));
    EXPECT_EQ(Number(summary, "gained") - lined, held - 50) << summary;
    for (const char* what : {"era upgrade", "game speed bonus", "era change"}) EXPECT_GT(bought[what], 0) << what;
    EXPECT_EQ(bought["other"], 0);
}

// The commands that only tell something end at once with 0 and say it on stdout.
TEST(Journey, VersionAndHelpOfTheDebugCommandsExitZero) {
    const TempFolder temp("vexa-journey-help");
    const std::vector<std::vector<std::string>> commands = {{"--version"},
                                                            {"debug", "--help"},
                                                            {"debug", "list", "--help"},
                                                            {"debug", "run", "--help"},
                                                            {"play", "--help"}};
    for (const auto& args : commands) {
        const std::string what = args.size() > 1 ? args[0] + " " + args[1] + " " + args.back() : args[0];
        EXPECT_EQ(RunProgram(args, temp.path.string() + ".out", temp.path.string() + ".log"), 0) << what;
        EXPECT_FALSE(ReadFile(temp.path.string() + ".out").empty()) << what;
        EXPECT_TRUE(ReadFile(temp.path.string() + ".log").empty()) << what;
    }
    EXPECT_EQ(ReadFile(temp.path.string() + ".out").rfind("usage: vexa play", 0), 0u);
}

// What the killed journey knew: the progress index and the balances as its third run started,
// and the frames it had run.
struct KilledAt {
    int index = -1;
    long frames = 0;
    std::vector<std::string> balances;
};

// In a child process: the autoplayer's journey on folder until it is well into its third run,
// then the child is killed with SIGKILL. The parent gets what the child knew through a pipe.
KilledAt JourneyKilledInItsThirdRun(const std::filesystem::path& folder, int& signal) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        engine::testing::Harness h(folder);
        engine::Debug::SetEchoToStderr(false);
        PlaySession play(Resumed::Options(folder, kStart));
        std::string error;
        std::string told;
        if (play.Start(&error)) {
            Journey journey([](const std::string&) {});
            play.FrameStepped.Subscribe([&](long) { journey.Update(); });
            long most = 60L * 60 * 12;
            while (journey.levelsEnded() < 2 && play.session().frames() < most) play.Step(1);
            // The second level's end claimed on its screen, back on the main screen, then Play.
            while (play.session().GameStateName() != "MainMenu" && play.session().frames() < most) play.Step(1);
            while (play.session().GameStateName() != "Game" && play.session().frames() < most) play.Step(1);
            told += "index " + std::to_string(DB_PlayerProgress::E_Default()->ActualLevelIndex()) + "\n";
            for (const std::string& b : GameSession::Balances()) told += "balance " + b + "\n";
            play.Step(60 * 20);  // twenty seconds into the run
            told += "frames " + std::to_string(play.session().frames()) + "\n";
        }
        [[maybe_unused]] const ssize_t written = ::write(fds[1], told.data(), told.size());
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    KilledAt at;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("index ", 0) == 0) at.index = std::stoi(line.substr(6));
        if (line.rfind("frames ", 0) == 0) at.frames = std::stol(line.substr(7));
        if (line.rfind("balance ", 0) == 0) at.balances.push_back(line.substr(8));
    }
    return at;
}

TEST(Journey, AJourneyKilledMidRunResumesFromItsSaveLosingNothingItHad) {
    const TempFolder temp("vexa-journey-killed");
    const std::filesystem::path& folder = temp.path;
    int signal = 0;
    const KilledAt at = JourneyKilledInItsThirdRun(folder, signal);
    ASSERT_EQ(signal, SIGKILL);
    ASSERT_EQ(at.index, 2) << "two levels claimed before the third run";
    ASSERT_GT(at.frames, 0);

    Resumed again(folder, kStart.AddSeconds(double(at.frames) / 60));
    ASSERT_TRUE(again.initialized);
    EXPECT_EQ(DB_PlayerProgress::E_Default()->ActualLevelIndex(), at.index);
    // No balance below what it was as the lost run started: Energy spent on it may come back,
    // and what the run had collected before a save inside it (a merge saves) is kept.
    const std::map<std::string, std::string> expected = ByCurrency(at.balances);
    std::map<std::string, std::string> resumed = ByCurrency(GameSession::Balances());
    ASSERT_TRUE(expected.count("Energy"));
    for (const auto& [currency, amount] : expected) {
        ASSERT_TRUE(resumed.count(currency)) << currency;
        EXPECT_GE(std::stol(resumed[currency]), std::stol(amount)) << currency;
    }
    EXPECT_EQ(again.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vexa::app
