// Time to draw one frame of a level in the viewer on SDL's software renderer at 540x960, as the
// window draws it (the game's screen scaled to the output, the sprites' pictures loaded): the
// level the index names is built and played two seconds into its run, then the game steps a
// frame between draws (not timed) and each frame is drawn. The time is the process's CPU time,
// five repetitions with their median; the triangles counter is the last frame's count.
// BM_ViewerDrawsTheMainMenu draws the main menu over the level the same way.
// BM_ViewerWindowFrame draws the level's frame into a real 540x960 window (needs a display, as
// under xvfb-run) on the renderer the second argument names, and shows it each frame, as the
// window does: 0 is the window's own choice, 1 SDL's software renderer shown as SDL does by
// default on X (through a GL texture), 2 its OpenGL renderer. Without a display it is not run.
//
// With VEXA_VIEWER_BENCH_SHOTS=DIR, the main menu over each level and the level's frame at two
// seconds are written there first (menu-N.png, level-N.png), so pictures can be compared across
// changes to the drawing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/viewer/Painter.h"
#include "app/viewer/Png.h"
#include "app/viewer/Viewer.h"
#include "content/scenes/GameContent.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/boot/DebugOptions.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Mesh.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/pages/stages/UIPageStages.h"

namespace {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageStages;

constexpr int kWidth = 540, kHeight = 960;
// Frames played into the run before the frame is drawn.
constexpr int kRunFrames = 120;

void WriteShot(SDL_Renderer* renderer, const std::string& name) {
    const char* dir = std::getenv("VEXA_VIEWER_BENCH_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    vexa::app::viewer::RgbaImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.assign(std::size_t(kWidth) * kHeight * 4, 0);
    std::string error;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), kWidth * 4) != 0 ||
        !vexa::app::viewer::WritePng(std::string(dir) + "/" + name + ".png", image, &error))
        std::fprintf(stderr, "viewer_bench: no shot %s: %s%s\n", name.c_str(), SDL_GetError(), error.c_str());
}

// One timed frame; kept out of line so a profiler can count only these
// (valgrind --toggle-collect='*DrawTimedFrame*').
[[gnu::noinline]] void DrawTimedFrame(vexa::app::viewer::Painter& painter) { painter.DrawFrame(); }

// Where the frames are drawn: a picture in memory, or a window shown after each frame.
enum class Target { Surface, WindowChosen, WindowSoftware, WindowOpenGl };

// The frames drawn and timed: the level's run, or the main menu over the level.
void DrawFrames(benchmark::State& state, bool menuOnly, Target target = Target::Surface) {
    const int level = int(state.range(0));
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    engine::Mesh::KeepDeviceCopies(true);
    engine::Application::SetIsPlaying(true);
    content::InstallGameContent(content::DefaultContentDir());
    Vexa::Game::DebugOptions::InstallRegistration();
    engine::App::RunPendingStartupHooks();
    engine::SceneManager::LoadScene(content::SceneBoot, false);
    // The main menu up and the level's cover gone.
    const auto inMenu = [] { return Vexa::Testing::InMainMenu(); };
    if (!h.StepUntil(inMenu, 600)) {
        state.SkipWithError("start-up did not reach the main menu");
        return;
    }
    // The boot built the saved level; the named one is loaded in its place through the debug
    // panel, as a tester would (ten levels an era).
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetCurrentEraIndex(level / 10);
    if (!sdk::DebugPanel::Set("Level", std::to_string(level % 10 + 1)) || !sdk::DebugPanel::Run("GoToLevel")) {
        state.SkipWithError("the debug panel cannot go to the level");
        return;
    }
    h.StepUntil([&] { return !inMenu(); }, 120);
    if (!h.StepUntil(inMenu, 1200)) {
        state.SkipWithError("the level was not loaded");
        return;
    }
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (target == Target::Surface) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        window = SDL_CreateWindow("viewer_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
        if (window != nullptr && target == Target::WindowChosen)
            renderer = vexa::app::viewer::CreateWindowRenderer(window);
        else if (window != nullptr && target == Target::WindowSoftware) {
            // As SDL sets it up by itself: the software renderer's picture shown through a GL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        } else if (window != nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        SDL_RendererInfo info{};
        if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) state.SetLabel(info.name);
        // Without OpenGL the accelerated renderer may be another one: not the one asked for.
        if (renderer != nullptr && target == Target::WindowOpenGl && std::string(info.name).rfind("opengl", 0) != 0) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    const auto release = [&] {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (target != Target::Surface) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    };
    if (renderer == nullptr) {
        state.SkipWithError(target == Target::Surface ? "no software renderer" : "no window with that renderer");
        release();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        vexa::app::viewer::Painter painter(renderer);
        painter.LoadFont(vexa::app::viewer::kFontFile, nullptr);
        painter.LoadSpriteLooks((content::DefaultContentDir() / "screens" / "SpritePictures.json").string(), nullptr);
        painter.DrawFrame();
        WriteShot(renderer, "menu-" + std::to_string(level));
        const auto timed = [&] {
            for (auto _ : state) {
                state.PauseTiming();
                h.Step();
                state.ResumeTiming();
                DrawTimedFrame(painter);
                if (window != nullptr) SDL_RenderPresent(renderer);
            }
            state.counters["triangles"] = painter.trianglesDrawn();
        };
        // Else Play pressed: the main screen hides and the run starts.
        auto* stages = engine::SceneManager::FindFirstObjectByType<UIPageStages>();
        if (menuOnly) {
            timed();
        } else if (stages == nullptr) {
            state.SkipWithError("no stages page to press Play on");
        } else {
            stages->OnClickBtnPlay();
            if (h.StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }, 600)) {
                h.Step(kRunFrames);
                painter.DrawFrame();
                WriteShot(renderer, "level-" + std::to_string(level));
                timed();
            } else {
                state.SkipWithError("the run did not start");
            }
        }
    }
    release();
    engine::Mesh::KeepDeviceCopies(false);
    engine::Application::SetIsPlaying(false);
}
void BM_ViewerDrawsALevelFrame(benchmark::State& state) { DrawFrames(state, false); }
void BM_ViewerDrawsTheMainMenu(benchmark::State& state) { DrawFrames(state, true); }
void BM_ViewerWindowFrame(benchmark::State& state) {
    const Target targets[] = {Target::WindowChosen, Target::WindowSoftware, Target::WindowOpenGl};
    DrawFrames(state, false, targets[std::clamp<int>(int(state.range(1)), 0, 2)]);
}
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("SDL_VIDEODRIVER") != nullptr;
}

BENCHMARK(BM_ViewerDrawsALevelFrame)
    ->Arg(0)
    ->Arg(4)
    ->Arg(9)
    ->Arg(14)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ViewerDrawsTheMainMenu)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// The window frames need a display; without one they are left out with a "skipped:" line on
// stderr (scripts/bench shows it), so the other benches still run and pass.
int main(int argc, char** argv) {
    if (HaveDisplay()) {
        benchmark::RegisterBenchmark("BM_ViewerWindowFrame", BM_ViewerWindowFrame)
            ->Args({0, 0})
            ->Args({0, 1})
            ->Args({0, 2})
            ->Args({9, 0})
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    } else {
        std::fprintf(stderr, "skipped: BM_ViewerWindowFrame: no display (run under xvfb-run)\n");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}