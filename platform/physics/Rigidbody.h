// A body that the physics step moves. A dynamic body falls with gravity, is slowed by drag and
// moves by its velocity each fixed step; a kinematic body is moved only by its transform (or
// MovePosition) and takes no forces. Solid bodies pass through each other: contacts are only
// reported through triggers.
#pragma once
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"

namespace engine {

enum class ForceMode {
    Force,           // mass-dependent, over the next fixed step
    Acceleration,    // mass-independent, over the next fixed step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Freezes, in world axes, movement or rotation that the physics step would otherwise apply.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

class Rigidbody : public Cloneable<Rigidbody, Component> {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Body settings. A mass, drag or angular drag that is negative (or a mass of 0) or not a
    // number is refused with an error.
    float mass() const { return _mass; }
    void SetMass(float mass);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use) { _useGravity = use; }
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Motion, in world space: metres per second and radians per second.
    glm::vec3 velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& velocity);

    // The pose is the object's transform; moving it is immediate. Here, as for the motion and the
    // forces, a value that is not finite is refused with an error.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Forces on a dynamic body; a kinematic body ignores them. Impulse and VelocityChange change
    // the velocity at once, Force and Acceleration during the next fixed step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from the explosion point with a force that falls linearly from full at
    // the point to zero at the radius (a radius of 0 pushes with full force at any distance);
    // upwardsModifier lowers the point the direction is measured from, lifting the body.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool operator==(const Rigidbody&) const = default;

private:
    friend class PhysicsWorld;
    void ApplyConstraintsToVelocity();
    float inertia() const { return _mass * kInertiaPerMass; }

    // Rotation responds as a solid sphere of radius 0.5 m would.
    static constexpr float kInertiaPerMass = 0.1f;

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    glm::vec3 _velocity{0.f};
    glm::vec3 _angularVelocity{0.f};
    Transient<glm::vec3> _pendingAcceleration{0.f};  // from Force and Acceleration, used by the next step
    Transient<glm::vec3> _pendingAngularAcceleration{0.f};
    Transient<std::size_t> _registryIndex{0};
};

}  // namespace engine
