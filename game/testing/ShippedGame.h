// Boots the shipped game headless in a test: its content and start-up steps installed, the
// boot scene loaded, and frames stepped until the game is where the test wants it. The test
// binary links the content library.
#pragma once
#include <functional>
#include <vector>

#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"
#include "ui/flow/screens/UIScreenMain.h"

namespace Vexa::Testing {

// The start-up chain is done, the game is in the main menu and its screen shows, the level
// transition's cover gone (the state is the main menu's from the start of its lift).
inline bool InMainMenu() {
    using Vexa::Game::Managers::GameManager;
    const GameManager* game = GameManager::TryGetInstance();
    const auto* main = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance();
    const auto* cover = Vexa::Game::UI::Screens::LevelTransition::UIScreenLevelTransition::Instance();
    return game && game->InitState == GameManager::eInitState::Initialized &&
           game->GameState == GameManager::eGameState::MainMenu && main && main->IsVisible() &&
           (cover == nullptr || !cover->Container || !cover->Container->activeInHierarchy());
}

// The start-up chain is done, wherever the game stands.
inline bool GameInitialized() {
    using Vexa::Game::Managers::GameManager;
    const GameManager* game = GameManager::TryGetInstance();
    return game != nullptr && game->InitState == GameManager::eInitState::Initialized;
}

// Playing, with the shipped content registered and the start-up hooks run.
inline void InstallShippedGame() {
    engine::Application::SetIsPlaying(true);
    content::InstallGameContent(content::DefaultContentDir());
    engine::App::RunPendingStartupHooks();
}

// The shipped content's calculators and templates registered and a frame stepped; every
// registered template (the level objects, the layouts' pieces, the squad).
inline std::vector<engine::GameObject*> ShippedTemplates(engine::testing::Harness& h) {
    Vexa::Game::Managers::GameManager::RegisterCalculators();
    content::InstallGameContent(content::DefaultContentDir());
    h.Step();
    return engine::Resources::LoadAll<engine::GameObject>("");
}

// Loads the boot scene and steps until `ready`, at most `frames` frames; whether it got there.
inline bool BootShippedGame(engine::testing::Harness& h, const std::function<bool()>& ready = InMainMenu,
                            int frames = 60 * 60) {
    engine::SceneManager::LoadScene(content::SceneBoot, false);
    return h.StepUntil(ready, frames);
}

}  // namespace Vexa::Testing
