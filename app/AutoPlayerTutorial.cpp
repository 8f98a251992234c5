#include "app/AutoPlayerTutorial.h"

#include <algorithm>
#include <string>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "ui/flow/tutorial/TutorialStepGoal.h"

namespace vexa::app::AutoPlayerTutorial {

using Vexa::Game::UI::Tutorial::TutorialStepGoal;

engine::GameObject* PointedButton(const std::vector<engine::GameObject*>& shown) {
    for (TutorialStepGoal* goal : engine::SceneManager::FindObjectsByType<TutorialStepGoal>()) {
        if (!goal->IsShowing()) continue;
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
