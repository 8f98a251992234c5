// Shape maths behind the colliders: world-space shapes, overlap tests and swept-sphere casts.
// Every shape is a core (point, segment or box) grown by a radius, so a sphere cast against a
// shape is a ray cast against the shape grown by the cast radius.
#pragma once
#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"

namespace engine::physics {

struct Shape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    glm::vec3 a{0.f};     // sphere and box centre; capsule segment start
    glm::vec3 b{0.f};     // capsule segment end
    float radius = 0.f;   // sphere and capsule
    glm::mat3 axes{1.f};  // box: unit axes as columns
    glm::vec3 half{0.f};  // box half extents along its axes

    Bounds bounds() const;
    // The point of the core (centre, segment or solid box) nearest to p.
    glm::vec3 ClosestCorePoint(const glm::vec3& p) const;
    float coreRadius() const { return kind == Kind::Box ? 0.f : radius; }
};

Shape MakeSphere(const glm::vec3& centre, float radius);
Shape MakeCapsule(const glm::vec3& from, const glm::vec3& to, float radius);
Shape MakeBox(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half);

bool Overlap(const Shape& s, const Shape& t);
bool OverlapSphere(const Shape& s, const glm::vec3& centre, float radius);

// A sphere of the given radius (0 for a ray) swept from origin along the unit direction.
// Returns the first distance in [0, maxDistance] at which it touches the shape, with the contact
// point on the shape's surface and the normal pointing back at the swept sphere. False when it
// misses or when it already touches the shape at the start (callers decide what that means).
struct SweepHit {
    float distance = 0.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
};
bool Sweep(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
           SweepHit& hit);

}  // namespace engine::physics
