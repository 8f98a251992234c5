#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/LoopCast.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/engine/ActivityWatch.h"
#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = [] {
        // Lives until the process exits: colliders unregister in their destructors.
        auto* w = &ProcessState::Keep(std::unique_ptr<PhysicsWorld>(new PhysicsWorld()));
        App::AddHook(ePhase::FixedPhysics, [w] { w->Step(Time::fixedDeltaTime()); });
        App::AddResetHook([w] { w->Reset(); });
        SetActivityWatcher(&PhysicsWorld::ActivityChanged);
        SetDeathWatcher(&PhysicsWorld::Died);
        Transform::SetMoveWatcher(&PhysicsWorld::Moved);
        return w;
    }();
    return *world;
}

void PhysicsWorld::Add(Collider* collider) {
    collider->_serial = _nextSerial++;
    collider->_registryIndex = _colliders.size();
    _colliders.push_back(collider);
    MarkChanged(collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    Forget(collider);
    const std::size_t index = collider->_registryIndex;
    if (index < _colliders.size() && _colliders[index] == collider) {
        // The last one takes its place, and its place in the cells follows its new index.
        Collider* last = _colliders.back();
        _colliders.pop_back();
        if (last != collider) {
            if (last->_inCells) Unplace(last);
            last->_registryIndex = index;
            _colliders[index] = last;
            if (last->_inCells) Place(last);
        }
    }
}

void PhysicsWorld::Add(Rigidbody* body) {
    ++_bodyEpoch;
    body->_registryIndex = _bodies.size();
    _bodies.push_back(body);
    _bodyAwake.push_back(1);
    _awakeBodies.push_back(body);
}

void PhysicsWorld::Remove(Rigidbody* body) {
    ++_bodyEpoch;
    const std::size_t index = body->_registryIndex;
    if (index < _bodies.size() && _bodies[index] == body) {
        if (_bodyAwake[index]) std::erase(_awakeBodies, body);
        _bodies[index] = _bodies.back();
        _bodyAwake[index] = _bodyAwake.back();
        _bodies[index]->_registryIndex = index;
        _bodies.pop_back();
        _bodyAwake.pop_back();
    }
    for (Collider* c : _active)
        if (c->_syncedBody == body) {
            c->_syncedBody = nullptr;
            _sidesChanged = true;
            Touch(c);
        }
    for (Event& e : _events) {
        if (e.bodyA == body) e.bodyA = nullptr;
        if (e.bodyB == body) e.bodyB = nullptr;
    }
}

// A freed collider leaves every list at once, without callbacks.
void PhysicsWorld::Forget(Collider* collider) {
    if (collider->_inCells) TakeOut(collider);
    if (collider->_changed) std::erase(_toLookAt, collider);
    if (collider->_awaitsBody) std::erase(_bodyPending, collider);
    auto involves = [collider](const auto& p) { return p.a == collider || p.b == collider; };
    std::erase_if(_pairs, involves);
    std::erase_if(_found, involves);
    std::erase_if(_events, involves);
}

// The cells a box covers along Z; false when it belongs to the wide list instead.
bool PhysicsWorld::CellRange(const Bounds& box, long& c0, long& c1) {
    const float lo = box.min().z, hi = box.max().z;
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > kCellSize * kMaxCellsPerCollider || std::abs(lo) > 1e9f)
        return false;
    c0 = CellOf(lo);
    c1 = CellOf(hi);
    return c1 - c0 + 1 <= kMaxCellsPerCollider;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (ignoredLayers[a] & (1u << b)) == 0;
}

bool PhysicsWorld::Sleeps(const Component* part) {
    if (!IsLive(part)) return true;  // the dead never come back
    GameObject* go = part->gameObject();
    if (!go || go->activeInHierarchy()) return false;
    if (IsLive(go)) WatchActivity(go);
    return true;
}

void PhysicsWorld::ActivityChanged(GameObject* go) {
    PhysicsWorld& w = Get();
    const bool active = go->activeInHierarchy();
    for (Component* part : go->components()) {
        if (auto* c = ComponentCast<Collider>(part)) {
            w.MarkChanged(c);
        } else if (auto* body = ComponentCast<Rigidbody>(part); body && active) {
            w.WakeBody(body);
        }
    }
}

void PhysicsWorld::Moved(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go) return;
    PhysicsWorld& w = Get();
    for (Component* part : go->components())
        if (auto* c = LoopCast<Collider>(part)) w.MarkChanged(c);
}

void PhysicsWorld::Died(Component* part) {
    PhysicsWorld& w = Get();
    if (auto* c = ComponentCast<Collider>(part)) w.MarkChanged(c);
    else if (ComponentCast<Rigidbody>(part)) w._bodyDied = true;
}

void PhysicsWorld::WakeBody(Rigidbody* body) {
    const std::size_t i = body->_registryIndex;
    if (i < _bodies.size() && _bodies[i] == body && !_bodyAwake[i]) {
        _bodyAwake[i] = 1;
        _awakeBodies.push_back(body);
    }
}

bool PhysicsWorld::TakesPart(const Collider* c) {
    if (!IsLive(c) || !c->_enabled) return false;
    const GameObject* go = c->gameObject();
    return go && go->activeInHierarchy();
}

void PhysicsWorld::Sync(bool withBodies) {
    const bool allBodiesDue = withBodies && (_bodiesCheckedEpoch != _bodyEpoch || _bodyDied || _bodiesUnsettled);
    if (withBodies) _bodiesUnsettled = false;
    if (!_toLookAt.empty()) {
        for (std::size_t i = 0; i < _toLookAt.size(); ++i) {
            Collider* c = _toLookAt[i];
            c->_changed = false;
            Refresh(c, withBodies);
        }
        _toLookAt.clear();
        // Moves from here on mark the transforms again.
        Transform::NextMoveEpoch();
    }
    if (!withBodies) return;
    // Colliders taken up by a sync without bodies get theirs now, as do all when bodies changed.
    for (Collider* c : _bodyPending) {
        c->_awaitsBody = false;
        if (c->_inCells && (BodyDue(c, _bodyEpoch) || ChainStamp(c) != c->_chainStamp)) LookUpBody(c);
    }
    _bodyPending.clear();
    if (allBodiesDue) {
        for (Collider* c : _active)
            if (BodyDue(c, _bodyEpoch)) LookUpBody(c);
        _bodiesCheckedEpoch = _bodyEpoch;
        _bodyDied = false;
    }
}

void PhysicsWorld::Refresh(Collider* c, bool withBodies) {
    GameObject* go = IsLive(c) ? c->gameObject() : nullptr;
    // From now on its object's activity is heard of.
    if (go) WatchActivity(go);
    if (!TakesPart(c)) {
        if (c->_inCells) TakeOut(c);
        // Where it stands matters again only once it takes part, and that marks it by itself (its
        // object's activity, its enabled flag): its transform's moves are heard of while a
        // collider there takes part.
        if (go) c->transform()->SetMoveWatched(AnyTakesPart(go));
        return;
    }
    if (go) c->transform()->SetMoveWatched(true);
    const bool wasIn = c->_inCells;
    c->_syncedShape = c->CurrentShape();
    c->_syncedBounds = c->_syncedShape.bounds();
    long a0 = 0, a1 = 0;
    const bool wideNow = !CellRange(c->_syncedBounds, a0, a1);
    // Out of the cells it was kept in, when they are not the ones its new box covers.
    const bool moves = wasIn && (wideNow != c->_wideCells || (!wideNow && (a0 != c->_cell0 || a1 != c->_cell1)));
    if (moves) Unplace(c);
    c->_cell0 = a0;
    c->_cell1 = a1;
    c->_wideCells = wideNow;
    if (!wasIn) {
        c->_inCells = true;
        c->_activeIndex = _active.size();
        _active.push_back(c);
        _sidesChanged = true;
        Place(c);
    } else if (moves) {
        Place(c);
    } else {
        Touch(c);  // a new shape in the same cells
    }
    if (withBodies) {
        // Its body follows the objects above it, not where they stand: one whose chain of parents
        // has no newer hierarchy stamp keeps it.
        if (BodyDue(c, _bodyEpoch) || ChainStamp(c) != c->_chainStamp) LookUpBody(c);
    } else if (!c->_awaitsBody && (BodyDue(c, _bodyEpoch) || ChainStamp(c) != c->_chainStamp)) {
        // Looked up in the next sync with bodies (once, however often it is taken up before).
        c->_awaitsBody = true;
        _bodyPending.push_back(c);
    }
}

bool PhysicsWorld::AnyTakesPart(const GameObject* go) {
    for (Component* part : go->components())
        if (auto* c = LoopCast<Collider>(part); c && TakesPart(c)) return true;
    return false;
}

bool PhysicsWorld::BodyDue(const Collider* c, std::uint64_t epoch) {
    return c->_bodyEpoch != epoch || (c->_syncedBody && !IsLive(c->_syncedBody));
}

void PhysicsWorld::LookUpBody(Collider* c) {
    Rigidbody* body = BodyOf(c);
    if (body != c->_syncedBody) {
        _sidesChanged = true;
        if (c->_inCells) Touch(c);
    }
    c->_syncedBody = body;
    c->_chainStamp = ChainStamp(c);
    // A body not yet on an object may turn up above it without a new epoch: look again then.
    c->_bodyEpoch = _bodyHoldersPartial ? 0 : _bodyEpoch;
    if (_bodyHoldersPartial) _bodiesUnsettled = true;
}

// Each list is kept in registry order, so a query meets the colliders in the same order however
// they came in.
bool PhysicsWorld::Before(const Collider* c, std::size_t index) { return c->_registryIndex.get() < index; }

void PhysicsWorld::Touch(const Collider* c) {
    if (c->_wideCells) {
        _wideTouchedAt = _findings;
        return;
    }
    for (long cell = c->_cell0; cell <= c->_cell1; ++cell) _bucketTouchedAt[BucketOf(cell)] = _findings;
}

bool PhysicsWorld::KeptTouching(const Collider* x, bool fromTriggers) const {
    if (x->_touchingAt != _findings || x->_touchingFromTriggers != fromTriggers || x->_wideCells ||
        _wideTouchedAt >= _findings)
        return false;
    for (long cell = x->_cell0; cell <= x->_cell1; ++cell)
        if (_bucketTouchedAt[BucketOf(cell)] >= _findings) return false;
    return true;
}

void PhysicsWorld::Place(Collider* c) {
    Touch(c);
    auto insert = [c](std::vector<Collider*>& list) {
        list.insert(std::lower_bound(list.begin(), list.end(), c->_registryIndex.get(), &Before), c);
    };
    if (c->_wideCells) {
        insert(_wide);
        return;
    }
    for (long cell = c->_cell0; cell <= c->_cell1; ++cell) insert(_buckets[BucketOf(cell)]);
}

void PhysicsWorld::Unplace(Collider* c) {
    Touch(c);
    auto drop = [c](std::vector<Collider*>& list) {
        auto it = std::lower_bound(list.begin(), list.end(), c->_registryIndex.get(), &Before);
        if (it != list.end() && *it == c) list.erase(it);
        else std::erase(list, c);
    };
    if (c->_wideCells) {
        drop(_wide);
        return;
    }
    for (long cell = c->_cell0; cell <= c->_cell1; ++cell) drop(_buckets[BucketOf(cell)]);
}

void PhysicsWorld::TakeOut(Collider* c) {
    Unplace(c);
    _sidesChanged = true;
    const std::size_t index = c->_activeIndex;
    if (index < _active.size() && _active[index] == c) {
        _active[index] = _active.back();
        _active[index]->_activeIndex = index;
        _active.pop_back();
    } else {
        std::erase(_active, c);
    }
    c->_inCells = false;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) {
    if (!c->gameObject()) return nullptr;
    // Taken again once a body came or went; one not yet on an object is looked for next time.
    // Objects whose body died since stay in the set: GetComponent below finds no body on them.
    if (_bodyHoldersEpoch != _bodyEpoch || _bodyHoldersPartial) {
        _bodyHolders.clear();
        _bodyHoldersPartial = false;
        for (const Rigidbody* body : _bodies) {
            if (!IsLive(body)) continue;
            if (body->gameObject()) _bodyHolders.insert(body->gameObject());
            else _bodyHoldersPartial = true;
        }
        _bodyHoldersEpoch = _bodyEpoch;
    }
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (_bodyHolders.count(t->gameObject()))
            if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

// The newest hierarchy stamp along the collider's parents: any change of a parent on the way
// up gives a stamp newer than all before it.
std::uint64_t PhysicsWorld::ChainStamp(const Collider* c) {
    std::uint64_t newest = 0;
    for (const Transform* t = c->transform(); t; t = t->parent()) newest = std::max(newest, t->hierarchyStamp());
    return newest;
}

const physics::Shape& PhysicsWorld::ShapeNow(const Collider* c, physics::Shape& scratch) const {
    if (c->_inCells && !c->_changed) return c->_syncedShape;
    scratch = c->CurrentShape();
    return scratch;
}

void PhysicsWorld::Step(float dt) {
    if (_stepping) return;
    _stepping = true;
    Integrate(dt);
    Sync(true);
    FindTriggerPairs();
    DispatchTriggers();
    _stepping = false;
}

void PhysicsWorld::Integrate(float dt) {
    using C = RigidbodyConstraints;
    // Only the awake bodies, in registry order; those that fall asleep leave the list, as do
    // kinematic ones until they are made dynamic again.
    std::sort(_awakeBodies.begin(), _awakeBodies.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->_registryIndex < b->_registryIndex; });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < _awakeBodies.size(); ++k) {
        Rigidbody* body = _awakeBodies[k];
        const std::size_t i = body->_registryIndex;
        const auto sleepsOrStays = [&] {
            if (Sleeps(body)) _bodyAwake[i] = 0;
            else _awakeBodies[kept++] = body;
        };
        if (!IsLive(body)) {
            sleepsOrStays();
            continue;
        }
        if (body->_isKinematic) {
            Sleeps(body);       // an inactive object is watched, as for any body passed by
            _bodyAwake[i] = 0;  // SetIsKinematic(false) or the object's activation wakes it
            continue;
        }
        GameObject* go = body->gameObject();
        Transform* t = body->transform();
        if (!go || !t || !go->activeInHierarchy()) {
            sleepsOrStays();
            continue;
        }
        _awakeBodies[kept++] = body;

        glm::vec3 acceleration = body->_pendingAcceleration;
        if (body->_useGravity) acceleration += gravity;
        body->_velocity += acceleration * dt;
        body->_velocity *= 1.f / (1.f + body->_drag * dt);
        body->_angularVelocity += body->_pendingAngularAcceleration * dt;
        body->_angularVelocity *= 1.f / (1.f + body->_angularDrag * dt);
        body->_pendingAcceleration = glm::vec3(0.f);
        body->_pendingAngularAcceleration = glm::vec3(0.f);
        body->ApplyConstraintsToVelocity();

        const RigidbodyConstraints frozen = body->_constraints;
        if (body->_velocity != glm::vec3(0.f)) {
            glm::vec3 position = t->position();
            const glm::vec3 move = body->_velocity * dt;
            if (!HasAny(frozen, C::FreezePositionX)) position.x += move.x;
            if (!HasAny(frozen, C::FreezePositionY)) position.y += move.y;
            if (!HasAny(frozen, C::FreezePositionZ)) position.z += move.z;
            t->SetPosition(position);
        }
        const float spin = glm::length(body->_angularVelocity);
        if (spin > 1e-9f)
            t->SetRotation(glm::normalize(glm::angleAxis(spin * dt, body->_angularVelocity / spin) * t->rotation()));
    }
    _awakeBodies.resize(kept);
}

namespace {

// A box on the world's own axes (each zero +0): its bounds are the box itself, and the separating
// axis test of two such boxes passes wherever their bounds meet (its every bound is at least the
// sum the bounds test compares with), so the bounds test already gave its answer.
bool Unturned(const physics::Shape& shape) {
    static const glm::mat3 identity(1.f);
    return shape.kind == physics::Shape::Kind::Box && std::memcmp(&shape.axes, &identity, sizeof identity) == 0;
}

}  // namespace

void PhysicsWorld::FindTriggerPairs() {
    _found.clear();
    // Every pair has a trigger and a body in it. Each pair is looked for from the side there are
    // fewer of: each trigger looks for what touches it, or each collider with a body does.
    if (_sidesChanged) {
        _sidesChanged = false;
        _activeTriggers.clear();
        _activeWithBodies.clear();
        for (Collider* c : _active) {
            if (c->_isTrigger) _activeTriggers.push_back(c);
            if (c->_syncedBody) _activeWithBodies.push_back(c);
        }
    }
    const std::size_t triggers = _activeTriggers.size(), withBodies = _activeWithBodies.size();
    // The pair of a trigger a (of two triggers, the lower serial) and b, when they touch.
    // The candidates' boxes are tested first, as most fail there; their overlap is the same
    // either way round.
    const auto test = [this](Collider* a, Collider* b) {
        if (a->_syncedBody && a->_syncedBody == b->_syncedBody) return;
        if (!LayersCollide(a->gameObject()->layer(), b->gameObject()->layer())) return;
        if (!(Unturned(a->_syncedShape) && Unturned(b->_syncedShape)) &&
            !physics::Overlap(a->_syncedShape, b->_syncedShape))
            return;
        if (a->_serial < b->_serial) _found.push_back({a->_serial, b->_serial, a, b});
        else _found.push_back({b->_serial, a->_serial, b, a});
    };
    // A searcher whose cells (and the wide list) saw no change since its last search meets the
    // same candidates with the same shapes, flags and bodies: it tests again only those whose box
    // met its own then. Each searcher keeps those candidates, in the order they were met.
    const auto startKeeping = [this](Collider* x, bool fromTriggers) {
        x->_touching.clear();
        x->_touchingAt = _findings + 1;
        x->_touchingFromTriggers = fromTriggers;
    };
    if (triggers <= withBodies) {
        for (Collider* a : _activeTriggers) {
            if (!a->_isTrigger) continue;
            if (KeptTouching(a, true)) {
                for (Collider* b : a->_touching) test(a, b);
                continue;
            }
            startKeeping(a, true);
            const Bounds& box = a->_syncedBounds;
            ForEachInOwnCells(a, [&](Collider* b) {
                // The flags first: most candidates fail there, and the boxes cost more.
                if (b == a || !b->_inCells) return true;
                if (!a->_syncedBody && !b->_syncedBody) return true;
                // Two triggers: the lower serial takes the pair.
                if (b->_isTrigger && b->_serial < a->_serial) return true;
                if (!box.Intersects(b->_syncedBounds)) return true;
                a->_touching.push_back(b);
                test(a, b);
                return true;
            });
        }
    } else {
        // The trigger first (of two triggers, the lower serial).
        const auto testEither = [&test](Collider* x, Collider* y) {
            if (x->_isTrigger && (!y->_isTrigger || x->_serial < y->_serial)) test(x, y);
            else test(y, x);
        };
        for (Collider* x : _activeWithBodies) {
            if (!x->_syncedBody) continue;
            if (KeptTouching(x, false)) {
                for (Collider* y : x->_touching) testEither(x, y);
                continue;
            }
            startKeeping(x, false);
            const Bounds& box = x->_syncedBounds;
            ForEachInOwnCells(x, [&](Collider* y) {
                if (y == x || !y->_inCells) return true;
                if (!x->_isTrigger && !y->_isTrigger) return true;
                // Both with bodies: the lower serial takes the pair.
                if (y->_syncedBody && y->_serial < x->_serial) return true;
                if (!box.Intersects(y->_syncedBounds)) return true;
                x->_touching.push_back(y);
                testEither(x, y);
                return true;
            });
        }
    }
    std::sort(_found.begin(), _found.end());

    // Enter for new pairs, stay for kept ones, exit for ended ones whose colliders still exist.
    _events.clear();
    std::size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _found.size()) {
        if (j == _found.size() || (i < _pairs.size() && _pairs[i] < _found[j])) {
            const Pair& p = _pairs[i++];
            if (IsLive(p.a) && IsLive(p.b))
                _events.push_back({Contact::Exit, p.a, p.b, p.a->attachedRigidbody(), p.b->attachedRigidbody()});
        } else if (i == _pairs.size() || _found[j] < _pairs[i]) {
            const Pair& p = _found[j++];
            _events.push_back({Contact::Enter, p.a, p.b, p.a->_syncedBody, p.b->_syncedBody});
        } else {
            const Pair& p = _found[j++];
            ++i;
            _events.push_back({Contact::Stay, p.a, p.b, p.a->_syncedBody, p.b->_syncedBody});
        }
    }
    _pairs.swap(_found);
    _found.clear();
    ++_findings;
}

void PhysicsWorld::DispatchTriggers() {
    // Handlers may destroy colliders or bodies: DestroyImmediate makes them read dead at once
    // (and a freed one leaves _events), so each delivery checks both sides again.
    for (std::size_t k = 0; k < _events.size(); ++k) {
        const Event e = _events[k];
        if (!IsLive(e.a) || !IsLive(e.b)) continue;
        Deliver(e.kind, e.a, e.bodyA, e.b);
        if (k < _events.size() && IsLive(e.a) && IsLive(e.b)) Deliver(e.kind, e.b, e.bodyB, e.a);
    }
    _events.clear();
}

// To every active, enabled behaviour of the collider's object and, when the collider belongs to
// a body on another object, of the body's object.
void PhysicsWorld::Deliver(Contact kind, Collider* self, Rigidbody* selfBody, Collider* other) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (IsLive(selfBody) && selfBody->gameObject() != objects[0]) objects[1] = selfBody->gameObject();
    const Behaviour::TriggerHook hook = kind == Contact::Enter  ? Behaviour::kTriggerEnter
                                        : kind == Contact::Stay ? Behaviour::kTriggerStay
                                                                : Behaviour::kTriggerExit;
    // Most contacts reach only classes known to have the empty hook: those objects are passed by.
    // What is known of an object is noted on it until a component is added there; a hook not yet
    // known to be empty is looked for again each time, as it may be learnt meanwhile.
    const auto anyHook = [hook](const GameObject* go) {
        GameObject::QuietHooks& note = go->quietTriggerHooks();
        if (note.at == go->componentAdds() && (note.hooks & hook)) return false;
        std::uint8_t quiet = Behaviour::kTriggerEnter | Behaviour::kTriggerStay | Behaviour::kTriggerExit;
        for (Component* c : go->components())
            if (auto* behaviour = LoopCast<Behaviour>(c))
                for (Behaviour::TriggerHook h :
                     {Behaviour::kTriggerEnter, Behaviour::kTriggerStay, Behaviour::kTriggerExit})
                    if ((quiet & h) && !Behaviour::TriggerHookIsEmpty(behaviour, h))
                        quiet &= static_cast<std::uint8_t>(~h);
        note.at = go->componentAdds();
        note.hooks = quiet;
        return (quiet & hook) == 0;
    };
    for (GameObject* go : objects) {
        if (!IsLive(go) || !anyHook(go)) continue;
        const std::size_t start = _dispatchScratch.size();
        _dispatchScratch.insert(_dispatchScratch.end(), go->components().begin(), go->components().end());
        for (std::size_t n = start; n < _dispatchScratch.size(); ++n) {
            if (!IsLive(other)) break;
            auto* behaviour = LoopCast<Behaviour>(_dispatchScratch[n]);
            // A part of go: active and enabled is its flag and go's activity.
            if (!IsLive(behaviour) || !behaviour->enabled() || !go->activeInHierarchy()) continue;
            if (Behaviour::TriggerHookIsEmpty(behaviour, hook)) continue;
            try {
                switch (kind) {
                    case Contact::Enter: behaviour->OnTriggerEnter(other); break;
                    case Contact::Stay: behaviour->OnTriggerStay(other); break;
                    case Contact::Exit: behaviour->OnTriggerExit(other); break;
                }
            } catch (const std::exception& ex) {
                Debug::LogException(ex, behaviour);
            }
        }
        _dispatchScratch.resize(start);
    }
}

void PhysicsWorld::Reset() {
    gravity = glm::vec3(0.f, -9.81f, 0.f);
    queriesHitTriggers = true;
    ignoredLayers.fill(0);
    _pairs.clear();
    _found.clear();
    _events.clear();
    _bodyHolders.clear();
    _bodyHoldersEpoch = 0;
    _sidesChanged = true;
    _findings += 2;  // no search keeps its candidates across a reset
}

void PhysicsWorld::TriggerFlagChanged(Collider* c) {
    _sidesChanged = true;
    if (c->_inCells) Touch(c);
}

}  // namespace engine
