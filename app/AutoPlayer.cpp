#include "app/AutoPlayer.h"

#include "app/AutoPlayerTutorial.h"
#include "app/UiTree.h"
#include "game/boot/GameManager.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace vexa::app {
namespace {

using Vexa::Game::Managers::GameManager;

// A screen's show animation runs before its buttons take presses; wait that long between taps.
constexpr int kFramesBetweenPresses = 30;
// Looking for the buttons walks the active canvases: a few looks a second are enough, fewer
// while a run goes on.
constexpr int kFramesBetweenLooks = 10;
constexpr int kFramesBetweenLooksInRun = 30;
// Play answered by a popup that is then closed (out of Energy): look again this much later, as a
// person who waits for the Energy to come back.
constexpr int kFramesToWaitAfterRefusedPlay = 60 * 30;

bool Matches(const char* rule, const std::string& name) {
    const std::string pattern(rule);
    if (!pattern.empty() && pattern.back() == '_') return name.rfind(pattern, 0) == 0 && name.size() > pattern.size();
    return name == pattern;
}

bool IsPageReturn(const std::string& name) { return name == "ButtonPageStages" || name == "TabStages"; }

}  // namespace

const std::vector<AutoPlayer::Rule>& AutoPlayer::Rules() {
    static const std::vector<Rule> rules = {
        {"ButtonPrestigeConfirm", 1, false},
        {"ButtonGameSpeed", 1, false},
        {"ButtonWeaponBonus", 1, false},
        {"ButtonAnvil", 12, false},
        {"ButtonIncremental_", 6, false},
        {"ButtonEraUpgrade", 1, false},
        {"ButtonPrestige", 1, false},
        {"ButtonClose", 3, false},
        // The chest reveal, one reward a press, until the summary with its close button.
        {"ButtonNext", 0, false},
        {"ButtonPlay", 0, true},
        {"ButtonNoThanks", 0, true},
        {"ButtonContinue", 0, true},
        {"ButtonRetry", 0, true},
        // Another page of the main screen in front: back to the stages page, where Play is (once a
        // visit, and once more after each press that may have sent the player away).
        {"ButtonPageStages", 1, false},
        {"TabStages", 1, false},
    };
    return rules;
}

int AutoPlayer::PressesOf(const std::string& prefix) const {
    int n = 0;
    for (const std::string& name : _presses) n += name.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void AutoPlayer::Update() {
    if (_cooldownFrames > 0) {
        --_cooldownFrames;
        return;
    }
    const GameManager* manager = GameManager::TryGetInstance();
    const bool inRun = manager != nullptr && manager->GameState == GameManager::eGameState::Game;
    _cooldownFrames = inRun ? kFramesBetweenLooksInRun : kFramesBetweenLooks;
    if (engine::EventSystem::current() == nullptr || engine::Input::scripted().queuedFrames() > 0) return;

    std::vector<engine::GameObject*> shown = UiTree::Pressables();
    if (PressForEvents(shown)) return;
    // A showing tutorial step's button goes first.
    for (const Rule& rule : AutoPlayerTutorial::PointedFirst(Rules(), shown)) {
        for (engine::GameObject* go : shown) {
            const std::string& name = go->name();
            if (!Matches(rule.name, name)) continue;
            if (rule.mostPerVisit > 0 && _thisVisit[name] >= rule.mostPerVisit) continue;
            // Under a popup or off screen: a tap would not reach it.
            if (!UiTree::PressProblem(go).empty()) continue;
            engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(go->transform()));
            const bool refusedPlay = name == "ButtonClose" && !_presses.empty() && _presses.back() == "ButtonPlay";
            _presses.push_back(name);
            if (refusedPlay) _thisVisit = _lastVisit;  // the game did not move on: the same visit
            if (rule.movesOn) {
                _lastVisit = std::move(_thisVisit);
                _thisVisit.clear();
            } else {
                ++_thisVisit[name];
            }
            // Any other press may send the player to another page (a short balance opens the
            // shop page): going back to the stages page is allowed once more after it.
            if (!IsPageReturn(name))
                std::erase_if(_thisVisit, [](const auto& entry) { return IsPageReturn(entry.first); });
            _cooldownFrames = refusedPlay ? kFramesToWaitAfterRefusedPlay : kFramesBetweenPresses;
            return;
        }
    }
    // Nothing else to press while a popup is up: closing it is the way on, however often this
    // visit has closed one already.
    for (engine::GameObject* go : shown)
        if (go->name() == "ButtonClose" && UiTree::PressProblem(go).empty()) {
            engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(go->transform()));
            _presses.push_back(go->name());
            _cooldownFrames = kFramesBetweenPresses;
            return;
        }
}

}  // namespace vexa::app
