// The first shipped level, and the busiest of the first era's levels (the one whose scene holds
// the most objects), played headless from the run's start to its end, the squad running straight:
// simulated seconds per wall second (goal: 300 on one core), the cost of one frame, and the number
// of objects the level holds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/DebugPanel.h"

namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::GameManager;

constexpr int kMostFrames = 60 * 240;
constexpr int kLevelsOfAnEra = 10;

bool OnMainMenu() {
    const GameManager* m = GameManager::TryGetInstance();
    return m != nullptr && m->GameState == GameManager::eGameState::MainMenu;
}

int ObjectsInScene() {
    int objects = 0;
    engine::SceneManager::ForEachObject(true, [&](engine::GameObject*) { return ++objects, true; });
    return objects;
}

// Loads level (1-based) of the current era through the debug panel, as a tester would; false when
// the main menu did not come back.
bool GoToLevel(engine::testing::Harness& h, int level) {
    if (!sdk::DebugPanel::Set("Level", std::to_string(level)) || !sdk::DebugPanel::Run("GoToLevel")) return false;
    h.StepUntil([] { return !OnMainMenu(); }, 120);
    return h.StepUntil(OnMainMenu, 1200);
}

// The level to play: 0 for the one the progress points at, -1 for the busiest of the era.
void PlayLevel(benchmark::State& state, int which);

void BM_FirstLevelPlayed(benchmark::State& state) { PlayLevel(state, 0); }
BENCHMARK(BM_FirstLevelPlayed)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BusiestLevelPlayed(benchmark::State& state) { PlayLevel(state, -1); }
BENCHMARK(BM_BusiestLevelPlayed)->Unit(benchmark::kSecond)->Iterations(1);

void PlayLevel(benchmark::State& state, int which) {
    engine::Debug::SetEchoToStderr(false);
    double simulated = 0, wall = 0;
    long frames = 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::Harness h;
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        Vexa::Game::DebugOptions::InstallRegistration();  // the level picker of the debug panel
        engine::App::RunPendingStartupHooks();
        engine::SceneManager::LoadScene(content::SceneBoot, false);
        if (!h.StepUntil(OnMainMenu, 600)) {
            state.SkipWithError("start-up did not reach the main menu");
            break;
        }
        if (which < 0) {
            int busiest = 1, most = -1;
            for (int level = 1; level <= kLevelsOfAnEra; ++level) {
                if (!GoToLevel(h, level)) break;
                if (const int n = ObjectsInScene(); n > most) most = n, busiest = level;
            }
            if (most < 0 || !GoToLevel(h, busiest)) {
                state.SkipWithError("the era's levels could not be loaded");
                break;
            }
            state.counters["level"] = busiest;
        }
        bool ended = false;
        Vexa::Core::EventListener onEnd = [&](const Vexa::Core::EventPayload*) { ended = true; };
        EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onEnd);
        objects = ObjectsInScene();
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
}  // namespace

BENCHMARK_MAIN();
