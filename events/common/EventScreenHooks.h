// The live events' screens, as their managers ask for them. Each screen fills its slots beside its
// own code; the managers read them without including the screens, and an empty slot means that
// screen is not in the game.
#pragma once
#include <functional>

#include "platform/engine/HookSlot.h"

class DB_GameEvent;
namespace engine {
class GameObject;
}

namespace Vexa::Game::LiveOps::EventScreens {

enum class Name {
    ShowEventHub,
    HideEventHub,
    ShowEventOutcome,
    ShowTierRewardSuccess,
    OpenEventPopup,
    RefreshEventPopup,
    PressPageEventButton,
    ShowBlessingsPopup,
    ShowFundsPopup,
};

// The event hub over a freshly built event level; the success (win) or fail screen at its end.
inline auto& ShowEventHub() { return engine::HookSlot<Name::ShowEventHub, void()>(); }
// The event hub put away without feedback while a level is built under the cover.
inline auto& HideEventHub() { return engine::HookSlot<Name::HideEventHub, void()>(); }
inline auto& ShowEventOutcome() { return engine::HookSlot<Name::ShowEventOutcome, void(bool win)>(); }
// The success screen for a tier's rewards; `closeMode` is an eEventSuccessCloseMode. False without
// the screen.
inline auto& ShowTierRewardSuccess() { return engine::HookSlot<Name::ShowTierRewardSuccess, bool(int closeMode)>(); }
// The event's popup, opened for an event with the page it returns to, or refreshed after a tier
// change.
inline auto& OpenEventPopup() { return engine::HookSlot<Name::OpenEventPopup, void(DB_GameEvent*, int returnPage)>(); }
inline auto& RefreshEventPopup() { return engine::HookSlot<Name::RefreshEventPopup, void(DB_GameEvent*)>(); }
// Presses the event button under a main-screen page; false when the page has none.
inline auto& PressPageEventButton() {
    return engine::HookSlot<Name::PressPageEventButton, bool(engine::GameObject * page)>();
}
// The blessings popup.
inline auto& ShowBlessingsPopup() { return engine::HookSlot<Name::ShowBlessingsPopup, void()>(); }
// The funds popup.
inline auto& ShowFundsPopup() { return engine::HookSlot<Name::ShowFundsPopup, void()>(); }

}  // namespace Vexa::Game::LiveOps::EventScreens
