#include "game/combat/InteractionDetector.h"

#include "game/combat/WeaponInteraction.h"

namespace Vexa::Game::Components::Detectors {

// Copies keep their switch; colliders and feedback are the copy's own parts, wired by its owner.
std::unique_ptr<engine::Component> PlayerInteractionDetector::Clone() const {
    auto copy = std::make_unique<PlayerInteractionDetector>();
    copy->isActive = isActive;
    return copy;
}

std::unique_ptr<engine::Component> WeaponCleanerInteractionDetector::Clone() const {
    auto copy = std::make_unique<WeaponCleanerInteractionDetector>();
    copy->isActive = isActive;
    return copy;
}

}  // namespace Vexa::Game::Components::Detectors
