/*
 * Forwards set-bonus questions to the live gear manager and the event's key and payload to the
 * gear rules; nothing is cached, so a manager that appears or goes between two calls changes the
 * next answer.
 */
#include "game/combat/GearSetBonusState.h"

#include "data/core/DB_EventBus.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"

namespace Vexa::Game::Components::Player {

bool GearSetBonusState::HasGearManager() { return Managers::GearManager::Instance() != nullptr; }

bool GearSetBonusState::IsSetBonusActive(eGearSet _set) {
    const Managers::GearManager* gear = Managers::GearManager::Instance();
    return gear && gear->IsSetBonusActive(_set);
}

DB_EventBus* GearSetBonusState::EventEntity() { return Gear::GearSetBonusEvents::EventEntity(); }

bool GearSetBonusState::TryParse(const Core::EventPayload* _payload, eGearSet& _set, bool& _isActive) {
    return Gear::GearSetBonusEvents::TryParse(_payload, _set, _isActive);
}

}  // namespace Vexa::Game::Components::Player
