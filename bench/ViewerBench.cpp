// Time to draw one frame of a level in the viewer on SDL's software renderer at 540x960: the
// level played two seconds into its run, then its frame drawn again and again. One level index a
// run; the triangles counter tells the busiest.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "app/viewer/Painter.h"
#include "content/scenes/GameContent.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Mesh.h"

namespace {

using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Managers::GameManager;

void BM_ViewerDrawsALevelFrame(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::testing::Harness h;
    engine::Mesh::KeepDeviceCopies(true);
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
        return;
    }
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
        progress->SetCurrentLevelIndex(int(state.range(0)));
    LevelManager::Instance()->StartLevel();
    for (int i = 0; i < 120; ++i) h.Step();

    engine::Screen::SetResolution(540, 960);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        vexa::app::viewer::Painter painter(renderer);
        painter.LoadFont(vexa::app::viewer::kFontFile, nullptr);
        for (auto _ : state) painter.DrawFrame();
        state.counters["triangles"] = painter.trianglesDrawn();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    engine::Mesh::KeepDeviceCopies(false);
    engine::Application::SetIsPlaying(false);
}
BENCHMARK(BM_ViewerDrawsALevelFrame)->Arg(0)->Arg(4)->Arg(9)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
