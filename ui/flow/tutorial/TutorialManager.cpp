/*
 * Keeps the list of registered tutorial steps and decides, for the player's current era and level
 * layout, which to show, replay or hide. The hooks let other parts of the game start a check, ask
 * whether a step is pending, or address one step directly. A check first brings the loaded groups
 * up to date, then works out era and layout from progress and walks the steps. The pending queries
 * test the steps without showing them. Level numbers beyond an era's layouts are wrapped back into
 * its list.
 */
#include "ui/flow/tutorial/TutorialManager.h"

#include <algorithm>

#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/boot/ScreenHooks.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/SceneManager.h"
#include "ui/flow/tutorial/TutorialCondition.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"
#include "ui/flow/tutorial/TutorialGroupLoader.h"

namespace Vexa::Game::UI::Tutorial {

using Components::Player::Progress::EraFromValue;
using Core::Utilities::LogSystem;

namespace {

const DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The level creator asks for a tutorial once a level is built.
VEXA_LINKED_HOOK const bool kTutorialHook = (
    ::Vexa::Game::ScreenHooks::CheckTutorials() =
        [] {
            // Without a manager the request is dropped, not kept for later.
            if (auto* tutorials = TutorialManager::Instance()) tutorials->CheckAndShowTutorials();
        },
    true);

// The offer popups wait while a tutorial step is still to show.
VEXA_LINKED_HOOK const bool kPendingHook = (
    ::Vexa::Game::ScreenHooks::TutorialPending() =
        [] {
            auto* tutorials = TutorialManager::Instance();
            // No manager means nothing is pending, so the popups are not held up.
            return tutorials != nullptr && tutorials->HasAnyPendingTutorialForCurrentState();
        },
    true);

// A step that a scene object names, such as the prestige presentation's, shown or asked about.
VEXA_LINKED_HOOK const bool kConditionHooks = (
    ::Vexa::Game::ScreenHooks::ShowTutorialCondition() =
        [](engine::Behaviour* behaviour) {
            // Shows the step directly, past the era, level and completion checks of
            // CheckAndShowTutorials. A behaviour of another type is ignored.
            if (auto* condition = dynamic_cast<TutorialCondition*>(behaviour)) condition->Show();
        },
    ::Vexa::Game::ScreenHooks::TutorialConditionCompleted() =
        [](engine::Behaviour* behaviour) {
            const auto* condition = dynamic_cast<TutorialCondition*>(behaviour);
            // Anything that is not a tutorial step reads as not completed.
            return condition != nullptr && condition->IsCompleted();
        },
    true);

}  // namespace

TutorialManager::~TutorialManager() = default;

void TutorialManager::RegisterTutorialCondition(TutorialCondition* condition) {
    if (condition == nullptr) return;
    // A step listed twice would be handled twice in each walk.
    const bool known =
        std::any_of(tutorialConditions.begin(), tutorialConditions.end(),
                    [condition](const engine::Ref<TutorialCondition>& c) { return c.get() == condition; });
    if (!known) tutorialConditions.emplace_back(condition);
}

void TutorialManager::UnregisterTutorialCondition(TutorialCondition* condition) {
    // Also sweeps out references whose step is already gone.
    std::erase_if(tutorialConditions,
                  [condition](const engine::Ref<TutorialCondition>& c) { return !c || c.get() == condition; });
}

void TutorialManager::CheckAndShowTutorials() {
    // Must run before the copy below, so that steps which register while their group loads are
    // part of this walk.
    TutorialGroupLoader::EnsureCurrentGroups();
    // The walk may show, hide or destroy steps: go over a copy.
    const std::vector<engine::Ref<TutorialCondition>> steps = tutorialConditions;
    // Skipping completes and hides the registered steps whatever the player's position, so it
    // needs neither era nor level. Nothing is saved here.
    if (skipTutorial) {
        for (const engine::Ref<TutorialCondition>& step : steps) {
            if (!step) continue;
            step->ForceComplete();
            step->Hide();
        }
        return;
    }
    const DB_Era* era = CurrentEra();
    if (era == nullptr) {
        LogSystem::LogWarning("Tutorial Manager", "Current era is null. Cannot check tutorials.");
        return;
    }
    const DB_LevelPrefab* level = GetCurrentLevelPrefab();
    if (level == nullptr) {
        LogSystem::LogWarning("Tutorial Manager", "Current level prefab is null. Cannot check tutorials.");
        return;
    }
    for (const engine::Ref<TutorialCondition>& step : steps) {
        // An earlier step in this walk may have destroyed this one, which leaves its reference in
        // the copy empty.
        if (!step) continue;
        if (!step->IsCompleted()) {
            step->CheckAndShow(era, level);
        } else if (step->IsPermanent()) {
            // A completed permanent step is shown again at each check, without going through
            // CheckAndShow.
            step->Show();
        } else if (!step->DontHideAtComplete()) {
            // Other completed steps are hidden, unless their scene value keeps them on screen.
            step->Hide();
        }
    }
}

bool TutorialManager::HasAnyPendingTutorialForCurrentState() {
    if (skipTutorial) return false;
    // May create or destroy steps, so the list is read only after it.
    TutorialGroupLoader::EnsureCurrentGroups();
    if (tutorialConditions.empty() || DB_PlayerProgress::E_Default() == nullptr) return false;
    const DB_Era* era = CurrentEra();
    const DB_LevelPrefab* level = GetCurrentLevelPrefab();
    if (era == nullptr || level == nullptr) return false;
    return std::any_of(tutorialConditions.begin(), tutorialConditions.end(),
                       [&](const engine::Ref<TutorialCondition>& c) {
                           return c && !c->IsCompleted() && c->WouldShowForCurrentState(era, level);
                       });
}

// Unlike HasAnyPendingTutorialForCurrentState this loads no groups; it looks at the steps that
// exist now.
bool TutorialManager::HasPendingWorldTutorialForCurrentState() const {
    if (skipTutorial || DB_PlayerProgress::E_Default() == nullptr) return false;
    const DB_Era* era = CurrentEra();
    const DB_LevelPrefab* level = GetCurrentLevelPrefab();
    if (era == nullptr || level == nullptr) return false;
    const auto pending = [&](const TutorialCondition* c) {
        return c != nullptr && !c->IsCompleted() && c->WouldShowForCurrentState(era, level);
    };
    // Registered steps are tried first, which can spare the search through the scene.
    for (const engine::Ref<TutorialCondition>& c : tutorialConditions)
        if (dynamic_cast<const TutorialCondition_World*>(c.get()) != nullptr && pending(c.get())) return true;
    // Finds world steps that exist in the scene but are not in the registered list.
    for (const TutorialCondition_World* world : engine::SceneManager::FindObjectsByType<TutorialCondition_World>(true))
        if (pending(world)) return true;
    return false;
}

DB_LevelPrefab* TutorialManager::GetCurrentLevelPrefab() {
    const DB_Era* era = CurrentEra();
    if (era == nullptr) return nullptr;
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    if (layouts.empty()) return nullptr;
    const int index = CalculateLevelPrefabIndex(GetCurrentLevelIndexInEra(), era, static_cast<int>(layouts.size()));
    // CalculateLevelPrefabIndex passes a negative level index through unchanged; it ends here as
    // null.
    return index >= 0 && index < static_cast<int>(layouts.size()) ? layouts[index] : nullptr;
}

// The first n levels use their own layout; later ones cycle from the era's loop index to the last
// layout. With n = 5 and loop = 2, levels 0 to 4 map to themselves, 5, 6 and 7 give 2, 3 and 4,
// and 8 gives 2 again.
int TutorialManager::CalculateLevelPrefabIndex(int levelIndex, const DB_Era* era, int levelPrefabCount) {
    const int n = levelPrefabCount;
    if (era == nullptr || n <= 0) return 0;
    if (levelIndex < n) return levelIndex;
    // The clamp keeps n - loop at 1 or more, so the modulo below cannot divide by zero. A loop
    // index of n or more repeats the last layout.
    const int loop = std::clamp(era->LevelLoopIndex(), 0, n - 1);
    return loop + (levelIndex - n) % (n - loop);
}

int TutorialManager::GetCurrentLevelIndexInEra() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Missing progress counts as the era's first level.
    return progress != nullptr ? progress->CurrentLevelIndex() : 0;
}

// Walks the era table and returns the first row that Equals the given one, so the match does not
// rest on the pointer. Null or an era not in the table gives -1.
int TutorialManager::GetEraIndex(const DB_Era* _era) {
    if (_era == nullptr) return -1;
    for (int i = 0; i < DB_Era::CountEntities(); ++i)
        if (const DB_Era* row = DB_Era::GetEntity(i); row != nullptr && row->Equals(_era)) return i;
    return -1;
}

// Gives -1 when there is no current era.
int TutorialManager::GetCurrentEraIndex() { return GetEraIndex(CurrentEra()); }

}  // namespace Vexa::Game::UI::Tutorial
