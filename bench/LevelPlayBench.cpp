// Shipped levels played headless from the run's start to its end, the squad running straight:
// simulated seconds per CPU second of the process (simulated_x; the manual time is the CPU time)
// and per wall second, the CPU cost of one frame, the frames played, the objects the scene holds
// and the peak memory of the process.
// - BM_FirstLevelPlayed: the level a new player starts on (started by the level manager: its
//   tutorial waits for steering that a squad running straight never does).
// - BM_BusiestLevelPlayed/N: the busiest of the first era's levels (the one whose scene holds the
//   most objects), started from the play button, played after N-1 other layouts were loaded in
//   the same session (1: straight after start-up; 11: after the first era's others and one more;
//   30: after the three eras' others). Each is played from the player's state right after
//   start-up: after the other layouts the saved tables, the run's random numbers, the play time
//   not yet counted and the tutorial steps are put back and start-up's level is built again,
//   while the layouts' templates stay built as the game keeps them. So each plays the same run
//   (same frames, troops and tutorial steps), and a frame should cost the same however many
//   layouts were loaded before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Clocks.h"
#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/level/LevelManager.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/DebugPanel.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/flow/popups/UIPopUpNextEra.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/tutorial/TutorialGroupLoader.h"

namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::AnalyticManager;
using Vexa::Game::Managers::GameManager;

constexpr int kMostFrames = 60 * 240;
constexpr int kLevelsOfAnEra = 10;
constexpr int kEras = 3;

// The main menu up and the level's cover gone: the play button takes a press.
bool OnMainMenu() { return Vexa::Testing::InMainMenu(); }

int ObjectsInScene() {
    int objects = 0;
    engine::SceneManager::ForEachObject(true, [&](engine::GameObject*) { return ++objects, true; });
    return objects;
}

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// A booted game on the main menu, with the debug panel's level picker.
struct Session {
    engine::testing::Harness h;
    bool ready = false;

    Session() {
        engine::Debug::SetEchoToStderr(getenv("BENCH_ECHO") != nullptr);
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        Vexa::Game::DebugOptions::InstallRegistration();
        engine::App::RunPendingStartupHooks();
        engine::SceneManager::LoadScene(content::SceneBoot, false);
        ready = h.StepUntil(OnMainMenu, 600);
    }
    ~Session() { engine::Application::SetIsPlaying(false); }

    // Loads level (1-based) of era (0-based) through the debug panel, as a tester would; false
    // when the main menu did not come back.
    bool GoToLevel(int era, int level) {
        if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetCurrentEraIndex(era);
        if (!sdk::DebugPanel::Set("Level", std::to_string(level)) || !sdk::DebugPanel::Run("GoToLevel")) return false;
        h.StepUntil([] { return !OnMainMenu(); }, 120);
        return h.StepUntil(OnMainMenu, 1200);
    }
};

// The player's state right after start-up: the saved tables (progress, tutorial rows, inventory),
// the run's random numbers and the level start-up built.
struct StartState {
    std::string save = Vexa::Core::Data::PlayerDataSo::GetSaveBytes();
    engine::Random::State random = engine::Random::state();
    int era = 0, level = 1;
    float playMinutes = 0.f;  // the play time not yet added to the progress row

    StartState() {
        if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
            era = progress->CurrentEraIndex(), level = progress->CurrentLevelIndex() + 1;
        if (const auto* analytics = AnalyticManager::TryGetInstance()) playMinutes = analytics->PendingPlayMinutes();
    }

    // Puts it back after other layouts were loaded: the saved bytes go in through the game's own
    // load, the tutorial groups are built afresh (their steps keep what earlier levels showed) and
    // start-up's level is built again, as start-up built it. The layouts' templates stay.
    bool Restore(Session& s) const {
        using Vexa::Game::UI::Tutorial::TutorialGroupLoader;
        if (TutorialGroupLoader* loader = TutorialGroupLoader::Active()) {
            std::vector<engine::GameObject*> groups;
            for (const engine::Transform* group : loader->transform()->children())
                groups.push_back(group->gameObject());
            for (engine::GameObject* group : groups) engine::DestroyImmediate(group);
        }
        Vexa::Core::Data::PlayerDataSo::LoadFromBytes(save);
        if (!s.GoToLevel(era, level)) return false;
        if (auto* analytics = AnalyticManager::TryGetInstance()) {
            analytics->CommitPendingPlaytime();
            for (float left = playMinutes * 60.f; left > 0.f; left -= 0.5f)
                analytics->AddPlayTime(std::min(left, 0.5f));
        }
        Vexa::Core::Data::PlayerDataSo::LoadFromBytes(save);
        engine::Random::SetState(random);
        return true;
    }
};

// The first era's level whose scene holds the most objects, found once in a session of its own.
int BusiestLevel() {
    static const int busiest = [] {
        Session s;
        int level = 1, most = -1;
        for (int l = 1; s.ready && l <= kLevelsOfAnEra; ++l) {
            if (!s.GoToLevel(0, l)) break;
            if (const int n = ObjectsInScene(); n > most) most = n, level = l;
        }
        return level;
    }();
    return busiest;
}

// Plays the loaded level to its end; false when it did not end within the frame cap. Kept out of
// line so a profiler can count only the level (valgrind --toggle-collect='*PlayToTheEnd*').
[[gnu::noinline]] bool PlayToTheEnd(Session& s, bool fromPlayButton, long& frames, double& cpu, double& wall) {
    bool ended = false;
    Vexa::Core::EventListener onEnd = [&](const Vexa::Core::EventPayload*) { ended = true; };
    EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onEnd);
    if (fromPlayButton) {
        // The run starts from the play button, as a player starts it: the main screen slides
        // away first, so the world's numbers are not under its boxes; a short drag in the middle
        // follows, and the squad then runs straight.
        const auto* main = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance();
        engine::GameObject* play = main != nullptr ? main->UIButtonPlay() : nullptr;
        if (play == nullptr) {
            EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onEnd);
            return false;
        }
        engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(play->transform()));
        s.h.StepUntil([] { return !OnMainMenu(); }, 600);
        const float middle = float(engine::Screen::width()) * 0.5f, y = float(engine::Screen::height()) * 0.3f;
        engine::Input::scripted().Drag({middle, y}, {middle + 60.f, y}, 10);
    } else {
        // The first level's tutorial waits for steering into its weapon gate, which a squad
        // running straight never does: the level starts here without the main screen's slide.
        LevelManager::Instance()->StartLevel();
    }
    const double start = vexa::bench::ProcessCpuSeconds();
    const double wallStart = vexa::bench::WallSeconds();
    int played = 0;
    using Vexa::Game::UI::Popups::NextEra::UIPopUpNextEra;
    while (!ended && played < kMostFrames) {
        // The next era's preview holds the win until it is closed, as a player closes it.
        if (UIPopUpNextEra* preview = UIPopUpNextEra::Instance(); preview != nullptr && preview->IsVisible())
            preview->Hide(false);
        s.h.Step();
        ++played;
    }
    cpu = vexa::bench::ProcessCpuSeconds() - start;
    wall = vexa::bench::WallSeconds() - wallStart;
    frames = played;
    EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onEnd);
    return ended;
}

// Plays the loaded level and reports it; false (with the benchmark skipped) when it did not end.
bool PlayAndReport(benchmark::State& state, Session& s, bool fromPlayButton) {
    const int objects = ObjectsInScene();
    long frames = 0;
    double cpu = 0, wall = 0;
    if (!PlayToTheEnd(s, fromPlayButton, frames, cpu, wall)) {
        state.SkipWithError("the level did not end");
        return false;
    }
    state.SetIterationTime(cpu);
    state.counters["simulated_x"] = static_cast<double>(frames) / 60.0 / cpu;
    state.counters["simulated_x_wall"] = static_cast<double>(frames) / 60.0 / wall;
    state.counters["us_per_frame"] = cpu * 1e6 / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["objects"] = objects;
    state.counters["peak_mb"] = PeakMegabytes();
    return true;
}

void BM_FirstLevelPlayed(benchmark::State& state) {
    for (auto _ : state) {
        Session s;
        if (!s.ready) {
            state.SkipWithError("start-up did not reach the main menu");
            break;
        }
        if (!PlayAndReport(state, s, false)) break;
    }
}
BENCHMARK(BM_FirstLevelPlayed)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_BusiestLevelPlayed(benchmark::State& state) {
    const int layoutsBefore = static_cast<int>(state.range(0)) - 1;
    const int busiest = BusiestLevel();
    for (auto _ : state) {
        Session s;
        if (!s.ready) {
            state.SkipWithError("start-up did not reach the main menu");
            break;
        }
        const StartState start;
        bool loaded = true;
        for (int n = 0, others = 0; loaded && others < layoutsBefore; ++n) {
            const int era = (n / kLevelsOfAnEra) % kEras, level = n % kLevelsOfAnEra + 1;
            if (era == 0 && level == busiest) continue;  // the one played comes last
            loaded = s.GoToLevel(era, level);
            ++others;
        }
        if (layoutsBefore > 0) loaded = loaded && start.Restore(s);
        if (!loaded || !s.GoToLevel(0, busiest)) {
            state.SkipWithError("a level could not be loaded");
            break;
        }
        state.counters["level"] = busiest;
        state.counters["layouts"] = layoutsBefore + 1;
        if (!PlayAndReport(state, s, true)) break;
    }
}
BENCHMARK(BM_BusiestLevelPlayed)->Arg(1)->Arg(11)->Arg(30)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
