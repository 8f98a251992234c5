// Keeps the tutorial steps that exist in the scene and, right after each level build, shows,
// shows again or hides them; tells the offer popups whether a step is about to show.
#pragma once
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_LevelPrefab;

namespace Vexa::Game::UI::Tutorial {

class TutorialCondition;

class TutorialManager final : public Core::Managers::SingletonManager<TutorialManager> {
public:
    // Out of line, so the game's tutorial hook filled beside it links with the class.
    ~TutorialManager() override;

    // Steps.
    void RegisterTutorialCondition(TutorialCondition* condition);
    void UnregisterTutorialCondition(TutorialCondition* condition);
    const std::vector<engine::Ref<TutorialCondition>>& TutorialConditions() const { return tutorialConditions; }

    // After each level build: loads the wanted groups, then walks the steps.
    void CheckAndShowTutorials();
    bool HasAnyPendingTutorialForCurrentState();
    bool HasPendingWorldTutorialForCurrentState() const;

    // The player's place.
    static DB_LevelPrefab* GetCurrentLevelPrefab();
    static int CalculateLevelPrefabIndex(int levelIndex, const DB_Era* era, int levelPrefabCount);
    static int GetCurrentLevelIndexInEra();
    static int GetEraIndex(const DB_Era* _era);
    static int GetCurrentEraIndex();

    // Scene value: every step is completed without showing.
    bool skipTutorial = false;

private:
    std::vector<engine::Ref<TutorialCondition>> tutorialConditions;
};

}  // namespace Vexa::Game::UI::Tutorial
