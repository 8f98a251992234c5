/*
 * Puts the button a showing tutorial step points at ahead of everything else the headless player
 * could press. One scan of the tutorial's steps finds the pointed buttons among those the caller
 * has on screen, and the other two functions take the front of its result. Nothing is kept between
 * calls, so each answer reflects the steps showing at that moment.
 */
#include "app/AutoPlayerTutorial.h"

#include <algorithm>
#include <string>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/tutorial/TutorialCondition.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/flow/tutorial/TutorialStepGoal.h"

namespace vexa::app::AutoPlayerTutorial {

using Vexa::Game::UI::Tutorial::TutorialCondition;
using Vexa::Game::UI::Tutorial::TutorialManager;
using Vexa::Game::UI::Tutorial::TutorialStepGoal;

std::vector<engine::GameObject*> PointedButtons(const std::vector<engine::GameObject*>& shown) {
    std::vector<engine::GameObject*> pointed;
    TutorialManager* manager = TutorialManager::TryGetInstance();
    if (manager == nullptr) return pointed;
    // The earliest step first, as the tutorial runs them.
    for (const engine::Ref<TutorialCondition>& step : manager->TutorialConditions()) {
        // An empty entry in the list and a step without a goal both end as null here, and the next
        // line skips them.
        TutorialStepGoal* goal = step ? step->GetComponent<TutorialStepGoal>() : nullptr;
        if (goal == nullptr || !goal->IsShowing()) continue;
        engine::RectTransform* target = goal->Target();
        if (target == nullptr) continue;
        // Matches by object identity: a target counts only when its own object is in the list, not
        // when a parent or child of it is.
        const auto it = std::find(shown.begin(), shown.end(), target->gameObject());
        // Two steps can point at one button; it keeps the place of the earlier step.
        if (it != shown.end() && std::find(pointed.begin(), pointed.end(), *it) == pointed.end())
            pointed.push_back(*it);
    }
    return pointed;
}

engine::GameObject* PointedButton(const std::vector<engine::GameObject*>& shown) {
    const std::vector<engine::GameObject*> pointed = PointedButtons(shown);
    return pointed.empty() ? nullptr : pointed.front();
}

std::vector<AutoPlayer::Rule> PointedFirst(const std::vector<AutoPlayer::Rule>& rules,
                                           std::vector<engine::GameObject*>& shown) {
    std::vector<AutoPlayer::Rule> ordered = rules;
    const std::vector<engine::GameObject*> pointed = PointedButtons(shown);
    if (pointed.empty()) return ordered;
    // A trailing '_' stays part of the prefix and a trailing '*' is dropped, and either way the
    // name must go on past it: "ButtonIncremental_" fits "ButtonIncremental_2" but not
    // "ButtonIncremental_" alone. Other patterns need the exact name.
    const auto ruleFor = [](const AutoPlayer::Rule& rule, const std::string& name) {
        const std::string pattern(rule.name);
        if (!pattern.empty() && (pattern.back() == '_' || pattern.back() == '*')) {
            const std::string head = pattern.substr(0, pattern.size() - (pattern.back() == '*' ? 1 : 0));
            return name.rfind(head, 0) == 0 && name.size() > head.size();
        }
        return name == pattern;
    };
    const std::string& first = pointed.front()->name();
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const AutoPlayer::Rule& rule) { return ruleFor(rule, first); });
    // A step at the anvil wants Cash for crafts in a row (three alike merge): the stats, which
    // take the same Cash, wait until it is done. The era upgrades and a prestige do not.
    if (first == "ButtonAnvil")
        std::erase_if(ordered,
                      [](const AutoPlayer::Rule& rule) { return std::string(rule.name) == "ButtonIncremental_"; });
    // Reorders the caller's own list; the rest keep their relative order.
    std::stable_partition(shown.begin(), shown.end(), [&](engine::GameObject* go) { return go == pointed.front(); });
    return ordered;
}

}  // namespace vexa::app::AutoPlayerTutorial
