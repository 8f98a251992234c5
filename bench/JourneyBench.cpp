// The autoplayer's journeys on a fresh data folder, as `vexa play --levels 15` and `--levels 60`
// play them: the wall time, simulated seconds per wall second, and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "bench/JourneyOptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace {

constexpr long kMostFramesPerLevel = 60L * 60 * 6;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Journey(benchmark::State& state, int levels) {
    const long mostFrames = kMostFramesPerLevel * levels;
    engine::Debug::SetEchoToStderr(false);
    double wall = 0, simulated = 0;
    int ended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::Harness h;
        vexa::app::PlaySession play(vexa::bench::JourneyOptions(h));
        std::string error;
        if (!play.Start(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        vexa::app::Journey journey([](const std::string&) {});
        play.FrameStepped.Subscribe([&](long) { journey.Update(); });
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        while (journey.levelsEnded() < levels && play.session().frames() < mostFrames) play.Step(1);
        const auto end = std::chrono::steady_clock::now();

        state.PauseTiming();
        ended = journey.levelsEnded();
        if (ended < levels) state.SkipWithError("the journey did not end all its levels");
        wall += std::chrono::duration<double>(end - start).count();
        simulated += double(play.session().frames()) / 60.0;
        play.Close();
        state.ResumeTiming();
    }
    state.counters["wall_s"] = wall;
    state.counters["levels"] = ended;
    if (wall > 0) state.counters["simulated_x"] = simulated / wall;
    state.counters["peak_mb"] = PeakMegabytes();
}
void BM_FifteenLevelJourney(benchmark::State& state) { Journey(state, 15); }
BENCHMARK(BM_FifteenLevelJourney)->Unit(benchmark::kSecond)->Iterations(1);

// Sixty levels: two era portals and the prestiges after them, the whole session in one process.
void BM_SixtyLevelJourney(benchmark::State& state) { Journey(state, 60); }
BENCHMARK(BM_SixtyLevelJourney)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
