// The headless player and the giant hunt: once per ordinary level reached, when the hunt is open
// and a ticket is held, it goes to the collection page, presses the event button, then Challenge
// in the event popup, and Play on the event hub. The result screens are the usual rules' work;
// the popup that comes back after the event is closed by them too.
#include <string>

#include "app/AutoPlayer.h"
#include "app/UiTree.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_GameEvent.h"
#include "events/game_events/GameEventManager.h"
#include "events/ui/UIPopUpGameEvent.h"
#include "events/ui/UIScreenEventMain.h"
#include "game/boot/GameManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/flow/screens/UIScreenMain.h"

namespace vexa::app {
namespace {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::GameEvent::GameEventManager;

constexpr int kFramesBetweenEventPresses = 30;

int ActualLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr ? progress->ActualLevelIndex() : -1;
}

// The hunt can be played now: open, unlocked, a ticket held and its default tier in reach.
bool HuntWanted(const DB_GameEvent* hunt) {
    return hunt != nullptr && GameEventManager::CanOpenUnlockedEventPopup(hunt) &&
           GameEventManager::CanChallengeTier(hunt, GameEventManager::GetDefaultPopupTierIndex(hunt));
}

bool NamedUnder(const engine::GameObject* go, const std::string& name, const std::string& parent) {
    const engine::Transform* up = go->transform()->parent();
    return go->name() == name && (parent.empty() || (up != nullptr && up->gameObject()->name() == parent));
}

}  // namespace

bool AutoPlayer::PressForEvents(const std::vector<engine::GameObject*>& shown) {
    const GameManager* manager = GameManager::TryGetInstance();
    const GameEventManager* events = GameEventManager::TryGetInstance();
    if (manager == nullptr || events == nullptr || manager->GameState != GameManager::eGameState::MainMenu)
        return false;

    std::string name, parent;
    const auto* hub = Vexa::Game::UI::Screens::GameEvent::UIScreenEventMain::Instance();
    const auto* popup = Vexa::Game::UI::Popups::GameEvent::UIPopUpGameEvent::Instance();
    const auto* main = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance();
    DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
    if (events->IsInEventMode()) {
        // The hub over the built event level: Play, never its close button.
        if (hub == nullptr || !hub->IsVisible()) return false;
        name = "ButtonPlay";
        parent = "Container";
    } else if (_eventEnteredAtLevel == ActualLevel() || !HuntWanted(hunt)) {
        return false;
    } else if (popup != nullptr && popup->IsVisible()) {
        name = "ButtonChallenge";
    } else if (main != nullptr && main->IsVisible()) {
        const bool onCollection = !shown.empty() && [&] {
            for (const engine::GameObject* go : shown)
                if (NamedUnder(go, "UnlockedContent", "ButtonGameEvent_GiantHunt")) return true;
            return false;
        }();
        name = onCollection ? "UnlockedContent" : "ButtonPageCollection";
        parent = onCollection ? "ButtonGameEvent_GiantHunt" : "";
    } else {
        return false;
    }
    for (engine::GameObject* go : shown) {
        if (!NamedUnder(go, name, parent) || !UiTree::PressProblem(go).empty()) continue;
        if (name == "ButtonPlay" && go->transform()->parent()->parent() != hub->transform()) continue;
        Press(go, name == "UnlockedContent" ? "ButtonGameEvent_GiantHunt" : name);
        if (name == "ButtonChallenge") {
            _eventEnteredAtLevel = ActualLevel();
            ++_counts["hunts"];
            Say("giant hunt entered");
        }
        if (name == "ButtonPlay") {
            _lastVisit = std::move(_thisVisit);
            _thisVisit.clear();
            _errand = -1;
        }
        _cooldownFrames = kFramesBetweenEventPresses;
        return true;
    }
    return false;
}

}  // namespace vexa::app
