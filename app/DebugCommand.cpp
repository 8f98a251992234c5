// vexa debug list | run NAME: boots the game headless, then lists the debug panel's options with
// their values, or sets the given edits and runs one option, and writes the save so that its
// effect lasts. A listing boots on a copy of the data folder: nothing it does reaches the player's.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/sdk/DebugPanel.h"

namespace vexa::app {
namespace {

// Upper limit on the frames start-up may take; going past it ends the command with 1.
constexpr long kBootFrames = 600;

constexpr const char* kDebugUsage =
    "usage: vexa debug list [--data-dir DIR]\n"
    "       vexa debug run NAME [--set OPTION=VALUE]... [--data-dir DIR]\n"
    "  list            boot the game and list every debug option with its value\n"
    "  run NAME        boot the game, apply the --set edits in order, run the option named NAME\n"
    "                  (its shown name, or Category/Name) and save\n"
    "  --set O=V       set the editable option O to V first (for example --set Level=3)\n"
    "  --data-dir DIR  data folder (default $XDG_DATA_HOME/vexa)\n";

struct DebugArgs {
    std::string command, name, dataDir;
    std::vector<std::pair<std::string, std::string>> edits;
};

// Reads the arguments from left to right and stops at the first bad one. On false, problem holds
// the text to show and out may be partly filled.
bool Parse(const Args& args, DebugArgs& out, std::string& problem) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--data-dir") {
            // The comma sets the message and then yields false as the return value.
            if (!hasValue || args[i + 1].empty()) return problem = "--data-dir needs a folder", false;
            out.dataDir = args[++i];
        } else if (arg == "--set") {
            // A missing value becomes an empty string, which has no '=' and so fails the same test
            // as a malformed one.
            const std::string edit = hasValue ? args[++i] : std::string();
            // Splits at the first '=', so "A=b=c" sets A to "b=c". "Level=" passes with an empty
            // value, while "=3" is refused for having no option name.
            const auto eq = edit.find('=');
            if (eq == std::string::npos || eq == 0) return problem = "--set needs OPTION=VALUE", false;
            out.edits.emplace_back(edit.substr(0, eq), edit.substr(eq + 1));
        } else if (out.command.empty() && (arg == "list" || arg == "run")) {
            out.command = arg;
        } else if (out.command == "run" && out.name.empty() && arg.rfind("--", 0) != 0) {
            // Takes a single word, so a name with spaces must arrive as one argument. Once run has
            // been read, even "list" is taken as an option name.
            out.name = arg;
        } else {
            return problem = "unexpected argument '" + arg + "'", false;
        }
    }
    if (out.command.empty()) return problem = "say list or run", false;
    if (out.command == "run" && out.name.empty()) return problem = "run needs the name of an option", false;
    // Tested after the loop because --set may stand before the command word.
    if (out.command == "list" && !out.edits.empty()) return problem = "--set goes with run", false;
    return true;
}

// A copy of a data folder, removed again when it goes.
class ScratchCopy {
public:
    bool Make(const std::filesystem::path& from, std::string* error) {
        // The process id keeps two listings running at once out of each other's folder. The path
        // is stored before any copying, so the destructor also removes a copy that failed halfway.
        _path = std::filesystem::temp_directory_path() / ("vexa-debug-list-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
        // A source folder that does not exist yet is no error: the copy is then an empty folder.
        if (!ec && std::filesystem::exists(from, ec))
            std::filesystem::copy(
                from, _path, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                ec);
        if (ec) *error = "cannot copy " + from.string() + " to " + _path.string() + ": " + ec.message();
        return !ec;
    }
    const std::filesystem::path& path() const { return _path; }
    ~ScratchCopy() {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }

private:
    std::filesystem::path _path;
};

// Prints a heading whenever the category differs from the option before, so options of one
// category must be adjacent to share one. Options without a getter are shown without a value.
void List() {
    std::string category;
    for (const sdk::DebugOption* option : sdk::DebugPanel::Options()) {
        if (option->category != category) {
            category = option->category;
            std::printf("%s\n", category.c_str());
        }
        std::string line = "  " + option->name + " [" + std::string(sdk::DebugPanel::KindName(option->kind)) + "]";
        if (option->get) line += " = " + option->get();
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

bool RunDebugOption(const std::string& name, std::string* message, std::string* refusal,
                    const std::function<void()>& settle) {
    // Subscribed before the option runs and until this function returns, so errors logged during
    // settle are caught too. Only the first is kept, and only if refusal came in empty.
    const engine::ScopedSubscription errors = engine::Debug::logMessageReceived().SubscribeScoped(
        [refusal](const std::string& text, const std::string&, engine::LogType type) {
            if (refusal->empty() && (type == engine::LogType::Error || type == engine::LogType::Exception))
                *refusal = text;
        });
    // False means the option was not run, and settle is skipped. True does not mean success: the
    // caller must look at refusal as well.
    if (!sdk::DebugPanel::Run(name, message)) return false;
    if (settle) settle();
    return true;
}

int RunDebug(const Args& args) {
    // Looked for before parsing, so help is shown even when other arguments are wrong.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
        args.end()) {
        std::fputs(kDebugUsage, stdout);
        return 0;
    }
    DebugArgs parsed;
    std::string problem;
    if (!Parse(args, parsed, problem)) {
        std::fprintf(stderr, "vexa debug: %s\n\n%s", problem.c_str(), kDebugUsage);
        return 2;
    }

    std::string error;
    GameSession::Options options;
    options.dataDir = parsed.dataDir;
    options.debugUser = true;
    ScratchCopy scratch;  // outlives the session
    if (parsed.command == "list") {
        // The default folder is worked out here because the copy needs a real source path; for
        // run, an empty dataDir goes to the session as it is.
        const std::string real = parsed.dataDir.empty() ? engine::Application::persistentDataPath() : parsed.dataDir;
        if (!scratch.Make(real, &error)) {
            std::fprintf(stderr, "vexa debug: %s\n", error.c_str());
            return 2;
        }
        options.dataDir = scratch.path().string();
    }
    GameSession session;
    if (!session.Open(options, &error)) {
        std::fprintf(stderr, "vexa debug: %s\n", error.c_str());
        return 2;
    }
    session.Boot();
    if (!session.StepUntilInitialized(kBootFrames)) {
        std::fprintf(stderr, "vexa debug: start-up did not reach Initialized within %ld frames\n", kBootFrames);
        return 1;
    }

    if (parsed.command == "list") {
        List();
        session.Close();
        return 0;
    }

    std::string message;
    for (const auto& [option, value] : parsed.edits) {
        // The first edit that fails ends the command with 1, before the option runs and before the
        // save step below.
        if (!sdk::DebugPanel::Set(option, value, &message)) {
            std::fprintf(stderr, "vexa debug: %s\n", message.c_str());
            return 1;
        }
        std::printf("%s\n", message.c_str());
    }
    std::string refusal;
    // Two frames of settling, in which errors still count as the option's refusal.
    if (!RunDebugOption(parsed.name, &message, &refusal, [&] { session.Step(2); })) {
        std::fprintf(stderr, "vexa debug: %s\n", message.c_str());
        return 1;
    }
    // What it did before its error is saved as usual.
    if (refusal.empty()) std::printf("%s\n", message.c_str());
    else std::fprintf(stderr, "vexa debug: %s failed: %s\n", parsed.name.c_str(), refusal.c_str());
    // The save may not be allowed at once, so the helper gets a way to step the session and a
    // limit on the frames.
    const bool saved =
        GameSession::SaveOnceAllowed([&](long frames) { session.Step(frames); }, GameSession::kMostFramesToSave);
    // An option that holds the save and asks for a relaunch (the cloud wipes) has done its work:
    // the held save is its outcome.
    if (!saved && Vexa::Core::Data::PlayerDataSo::SavingSuspended() && engine::Application::QuitRequested()) {
        std::printf("saved: held until the relaunch\n");
        // A held save counts as success here, so only a logged error turns the exit code to 1.
        return refusal.empty() ? 0 : 1;
    }
    std::printf("saved: %s\n", saved ? "yes" : "no");
    if (!saved) {
        std::fprintf(stderr, "vexa debug: the save could not be written: %s\n",
                     Vexa::Core::Data::PlayerDataSo::LastSaveProblem().c_str());
        return 1;
    }
    // An option that logged an error but whose effects were saved prints "saved: yes" and still
    // exits with 1.
    return refusal.empty() ? 0 : 1;
}

}  // namespace vexa::app
