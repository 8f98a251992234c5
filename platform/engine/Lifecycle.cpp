#include "platform/engine/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/ActivityWatch.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/LoopCast.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TreeChanges.h"

namespace engine {
namespace {

// The behaviours whose OnEnable was delivered, in the order they were added. The passes visit only
// these, so objects that are inactive (templates, pooled objects, hidden screens) cost nothing.
// A behaviour that leaves the list leaves a hole with its order, removed once no pass runs.
struct Running {
    std::uint64_t order;
    Behaviour* behaviour;  // null: a hole
};

constexpr Lifecycle::Phase kPhases[] = {Lifecycle::kUpdate, Lifecycle::kLateUpdate, Lifecycle::kFixedUpdate};

// For each class, the update hooks it is known to leave as Behaviour's empty ones: learnt from the
// first call of one, which reports itself. A class is known by its type_info (a class whose
// type_info is not unique only learns once per copy).
std::unordered_map<const std::type_info*, std::uint8_t> s_emptyHooksOfClass;

std::vector<Running> s_running;
std::size_t s_holes = 0;
// For each update pass, the running behaviours whose class overrides its hook, in the same order
// and with holes of their own: most behaviours have nothing to do in most passes.
struct PhaseList {
    std::vector<Running> entries;
    std::size_t holes = 0;
};
PhaseList s_phaseLists[3];
PhaseList& ListOf(Lifecycle::Phase phase) {
    return s_phaseLists[phase == Lifecycle::kUpdate ? 0 : phase == Lifecycle::kLateUpdate ? 1 : 2];
}
std::uint64_t s_lastOrder = 0;
// Bumped by each entry inserted into a list (and by the reset): a pass in progress that sees it
// change finds its place again by the order of the entry it visited.
std::uint64_t s_listChanges = 0;
// The passes in progress: the lists are closed up only while none runs.
int s_passes = 0;
bool s_anyDead = false;
// Running behaviours whose Start has not run yet: the start pass has nothing to do without them,
// and none comes before the order s_firstUnstarted (every running one before it has started).
std::size_t s_unstarted = 0;
constexpr std::uint64_t kNoneUnstarted = ~std::uint64_t{0};
std::uint64_t s_firstUnstarted = kNoneUnstarted;

std::vector<Running>::iterator FindIn(std::vector<Running>& entries, std::uint64_t order) {
    return std::lower_bound(entries.begin(), entries.end(), order,
                            [](const Running& r, std::uint64_t o) { return r.order < o; });
}

// Behaviours enabled while no pass runs that found no hole of their own, not yet in s_running:
// an object shown with its children moves the list's tail once as they join, not once each.
// Merged in before the list is next read.
std::vector<Running> s_joining;

void MergeJoining() {
    if (s_joining.empty()) return;
    const auto byOrder = [](const Running& a, const Running& b) { return a.order < b.order; };
    if (!std::is_sorted(s_joining.begin(), s_joining.end(), byOrder))
        std::sort(s_joining.begin(), s_joining.end(), byOrder);
    // From the back, a run of the list at a time: each entry moves once, and what lies before
    // the first joining stays where it is.
    std::size_t from = s_running.size(), joining = s_joining.size();
    s_running.resize(from + joining);
    const auto begin = s_running.begin();
    for (; joining > 0; --joining) {
        const Running& r = s_joining[joining - 1];
        const std::size_t place =
            static_cast<std::size_t>(std::lower_bound(begin, begin + std::ptrdiff_t(from), r.order,
                                                      [](const Running& e, std::uint64_t o) { return e.order < o; }) -
                                     begin);
        std::move_backward(begin + std::ptrdiff_t(place), begin + std::ptrdiff_t(from),
                           begin + std::ptrdiff_t(from + joining));
        s_running[place + joining - 1] = r;
        from = place;
    }
    s_joining.clear();
    ++s_listChanges;
}

// Takes b out of those joining, if it is there.
bool LeaveJoining(const Behaviour* b) {
    const auto at =
        std::find_if(s_joining.begin(), s_joining.end(), [b](const Running& r) { return r.behaviour == b; });
    if (at == s_joining.end()) return false;
    s_joining.erase(at);
    return true;
}

std::vector<Running>::iterator FindRunning(std::uint64_t order) {
    MergeJoining();
    return FindIn(s_running, order);
}

// Into the lists of the passes b may have a hook for: back into its own hole, else inserted.
void AddToPhaseLists(Behaviour* b, std::uint64_t order, std::uint8_t empty) {
    for (Lifecycle::Phase phase : kPhases) {
        if (empty & phase) continue;
        PhaseList& list = ListOf(phase);
        auto it = FindIn(list.entries, order);
        if (it != list.entries.end() && it->order == order) {
            if (!it->behaviour) --list.holes;
            it->behaviour = b;
            continue;
        }
        list.entries.insert(it, Running{order, b});
        ++s_listChanges;
    }
}

// Out of every pass list it is in (its class may be half destroyed: all three are looked at).
void RemoveFromPhaseLists(const Behaviour* b, std::uint64_t order) {
    for (PhaseList& list : s_phaseLists) {
        auto it = FindIn(list.entries, order);
        if (it != list.entries.end() && it->order == order && it->behaviour == b) {
            it->behaviour = nullptr;
            ++list.holes;
        }
    }
}

struct PendingDestroy {
    Ref<Object> object;
    double due;
};
std::vector<PendingDestroy> s_destroys;

// A hook that throws is logged against its behaviour; the frame goes on.
template <typename F>
void Call(Behaviour* b, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Debug::LogException(e, b);
    } catch (...) {
        Debug::LogError("A hook of '" + b->name() + "' threw something that is not a std::exception", b);
    }
}

// An object's behaviours or children as they were when a pass of hooks over them began (a hook
// may add or remove some). Copied to the end of one list shared by the passes running inside
// each other, and taken off it when the pass ends, so no pass makes a list of its own.
template <typename T>
class Snapshot {
public:
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() { _shared.resize(_start); }
    std::size_t size() const { return _end - _start; }
    T* operator[](std::size_t i) const { return _shared[_start + i]; }

protected:
    explicit Snapshot(std::vector<T*>& shared) : _shared(shared), _start(shared.size()) {}
    void Taken() { _end = _shared.size(); }
    std::vector<T*>& _shared;

private:
    std::size_t _start, _end = 0;
};

// Kept to the end of the process: objects are still deactivated as it ends.
std::vector<Behaviour*>& BehaviourSnapshots() {
    static auto* shared = new std::vector<Behaviour*>();
    return *shared;
}
std::vector<GameObject*>& ChildSnapshots() {
    static auto* shared = new std::vector<GameObject*>();
    return *shared;
}

class BehavioursOf : public Snapshot<Behaviour> {
public:
    explicit BehavioursOf(const GameObject* go) : Snapshot(BehaviourSnapshots()) {
        for (Component* c : go->components())
            if (auto* b = LoopCast<Behaviour>(c)) _shared.push_back(b);
        Taken();
    }
};

class ChildrenOf : public Snapshot<GameObject> {
public:
    explicit ChildrenOf(const GameObject* go) : Snapshot(ChildSnapshots()) {
        const Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) _shared.push_back(t->GetChild(i)->gameObject());
        Taken();
    }
};

}  // namespace

bool Lifecycle::Building(const GameObject* go) { return go->scene()._building; }

void Lifecycle::Compact() {
    if (s_passes > 0) return;
    MergeJoining();
    const auto hole = [](const Running& r) { return !r.behaviour; };
    // A list is closed up once a quarter of it is holes: a behaviour enabled again (a pooled
    // object taken out) mostly finds its own hole then, instead of moving the list's tail.
    const auto due = [](std::size_t holes, std::size_t size) { return holes > 0 && holes * 4 > size; };
    if (due(s_holes, s_running.size())) {
        s_running.erase(std::remove_if(s_running.begin(), s_running.end(), hole), s_running.end());
        s_holes = 0;
    }
    for (PhaseList& list : s_phaseLists) {
        if (!due(list.holes, list.entries.size())) continue;
        list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(), hole), list.entries.end());
        list.holes = 0;
    }
}

// OnEnable delivered or taken back: the flag and the running list move together.
void Lifecycle::SetDelivered(Behaviour* b, bool delivered) {
    b->_onEnableDelivered = delivered;
    if (delivered) b->NoteLoopEntered();
    if (b->_inLoop == delivered) return;
    b->_inLoop = delivered;
    // Its own place is in s_running, if anywhere but among those joining.
    auto it = FindIn(s_running, b->_loopOrder);
    const bool here = it != s_running.end() && it->order == b->_loopOrder;
    if (!delivered) {
        if (here && it->behaviour == b) {
            it->behaviour = nullptr;
            ++s_holes;
            if (!b->_started) --s_unstarted;
        } else if (LeaveJoining(b) && !b->_started) {
            --s_unstarted;
        }
        RemoveFromPhaseLists(b, b->_loopOrder);
        b->_restingHooks = 0;  // enabled again, it runs in every pass it has a hook for
        return;
    }
    if (!b->_started) {
        ++s_unstarted;
        s_firstUnstarted = std::min(s_firstUnstarted, b->_loopOrder);
    }
    if (here) {
        it->behaviour = b;  // back into its own hole
        --s_holes;
    } else if (s_passes == 0) {
        s_joining.push_back(Running{b->_loopOrder, b});
    } else {
        // A pass may be walking the list: it finds its place again by the changes.
        s_running.insert(FindRunning(b->_loopOrder), Running{b->_loopOrder, b});
        ++s_listChanges;
    }
    AddToPhaseLists(b, b->_loopOrder, EmptyPhases(b));
}

// The update passes b has nothing to do in, as far as is known.
std::uint8_t Lifecycle::EmptyPhases(Behaviour* b) {
    if (!b->_emptyHooksRead) {
        b->_emptyHooksRead = true;
        auto known = s_emptyHooksOfClass.find(&typeid(*b));
        if (known != s_emptyHooksOfClass.end()) b->_emptyHooks |= known->second;
    }
    return b->_emptyHooks;
}

namespace {

// Visits the behaviours of entries in their order, from index i on. One enabled during the pass
// is visited when it comes after the one being visited; one added during the pass is not. The
// entries stay where they are unless one is inserted (a leaving one leaves a hole, and no list
// is closed up during a pass), so the walk reads them in place until s_listChanges moves.
template <typename F>
void VisitInOrder(std::vector<Running>& entries, std::size_t i, F&& visit) {
    const std::uint64_t last = s_lastOrder;
    struct InPass {
        InPass() { ++s_passes; }
        ~InPass() { --s_passes; }
    } inPass;
    std::uint64_t seen = s_listChanges;
    const Running* data = entries.data();
    std::size_t size = entries.size();
    for (; i < size; ++i) {
        const Running r = data[i];
        if (r.order > last) break;
        if (!r.behaviour) continue;
        visit(r.behaviour);
        if (s_listChanges != seen) {
            seen = s_listChanges;
            data = entries.data();
            size = entries.size();
            i = static_cast<std::size_t>(FindIn(entries, r.order) - entries.begin());
        }
    }
}

// The running behaviours in the order they were added, from the order `from` on.
template <typename F>
void ForEachRunning(F&& visit, std::uint64_t from = 0) {
    MergeJoining();
    const std::size_t i = from == 0 ? 0 : static_cast<std::size_t>(FindRunning(from) - s_running.begin());
    VisitInOrder(s_running, i, visit);
}

// The same for one of the update passes, over the behaviours with a hook for it. Only those
// whose OnEnable was delivered are in these lists: SetDelivered takes them out as it takes it back.
template <typename F>
void ForEachRunningIn(Lifecycle::Phase phase, F&& visit) {
    VisitInOrder(ListOf(phase).entries, 0, visit);
}

}  // namespace

// Awake and OnEnable for each behaviour of the object, then the same for its children; a hook
// that deactivates or destroys the object stops the rest.
void Lifecycle::Activated(GameObject* go) {
    if (!IsLive(go) || Building(go) || !go->activeInHierarchy()) return;
    const BehavioursOf behaviours(go);
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!IsLive(b)) continue;
        if (!b->_awoken) {
            b->_awoken = true;
            Call(b, [b] { b->Awake(); });
        }
        if (!IsLive(b) || !go->activeInHierarchy()) continue;
        if (b->_enabled && !b->_onEnableDelivered) {
            SetDelivered(b, true);
            Call(b, [b] { b->OnEnable(); });
        }
    }
    const ChildrenOf children(go);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children[i]; IsLive(child) && child->activeSelf()) Activated(child);
}

// OnDisable for each behaviour that had OnEnable, parents before children; routines stop.
void Lifecycle::Deactivated(GameObject* go) {
    if (!IsLive(go)) return;
    const BehavioursOf behaviours(go);
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!IsLive(b)) continue;
        if (b->_onEnableDelivered) {
            SetDelivered(b, false);
            Call(b, [b] { b->OnDisable(); });
        }
        if (IsLive(b)) RoutineScheduler::StopAll(b);
    }
    const ChildrenOf children(go);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children[i]; IsLive(child)) Deactivated(child);
}

void Lifecycle::Attached(Component* component) {
    auto* b = ComponentCast<Behaviour>(component);
    if (!b) return;
    b->_loopOrder = ++s_lastOrder;
    GameObject* go = b->gameObject();
    if (Building(go) || !go->activeInHierarchy()) return;
    b->_awoken = true;
    Call(b, [b] { b->Awake(); });
    if (IsLive(b) && b->_enabled && !b->_onEnableDelivered && go->activeInHierarchy()) {
        SetDelivered(b, true);
        Call(b, [b] { b->OnEnable(); });
    }
}

void Lifecycle::EnabledChanged(Behaviour* b) {
    if (!IsLive(b)) return;
    GameObject* go = b->gameObject();
    if (b->_enabled) {
        if (Building(go) || !go->activeInHierarchy() || b->_onEnableDelivered) return;
        if (!b->_awoken) {
            b->_awoken = true;
            Call(b, [b] { b->Awake(); });
            if (!IsLive(b) || !b->_enabled) return;
        }
        SetDelivered(b, true);
        Call(b, [b] { b->OnEnable(); });
    } else if (b->_onEnableDelivered) {
        SetDelivered(b, false);
        Call(b, [b] { b->OnDisable(); });
    }
}

namespace {

// Out of one pass's list: a hole with its order, so a pass in progress keeps its place.
void LeavePhaseList(const Behaviour* b, std::uint64_t order, Lifecycle::Phase phase) {
    PhaseList& list = ListOf(phase);
    auto it = FindIn(list.entries, order);
    if (it != list.entries.end() && it->order == order && it->behaviour == b) {
        it->behaviour = nullptr;
        ++list.holes;
    }
}

}  // namespace

void Lifecycle::HookIsEmpty(Behaviour* b, Phase phase) {
    b->_emptyHooks |= phase;
    s_emptyHooksOfClass[&typeid(*b)] |= phase;
    LeavePhaseList(b, b->_loopOrder, phase);
}

void Lifecycle::Rest(Behaviour* b, Phase phase) {
    if (!b->_inLoop || (b->_restingHooks & phase)) return;
    b->_restingHooks |= phase;
    LeavePhaseList(b, b->_loopOrder, phase);
}

void Lifecycle::Wake(Behaviour* b, Phase phase) {
    if (!(b->_restingHooks & phase)) return;
    b->_restingHooks &= static_cast<std::uint8_t>(~phase);
    // Every other pass as it is: only this one's list takes it back.
    if (b->_inLoop) AddToPhaseLists(b, b->_loopOrder, static_cast<std::uint8_t>(EmptyPhases(b) | ~phase));
}

void Lifecycle::Unregister(Behaviour* b) {
    if (!b->_inLoop) return;
    auto it = FindIn(s_running, b->_loopOrder);
    if (it != s_running.end() && it->order == b->_loopOrder && it->behaviour == b) {
        it->behaviour = nullptr;
        ++s_holes;
        if (!b->_started) --s_unstarted;
    } else if (LeaveJoining(b) && !b->_started) {
        --s_unstarted;
    }
    RemoveFromPhaseLists(b, b->_loopOrder);
    b->_inLoop = false;
    b->_restingHooks = 0;
}

void Lifecycle::QueueDestroy(Object* object, float delay) {
    if (!IsLive(object)) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy its game object instead", object);
        return;
    }
    if (delay <= 0.f) {
        bool* queued = nullptr;
        if (auto* go = dynamic_cast<GameObject*>(object)) queued = &go->_destroyQueued;
        else if (auto* c = dynamic_cast<Component*>(object)) queued = &c->_destroyQueued;
        if (queued && *queued) return;
        if (queued) *queued = true;
    }
    s_destroys.push_back({Ref<Object>(object), static_cast<double>(Time::time()) + std::max(0.f, delay)});
}

void Lifecycle::CallOnDestroy(GameObject* go) {
    {
        const BehavioursOf behaviours(go);
        for (std::size_t i = 0; i < behaviours.size(); ++i)
            if (Behaviour* b = behaviours[i]; IsLive(b) && b->_awoken) Call(b, [b] { b->OnDestroy(); });
    }
    const ChildrenOf children(go);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children[i]; IsLive(child)) CallOnDestroy(child);
}

void Lifecycle::MarkDeadWithoutHooks(GameObject* go) {
    if (!IsLive(go)) return;
    for (Component* c : go->_components) {
        if (auto* b = ComponentCast<Behaviour>(c)) Unregister(b);
        c->MarkDead();
        TellDeath(c);
    }
    go->MarkDead();
    Transform::NoteTreeChangeAt(go->transform());
    go->scene().NoteDeadAt(go->_sceneIndex);
    for (Transform* child : go->_transform->_children) MarkDeadWithoutHooks(child->gameObject());
    s_anyDead = true;
}

void Lifecycle::DestroyNow(Object* object) {
    if (!IsLive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->activeInHierarchy()) Deactivated(go);
        CallOnDestroy(go);
        if (!IsLive(go)) return;  // an OnDestroy destroyed it already
        const BehavioursOf behaviours(go);
        for (std::size_t i = 0; i < behaviours.size(); ++i) RoutineScheduler::StopAll(behaviours[i]);
        go->_transform->Detach();
        MarkDeadWithoutHooks(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("DestroyImmediate: a Transform cannot be destroyed on its own; destroy its game object instead",
                        c);
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->_onEnableDelivered) {
            SetDelivered(b, false);
            Call(b, [b] { b->OnDisable(); });
        }
        if (!IsLive(b)) return;
        RoutineScheduler::StopAll(b);
        if (b->_awoken) Call(b, [b] { b->OnDestroy(); });
        if (!IsLive(b)) return;
        Unregister(b);
    }
    GameObject* go = c->gameObject();
    auto& list = go->_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    c->MarkDead();
    TellDeath(c);
    Transform::NoteTreeChangeAt(go->transform());
    go->transform()->DropHitTestNote();
    go->_hasDeadComponents = true;
    go->scene().NoteDeadAt(go->_sceneIndex);
    s_anyDead = true;
}

void Lifecycle::RunDestroysDue() {
    // Destroys requested by OnDestroy hooks run in the same frame; a chain that never ends is
    // cut after a bound and continues next frame.
    for (int pass = 0; pass < 64 && !s_destroys.empty(); ++pass) {
        const double now = Time::time();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : s_destroys) (d.due <= now + 1e-9 ? due : later).push_back(std::move(d));
        s_destroys = std::move(later);
        if (due.empty()) break;
        for (auto& d : due)
            if (Object* o = d.object.get()) DestroyNow(o);
    }
    Compact();
}

bool Lifecycle::TakeAnyDead() {
    const bool any = s_anyDead;
    s_anyDead = false;
    return any;
}

void Lifecycle::RunStarts() {
    if (s_unstarted == 0) return;
    // Those enabled from here on note themselves again; with none noted, all are looked at.
    std::uint64_t from = std::exchange(s_firstUnstarted, kNoneUnstarted);
    if (from == kNoneUnstarted) from = 0;
    ForEachRunning(
        [](Behaviour* b) {
            if (b->_onEnableDelivered && !b->_started) {
                b->_started = true;
                if (b->_inLoop) --s_unstarted;
                Call(b, [b] { b->Start(); });
            }
        },
        from);
}

void Lifecycle::RunFixedUpdates() {
    ForEachRunningIn(Lifecycle::kFixedUpdate, [](Behaviour* b) {
        if (b->_started) Call(b, [b] { b->FixedUpdate(); });
    });
}

void Lifecycle::RunUpdates() {
    ForEachRunningIn(Lifecycle::kUpdate, [](Behaviour* b) {
        if (b->_started) Call(b, [b] { b->Update(); });
    });
}

void Lifecycle::RunLateUpdates() {
    ForEachRunningIn(Lifecycle::kLateUpdate, [](Behaviour* b) {
        if (b->_started) Call(b, [b] { b->LateUpdate(); });
    });
}

void Lifecycle::ForEachActiveBehaviour(const std::function<void(Behaviour*)>& call) {
    ForEachRunning([&](Behaviour* b) {
        if (b->_onEnableDelivered) Call(b, [&] { call(b); });
    });
}

void Lifecycle::Reset() {
    MergeJoining();
    for (const Running& r : s_running)
        if (r.behaviour) r.behaviour->_inLoop = false, r.behaviour->_restingHooks = 0;
    s_running.clear();
    s_holes = 0;
    for (PhaseList& list : s_phaseLists) list = PhaseList{};
    s_unstarted = 0;
    s_firstUnstarted = kNoneUnstarted;
    ++s_listChanges;
    s_destroys.clear();
    s_anyDead = false;
}

}  // namespace engine
