/*
 * Ties a collider to the physics world: the constructor adds it, the destructor removes it, and
 * changes in between are reported. A new enabled state or shape goes through ShapeChanged, while
 * the trigger flag has a notice of its own. CurrentShape passes the transform's matrix to the
 * derived class's WorldShape, which can split it with AxesOf.
 */
#include "platform/physics/Collider.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void DecomposeAxes(const glm::mat4& m, glm::mat3& axes, glm::vec3& scale) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        scale[i] = glm::length(column);
        // A column of almost no length has no direction to normalise, so the matching unit axis
        // stands in and the division by zero is avoided.
        axes[i] = scale[i] > 1e-12f ? column / scale[i] : glm::vec3(i == 0, i == 1, i == 2);
    }
}

void Collider::AxesOf(const glm::mat4& m, glm::mat3& axes, glm::vec3& scale) const {
    KeptAxes& kept = _keptAxes;
    // Bit for bit: the same numbers give the same answer.
    std::array<std::uint32_t, 9> bits;
    // Takes x, y and z of the first three columns only; the translation is left out, so moving
    // alone keeps the stored answer valid.
    for (int i = 0; i < 3; ++i) std::memcpy(&bits[3 * i], &m[i], 3 * sizeof(float));
    if (!kept.valid || bits != kept.bits) {
        DecomposeAxes(m, kept.axes, kept.scale);
        kept.bits = bits;
        kept.valid = true;
    }
    axes = kept.axes;
    scale = kept.scale;
}

Collider::Collider() { PhysicsWorld::Get().Add(this); }

Collider::~Collider() { PhysicsWorld::Get().Remove(this); }

void Collider::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    PhysicsWorld::Get().TriggerFlagChanged(this);
}

Bounds Collider::bounds() const {
    if (!PhysicsWorld::TakesPart(this)) return {};
    return CurrentShape().bounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

PhysicMaterial* Collider::material() {
    // A material no other collider holds is already this collider's own.
    if (!_sharedMaterial || _sharedMaterial.use_count() > 1)
        _sharedMaterial =
            _sharedMaterial ? std::make_shared<PhysicMaterial>(*_sharedMaterial) : std::make_shared<PhysicMaterial>();
    return _sharedMaterial.get();
}

physics::Shape Collider::CurrentShape() const {
    const Transform* t = transform();
    // Without a transform the identity matrix is used, so the local shape is taken as the world
    // shape.
    return WorldShape(t ? t->localToWorldMatrix() : glm::mat4(1.f));
}

void Collider::ShapeChanged() { PhysicsWorld::Get().MarkChanged(this); }

void Collider::SetCenterOf(glm::vec3& held, const glm::vec3& center, const char* kind) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Debug::LogError(std::string(kind) + ": the centre must be a finite vector; the old centre is kept.", this);
        return;
    }
    held = center;
    ShapeChanged();
}

}  // namespace engine
