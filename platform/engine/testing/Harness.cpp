/*
 * Gives each test a newly reset engine on its own data folder and drives its frames through
 * App::Step. Both constructors and Restart go through Boot, while the destructor resets the engine
 * before it removes the folder.
 */
#include "platform/engine/testing/Harness.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"

namespace engine::testing {
namespace {

std::filesystem::path FreshTempFolder() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    for (;;) {
        const auto path = base / ("vexa-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // create_directories returns false without an error when the folder already exists, so the
        // loop then tries the next number.
        if (std::filesystem::create_directories(path, ec)) return path;
        if (ec) return path;  // Boot reports the folder that cannot be made
    }
}

}  // namespace

Harness::Harness() : _dataFolder(FreshTempFolder()), _removeDataFolder(true) { Boot(); }

Harness::Harness(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {
    std::error_code ec;
    std::filesystem::create_directories(_dataFolder, ec);
    Boot();
}

Harness::~Harness() {
    App::ResetAll();
    if (_removeDataFolder) {
        std::error_code ec;
        std::filesystem::remove_all(_dataFolder, ec);
    }
}

void Harness::Boot() {
    App::ResetAll();
    Application::SetPersistentDataPath(_dataFolder.string());
}

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) App::Step(dt);
}

int Harness::StepSeconds(float seconds, float dt) {
    int frames = 0;
    // The tolerance absorbs rounding in the summed float steps: 100 steps of 0.01f add up to just
    // under 1, and without it one second would take 101 frames. dt must be above zero for the loop
    // to end.
    for (double elapsed = 0.0; elapsed + 1e-6 < seconds; elapsed += dt) {
        App::Step(dt);
        ++frames;
    }
    return frames;
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        App::Step(dt);
    }
    // One last check, so a condition met by the final frame still counts.
    return done();
}

void Harness::Restart() {
    App::SendApplicationQuit();
    Boot();
}

}  // namespace engine::testing
