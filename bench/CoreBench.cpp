// Costs the core library promises to keep small: a lookup of a live manager is one liveness test,
// a visible on-screen log rebuilds its 200 lines per appended line into a reused builder, and the
// updater pass walks its list without allocating.
#include <benchmark/benchmark.h>

#include "core/LogSystem.h"
#include "core/SingletonManager.h"
#include "core/shared/QdTicker.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

class BenchManager final : public Vexa::Core::Managers::SingletonManager<BenchManager> {};

void BM_LiveManagerLookup(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::App::RunPendingStartupHooks();
    engine::GameObject::Create("Manager")->AddComponent<BenchManager>();
    for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(BM_LiveManagerLookup);

void BM_VisibleLogAppend(benchmark::State& state) {
    using Vexa::Core::Utilities::LogSystem;
    engine::testing::Harness harness;
    engine::App::RunPendingStartupHooks();
    engine::Debug::SetEchoToStderr(false);
    engine::GameObject* root = engine::GameObject::Create("Logger");
    engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("LogText", root->transform());
    LogSystem* logger = root->AddComponent<LogSystem>();
    logger->LogText = label->AddComponent<engine::Text>();
    for (int i = 0; i < static_cast<int>(LogSystem::MaxLogLines); ++i) LogSystem::Log("Bench", "filling the window");
    for (auto _ : state) LogSystem::Log("LevelManager", "Level loaded");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VisibleLogAppend)->Unit(benchmark::kMicrosecond);

void BM_UpdaterPass(benchmark::State& state) {
    engine::testing::Harness harness;
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    for (int i = 0; i < count; ++i) Qd::QdTicker::Create(0.05f, [&ticks](int) { ++ticks; });
    for (auto _ : state) harness.Step(1, 1.f / 60);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdaterPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
