/*
 * Takes the object's own rigid body when none is assigned and, if set to explode on start, pushes
 * it once with an explosion force.
 */
#include "game/track/ExplosionForceApplier.h"

#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Collectibles {

void ExplosionForceApplier::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void ExplosionForceApplier::Start() {
    if (autoExplodeOnStart) ApplyExplosionForce();
}

void ExplosionForceApplier::ApplyExplosionForce() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // Gravity and constraints are changed before the push, since a frozen axis would not respond
    // to it.
    body->SetUseGravity(true);
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->AddExplosionForce(explosionForce, transform()->position() + explosionPosition, explosionRadius,
                            upwardsModifier, forceMode);
}

}  // namespace Vexa::Game::Components::Collectibles
