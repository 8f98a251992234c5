// The first shipped level played headless from the run's start to its end, the squad running
// straight: simulated seconds per wall second (goal: 300 on one core), the cost of one frame, and
// the number of objects the level holds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/boot/GameManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::GameManager;

constexpr int kMostFrames = 60 * 240;

void BM_FirstLevelPlayed(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    double simulated = 0, wall = 0;
    long frames = 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::Harness h;
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        engine::SceneManager::LoadScene(content::SceneBoot, false);
        const bool booted = h.StepUntil(
            [] {
                const GameManager* m = GameManager::TryGetInstance();
                return m != nullptr && m->GameState == GameManager::eGameState::MainMenu;
            },
            600);
        if (!booted) {
            state.SkipWithError("start-up did not reach the main menu");
            break;
        }
        bool ended = false;
        Vexa::Core::EventListener onEnd = [&](const Vexa::Core::EventPayload*) { ended = true; };
        EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onEnd);
        objects = 0;
        engine::SceneManager::ForEachObject(true, [&](engine::GameObject*) { return ++objects, true; });
        LevelManager::Instance()->StartLevel();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        int played = 0;
        while (!ended && played < kMostFrames) {
            h.Step();
            ++played;
        }
        const auto end = std::chrono::steady_clock::now();

        state.PauseTiming();
        if (!ended) state.SkipWithError("the level did not end");
        EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onEnd);
        wall += std::chrono::duration<double>(end - start).count();
        simulated += played / 60.0;
        frames += played;
        engine::Application::SetIsPlaying(false);
        state.ResumeTiming();
    }
    if (wall > 0) {
        state.counters["simulated_x"] = simulated / wall;
        state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
        state.counters["objects"] = objects;
    }
}
BENCHMARK(BM_FirstLevelPlayed)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
