// The gear manager's answers the squad's set bonuses need, and the parse of the set-bonus event.
// Without a live gear manager no set bonus is active.
#pragma once
#include "core/EventListener.h"
#include "data/gear/eGearSet.h"

class DB_EventBus;

namespace Vexa::Game::Components::Player {

class GearSetBonusState {
public:
    static bool HasGearManager();
    static bool IsSetBonusActive(eGearSet _set);
    // The event-bus key "OnGearSetBonusChanged"; none when the table lacks it.
    static DB_EventBus* EventEntity();
    // {"gearSet": eGearSet, "isActive": bool}.
    static bool TryParse(const Core::EventPayload* _payload, eGearSet& _set, bool& _isActive);
};

}  // namespace Vexa::Game::Components::Player
