// The few places where the game asks a screen, a popup or the tutorial. Each screen fills its
// slots in beside its own code; the game reads them without including the screens, and an empty
// slot means that screen is not in the game.
#pragma once
#include <functional>

namespace engine {
class Transform;
}

namespace Vexa::Game::ScreenHooks {

// Shows the main screen with feedback and runs `shown` once it is in; false without it.
inline std::function<bool(std::function<void()> shown)>& ShowMainScreen() {
    static std::function<bool(std::function<void()>)> hook;
    return hook;
}

// The run and the main screen around a prestige rebuild: hidden at its start (`back` false),
// and back at its end (the run screen's widgets under the main screen, the main screen shown).
inline std::function<void(bool back)>& RunScreenForRebuild() {
    static std::function<void(bool)> hook;
    return hook;
}
inline std::function<void(bool back)>& MainScreenForRebuild() {
    static std::function<void(bool)> hook;
    return hook;
}

// The run screen's trackers the cleaning-zone diamonds and the water-jet parts fly into.
inline std::function<engine::Transform*()>& CleaningZoneXpBarTracker() {
    static std::function<engine::Transform*()> hook;
    return hook;
}
inline std::function<engine::Transform*()>& WaterJetEvolverSliderTracker() {
    static std::function<engine::Transform*()> hook;
    return hook;
}

// The cloud-save prompt: whether it is there and not shown yet, and showing it.
inline std::function<bool()>& CloudSavePromptReady() {
    static std::function<bool()> hook;
    return hook;
}
inline std::function<void()>& ShowCloudSavePrompt() {
    static std::function<void()> hook;
    return hook;
}

// The next era's preview popup: whether it is there, and showing it with feedback; `hidden` runs
// once, when it has hidden.
inline std::function<bool()>& NextEraPopupReady() {
    static std::function<bool()> hook;
    return hook;
}
inline std::function<void(std::function<void()> hidden)>& ShowNextEraPopup() {
    static std::function<void(std::function<void()>)> hook;
    return hook;
}

// Hides the prestige popup with feedback when it is there.
inline std::function<void()>& HidePrestigePopup() {
    static std::function<void()> hook;
    return hook;
}

// The tutorials: the check for one to show once a level is built, and whether a tutorial step
// holds the rails' visibility.
inline std::function<void()>& CheckTutorials() {
    static std::function<void()> hook;
    return hook;
}
inline std::function<bool()>& RailVisibilityLockedByTutorial() {
    static std::function<bool()> hook;
    return hook;
}

}  // namespace Vexa::Game::ScreenHooks
