// vexa play: boots the game headless through its start-up chain, runs the frames and prints the
// start-up steps reached, the timing line, the game state, the balances, the remote groups
// applied (when the data folder has a remote-config.json) and the cloud version synced.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/DebugFileRotation.h"
#include "platform/engine/Time.h"
#include "platform/sdk/RemoteConfig.h"

namespace vexa::app {
namespace {

constexpr const char* kPlayUsage =
    "usage: vexa play [--frames N] [--seed S] [--data-dir DIR] [--cloud-dir DIR] [--realtime]\n"
    "  --frames N      frames of 1/60 s to run (default 600)\n"
    "  --seed S        seed of the engine's random numbers (default 0)\n"
    "  --data-dir DIR  data folder (default $XDG_DATA_HOME/vexa)\n"
    "  --cloud-dir DIR cloud save folder (default: the data folder's path followed by -cloud)\n"
    "  --realtime      pace the frames at real time\n";

struct PlayOptions {
    long frames = 600;
    int seed = 0;
    std::optional<std::string> dataDir;
    std::optional<std::string> cloudDir;
    bool realtime = false;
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
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return std::nullopt;
}

}  // namespace

int RunPlay(const Args& args) {
    PlayOptions options;
    if (auto problem = Parse(args, options)) {
        std::fprintf(stderr, "vexa play: %s\n\n%s", problem->c_str(), kPlayUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kPlayUsage, stdout);
        return 0;
    }

    GameSession session;
    std::string error;
    if (!session.Open({options.dataDir.value_or(""), options.seed, options.realtime, options.cloudDir.value_or("")},
                      &error)) {
        std::fprintf(stderr, "vexa play: %s\n", error.c_str());
        return 2;
    }
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    session.Boot();
    session.Step(options.frames);
    for (const std::string& step : session.StepsReached()) std::printf("start-up: %s\n", step.c_str());
    const bool initialized = session.Initialized();
    if (initialized) {
        std::printf("%s\n", session.TimingLine().c_str());
        std::printf("game state: %s\n", session.GameStateName().c_str());
        std::printf("level index: %d\n", GameSession::CurrentLevelIndex());
        for (const std::string& balance : GameSession::Balances()) std::printf("balance %s\n", balance.c_str());
        std::error_code ec;
        const auto remoteFile = std::filesystem::path(engine::Application::persistentDataPath()) /
                                std::string(sdk::RemoteConfig::FileName);
        if (std::filesystem::exists(remoteFile, ec)) {
            const auto keys = GameSession::RemoteAppliedKeys();
            if (keys.empty()) std::printf("remote applied: none\n");
            for (const std::string& key : keys) std::printf("remote applied: %s\n", key.c_str());
            std::printf("remote config version: %s\n", engine::ClipForEcho(GameSession::RemoteConfigVersion()).c_str());
        }
        std::printf("cloud synced version: %d\n", GameSession::CloudSyncedVersion());
    }
    std::printf("frames: %ld\n", session.frames());
    std::printf("simulated time: %.2f s\n", engine::Time::unscaledTime());
    const std::string saveProblem = Vexa::Core::Data::PlayerDataSo::SavesWritten() == 0
                                        ? Vexa::Core::Data::PlayerDataSo::LastSaveProblem()
                                        : std::string();
    session.Close();
    if (!saveProblem.empty()) {
        std::fprintf(stderr, "vexa play: no save could be written: %s\n", saveProblem.c_str());
        return 1;
    }
    if (!initialized && options.frames > 0) {
        std::fprintf(stderr, "vexa play: start-up did not reach Initialized within %ld frames\n", options.frames);
        return 1;
    }
    return 0;
}

}  // namespace vexa::app
