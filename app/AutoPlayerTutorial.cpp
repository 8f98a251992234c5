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

engine::GameObject* PointedButton(const std::vector<engine::GameObject*>& shown) {
    TutorialManager* manager = TutorialManager::TryGetInstance();
    if (manager == nullptr) return nullptr;
    // The earliest step first, as the tutorial runs them.
    for (const engine::Ref<TutorialCondition>& step : manager->TutorialConditions()) {
        TutorialStepGoal* goal = step ? step->GetComponent<TutorialStepGoal>() : nullptr;
        if (goal == nullptr || !goal->IsShowing()) continue;
        engine::RectTransform* target = goal->Target();
        if (target == nullptr) continue;
        const auto it = std::find(shown.begin(), shown.end(), target->gameObject());
        if (it != shown.end()) return *it;
    }
    return nullptr;
}

std::vector<AutoPlayer::Rule> PointedFirst(const std::vector<AutoPlayer::Rule>& rules,
                                           std::vector<engine::GameObject*>& shown) {
    std::vector<AutoPlayer::Rule> ordered = rules;
    engine::GameObject* pointed = PointedButton(shown);
    if (pointed == nullptr) return ordered;
    const std::string& name = pointed->name();
    const auto matches = [&name](const AutoPlayer::Rule& rule) {
        const std::string pattern(rule.name);
        if (!pattern.empty() && pattern.back() == '_') return name.rfind(pattern, 0) == 0 && name.size() > pattern.size();
        return name == pattern;
    };
    std::stable_partition(ordered.begin(), ordered.end(), matches);
    std::stable_partition(shown.begin(), shown.end(), [pointed](engine::GameObject* go) { return go == pointed; });
    return ordered;
}

}  // namespace vexa::app::AutoPlayerTutorial
