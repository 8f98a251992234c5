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
    if (!_payload) return false;
    auto set = _payload->find("gearSet");
    auto active = _payload->find("isActive");
    if (set == _payload->end() || active == _payload->end()) return false;
    const auto* s = std::any_cast<eGearSet>(&set->second);
    const auto* a = std::any_cast<bool>(&active->second);
    if (!s || !a) return false;
    _set = *s;
    _isActive = *a;
    return true;
}

}  // namespace Vexa::Game::Components::Player
