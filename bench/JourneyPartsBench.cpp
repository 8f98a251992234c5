// The parts of the autoplayer's journey outside the runs, from one 25-level journey of seed 3 on
// a fresh data folder (it prestiges twice, as `vexa play --levels 25 --seed 3` does): the CPU time
// of the process (the manual time) and the wall time a frame is stepped, split by what the frame
// did.
// - BM_MenuVisits: the frames on the menus between two runs (the hands pressing through them).
// - BM_LevelBuilds: the frames from the Play press to the level's start event.
// - BM_PrestigeRebuilds: the second after the prestige confirm press, in which the tap lands and
//   the game rebuilds the squad and the menus.
// Each reports the frames, the CPU milliseconds in all (and wall ones) and per visit, build or
// rebuild.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "bench/Clocks.h"
#include "bench/JourneyOptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"

namespace {

constexpr int kLevels = 25;
// The prestige journey test's seed 4 plays differently in this loop and no longer prestiges in 25.
constexpr int kSeed = 3;
constexpr long kMostFrames = 60L * 60 * 6 * kLevels;
// Frames after the prestige confirm press counted as its rebuild.
constexpr long kRebuildFrames = 60;

struct Part {
    long frames = 0;
    long times = 0;      // visits, builds or rebuilds started
    double seconds = 0;  // CPU
    double wall = 0;
};

struct Parts {
    Part menus, builds, rebuilds;
    std::string error;
};

const Parts& Measured() {
    static const Parts parts = [] {
        Parts p;
        engine::Debug::SetEchoToStderr(false);
        engine::testing::Harness h;
        vexa::app::PlaySession play(vexa::bench::JourneyOptions(h, kSeed));
        if (!play.Start(&p.error)) return p;
        vexa::app::Journey journey([](const std::string&) {});
        play.FrameStepped.Subscribe([&](long) { journey.Update(); });
        enum class In { Run, Menu, Build, Rebuild } in = In::Menu, last = In::Run;
        std::size_t pressesSeen = 0;
        long rebuildFrames = 0;
        while (journey.levelsEnded() < kLevels && play.session().frames() < kMostFrames) {
            const double start = vexa::bench::ProcessCpuSeconds(), wallStart = vexa::bench::WallSeconds();
            play.Step(1);
            const double seconds = vexa::bench::ProcessCpuSeconds() - start;
            const double wall = vexa::bench::WallSeconds() - wallStart;
            Part* part = in == In::Menu      ? &p.menus
                         : in == In::Build   ? &p.builds
                         : in == In::Rebuild ? &p.rebuilds
                                             : nullptr;
            if (part != nullptr) {
                part->frames += 1;
                part->seconds += seconds;
                part->wall += wall;
                if (in != last) part->times += 1;
            }
            last = in;
            // What the next frame does, from what the hands pressed and the game shows now.
            const auto& presses = journey.hands().presses();
            for (; pressesSeen < presses.size(); ++pressesSeen) {
                if (presses[pressesSeen] == "ButtonPlay") in = In::Build;
                if (presses[pressesSeen] == "ButtonPrestigeConfirm") in = In::Rebuild, rebuildFrames = 0;
            }
            if (journey.tally().running()) in = In::Run;
            else if (in == In::Run) in = In::Menu;
            else if (in == In::Rebuild && ++rebuildFrames >= kRebuildFrames) in = In::Menu;
        }
        if (journey.levelsEnded() < kLevels) p.error = "the journey did not end all its levels";
        else if (p.rebuilds.times == 0) p.error = "the journey never prestiged";
        play.Close();
        return p;
    }();
    return parts;
}

void Report(benchmark::State& state, Part Parts::*which) {
    const Parts& parts = Measured();
    for (auto _ : state) {
        if (!parts.error.empty()) {
            state.SkipWithError(parts.error.c_str());
            break;
        }
        state.SetIterationTime((parts.*which).seconds);
    }
    const Part& part = parts.*which;
    state.counters["frames"] = double(part.frames);
    state.counters["times"] = double(part.times);
    state.counters["ms"] = part.seconds * 1e3;
    state.counters["ms_wall"] = part.wall * 1e3;
    if (part.times > 0) state.counters["ms_each"] = part.seconds * 1e3 / double(part.times);
    if (part.frames > 0) state.counters["us_per_frame"] = part.seconds * 1e6 / double(part.frames);
}

void BM_MenuVisits(benchmark::State& state) { Report(state, &Parts::menus); }
BENCHMARK(BM_MenuVisits)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_LevelBuilds(benchmark::State& state) { Report(state, &Parts::builds); }
BENCHMARK(BM_LevelBuilds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_PrestigeRebuilds(benchmark::State& state) { Report(state, &Parts::rebuilds); }
BENCHMARK(BM_PrestigeRebuilds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
