// The physics settings and scene queries. Queries see every enabled collider on an active object
// as it stands at the moment of the query: each query first brings the broad phase up to date
// with whatever changed since the last one (moves, activity, enabled flags, shapes, colliders
// added or destroyed). SyncTransforms does the same at once.
// Casts ignore colliders they start inside, except SphereCastAll and SphereCastNonAlloc, which
// report them with distance 0, point (0, 0, 0) and the normal opposite to the direction.
#pragma once
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
struct Ray;  // platform/engine/Camera.h

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Settings, back to their defaults on reset.
    static glm::vec3 gravity();  // (0, -9.81, 0)
    static void SetGravity(const glm::vec3& gravity);
    static bool queriesHitTriggers();  // true
    static void SetQueriesHitTriggers(bool hit);
    // The collision matrix: pairs of layers whose colliders raise no trigger contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static void SyncTransforms();

    // Ray casts: the nearest collider hit along the direction within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The same along a ray (a camera's ray through a screen point, say).
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sphere casts: a sphere of the radius swept along the direction.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider hit, nearest first.
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hits that fit in results, nearest first; returns how many were written. Never
    // allocates.
    static int SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders touching the sphere, as many as fit in results; returns how many were written
    // (results.size() when more touch it). Never allocates.
    static int OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
