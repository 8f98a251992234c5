// The headless player and the pages a player opens to read: once a session, once the squad has
// prestiged (the player knows the loop by then) and no tutorial step points anywhere, it opens the era list and the run
// skills from the stages page, a hero's skills on the hero page and the prestige help in the prestige popup; the usual
// rules close each again.
#include <array>
#include <string>

#include "app/AutoPlayer.h"
#include "app/AutoPlayerTutorial.h"
#include "app/UiTree.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "platform/engine/GameObject.h"

namespace vexa::app {
namespace {

using Vexa::Game::Managers::GameManager;

constexpr int kFramesAfterALook = 30;

constexpr std::array<const char*, 4> kLooks = {"ButtonEraInfo", "ButtonSkills", "ButtonHeroSkills",
                                               "ButtonPrestigeInfo"};

}  // namespace

bool AutoPlayer::PressForLooks(const std::vector<engine::GameObject*>& shown) {
    const GameManager* manager = GameManager::TryGetInstance();
    if (manager == nullptr || manager->GameState != GameManager::eGameState::MainMenu) return false;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr || progress->PrestigeLevel() < 1) return false;
    if (_looked.size() == kLooks.size() || AutoPlayerTutorial::PointedButton(shown) != nullptr) return false;
    for (const char* look : kLooks) {
        if (_looked.contains(look)) continue;
        for (engine::GameObject* go : shown) {
            if (go->name() != look || !UiTree::PressProblem(go).empty()) continue;
            Press(go, look);
            _looked.insert(look);
            _cooldownFrames = kFramesAfterALook;
            return true;
        }
    }
    return false;
}

}  // namespace vexa::app
