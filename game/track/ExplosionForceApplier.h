// Pushes its own rigid body with an explosion force when it starts (when set to), freeing the
// body to fall: a loose part thrown off where it appears.
#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace Vexa::Game::Components::Collectibles {

class ExplosionForceApplier final : public engine::Cloneable<ExplosionForceApplier, engine::Behaviour> {
public:
    bool operator==(const ExplosionForceApplier&) const = default;

    // Scene values.
    float explosionForce = 1000.f;
    float explosionRadius = 5.f;
    float upwardsModifier = 0.5f;
    engine::ForceMode forceMode = engine::ForceMode::Impulse;
    // From the object's world position.
    glm::vec3 explosionPosition{0.f};
    bool autoExplodeOnStart = false;
    // An authoring aid in the editor only.
    bool drawGizmo = true;
    engine::Ref<engine::Rigidbody> rb;

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyExplosionForce();
};

}  // namespace Vexa::Game::Components::Collectibles
