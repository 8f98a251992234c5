#include "game/combat/InteractionDetector.h"

#include "game/combat/WeaponInteraction.h"

namespace Vexa::Game::Components::Detectors {

// Copies keep their switch, colliders and feedback; those inside the copied object turn to the
// copy's own parts.
std::unique_ptr<engine::Component> PlayerInteractionDetector::Clone() const {
    auto copy = std::make_unique<PlayerInteractionDetector>();
    copy->isActive = isActive;
    copy->colliders = colliders;
    copy->fbInteraction = fbInteraction;
    return copy;
}

std::unique_ptr<engine::Component> WeaponCleanerInteractionDetector::Clone() const {
    auto copy = std::make_unique<WeaponCleanerInteractionDetector>();
    copy->isActive = isActive;
    copy->colliders = colliders;
    copy->fbInteraction = fbInteraction;
    return copy;
}

}  // namespace Vexa::Game::Components::Detectors
