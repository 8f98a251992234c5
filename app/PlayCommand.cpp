// vexa play: boots the game headless through its start-up chain, then runs the frames (steering
// any run by touch and printing a line per level ended), the autoplayer over a number of levels,
// or a script of presses, drags and checks, and prints the start-up steps reached, the timing line,
// the game state, the balances, the remote groups applied (when the data folder has a
// remote-config.json) and the cloud version synced.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/AutoSteer.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/Journey.h"
#include "app/LevelTally.h"
#include "ui/flow/tutorial/TutorialCondition.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "app/UiTree.h"
#include "app/viewer/Viewer.h"
#include "content/prefabs/Prefabs.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "content/screens/Screens.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "shop/ui/UIShopContentController.h"

namespace vexa::app {
namespace {

constexpr const char* kPlayUsage =
    "usage: vexa play [--frames N | --levels N | --script FILE] [--seed S] [--data-dir DIR] [--cloud-dir DIR]\n"
    "                 [--store-dir DIR] [--clock START] [--realtime] [--dump-ui] [--shop] [--skip-tutorial] "
    "[--dev-overlays]\n"
    "  --frames N      frames of 1/60 s to run (default 600; not with --script or --levels)\n"
    "  --levels N      the autoplayer plays N levels, a line each and a summary, then stops (simulated clock: see "
    "--clock)\n"
    "  --script FILE   run the commands of FILE (- for standard input) instead of --frames\n"
    "  --seed S        seed of every random source of the game (default 0): the same seed, the same play\n"
    "  --data-dir DIR  data folder (default $XDG_DATA_HOME/vexa)\n"
    "  --cloud-dir DIR cloud save folder (default: the cloud/ folder inside the data folder)\n"
    "  --store-dir DIR the local store's account folder: owned products and transaction numbers (default:\n"
    "                  <data folder>/store); a fresh --data-dir with the same --store-dir and --cloud-dir plays a "
    "reinstall\n"
    "  --clock START   a simulated wall clock from START (ISO date-time, UTC without an offset), moved on by the "
    "frames\n"
    "                  played (and, with --levels, by the waits for Energy). Without it, --frames and --script read "
    "the\n"
    "                  real clock, so the time since the last session regenerates Energy; --levels runs the simulated\n"
    "                  clock from the save's last moment (2026-01-05T09:00:00Z in a new folder), so a seed plays the\n"
    "                  same levels and real time between two sessions regenerates nothing\n"
    "  --realtime      pace the frames at real time\n"
    "  --dump-ui       print the screen dump at the end\n"
    "  --shop          print the shop page's items at the end: category | item | price | state\n"
    "  --skip-tutorial every tutorial step is completed at the first level build, none shows\n"
    "  --dev-overlays  show the developers' overlays (the render stats label)\n"
    "  --viewer        play in a window with the mouse; needs an X11 or Wayland display, exits 1 without\n"
    "                  one (see vexa play --viewer --help)\n"
    "  --help          show this text\n"
    "script commands, one a line (# starts a comment; quote a NAME with spaces):\n"
    "  press NAME                 tap the centre of the active, interactable UI object NAME (or path)\n"
    "  drag X1 Y1 X2 Y2 SECONDS   touch drag between points of the 1080x1920 reference screen, y up\n"
    "  wait SECONDS               run the game for simulated seconds (at most a day, 86400)\n"
    "  wait-for NAME [SECONDS]    run until NAME is shown and interactable (default 10 s)\n"
    "  expect NAME TEXT           check the text NAME shows (\\n for a line break)\n"
    "  screen                     print the screen dump\n"
    "  debug OPTION               run a debug option (see vexa debug list) and save\n"
    "  set OPTION VALUE           give a debug option's edit a value, such as set Amount 500\n"
    "  clock +DURATION            move the simulated wall clock on, such as +8h or +1d2h30m (needs --clock)\n"
    "  restart                    quit as the game does on exit and start again on the same data folder\n"
    "  cloud signed-out|signed-in whether the cloud account signs in at start (kept; a first command counts for this "
    "start)\n";

// After the last level the player claims its end and waits for the main screen this long at most.
constexpr long kMostFramesToMainMenu = 60L * 60;

struct PlayOptions {
    long frames = 600;
    bool framesGiven = false;
    int levels = 0;
    std::optional<std::string> script;
    std::optional<engine::DateTime> clockStart;
    bool dumpUi = false;
    bool shop = false;
    int seed = 0;
    std::optional<std::string> dataDir;
    std::optional<std::string> cloudDir;
    std::optional<std::string> storeDir;
    bool realtime = false;
    bool skipTutorial = false;
    bool devOverlays = false;
    bool help = false;
};

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Fills options, or returns the message that explains what is wrong with the arguments.
std::optional<std::string> Parse(const Args& args, PlayOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, options.frames) || options.frames < 0)
                return "--frames needs a whole number of frames, 0 or more";
            options.framesGiven = true;
        } else if (arg == "--levels") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, options.levels) || options.levels < 1 || options.levels > 100000)
                return "--levels needs a whole number of levels, from 1 to 100000";
        } else if (arg == "--script") {
            const std::string* v = value();
            if (!v || v->empty()) return "--script needs a file, or - for standard input";
            options.script = *v;
        } else if (arg == "--dump-ui") {
            options.dumpUi = true;
        } else if (arg == "--shop") {
            options.shop = true;
        } else if (arg == "--skip-tutorial") {
            options.skipTutorial = true;
        } else if (arg == "--dev-overlays") {
            options.devOverlays = true;
        } else if (arg == "--clock") {
            const std::string* v = value();
            engine::DateTime start;
            if (!v || !engine::DateTime::TryParse(*v, start))
                return "--clock needs an ISO date-time, such as 2026-01-05T09:00:00Z";
            // A moment without an offset is read as UTC; one with an offset becomes UTC.
            if (start.Kind() == engine::DateTimeKind::Unspecified)
                start = engine::DateTime(start.Ticks(), engine::DateTimeKind::Utc);
            options.clockStart = start.ToUniversalTime();
        } else if (arg == "--seed") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, options.seed)) return "--seed needs a whole number";
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return "--data-dir needs a folder";
            options.dataDir = *v;
        } else if (arg == "--cloud-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return "--cloud-dir needs a folder";
            options.cloudDir = *v;
        } else if (arg == "--store-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return "--store-dir needs a folder";
            options.storeDir = *v;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (options.script && options.framesGiven)
        return "--frames and --script do not go together: the script says how long to run";
    if (options.levels > 0 && (options.script || options.framesGiven))
        return "--levels goes alone: neither --frames nor --script with it";
    return std::nullopt;
}

// The whole script, read before the game starts; nullopt when it cannot be read.
std::optional<std::string> ReadScript(const std::string& file) {
    if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    // A folder opens as a stream that reads nothing: it is no script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) && !std::filesystem::is_fifo(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// How long the player must wait for one Energy between runs; nullopt while it has some (or a run
// is on, or Energy does not regenerate). Asked before the main screen is up, so that the wallet
// has paid it by the time the player could press Play.
std::optional<engine::TimeSpan> EnergyWait(const GameSession& session) {
    if (session.GameStateName() == "Game" || session.GameStateName() == "None") return std::nullopt;
    DB_CurrencyRegeneration* row = DB_CurrencyRegeneration::FindEntity([](DB_CurrencyRegeneration* r) {
        const DB_CurrencyBalance* balance = r->Balance();
        return balance != nullptr && balance->Currency() == DB_Currency::E_Energy();
    });
    if (row == nullptr || row->Balance()->Amount() > 0 || row->CycleDuration() <= 0) return std::nullopt;
    const engine::DateTime next = row->LastUpdateTime().AddMinutes(static_cast<double>(row->CycleDuration()));
    const engine::DateTime now = engine::DateTime::Now();
    // A second past the cycle, so that the wallet's next tick pays it.
    return (next > now ? next - now : engine::TimeSpan::FromSeconds(0)) + engine::TimeSpan::FromSeconds(1);
}

}  // namespace

int RunPlay(const Args& args) {
    if (std::find(args.begin(), args.end(), "--viewer") != args.end()) return viewer::RunViewer(args);
    PlayOptions options;
    if (auto problem = Parse(args, options)) {
        std::fprintf(stderr, "vexa play: %s\n\n%s", problem->c_str(), kPlayUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kPlayUsage, stdout);
        return 0;
    }
    content::SetSkipTutorial(options.skipTutorial);
    content::screens::SetDeveloperOverlays(options.devOverlays);

    std::vector<ScriptRunner::Command> commands;
    if (options.script) {
        const std::optional<std::string> text = ReadScript(*options.script);
        if (!text) {
            std::fprintf(stderr, "vexa play: cannot read the script '%s'\n", options.script->c_str());
            return 2;
        }
        if (auto problem = ScriptRunner::Parse(*text, commands)) {
            std::fprintf(stderr, "vexa play: %s\n", problem->c_str());
            return 2;
        }
        for (const ScriptRunner::Command& c : commands)
            if (c.verb == ScriptRunner::Verb::Clock && !options.clockStart) {
                std::fprintf(stderr,
                             "vexa play: script line %d: %s: the real wall clock cannot be moved; start with --clock\n",
                             c.line, c.text.c_str());
                return 2;
            }
    }

    GameSession::Options sessionOptions;
    sessionOptions.dataDir = options.dataDir.value_or("");
    sessionOptions.seed = options.seed;
    sessionOptions.realtime = options.realtime;
    // A script may run debug options: it plays as the tester's device.
    sessionOptions.debugUser = options.script.has_value();
    sessionOptions.cloudDir = options.cloudDir.value_or("");
    sessionOptions.storeDir = options.storeDir.value_or("");
    sessionOptions.clockStart = options.clockStart;
    // The autoplayer plays on the simulated clock, so that a seed plays the same journey; without
    // --clock it goes on from the save's own clock.
    if (options.levels > 0 && !sessionOptions.clockStart) {
        sessionOptions.clockStart = engine::Clock::DefaultStart();
        sessionOptions.continueSaveClock = true;
    }
    PlaySession play(sessionOptions);
    std::string error;
    if (!play.Start(&error)) {
        std::fprintf(stderr, "vexa play: %s\n", error.c_str());
        return 2;
    }
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());

    bool journeyFinished = true;
    std::string journeyProblem;
    if (options.levels > 0) {
        Journey journey([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);  // a line as each level ends, also into a pipe or a file
        });
        engine::ScopedSubscription perFrame = play.FrameStepped.SubscribeScoped([&](long) { journey.Update(); });
        std::string stuck;
        long waitedAt = -1;
        while (journey.levelsEnded() < options.levels && stuck.empty() && !engine::Application::QuitRequested()) {
            // Out of energy between runs, the player waits for the next one to regenerate (then
            // gives the wallet's tick two seconds to pay it).
            if (waitedAt < 0 || play.session().frames() - waitedAt > 120)
                if (const auto wait = EnergyWait(play.session())) {
                    std::printf("waited %.0f s for energy\n", wait->TotalSeconds());
                    engine::Clock::Advance(*wait);
                    waitedAt = play.session().frames();
                }
            play.Step(1);
            stuck = journey.Stuck();
        }
        if (!stuck.empty()) std::printf("stuck: %s\n", stuck.c_str());
        journeyFinished = journey.levelsEnded() >= options.levels;
        // The last level's end claimed and saved: back on the main screen.
        for (long i = 0; journeyFinished && i < kMostFramesToMainMenu && play.session().GameStateName() != "MainMenu";
             ++i)
            play.Step(1);
        perFrame.Reset();
        std::printf("%s\n", journey.Summary().c_str());
        if (!journeyFinished)
            journeyProblem = std::to_string(journey.levelsEnded()) + " of " + std::to_string(options.levels) +
                             " levels ended in " + std::to_string(play.session().frames() / 60) + " simulated seconds" +
                             (stuck.empty() ? std::string() : "; " + stuck);
    } else if (options.script) {
        ScriptRunner runner({[&](long frames) { play.Step(frames); },
                             [&](std::string* why) { return play.Restart(why); },
                             [&] {
                                 return GameSession::SaveOnceAllowed([&](long frames) { play.Step(frames); },
                                                                     GameSession::kMostFramesToSave);
                             }});
        const int code = runner.Run(commands, stdout, stderr);
        if (code != 0 || !play.started()) {
            play.Close();
            return code != 0 ? code : 1;
        }
    } else {
        // Without a script the player presses Play and the result screens' buttons itself, steers
        // the runs, and prints a line per level ended.
        AutoPlayer hands;
        AutoSteer steer;
        LevelTally tally([](const std::string& line) { std::printf("%s\n", line.c_str()); });
        tally.Listen();
        // What the tutorial puts on screen, as it comes and goes.
        using Vexa::Game::UI::Tutorial::TutorialCondition;
        engine::ScopedSubscription tutorialSteps =
            TutorialCondition::StepChanged.SubscribeScoped([](const std::string& id, bool completed) {
                std::printf("tutorial step %s %s\n", id.c_str(), completed ? "completed" : "shown");
            });
        engine::ScopedSubscription perFrame = play.FrameStepped.SubscribeScoped([&](long) {
            if (!tally.listening()) tally.Listen();
            if (play.session().Initialized()) hands.Update();
            steer.Update();
            tally.Update();
        });
        play.Step(options.frames);
        perFrame.Reset();
        tutorialSteps.Reset();
        tally.StopInFlight();
    }

    play.PrintReport(stdout);
    if (options.dumpUi) std::fputs(UiTree::Dump().c_str(), stdout);
    if (options.shop) {
        std::printf("shop page:\n");
        for (const std::string& line : Vexa::Game::UI::Screens::Shop::UIShopContentController::DescribePage())
            std::printf("  %s\n", line.c_str());
    }
    const bool initialized = play.session().Initialized();
    const std::string saveProblem = Vexa::Core::Data::PlayerDataSo::SavesWritten() == 0
                                        ? Vexa::Core::Data::PlayerDataSo::LastSaveProblem()
                                        : std::string();
    play.Close();
    if (!saveProblem.empty()) {
        std::fprintf(stderr, "vexa play: no save could be written: %s\n", saveProblem.c_str());
        return 1;
    }
    if (!journeyProblem.empty()) {
        std::fprintf(stderr, "vexa play: the autoplayer stopped: %s\n", journeyProblem.c_str());
        return 1;
    }
    if (!initialized && !options.script && options.levels == 0 && options.frames > 0) {
        std::fprintf(stderr, "vexa play: start-up did not reach Initialized within %ld frames\n", options.frames);
        return 1;
    }
    return 0;
}

}  // namespace vexa::app
