// What the track's areas and flying particles need of the run screen: hiding the HUD widgets
// while the squad spends its water, and the widgets a currency particle lands on. The run screen
// fills the slots; an empty slot means there is no run screen.
#pragma once
#include "platform/engine/HookSlot.h"

class DB_CurrencyBalance;

namespace engine {
class Transform;
}

namespace Vexa::Game::ScreenHooks {

enum class RunHudName { HideRunHudWidgets, RunScreenCurrencyTarget };

// Fades out the water-jet evolver slider and the equipment bar and hides the skill cards; false
// without the run screen. The screen brings them back when the squad leaves the zone.
inline auto& HideRunHudWidgets() { return engine::HookSlot<RunHudName::HideRunHudWidgets, bool()>(); }

// The run screen's widget that a currency's particles land on (Cash, Diamond, Water and Gold
// have one); null for any other currency.
inline auto& RunScreenCurrencyTarget() {
    return engine::HookSlot<RunHudName::RunScreenCurrencyTarget, engine::Transform*(const DB_CurrencyBalance*)>();
}

// The slot's answer: false without the slot.
inline bool TryHideRunHudWidgets() {
    const auto& hide = HideRunHudWidgets();
    return hide && hide();
}

}  // namespace Vexa::Game::ScreenHooks
