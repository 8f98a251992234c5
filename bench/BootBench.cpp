// The start-up chain with local services answering at once, up to the main menu: on a fresh data
// folder and on a folder that holds a save; and one save write of a booted game, with new bytes
// and with the same ones again. CPU time of the process (cpu_time) beside the wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "content/scenes/GameContent.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::GameManager;

// As `vexa play` starts the game, up to the first frame on the main menu.
bool BootToMainMenu(engine::testing::Harness& h) {
    engine::Application::SetIsPlaying(true);
    content::InstallGameContent(content::DefaultContentDir());
    engine::App::RunPendingStartupHooks();
    engine::SceneManager::LoadScene(content::SceneBoot, false);
    return h.StepUntil(
        [] {
            const GameManager* m = GameManager::TryGetInstance();
            return m != nullptr && m->GameState == GameManager::eGameState::MainMenu;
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
        if (!BootToMainMenu(*h)) state.SkipWithError("start-up did not reach the main menu");
        state.PauseTiming();
        engine::Application::SetIsPlaying(false);
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootFreshFolder)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BootWithSave(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    if (!BootToMainMenu(h)) state.SkipWithError("first start-up did not reach the main menu");
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    for (auto _ : state) {
        state.PauseTiming();
        h.Restart();
        state.ResumeTiming();
        if (!BootToMainMenu(h)) state.SkipWithError("start-up did not reach the main menu");
    }
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_BootWithSave)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_SaveWrite(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    if (!BootToMainMenu(h)) state.SkipWithError("start-up did not reach the main menu");
    // A balance moves before each write, so each one writes and flushes new bytes.
    DB_CurrencyBalance* balance = DB_CurrencyBalance::GetEntity(0);
    if (balance == nullptr) state.SkipWithError("no balance to move");
    const std::int64_t start = balance != nullptr ? balance->Amount() : 0;
    std::int64_t written = 0;
    for (auto _ : state) {
        if (balance != nullptr) balance->SetAmount(start + (++written % 2));
        benchmark::DoNotOptimize(Vexa::Core::Data::PlayerDataSo::SaveToFile());
    }
    if (balance != nullptr) balance->SetAmount(start);
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same save again with nothing changed: the file already holds its bytes.
void BM_SaveWriteUnchanged(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    if (!BootToMainMenu(h)) state.SkipWithError("start-up did not reach the main menu");
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    for (auto _ : state) benchmark::DoNotOptimize(Vexa::Core::Data::PlayerDataSo::SaveToFile());
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_SaveWriteUnchanged)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
