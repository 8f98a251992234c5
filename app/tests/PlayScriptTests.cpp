// vexa play with scripts, the screen dump and the wall clock, on the shipped game.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/boot/UIScreenSplash.h"
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/tests/PrintedLine.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/DebugPanel.h"

namespace vexa::app {
namespace {

// What one run left behind: its exit code and the text from stdout and stderr, kept apart because
// the tests check which of the two a message went to.
struct PlayRun {
    int code;
    std::string out, err;
};

// Runs the play command inside the test process. Both captures start before RunPlay and are
// collected after it, so a second run can begin its own captures afterwards; gtest allows one
// capture per stream at a time.
PlayRun PlayRunOf(const Args& args) {
    engine::testing::LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunPlay(args);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {code, std::move(out), std::move(err)};
}

// Writes the text to script.txt in the folder, making the folder first. The file name is fixed, so
// a second call with the same folder replaces the earlier script. The stream is a temporary,
// closed at the end of its statement, so the file is complete when the path is returned. Binary
// mode keeps line ends as given.
std::filesystem::path WriteScript(const std::filesystem::path& folder, const std::string& text) {
    std::filesystem::create_directories(folder);
    const auto file = folder / "script.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// The player's first login moment as the save file holds it, in ticks.
std::int64_t SavedFirstLoginTicks(const std::filesystem::path& folder) {
    // A missing or empty file makes the parse throw, which fails the calling test rather than
    // yielding a moment to compare.
    std::ifstream in(folder / "SaveData.json", std::ios::binary);
    const nlohmann::json save = nlohmann::json::parse(in);
    for (const auto& table : save.at("tables"))
        if (table.at("table") == "PlayerProgress")
            return table.at("rows").at(0).at("fields").at("FirstLoginTime").at("ticks");
    // Reached when the save has no PlayerProgress table. Zero ticks fails the comparisons in the
    // clock tests, so it can't pass for a real login.
    return 0;
}

TEST(PlayScript, PlaysTheScriptOnTheGameAndReportsAfterIt) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    // The line break is spelled as a backslash and an n. The script's expect turns that into a
    // real line break, and the dump writes a line break back the same way, so one string serves
    // the script and the expected output.
    const std::string version = "v1.0.0 (" + Vexa::Game::UI::UIScreenSplash::BuildNumber() + ")\\nRC: default";
    const auto script = WriteScript(h.dataFolder(),
                                    "# the splash, then a debug edit that lasts over a restart\n"
                                    "wait-for Version 5\n"
                                    "wait 0.4\n"  // the remote step has given its version; start-up goes on
                                    "expect \"Canvas Splash/Container/Version\" \"" +
                                        version +
                                        "\"\n"
                                        "screen\n"
                                        "debug \"Spend Currency\"\n"
                                        "restart\n"
                                        "wait 1\n");
    // The data folder is kept over the restart inside the script, which is how the second start
    // finds what the first one saved.
    const PlayRun run = PlayRunOf({"--script", script.string(), "--data-dir", folder.string(), "--dump-ui"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Printed by the script's screen line, while the splash is still up. The indents show the
    // nesting, and the brackets hold x, y, width and height.
    EXPECT_NE(run.out.find("Canvas Splash  UIScreenSplash  [0 0 1080 1920]\n"
                           "  Container  Rect  [0 0 1080 1920]\n"
                           "    Progress  UISlider  [140 940 800 40]  not interactable\n"
                           "    Version  Text  [140 930 800 60]  \"" +
                           version + "\"\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Spend Currency"), std::string::npos) << run.out;
    // The spend was saved at the quit and loaded by the second start.
    EXPECT_EQ(PrintedAfter(run.out, "balance Cash "), "200") << run.out;
    EXPECT_EQ(PrintedAfter(run.out, "game state: "), "MainMenu");
    // One second at 60 frames a second gives 60. The frames of the wait 0.4 before the restart
    // would push the count above that if they were included.
    EXPECT_EQ(PrintedAfter(run.out, "frames: "), "60") << "the report is of the session after the restart";
    // --dump-ui prints the screen once more after the report.
    const std::size_t report = run.out.find("simulated time: 1.00 s\n");
    // Without this stop, the search below would start from npos and fail with a less useful
    // message. Starting at the report keeps a canvas printed earlier by the script from matching.
    ASSERT_NE(report, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nCanvas UI  Canvas", report), std::string::npos) << run.out;
}

// A script sets a debug option's edits before it runs the option, as `vexa debug run --set` does;
// a value the edit or the option refuses stops the script at its line.
TEST(PlayScript, SetGivesADebugEditItsValueBeforeTheOptionRuns) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    const auto script = WriteScript(h.dataFolder(),
                                    "wait-for ButtonPageGear 10\nset Currency Diamond\nset Amount 500\n"
                                    "debug \"Add Currency\"\nwait 1\n");
    const PlayRun run = PlayRunOf({"--script", script.string(), "--data-dir", folder.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Currency = Diamond\nAmount = 500\n"), std::string::npos) << run.out;
    // The 500 set as Amount comes on top of 50 already held, so 550 shows that both edits reached
    // the option before it ran.
    EXPECT_EQ(PrintedAfter(run.out, "balance Diamond "), "550") << run.out;

    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 1\nset Amount\n", "script line 2: set needs OPTION VALUE"},
        {"wait 1\nset Amount lots\nscreen\n",
         "script line 2: set Amount lots: debug option 'Amount' does not take 'lots'"},
        {"wait 1\nset \"Add Currency\" 5\n", "debug option 'Add Currency' cannot be edited"},
        {"wait 1\nset Nothing 5\n", "no debug option named 'Nothing'"},
        {"wait 1\nset Level 0\ndebug GoToLevel\nscreen\n",
         "script line 3: debug GoToLevel: the option failed: [DebugOptions] Level out of range"},
    };
    for (const auto& c : cases) {
        // A folder apart from the good script's. The rows run one after another, so each may
        // overwrite the script before it.
        const auto bad = WriteScript(h.dataFolder() / "bad", c.script);
        const PlayRun failed =
            PlayRunOf({"--script", bad.string(), "--data-dir", (h.dataFolder() / "bad-game").string()});
        // Just non-zero is asked for here: a script that can't be parsed exits with 2, one that
        // fails while running with 1.
        EXPECT_NE(failed.code, 0) << c.says;
        EXPECT_NE(failed.err.find(c.says), std::string::npos) << c.says << "\n" << failed.err;
        // The screen shown with a failure goes to stderr, so a canvas on stdout could come only
        // from a screen line after the failed one.
        EXPECT_EQ(failed.out.find("Canvas "), std::string::npos) << "nothing after the line ran";
    }
}

TEST(PlayScript, ShopPrintsThePageItemsWithTheirPricesAndStatesAfterTheReport) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    // 300 frames are five simulated seconds, with no script involved; --shop adds the page after
    // the usual report.
    const PlayRun run = PlayRunOf({"--frames", "300", "--data-dir", folder.string(), "--shop"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::size_t page = run.out.find("shop page:\n");
    ASSERT_NE(page, std::string::npos) << run.out;
    // If the frames line were missing, find would return npos, the largest value, and this
    // comparison would fail as well.
    EXPECT_GT(page, run.out.find("frames: 300")) << "after the report";
    // The first category's cards in table order, then a store price and a soft-currency one.
    EXPECT_NE(
        run.out.find("shop page:\n  Free Item | Free Diamond | FREE | 3/3\n  Free Item | Cash Ad Pack | 0/3 | 2/2\n"),
        std::string::npos)
        << run.out;
    // The search starts at the shop heading, so equal text printed earlier can't satisfy it.
    EXPECT_NE(run.out.find("  Diamond Packs | Diamond Handful | $0.99 | Available\n", page), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  Energy Packs | Energy Small | 50 Diamond | Available\n", page), std::string::npos)
        << run.out;
}

TEST(PlayScript, AFailingLineStopsWithItsNumberTheScreenAndExit1) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    const auto script = WriteScript(h.dataFolder(), "wait 1\npress Play\nscreen\n");
    const PlayRun run = PlayRunOf({"--script", script.string(), "--data-dir", folder.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("vexa play: script line 2: press Play: no UI object is named 'Play'\non screen:\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\nCanvas UI  Canvas  "), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Canvas Splash"), std::string::npos) << "line 3 never ran";
    // A failed script ends without the closing report that a finished play prints.
    EXPECT_EQ(run.out.find("game state:"), std::string::npos);
}

TEST(PlayScript, BadScriptsAndOptionsExitWith2BeforeTheGameStarts) {
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "never";
    // The two scripts need folders of their own, because WriteScript uses one file name and the
    // second would replace the first.
    const auto bad = WriteScript(h.dataFolder() / "bad", "wait 1\njump\n");
    const auto clock = WriteScript(h.dataFolder() / "clock", "clock +2h\n");
    // The clock row parses well and is refused because no --clock was given. The row that joins
    // --frames with --script names the bad script, yet expects the message about the options, so
    // that conflict is reported ahead of the script's own error.
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--script", bad.string()}, "script line 2: unknown command 'jump'"},
        {{"--script", (h.dataFolder() / "missing.txt").string()}, "cannot read the script"},
        {{"--script", clock.string()},
         "script line 1: clock +2h: the real wall clock cannot be moved; start with --clock"},
        {{"--script", bad.string(), "--frames", "10"}, "--frames and --script do not go together"},
        {{"--script"}, "--script needs a file"},
        {{"--clock", "yesterday"}, "--clock needs an ISO date-time"},
        {{"--clock"}, "--clock needs an ISO date-time"},
    };
    for (const auto& c : cases) {
        // The data folder goes first because some rows end in an option that lacks its value.
        // Arguments placed after such an option would stand where the value belongs.
        Args args = {"--data-dir", folder.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PlayRun run = PlayRunOf(args);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
    }
    // A game that had started and saved would have left this file, as the clock test below relies
    // on.
    EXPECT_FALSE(std::filesystem::exists(folder / "SaveData.json"));
}

TEST(PlayClock, TheRealWallClockRunsUnlessAStartIsGiven) {
    engine::testing::Harness h;
    const auto real = h.dataFolder() / "real";
    ASSERT_EQ(PlayRunOf({"--frames", "60", "--data-dir", real.string()}).code, 0);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Turns seconds since 1970 into the ticks the save uses, by scaling them and adding the tick
    // count of the Unix epoch.
    const std::int64_t nowTicks =
        engine::DateTime::UnixEpochTicks +
        std::chrono::duration_cast<std::chrono::seconds>(now).count() * engine::TimeSpan::TicksPerSecond;
    // Local time: within a day of now, whatever the zone.
    EXPECT_LT(std::llabs(SavedFirstLoginTicks(real) - nowTicks), engine::TimeSpan::TicksPerDay);

    // A fresh folder makes this a first login too, instead of a later one on the save written
    // above.
    const auto fixed = h.dataFolder() / "fixed";
    ASSERT_EQ(PlayRunOf({"--frames", "60", "--clock", "2030-03-01T12:00:00Z", "--data-dir", fixed.string()}).code, 0);
    const std::int64_t start = engine::DateTime(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc).Ticks();
    // Sixty frames simulate one second, so a login during the run must lie at the given start or
    // less than a second after it.
    EXPECT_GE(SavedFirstLoginTicks(fixed), start);
    EXPECT_LT(SavedFirstLoginTicks(fixed), start + engine::TimeSpan::TicksPerSecond);
}

// Energy spent in one session comes back in a later one once the wall clock moved on; the
// simulated clock goes on over the restart.
TEST(PlayClock, MovingTheClockBetweenSessionsRegeneratesEnergy) {
    engine::testing::Harness h;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    const engine::DateTime start(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    options.clockStart = start;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    // The runner gets its effects as callables: how to step frames, how to restart and how to
    // save. Here they drive the local PlaySession, so the test can look at the game between
    // scripts.
    ScriptRunner runner({[&](long frames) { play.Step(frames); }, [&](std::string* why) { return play.Restart(why); },
                         &GameSession::Save});
    const auto run = [&](const std::string& text) {
        std::vector<ScriptRunner::Command> commands;
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT needs a function
        // that returns nothing.
        EXPECT_FALSE(ScriptRunner::Parse(text, commands).has_value());
        return runner.Run(commands, stdout, stderr);
    };
    // Takes the number after the seven characters of the prefix. The result is -1 if no balance
    // line starts with it, which matches none of the values expected below.
    const auto energy = [] {
        for (const std::string& line : GameSession::Balances())
            if (line.rfind("Energy ", 0) == 0) return std::stoi(line.substr(7));
        return -1;
    };

    // Start-up needs some frames before the session reports itself initialized, and the debug
    // options are used after that.
    ASSERT_EQ(run("wait 1"), 0);
    ASSERT_TRUE(play.session().Initialized());
    ASSERT_TRUE(sdk::DebugPanel::Set("Currency", "Energy"));
    ASSERT_TRUE(sdk::DebugPanel::Set("Amount", "5"));
    ASSERT_EQ(run("debug \"Spend Currency\"\nwait 1\nrestart\nwait 2"), 0);
    EXPECT_EQ(energy(), 5) << "a few seconds bring nothing back";

    // The restart has to follow the clock move: the hour must have passed when the next session
    // loads the save. Energy then goes from 5 back to 10.
    ASSERT_EQ(run("clock +1h\nrestart\nwait 2"), 0);
    EXPECT_EQ(energy(), 10);
    EXPECT_EQ(play.restarts(), 2);
    const engine::TimeSpan passed = engine::Clock::UtcNow() - start;
    // The waits add up to 1 + 1 + 2 + 2 = 6 seconds on top of the hour. The upper bound leaves
    // less than two seconds for anything else that steps the clock, such as a restart.
    EXPECT_GE(passed.Ticks(), engine::TimeSpan(1, 0, 6).Ticks());
    EXPECT_LT(passed.Ticks(), engine::TimeSpan(1, 0, 8).Ticks());
    play.Close();
}

// Every option a command's own help names is in vexa --help, and vexa play --help gives each
// option a line of its own.
TEST(Help, TheMainHelpNamesEveryOptionOfEveryCommand) {
    engine::testing::Harness h;
    // Runs a command with --help under a capture of its own and returns the text. The calls follow
    // one another, so the captures never overlap.
    const auto help = [](int (*command)(const Args&)) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(command({"--help"}), 0);
        return ::testing::internal::GetCapturedStdout();
    };
    const std::string main = MainUsage();
    std::set<std::string> playLines;
    for (auto [name, text] :
         {std::pair{"play", help(&RunPlay)}, std::pair{"debug", help(&RunDebug)}, std::pair{"db", help(&RunDb)}}) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Goes on from two characters past each match, so a line that names several options
            // has all of them checked.
            for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
                std::size_t end = at + 2;
                // An option's name runs on through letters, digits and dashes, so a comma or
                // bracket after it is left out. The cast is needed because isalnum is undefined
                // for negative char values.
                while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '-'))
                    ++end;
                const std::string option = line.substr(at, end - at);
                if (option == "--help") continue;
                EXPECT_NE(main.find(option), std::string::npos) << name << " " << option;
            }
            // Two blanks and then the dashes mark a line that belongs to an option, as opposed to
            // a mention inside other text. From a line such as "  --seed N" the part up to the
            // next blank is kept, giving --seed.
            if (std::string(name) == "play" && line.rfind("  --", 0) == 0)
                playLines.insert(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    // Written out by hand, so an option added to the play command needs adding here as well to be
    // held to the rule.
    for (const char* option : {"--frames", "--levels", "--script", "--seed", "--data-dir", "--cloud-dir", "--store-dir",
                               "--clock", "--realtime", "--dump-ui", "--shop", "--help"})
        EXPECT_TRUE(playLines.count(option)) << option;
}

}  // namespace
}  // namespace vexa::app
