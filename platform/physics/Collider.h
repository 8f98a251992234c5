// A collider: the shape of a game object for trigger contacts and physics queries. Sphere, box
// and capsule colliders derive from it. A collider takes part while it is enabled and its object
// is active; a Rigidbody on its object or a parent is its attached body.
//
// Trigger contacts, found after each fixed step: two colliders touch as a pair when at least one
// is a trigger, at least one has a body (two colliders of one body never pair) and the collision
// matrix lets their layers meet. A pair raises OnTriggerEnter in the first step it touches,
// OnTriggerStay in every later step, and OnTriggerExit in the first step it no longer does, which
// includes a collider being disabled, its object deactivated or its body removed. A destroyed
// collider ends its pairs without any callback, so no handler ever receives a destroyed
// collider. Each call goes to every active, enabled behaviour of the collider's object and, for
// a collider under its body's object, of that object too.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // The world-space box around the shape now; empty (zero size at the origin) while the
    // collider is disabled or its object inactive.
    Bounds bounds() const;
    // The Rigidbody on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;

    // Materials: the shared one is the same object for every collider it is given to; material()
    // gives this collider its own copy (made from the shared one on first use) and returns it.
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { _sharedMaterial = std::move(material); }
    PhysicMaterial* material();
    void SetMaterial(std::shared_ptr<PhysicMaterial> material) { SetSharedMaterial(std::move(material)); }

    // The shape in world space for the given local-to-world matrix (scale included).
    virtual physics::Shape WorldShape(const glm::mat4& localToWorld) const = 0;
    // The shape in world space now.
    physics::Shape CurrentShape() const;

    bool operator==(const Collider&) const = default;

protected:
    Collider();
    // Tells the broad phase that the shape changed.
    void ShapeChanged();
    // Takes a new centre and tells the broad phase; one that is not finite is refused with an
    // error naming the collider's kind, and the old centre is kept.
    void SetCenterOf(glm::vec3& held, const glm::vec3& center, const char* kind);
    // DecomposeAxes of the matrix, kept for the last linear part it was asked for (a collider
    // that only moves has the same one step after step).
    void AxesOf(const glm::mat4& localToWorld, glm::mat3& axes, glm::vec3& scale) const;

private:
    friend class PhysicsWorld;
    bool _enabled = true;
    bool _isTrigger = false;
    std::shared_ptr<PhysicMaterial> _sharedMaterial;

    // Kept by the physics world.
    Transient<std::uint64_t> _serial{0};
    Transient<std::size_t> _registryIndex{0};
    Transient<std::size_t> _activeIndex{0};
    Transient<std::uint32_t> _queryStamp{0};
    Transient<bool> _inCells{false};     // taking part at the last sync: in the cells and the active list
    Transient<bool> _changed{false};     // in the world's list of colliders to look at in the next sync
    Transient<bool> _awaitsBody{false};  // in the world's list of colliders whose body is looked up next
    Transient<physics::Shape> _syncedShape;
    Transient<Bounds> _syncedBounds;
    // The cells along Z the synced box covers, unless it is in the wide list.
    Transient<long> _cell0{0};
    Transient<long> _cell1{0};
    Transient<bool> _wideCells{true};
    Transient<Rigidbody*> _syncedBody{nullptr};
    Transient<std::uint64_t> _bodyEpoch{0};   // the world's body epoch when _syncedBody was found
    Transient<std::uint64_t> _chainStamp{0};  // the newest hierarchy stamp above it then
    // As a trigger-pair searcher: the candidates whose box met its own at its last search, the
    // search count that is kept for, and from which side it searched.
    Transient<std::vector<Collider*>> _touching;
    Transient<std::uint64_t> _touchingAt{0};
    Transient<bool> _touchingFromTriggers{false};
    // AxesOf's last linear part and its answer.
    struct KeptAxes {
        bool valid = false;
        std::array<std::uint32_t, 9> bits{};  // of the three columns' x, y, z
        glm::mat3 axes{1.f};
        glm::vec3 scale{1.f};
    };
    mutable Transient<KeptAxes> _keptAxes;
};

// Splits a local-to-world matrix into unit axes and their scales.
void DecomposeAxes(const glm::mat4& m, glm::mat3& axes, glm::vec3& scale);

}  // namespace engine
