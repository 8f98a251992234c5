// The physics module's state behind Collider, Rigidbody and Physics: the registries, the broad
// phase (cells along Z), the settings and the trigger pairs. The fixed step runs from the App's
// FixedPhysics phase: dynamic bodies move, the broad phase takes up the colliders that changed,
// then trigger enter / stay / exit go out. Only this module's files include this header.
//
// A collider changes when its transform or one above it moves while it takes part (the
// transforms' move mark), its object becomes active or inactive, it dies, or its shape or enabled
// flag is set: only those are looked at in a sync, and only those that left their cells move in
// the broad phase.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace engine {

class Rigidbody;

class PhysicsWorld {
public:
    // The one world; the first call registers the frame-loop and reset hooks.
    static PhysicsWorld& Get();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    // Back into the steps: a body that was passed by (its object inactive, or kinematic) may move.
    void WakeBody(Rigidbody* body);

    // Settings.
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> ignoredLayers{};  // bit j of row i: layers i and j ignore each other
    bool LayersCollide(int a, int b) const;

    // Broad phase.
    // The collider is looked at again in the next sync, which the next query makes.
    void MarkChanged(Collider* collider) {
        if (collider->_changed) return;
        collider->_changed = true;
        _toLookAt.push_back(collider);
    }
    // A collider's trigger flag was set: the sides the trigger pairs are looked for from are taken again.
    void TriggerFlagChanged(Collider* collider);
    // Before each query: every change since the last sync is taken up, so a query sees each
    // collider as it stands then.
    void SyncIfStale() {
        if (!_toLookAt.empty()) Sync(false);
    }
    void Sync(bool withBodies);
    // Calls visit(collider) once for each collider that may lie between zMin and zMax (taking
    // part at the last sync); the caller tests the current shape. Sync first (SyncIfStale).
    template <typename Visit>
    void ForEachCandidate(float zMin, float zMax, Visit&& visit);
    // Once each for the colliders placed in a synced collider's own cells and the wide ones
    // (for a wide one, those ForEachCandidate gives for its box): while every collider is
    // synced, any whose synced box meets its own is among them.
    template <typename Visit>
    void ForEachInOwnCells(const Collider* collider, Visit&& visit);
    // Enabled, live and on an active object.
    static bool TakesPart(const Collider* collider);
    static bool AnyTakesPart(const GameObject* object);  // a collider of the object does
    // The collider's shape now: the synced one while it has not changed since, else computed
    // into scratch.
    const physics::Shape& ShapeNow(const Collider* collider, physics::Shape& scratch) const;
    // The synced box while the collider has not changed since (the box of ShapeNow then), else null.
    static const Bounds* SyncedBoundsIfCurrent(const Collider* collider) {
        return collider->_inCells && !collider->_changed ? &collider->_syncedBounds : nullptr;
    }

    // The fixed step.
    void Step(float dt);
    void Reset();

    static constexpr float kCellSize = 4.f;
    static constexpr std::size_t kBuckets = 1024;  // cells hash into these by index

private:
    PhysicsWorld() = default;
    void Integrate(float dt);
    void FindTriggerPairs();
    void DispatchTriggers();
    void Forget(Collider* collider);
    static bool CellRange(const Bounds& box, long& c0, long& c1);
    // The colliders of cells c0 to c1 (of every bucket when all), then the wide ones, each once.
    template <typename Visit>
    void VisitCells(bool all, long c0, long c1, Visit& visit);
    static std::uint64_t ChainStamp(const Collider* collider);
    // Takes up one changed collider: in or out of the cells, its shape and (with bodies) its body.
    void Refresh(Collider* collider, bool withBodies);
    void LookUpBody(Collider* collider);
    static bool BodyDue(const Collider* collider, std::uint64_t epoch);
    static bool Before(const Collider* collider, std::size_t index);  // registry order
    void Place(Collider* collider);                                   // into the cells its synced box covers
    void Unplace(Collider* collider);                                 // out of the cells it was placed in
    void TakeOut(Collider* collider);                                 // out of the cells and the active list
    // Notes a change in the cells of a placed collider (its shape, flags or body, or it came or
    // went): searches there look again at their next step.
    void Touch(const Collider* collider);
    // Whether the searcher may test its kept candidates again (see FindTriggerPairs).
    bool KeptTouching(const Collider* searcher, bool fromTriggers) const;
    // The collider's attachedRigidbody, looked up through the objects that hold a body (taken
    // once a sync) so the parents' other components are not searched.
    Rigidbody* BodyOf(const Collider* collider);

    // Pairs are keyed by the colliders' serials, lower first, so lists sort and compare.
    struct Pair {
        std::uint64_t keyA, keyB;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
        bool operator==(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
    };
    enum class Contact { Enter, Stay, Exit };
    struct Event {
        Contact kind;
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
    };
    void Deliver(Contact kind, Collider* self, Rigidbody* selfBody, Collider* other);

    static constexpr long kMaxCellsPerCollider = 32;  // longer colliders go to the wide list

    // Registered colliders; registered bodies, each with a flag: 0 when its object was inactive at
    // the last look and has not become active since (the steps pass it by), else 1.
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<unsigned char> _bodyAwake;
    std::vector<Rigidbody*> _awakeBodies;  // those flagged 1, in no order
    // The watchers: an object of a collider or body went active or inactive, a watched transform
    // (one holding a collider) or one above it moved, a part died.
    static void ActivityChanged(GameObject* object);
    static void Moved(Transform* transform);
    static void Died(Component* part);
    // Whether the body can be passed by until its object becomes active again (watching the object).
    static bool Sleeps(const Component* part);
    std::unordered_set<const GameObject*> _bodyHolders;  // objects that held a body when taken
    std::uint64_t _bodyHoldersEpoch = 0;                 // the body epoch they were taken at
    bool _bodyHoldersPartial = false;                    // a live body was on no object then
    std::uint64_t _nextSerial = 1;
    std::uint64_t _bodyEpoch = 1;  // changes whenever a body is added or removed
    // Every taking-part collider's body is looked at again in a sync with bodies while the epoch
    // differs from the one last looked at, a body died, or a lookup found a body on no object.
    std::uint64_t _bodiesCheckedEpoch = 1;
    bool _bodyDied = false;
    bool _bodiesUnsettled = false;
    std::uint32_t _queryStamp = 0;
    bool _stepping = false;
    std::vector<Collider*> _toLookAt;                       // changed since the last sync
    std::vector<Collider*> _bodyPending;                    // taken up without bodies, their body not yet current
    std::array<std::vector<Collider*>, kBuckets> _buckets;  // each in registry order
    std::vector<Collider*> _wide;
    std::vector<Collider*> _active;  // taking part at the last sync
    // The triggers and the colliders with a body among _active, in its order; taken again once
    // _active, a synced body or a trigger flag changed.
    std::vector<Collider*> _activeTriggers;
    std::vector<Collider*> _activeWithBodies;
    bool _sidesChanged = true;
    // Trigger searches done; the last one at which each bucket of cells (and the wide list) saw a
    // change.
    std::uint64_t _findings = 1;
    std::array<std::uint64_t, kBuckets> _bucketTouchedAt{};
    std::uint64_t _wideTouchedAt = 0;
    std::vector<Pair> _pairs;  // touching after the last step
    std::vector<Pair> _found;  // this step's, before they replace _pairs
    std::vector<Event> _events;
    std::vector<Component*> _dispatchScratch;
};

inline long CellOf(float z) { return static_cast<long>(std::floor(z / PhysicsWorld::kCellSize)); }
inline std::size_t BucketOf(long cell) {
    constexpr long n = static_cast<long>(PhysicsWorld::kBuckets);
    return static_cast<std::size_t>(((cell % n) + n) % n);
}

template <typename Visit>
void PhysicsWorld::VisitCells(bool all, long c0, long c1, Visit& visit) {
    const std::uint32_t stamp = ++_queryStamp;
    auto offer = [&](Collider* c) {
        if (c->_queryStamp == stamp) return true;
        c->_queryStamp = stamp;
        return visit(c);
    };
    if (all) {
        for (auto& bucket : _buckets)
            for (Collider* c : bucket)
                if (!offer(c)) return;
    } else {
        for (long cell = c0; cell <= c1; ++cell) {
            for (Collider* c : _buckets[BucketOf(cell)])
                if (!offer(c)) return;
        }
    }
    for (Collider* c : _wide)
        if (!offer(c)) return;
}

template <typename Visit>
void PhysicsWorld::ForEachCandidate(float zMin, float zMax, Visit&& visit) {
    // One cell of slack on each side: a margin for boxes that end near the range's cell borders
    // (every query syncs first, so no collider moved since).
    const bool finite = std::isfinite(zMin) && std::isfinite(zMax) && std::abs(zMin) < 1e9f && std::abs(zMax) < 1e9f;
    const long c0 = finite ? CellOf(zMin) - 1 : 0;
    const long c1 = finite ? CellOf(zMax) + 1 : 0;
    VisitCells(!finite || c1 - c0 + 1 >= static_cast<long>(kBuckets), c0, c1, visit);
}

template <typename Visit>
void PhysicsWorld::ForEachInOwnCells(const Collider* collider, Visit&& visit) {
    // Boxes that meet along Z share a cell, as cells follow Z in order.
    const Bounds& box = collider->_syncedBounds;
    if (collider->_wideCells) ForEachCandidate(box.min().z, box.max().z, visit);
    else VisitCells(false, collider->_cell0, collider->_cell1, visit);
}

}  // namespace engine
