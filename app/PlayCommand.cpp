// vexa play: boots the registered scenes headless, runs the frames and prints a short summary.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/Commands.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace vexa::app {
namespace {

constexpr float kFrameSeconds = 1.f / 60;

constexpr const char* kPlayUsage =
    "usage: vexa play [--frames N] [--seed S] [--data-dir DIR] [--realtime]\n"
    "  --frames N      frames of 1/60 s to run (default 600)\n"
    "  --seed S        seed of the engine's random numbers (default 0)\n"
    "  --data-dir DIR  data folder (default $XDG_DATA_HOME/vexa)\n"
    "  --realtime      pace the frames at real time\n";

struct PlayOptions {
    long frames = 600;
    int seed = 0;
    std::optional<std::string> dataDir;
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
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return std::nullopt;
}

// Loads every registered scene, the first one alone and the others added to it; returns their names.
std::string LoadRegisteredScenes() {
    std::string loaded;
    for (const std::string& name : engine::SceneManager::RegisteredScenes()) {
        if (!engine::SceneManager::LoadScene(name, !loaded.empty())) continue;
        loaded += (loaded.empty() ? "" : ", ") + name;
    }
    return loaded.empty() ? "none registered" : loaded;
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

    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
    std::string error;
    if (!engine::Application::EnsureDataFolder(&error)) {
        std::fprintf(stderr, "vexa play: %s\n", error.c_str());
        return 2;
    }

    engine::Random::InitState(options.seed);
    engine::Time::SetUseRealClock(options.realtime);
    engine::Application::SetIsPlaying(true);
    engine::App::RunPendingStartupHooks();
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    std::printf("scenes: %s\n", LoadRegisteredScenes().c_str());

    const auto frameLength = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kFrameSeconds));
    auto nextFrame = std::chrono::steady_clock::now();
    long frames = 0;
    while (frames < options.frames && !engine::Application::QuitRequested()) {
        engine::App::Step(kFrameSeconds);
        ++frames;
        if (options.realtime) {
            nextFrame += frameLength;
            std::this_thread::sleep_until(nextFrame);
        }
    }

    engine::App::SendApplicationQuit();
    engine::Application::NotifyQuitting();
    engine::Application::SetIsPlaying(false);
    std::printf("frames: %ld\n", frames);
    std::printf("simulated time: %.2f s\n", engine::Time::unscaledTime());
    engine::App::ResetAll();  // every object released before the program's statics go
    return 0;
}

}  // namespace vexa::app
