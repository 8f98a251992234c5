/*
 * Runs ray, sphere-cast and overlap queries against the shared PhysicsWorld and passes the global
 * settings on to it. PrepareCast checks and normalises a cast; RunCast then brings the world up to
 * date, walks the candidates in the cast's Z range, filters them and hands the hits to a callback.
 * Overlaps take a similar path through RunOverlap. The public casts differ in what their callback
 * keeps: the nearest hit, a sorted list or the caller's fixed buffer.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool HitsTriggers(QueryTriggerInteraction triggers) {
    // An explicit choice by the caller wins; the world's setting counts only for UseGlobal.
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().queriesHitTriggers);
}

// Cheap tests first. Every collider the broad phase offers is still allocated (a freed one
// leaves it at once), so reading its object before the liveness test is safe.
bool Accepts(const Collider* c, int layerMask, bool hitTriggers) {
    if (!c->enabled() || (c->isTrigger() && !hitTriggers)) return false;
    const GameObject* go = c->gameObject();
    if (!go) return false;
    const int layer = go->layer();
    // The range test must come before the shift, which is undefined for a negative or too large
    // layer.
    if (layer < 0 || layer >= 32 || (layerMask & (1 << layer)) == 0) return false;
    return PhysicsWorld::TakesPart(c);
}

// The checked inputs of a cast; false (with an error logged) when they cannot be cast.
struct Cast {
    glm::vec3 origin;
    glm::vec3 direction;
    float radius;
    float maxDistance;
};

bool PrepareCast(const char* query, const glm::vec3& origin, float radius, const glm::vec3& direction,
                 float maxDistance, Cast& cast) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused as well as one too short to
    // divide by.
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f)) {
        Debug::LogError(std::string("Physics.") + query +
                        ": the origin must be finite and the direction finite and not zero; nothing is hit.");
        return false;
    }
    if (!(radius >= 0.f) || !std::isfinite(radius)) {
        Debug::LogError(std::string("Physics.") + query +
                        ": the radius must be a number of 0 or more; nothing is hit.");
        return false;
    }
    // Only NaN is an error here; an infinite distance is valid and means an unlimited cast.
    if (std::isnan(maxDistance)) {
        Debug::LogError(std::string("Physics.") + query + ": the distance is not a number; nothing is hit.");
        return false;
    }
    // A negative distance simply hits nothing, without an error.
    if (maxDistance < 0.f) return false;
    // Dividing by the length makes the hit distances world units: a direction of (0, 0, 2) with
    // distance 10 still reaches 10 units, not 20.
    cast = {origin, direction / length, radius, maxDistance};
    return true;
}

// Calls report(collider, hit, startsInside) for each accepted collider the cast touches.
template <typename Report>
void RunCast(const Cast& cast, int layerMask, QueryTriggerInteraction triggers, Report&& report) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Has to run before the candidates are walked, since they are found by where the last sync
    // placed them.
    world.SyncIfStale();
    const bool hitTriggers = HitsTriggers(triggers);
    // Infinity times a zero Z direction would be NaN, so a cast without Z movement ends at its own
    // Z. Otherwise an unlimited cast ends at plus or minus infinity. From z = 2 with direction z
    // 0.5 and distance 10 the end is 7, and radius 1 widens the range to 1 through 8.
    const float endZ =
        std::isfinite(cast.maxDistance) || cast.direction.z == 0.f
            ? cast.origin.z + cast.direction.z * (std::isfinite(cast.maxDistance) ? cast.maxDistance : 0.f)
            : (cast.direction.z > 0.f ? Physics::kInfinity : -Physics::kInfinity);
    const float zMin = std::min(cast.origin.z, endZ) - cast.radius;
    const float zMax = std::max(cast.origin.z, endZ) + cast.radius;
    // The box the cast sweeps, when it is finite, rules out most candidates cheaply.
    const bool bounded = std::isfinite(cast.maxDistance);
    Bounds swept;
    // An unlimited cast gets no box: infinity times a zero component would put NaN in its corners.
    if (bounded) {
        const glm::vec3 end = cast.origin + cast.direction * cast.maxDistance;
        swept.SetMinMax(glm::min(cast.origin, end) - glm::vec3(cast.radius),
                        glm::max(cast.origin, end) + glm::vec3(cast.radius));
    }
    world.ForEachCandidate(zMin, zMax, [&](Collider* c) {
        // A collider unchanged since the sync has its box kept: most are ruled out by it first.
        const Bounds* kept = PhysicsWorld::SyncedBoundsIfCurrent(c);
        // Returning true moves on to the next candidate.
        if (bounded && kept && !swept.Intersects(*kept)) return true;
        if (!Accepts(c, layerMask, hitTriggers)) return true;
        physics::Shape scratch;
        const physics::Shape& shape = world.ShapeNow(c, scratch);
        // Without a kept box the same rejection is made from the shape as it is now, before the
        // costlier sweep.
        if (bounded && !kept && !swept.Intersects(shape.bounds())) return true;
        physics::SweepHit sweep;
        // Sweep returns false both for a miss and for contact at the start; the overlap test tells
        // the two apart.
        if (physics::Sweep(shape, cast.origin, cast.direction, cast.radius, cast.maxDistance, sweep))
            report(c, sweep, false);
        else if (physics::OverlapSphere(shape, cast.origin, cast.radius)) report(c, sweep, true);
        return true;
    });
}

RaycastHit ToHit(Collider* c, const physics::SweepHit& sweep, bool startsInside, const glm::vec3& direction) {
    // Contact at the start has no surface point, so the hit gets a zero point, distance 0 and a
    // normal facing back along the cast.
    if (startsInside) return {c, glm::vec3(0.f), -direction, 0.f};
    return {c, sweep.point, sweep.normal, sweep.distance};
}

bool NearestHit(const char* query, const glm::vec3& origin, float radius, const glm::vec3& direction,
                RaycastHit& hitInfo, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the checks, so a refused cast or a miss never leaves an older hit in the
    // caller's variable.
    hitInfo = {};
    Cast cast;
    if (!PrepareCast(query, origin, radius, direction, maxDistance, cast)) return false;
    bool found = false;
    RunCast(cast, layerMask, triggers, [&](Collider* c, const physics::SweepHit& sweep, bool startsInside) {
        // Colliders the cast starts in are passed over, so a ray from inside one can still hit
        // what lies beyond it.
        if (startsInside) return;
        // The strict comparison keeps the first one offered when two are equally far.
        if (!found || sweep.distance < hitInfo.distance) {
            hitInfo = ToHit(c, sweep, false, cast.direction);
            found = true;
        }
    });
    return found;
}

}  // namespace

glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

void Physics::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        Debug::LogError("Physics: the gravity must be a finite vector; the old gravity is kept.");
        return;
    }
    PhysicsWorld::Get().gravity = gravity;
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be between 0 and 31; nothing changed.");
        return;
    }
    // Each pair is kept in both rows, so the order of the layers does not matter: ignoring 6 and 8
    // sets bit 8 in row 6 and bit 6 in row 8. Both must change together.
    auto& rows = PhysicsWorld::Get().ignoredLayers;
    if (ignore) {
        rows[layer1] |= 1u << layer2;
        rows[layer2] |= 1u << layer1;
    } else {
        rows[layer1] &= ~(1u << layer2);
        rows[layer2] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(false); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    // A ray is a sphere cast of radius 0, so both share one path.
    return NearestHit("Raycast", origin, 0.f, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return NearestHit("Raycast", origin, 0.f, direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return NearestHit("SphereCast", origin, radius, direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return NearestHit("Raycast", ray.origin, 0.f, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return NearestHit("SphereCast", ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Cast cast;
    if (!PrepareCast("SphereCastAll", origin, radius, direction, maxDistance, cast)) return hits;
    RunCast(cast, layerMask, triggers, [&](Collider* c, const physics::SweepHit& sweep, bool startsInside) {
        // Unlike the single-hit casts, this keeps colliders touched at the start; their distance
        // of 0 sorts them to the front.
        hits.push_back(ToHit(c, sweep, startsInside, cast.direction));
    });
    // Candidates do not arrive by distance, so they are sorted here; the stable sort leaves
    // equally distant hits in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

int Physics::SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    Cast cast;
    // An empty buffer returns before the inputs are checked, so it logs no error even for a bad
    // cast.
    if (results.empty() || !PrepareCast("SphereCastNonAlloc", origin, radius, direction, maxDistance, cast)) return 0;
    std::size_t count = 0;
    RunCast(cast, layerMask, triggers, [&](Collider* c, const physics::SweepHit& sweep, bool startsInside) {
        const RaycastHit hit = ToHit(c, sweep, startsInside, cast.direction);
        // Keep the nearest ones, in order: insert, dropping the farthest when full.
        std::size_t at = count;
        while (at > 0 && results[at - 1].distance > hit.distance) --at;
        // The buffer is full and this hit is no nearer than the ones kept, so it is dropped.
        if (at >= results.size()) return;
        // The last slot to fill: the next free one, or the final one when full, whose hit is then
        // overwritten. With three slots holding 1 and 4, a hit at 3 moves 4 to the third slot and
        // takes the second.
        const std::size_t last = std::min(count, results.size() - 1);
        for (std::size_t k = last; k > at; --k) results[k] = results[k - 1];
        results[at] = hit;
        if (count < results.size()) ++count;
    });
    return static_cast<int>(count);
}

namespace {

template <typename Report>
bool RunOverlap(const char* query, const glm::vec3& position, float radius, int layerMask,
                QueryTriggerInteraction triggers, Report&& report) {
    // The negated comparison refuses a NaN radius too.
    if (!IsFinite(position) || !(radius >= 0.f) || !std::isfinite(radius)) {
        Debug::LogError(std::string("Physics.") + query +
                        ": the position must be finite and the radius a number of 0 or more; nothing is found.");
        return false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfStale();
    const bool hitTriggers = HitsTriggers(triggers);
    // The candidates cover only a range along Z, so the exact shape test below is still needed for
    // X and Y.
    world.ForEachCandidate(position.z - radius, position.z + radius, [&](Collider* c) {
        if (!Accepts(c, layerMask, hitTriggers)) return true;
        physics::Shape scratch;
        if (!physics::OverlapSphere(world.ShapeNow(c, scratch), position, radius)) return true;
        // The callback decides whether the walk goes on; false ends it.
        return report(c);
    });
    // True means that the query ran, not that it found something.
    return true;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    RunOverlap("OverlapSphere", position, radius, layerMask, triggers, [&](Collider* c) {
        // Kept in the order the world offers them, not sorted by distance.
        found.push_back(c);
        return true;
    });
    return found;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // Needed because the callback writes before it checks for room.
    if (results.empty()) return 0;
    std::size_t count = 0;
    RunOverlap("OverlapSphereNonAlloc", position, radius, layerMask, triggers, [&](Collider* c) {
        results[count++] = c;
        // Ends the search as soon as the buffer is full, so with more matches than slots the ones
        // kept are the first found, not the nearest.
        return count < results.size();
    });
    return static_cast<int>(count);
}

}  // namespace engine
