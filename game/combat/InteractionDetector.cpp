#include "game/combat/InteractionDetector.h"

#include "game/combat/WeaponInteraction.h"

namespace Vexa::Game::Components::Detectors {

// Copies keep their switch, colliders and feedback; those inside the copied object turn to the
// copy's own parts.
}  // namespace Vexa::Game::Components::Detectors
