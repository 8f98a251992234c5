// The headless test fixture: a fresh engine (no scenes, no objects, time at zero, every reset
// hook run) on a data folder, and the calls that step the frame loop.
#pragma once
#include <filesystem>
#include <functional>

namespace engine::testing {

class Harness {
public:
    // A fresh temporary data folder, removed on destruction unless KeepDataFolder() is called.
    Harness();
    // The given data folder, created if missing and never removed.
    explicit Harness(std::filesystem::path dataFolder);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const std::filesystem::path& dataFolder() const { return _dataFolder; }
    void KeepDataFolder() { _removeDataFolder = false; }

    // Frames of dt seconds of unscaled time.
    void Step(int frames = 1, float dt = 1.f / 60);
    // Frames until at least seconds of unscaled time went by; returns the frames run.
    int StepSeconds(float seconds, float dt = 1.f / 60);
    // Frames until done() is true (checked before each frame); false if maxFrames ran first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.f / 60);

    // A simulated restart: OnApplicationQuit to the active behaviours, then everything is reset
    // as at construction and boots again on the same data folder. Nothing is saved on the way
    // (as when the process is killed); call Application::NotifyQuitting() first for a clean quit.
    void Restart();

private:
    void Boot();

    std::filesystem::path _dataFolder;
    bool _removeDataFolder = false;
};

}  // namespace engine::testing
