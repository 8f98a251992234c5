// A program that plays the shipped game into its first level and returns from main with every
// scene, object and stand-in still live, as a program that never resets the engine does. Passes
// when the process then exits with 0: the engine's state goes down in order at exit.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/AutoPlayer.h"
#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/CloudSave.h"

using Vexa::Game::Managers::GameManager;

int main() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / ("vexa-exit-" + std::to_string(::getpid()));
    fs::create_directories(folder, ec);

    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.string());
    sdk::CloudSave::SetFolder((folder / "cloud").string());
    engine::Application::SetIsPlaying(true);
    content::InstallGameContent(content::DefaultContentDir());
    engine::App::RunPendingStartupHooks();
    engine::SceneManager::LoadScene(content::SceneBoot, false);

    // Boot, then let the autoplayer press Play and run into the level for a while.
    vexa::app::AutoPlayer player;
    bool inLevel = false;
    for (int frame = 0; frame < 60 * 120 && !inLevel; ++frame) {
        engine::App::Step(1.f / 60);
        player.Update();
        const GameManager* manager = GameManager::TryGetInstance();
        inLevel = manager != nullptr && manager->GameState == GameManager::eGameState::Game;
    }
    for (int frame = 0; frame < 60 * 3; ++frame) engine::App::Step(1.f / 60);
    fs::remove_all(folder, ec);
    if (!inLevel) {
        std::fputs("exit_without_reset: the first level never started\n", stderr);
        return 1;
    }
    std::puts("exit_without_reset: returning with the game live");
    return 0;
}
