// The few places where the game asks a screen, a popup or the tutorial. Each screen fills its
// slots in beside its own code; the game reads them without including the screens, and an empty
// slot means that screen is not in the game.
#pragma once
#include <functional>

#include "platform/engine/HookSlot.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Anvil;
namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::ScreenHooks {

using engine::HookSlot;

enum class Name {
    ShowMainScreen,
    RunScreenForRebuild,
    MainScreenForRebuild,
    CleaningZoneXpBarTracker,
    WaterJetEvolverSliderTracker,
    ShowCloudSavePrompt,
    NextEraPopupReady,
    ShowNextEraPopup,
    HidePrestigePopup,
    CheckTutorials,
    RailVisibilityLockedByTutorial,
    HideRunScreen,
    ShowRunScreen,
    ReparentRunScreenToMain,
    ShowMainScreenAtPage,
    HideMainScreen,
    LevelTransition,
    ShowFailScreen,
    ShowCompleteScreen,
    ShowEraCompleteScreen,
    MainScreenOnMainPage,
    TutorialPending,
    RunScreenSkillWidgets,
    SuppressVipRunnerBoostUntilSkillClaim,
    SetupWeaponFrame,
    StagesPrestigeResetAnimation,
    RefreshStagesAfterPrestigeReset,
    ShowTutorialCondition,
    TutorialConditionCompleted,
};

// Shows the main screen with feedback and runs `shown` once it is in; false without it.
inline auto& ShowMainScreen() { return HookSlot<Name::ShowMainScreen, bool(std::function<void()> shown)>(); }

// The run and the main screen around a prestige rebuild: hidden at its start (`back` false),
// and back at its end (the run screen's widgets under the main screen, the main screen shown).
inline auto& RunScreenForRebuild() { return HookSlot<Name::RunScreenForRebuild, void(bool back)>(); }
inline auto& MainScreenForRebuild() { return HookSlot<Name::MainScreenForRebuild, void(bool back)>(); }

// The run screen's trackers the cleaning-zone diamonds and the water-jet parts fly into.
inline auto& CleaningZoneXpBarTracker() { return HookSlot<Name::CleaningZoneXpBarTracker, engine::Transform*()>(); }
inline auto& WaterJetEvolverSliderTracker() {
    return HookSlot<Name::WaterJetEvolverSliderTracker, engine::Transform*()>();
}

// The level flow's screens; a slot that returns a flag returns false, doing nothing, without
// its screen. The run screen hides with feedback and runs `hidden` once it has; it shows when it
// is not visible; its widgets go back under the main screen.
inline auto& HideRunScreen() { return HookSlot<Name::HideRunScreen, bool(std::function<void()> hidden)>(); }
inline auto& ShowRunScreen() { return HookSlot<Name::ShowRunScreen, void()>(); }
inline auto& ReparentRunScreenToMain() { return HookSlot<Name::ReparentRunScreenToMain, void()>(); }
// The main screen shown with feedback on a page (below 0: its own page), or hidden.
inline auto& ShowMainScreenAtPage() { return HookSlot<Name::ShowMainScreenAtPage, void(int page)>(); }
inline auto& HideMainScreen() { return HookSlot<Name::HideMainScreen, void()>(); }
// The cover between two levels, shown or hidden with feedback; `done` runs when its animation
// ends. Only the screen holds `done`, so a screen released mid-animation never runs it.
inline auto& LevelTransition() {
    return HookSlot<Name::LevelTransition, bool(bool show, std::function<void()> done)>();
}
// The result screens of a level.
inline auto& ShowFailScreen() { return HookSlot<Name::ShowFailScreen, void()>(); }
inline auto& ShowCompleteScreen() { return HookSlot<Name::ShowCompleteScreen, void()>(); }
inline auto& ShowEraCompleteScreen() { return HookSlot<Name::ShowEraCompleteScreen, void()>(); }

// True while the main screen is there on its main page.
inline auto& MainScreenOnMainPage() { return HookSlot<Name::MainScreenOnMainPage, bool()>(); }
// True while a tutorial step waits to show in the game's current state.
inline auto& TutorialPending() { return HookSlot<Name::TutorialPending, bool()>(); }

// Shows the cloud-save prompt; false when it is not there or already shown.
inline auto& ShowCloudSavePrompt() { return HookSlot<Name::ShowCloudSavePrompt, bool()>(); }

// The stages page's income, water-jet and anvil buttons around the prestige's era-economy reset:
// their count-down over `duration` seconds, awaited together (done at once without the page),
// and their refresh once the values are reset.
inline auto& StagesPrestigeResetAnimation() {
    return HookSlot<Name::StagesPrestigeResetAnimation,
                    tasks::Task<>(float duration, tasks::CancellationToken token)>();
}
inline auto& RefreshStagesAfterPrestigeReset() { return HookSlot<Name::RefreshStagesAfterPrestigeReset, void()>(); }

// A tutorial step's condition component set on a scene object: shown, and whether its step is
// completed (false for an object without one).
inline auto& ShowTutorialCondition() {
    return HookSlot<Name::ShowTutorialCondition, void(engine::Behaviour * condition)>();
}
inline auto& TutorialConditionCompleted() {
    return HookSlot<Name::TutorialConditionCompleted, bool(engine::Behaviour * condition)>();
}

// The next era's preview popup: whether it is there, and showing it with feedback; `hidden` runs
// once, when it has hidden.
inline auto& NextEraPopupReady() { return HookSlot<Name::NextEraPopupReady, bool()>(); }
inline auto& ShowNextEraPopup() { return HookSlot<Name::ShowNextEraPopup, void(std::function<void()> hidden)>(); }

// Hides the prestige popup with feedback when it is there.
inline auto& HidePrestigePopup() { return HookSlot<Name::HidePrestigePopup, void()>(); }

// The tutorials: the check for one to show once a level is built, and whether a tutorial step
// holds the rails' visibility.
inline auto& CheckTutorials() { return HookSlot<Name::CheckTutorials, void()>(); }
inline auto& RailVisibilityLockedByTutorial() { return HookSlot<Name::RailVisibilityLockedByTutorial, bool()>(); }

// A weapon frame made from a rarity's frame template shows the weapon of its anvil row; a frame
// without the frame component, or no row, shows nothing.
inline auto& SetupWeaponFrame() {
    return HookSlot<Name::SetupWeaponFrame, void(engine::GameObject * frame, DB_Anvil * rung)>();
}

// The weapon frame's setup where the hook is filled in, nothing otherwise.
inline void SetupWeaponFrameOf(engine::GameObject* frame, DB_Anvil* rung) {
    if (frame == nullptr) return;
    if (const auto& setup = SetupWeaponFrame()) setup(frame, rung);
}

}  // namespace Vexa::Game::ScreenHooks
