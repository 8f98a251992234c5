/*
 * Keeps a body's settings and motion and turns forces into changes of velocity; the pose itself
 * lives in the transform. Force and Acceleration add up in the pending accelerations until the
 * fixed step uses them, while Impulse and VelocityChange go straight into the velocities. Setting
 * a velocity or the constraints, or adding a force or torque, ends in ApplyConstraintsToVelocity,
 * so a frozen axis stays at zero in both places.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// True means the value was refused and logged, so the caller must return before storing it: one
// NaN in a velocity would spread through each later sum.
bool RefuseNonFinite(const glm::vec3& v, const char* what, const Object* context) {
    if (IsFinite(v)) return false;
    Debug::LogError(std::string("Rigidbody: ") + what + " is not a finite vector; it is ignored.", context);
    return true;
}

}  // namespace

Rigidbody::Rigidbody() { PhysicsWorld::Get().Add(this); }

// The registry holds plain pointers, so a body must leave it before its memory goes.
Rigidbody::~Rigidbody() { PhysicsWorld::Get().Remove(this); }

void Rigidbody::SetMass(float mass) {
    // Zero is refused because AddForce divides by the mass, and AddTorque by the inertia made from
    // it.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody: the mass must be a number above 0; the old mass is kept.", this);
        return;
    }
    _mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        Debug::LogError("Rigidbody: the drag must be a number of 0 or more; the old drag is kept.", this);
        return;
    }
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        Debug::LogError("Rigidbody: the angular drag must be a number of 0 or more; the old value is kept.", this);
        return;
    }
    _angularDrag = drag;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    // The steps may have passed the body by while it was kinematic; without this it could stay out
    // of them.
    if (!kinematic) PhysicsWorld::Get().WakeBody(this);
    // Pushes still waiting are dropped whichever way the flag is set, even to its old value; the
    // velocities are kept.
    _pendingAcceleration = glm::vec3(0.f);
    _pendingAngularAcceleration = glm::vec3(0.f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    // Motion on a newly frozen axis is lost at once, and unfreezing it later does not bring it
    // back.
    ApplyConstraintsToVelocity();
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (RefuseNonFinite(velocity, "the velocity", this)) return;
    _velocity = velocity;
    ApplyConstraintsToVelocity();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (RefuseNonFinite(velocity, "the angular velocity", this)) return;
    _angularVelocity = velocity;
    ApplyConstraintsToVelocity();
}

glm::vec3 Rigidbody::position() const { return transform() ? transform()->position() : glm::vec3(0.f); }

// The glm constructor takes w first, so a body with no transform reports the identity rotation.
glm::quat Rigidbody::rotation() const { return transform() ? transform()->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f); }

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (RefuseNonFinite(position, "the position", this) || !transform()) return;
    transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        Debug::LogError("Rigidbody: the rotation is not a finite quaternion; it is ignored.", this);
        return;
    }
    if (!transform()) return;
    transform()->SetRotation(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic || RefuseNonFinite(force, "the force", this)) return;
    switch (mode) {
        // With a mass of 2, a force of 10 adds an acceleration of 5 here; the same 10 as an
        // Impulse adds 5 to the velocity at once.
        case ForceMode::Force: _pendingAcceleration += force / _mass; break;
        case ForceMode::Acceleration: _pendingAcceleration += force; break;
        case ForceMode::Impulse: _velocity += force / _mass; break;
        case ForceMode::VelocityChange: _velocity += force; break;
    }
    ApplyConstraintsToVelocity();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic || RefuseNonFinite(torque, "the torque", this)) return;
    switch (mode) {
        // Inertia takes the place of mass: a mass of 2 gives 0.2, so a torque of 1 adds 5.
        case ForceMode::Force: _pendingAngularAcceleration += torque / inertia(); break;
        case ForceMode::Acceleration: _pendingAngularAcceleration += torque; break;
        case ForceMode::Impulse: _angularVelocity += torque / inertia(); break;
        case ForceMode::VelocityChange: _angularVelocity += torque; break;
    }
    ApplyConstraintsToVelocity();
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (_isKinematic) return;
    if (!std::isfinite(explosionForce) || !std::isfinite(explosionRadius) || !std::isfinite(upwardsModifier) ||
        !IsFinite(explosionPosition)) {
        Debug::LogError("Rigidbody: AddExplosionForce was given a value that is not a finite number; it is ignored.",
                        this);
        return;
    }
    const glm::vec3 body = position();
    // Falloff uses the true explosion point; only the direction is measured from the lowered one.
    const float distance = glm::length(body - explosionPosition);
    float falloff = 1.f;
    if (explosionRadius > 0.f) {
        if (distance > explosionRadius) return;
        // With a force of 100 and a radius of 10, a body 4 away gets a falloff of 0.6, so 60 is
        // applied.
        falloff = 1.f - distance / explosionRadius;
    }
    glm::vec3 from = explosionPosition;
    from.y -= upwardsModifier;
    glm::vec3 direction = body - from;
    const float length = glm::length(direction);
    // A body practically at the lowered point has no usable direction, and dividing by the length
    // could give NaN, so it is pushed straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.f, 1.f, 0.f);
    // AddForce applies the mode, so mass counts for Force and Impulse but not for the other two.
    AddForce(direction * (explosionForce * falloff), mode);
}

// The pending acceleration is cleared along with the velocity, or the next step could set a frozen
// axis moving again.
void Rigidbody::ApplyConstraintsToVelocity() {
    using C = RigidbodyConstraints;
    if (HasAny(_constraints, C::FreezePositionX)) _velocity.x = _pendingAcceleration.x = 0.f;
    if (HasAny(_constraints, C::FreezePositionY)) _velocity.y = _pendingAcceleration.y = 0.f;
    if (HasAny(_constraints, C::FreezePositionZ)) _velocity.z = _pendingAcceleration.z = 0.f;
    if (HasAny(_constraints, C::FreezeRotationX)) _angularVelocity.x = _pendingAngularAcceleration.x = 0.f;
    if (HasAny(_constraints, C::FreezeRotationY)) _angularVelocity.y = _pendingAngularAcceleration.y = 0.f;
    if (HasAny(_constraints, C::FreezeRotationZ)) _angularVelocity.z = _pendingAngularAcceleration.z = 0.f;
}

}  // namespace engine
