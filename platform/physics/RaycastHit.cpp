/*
 * Resolves a hit to the body its collider is attached to, falling back to the collider's own
 * transform when there is none.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
