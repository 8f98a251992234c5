// Wall time of the start-up chain with local services answering at once: on a fresh data
// folder, on a folder that holds a save, and of one save write.
#include <benchmark/benchmark.h>

#include <optional>

#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::GameManager;

bool BootToInitialized(engine::testing::Harness& h) {
    engine::Application::SetIsPlaying(true);
    content::InstallGameContent(content::DefaultContentDir());
    engine::SceneManager::LoadScene(content::SceneBoot, false);
    return h.StepUntil(
        [] {
            const GameManager* m = GameManager::TryGetInstance();
            return m != nullptr && m->InitState == GameManager::eInitState::Initialized;
        },
        600);
}

void BM_BootFreshFolder(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    std::optional<engine::testing::Harness> h;
    for (auto _ : state) {
        state.PauseTiming();
        h.emplace();  // a fresh data folder; the last one is removed outside the timing
        state.ResumeTiming();
        if (!BootToInitialized(*h)) state.SkipWithError("start-up did not reach Initialized");
        state.PauseTiming();
        engine::Application::SetIsPlaying(false);
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootFreshFolder)->Unit(benchmark::kMillisecond);

void BM_BootWithSave(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    if (!BootToInitialized(h)) state.SkipWithError("first start-up did not reach Initialized");
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    for (auto _ : state) {
        state.PauseTiming();
        h.Restart();
        state.ResumeTiming();
        if (!BootToInitialized(h)) state.SkipWithError("start-up did not reach Initialized");
    }
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_BootWithSave)->Unit(benchmark::kMillisecond);

void BM_SaveWrite(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    if (!BootToInitialized(h)) state.SkipWithError("start-up did not reach Initialized");
    for (auto _ : state) benchmark::DoNotOptimize(Vexa::Core::Data::PlayerDataSo::SaveToFile());
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
