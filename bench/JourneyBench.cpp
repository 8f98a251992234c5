// The autoplayer's journeys on a fresh data folder, as `vexa play --levels 15` and `--levels 60`
// play them: the CPU time of the process and the wall time, the simulated seconds per CPU second
// (simulated_x) and per wall second, the CPU cost of a frame, and the peak memory of the process.
// The sixty-level one also reports the cost of a frame over its first fifteen levels, and how the
// whole session's frame compares with it (frame_vs_first15: 1 when a frame costs the same at the
// end as at the start).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "bench/Clocks.h"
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

constexpr int kFirstLevels = 15;

void Journey(benchmark::State& state, int levels) {
    const long mostFrames = kMostFramesPerLevel * levels;
    engine::Debug::SetEchoToStderr(false);
    double wall = 0, cpu = 0, simulated = 0, cpuFirst = 0;
    long frames = 0, framesFirst = 0;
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

        const double wallStart = vexa::bench::WallSeconds();
        const double cpuStart = vexa::bench::ProcessCpuSeconds();
        const long framesStart = play.session().frames();
        bool first = levels > kFirstLevels;
        while (journey.levelsEnded() < levels && play.session().frames() < mostFrames) {
            play.Step(1);
            if (first && journey.levelsEnded() >= kFirstLevels) {
                first = false;
                cpuFirst = vexa::bench::ProcessCpuSeconds() - cpuStart;
                framesFirst = play.session().frames() - framesStart;
            }
        }
        const double cpuEnd = vexa::bench::ProcessCpuSeconds();
        const double wallEnd = vexa::bench::WallSeconds();

        state.PauseTiming();
        ended = journey.levelsEnded();
        if (ended < levels) state.SkipWithError("the journey did not end all its levels");
        wall += wallEnd - wallStart;
        cpu += cpuEnd - cpuStart;
        frames += play.session().frames() - framesStart;
        simulated += double(play.session().frames()) / 60.0;
        play.Close();
        state.ResumeTiming();
    }
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["simulated_s"] = simulated;
    state.counters["levels"] = ended;
    if (cpu > 0) state.counters["simulated_x"] = simulated / cpu;
    if (wall > 0) state.counters["simulated_x_wall"] = simulated / wall;
    if (frames > 0) state.counters["us_per_frame"] = cpu * 1e6 / double(frames);
    if (framesFirst > 0 && frames > 0) {
        const double first = cpuFirst * 1e6 / double(framesFirst);
        state.counters["us_per_frame_first15"] = first;
        state.counters["frame_vs_first15"] = cpu * 1e6 / double(frames) / first;
    }
    state.counters["peak_mb"] = PeakMegabytes();
}
void BM_FifteenLevelJourney(benchmark::State& state) { Journey(state, 15); }
BENCHMARK(BM_FifteenLevelJourney)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

// Sixty levels: two era portals and the prestiges after them, the whole session in one process.
void BM_SixtyLevelJourney(benchmark::State& state) { Journey(state, 60); }
BENCHMARK(BM_SixtyLevelJourney)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
