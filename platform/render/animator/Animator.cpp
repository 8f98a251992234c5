/*
 * Runs state machines described by an AnimatorController: each layer plays one state, can fade to
 * a second, and fires the events its clips pass. Rebind turns the controller into runtime
 * parameters and layers, and must run whenever the controller changes, because the other methods
 * look things up by the hashes it indexes. Once per frame UpdateAll walks the registry and calls
 * Update, which advances the layers, evaluates their transitions and only then delivers the
 * collected events. Receivers run arbitrary code there, so the walk, the controller and the
 * animator itself are guarded against being changed or destroyed midway.
 */
#include "platform/render/animator/Animator.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/render/animator/AnimationEventReceiver.h"

namespace engine {
namespace {
using PType = AnimatorControllerParameterType;

// Every animator in the order made, each with whether its OnEnable came (and no OnDisable since):
// the frame's walk reads the flag here, so the sleeping ones (in templates and pools) are never
// touched.
struct Entry {
    Animator* animator;
    bool running;
};
std::vector<Entry>& Registry() {
    static std::vector<Entry>& animators = engine::ProcessState::Make<std::vector<Entry>>();
    return animators;
}

// Linear search; the pointer is good only until an animator is made or destroyed, as both can move
// the entries.
Entry* EntryOf(const Animator* a) {
    auto& r = Registry();
    const auto at = std::find_if(r.begin(), r.end(), [a](const Entry& e) { return e.animator == a; });
    return at == r.end() ? nullptr : &*at;
}

// The walks in progress (an animator's event may start another): where each stands and where
// the animators made before it began end. One leaving the registry moves them back.
struct Walk {
    // The walk covers indices from at up to, but not including, end.
    std::size_t at, end;
};
std::vector<Walk*>& Walks() {
    static std::vector<Walk*>& walks = engine::ProcessState::Make<std::vector<Walk*>>();
    return walks;
}

// Names seen by StringToHash, so a warning about an id can name it; and the ids noted lately, by
// slot, so a name hashed every frame (a speed parameter, a transition's state) is noted once.
struct SeenNames {
    std::unordered_map<int, std::string> names;
    std::array<std::int64_t, 64> noted;
    // One below the smallest int, so no id can match an unused slot; this is why the slots are 64
    // bits wide.
    SeenNames() { noted.fill(std::int64_t{std::numeric_limits<int>::min()} - 1); }  // no id
};
SeenNames& Seen() {
    static auto& seen = engine::ProcessState::Make<SeenNames>();
    return seen;
}

// Falls back to the number, such as "#42", for an id that never went through StringToHash or
// arrived after the name table was full.
std::string NameOf(int id) {
    const auto& names = Seen().names;
    const auto it = names.find(id);
    return it == names.end() ? fmt::format("#{}", id) : it->second;
}

const char* TypeName(PType t) {
    switch (t) {
        case PType::Float: return "float";
        case PType::Int: return "int";
        case PType::Bool: return "bool";
        case PType::Trigger: return "trigger";
    }
    return "?";
}

// A clip without a positive length counts as one second, which keeps the divisions by this value
// from dividing by zero.
float ClipSeconds(const AnimationClip& clip) { return clip.length > 0.f ? clip.length : 1.f; }

// 32-bit FNV-1a: stable across runs and platforms. The controller's own names, looked up every
// frame, take it without being noted again: Rebind notes them.
int NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes from 0x80 up do not sign-extend into the hash where char
    // is signed. The product wraps modulo 2^32.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // An info without a state has an empty name and matches nothing, whatever its hashes hold.
    if (name.empty()) return false;
    const int h = Animator::StringToHash(stateName);
    return h == shortNameHash || h == fullPathHash;
}

int Animator::StringToHash(std::string_view name) {
    const int id = NameHash(name);
    const auto h = static_cast<std::uint32_t>(id);
    SeenNames& seen = Seen();
    // The low bits of the hash choose one of 64 slots. Two names sharing a slot merely evict each
    // other and take the slower path through the map.
    std::int64_t& noted = seen.noted[h % seen.noted.size()];
    if (noted == id) return id;                                        // in the names already, or they are full
    // The limit bounds memory when names are generated at run time. Ids stay valid beyond it; only
    // warnings lose the name.
    if (seen.names.size() < 100000) seen.names.try_emplace(id, name);  // a name seen before makes nothing
    noted = id;
    return id;
}

Animator::Animator() {
    // Animators are evaluated after Update and the frame's routines, before LateUpdate.
    static const bool hooked = [] {
        App::AddHook(ePhase::Tweens, [] { UpdateAll(); });
        return true;
    }();
    (void)hooked;
    // Appending keeps the registry in the order made, and places an animator created during a walk
    // at or after that walk's end.
    Registry().push_back({this, false});
}

Animator::~Animator() {
    auto& r = Registry();
    const auto at = std::find_if(r.begin(), r.end(), [this](const Entry& e) { return e.animator == this; });
    if (at == r.end()) return;
    const std::size_t place = static_cast<std::size_t>(at - r.begin());
    r.erase(at);
    // Unsigned: a walk at 0 that loses its animator wraps and steps back to 0.
    for (Walk* walk : Walks()) {
        // With a walk at 3 and end 10, losing entry 1 gives at 2 and end 9, so its next step lands
        // on the entry that would have followed. Losing entry 5 moves only the end.
        if (place < walk->end) --walk->end;
        if (place <= walk->at) --walk->at;
    }
}

void Animator::OnEnable() {
    if (Entry* e = EntryOf(this)) e->running = true;
}

void Animator::OnDisable() {
    if (Entry* e = EntryOf(this)) e->running = false;
}

void Animator::UpdateAll() {
    // The animators made before the walk, in the order made; one made meanwhile waits for the next
    // frame, one gone meanwhile is passed, one enabled meanwhile runs if its turn is still to come.
    auto& r = Registry();
    // The end is fixed here and only ever lowered, by the destructor.
    Walk walk{0, r.size()};
    struct Joined {
        Walk& walk;
        // Registered through an object so that the pointer to this stack variable leaves the list
        // on every way out, exceptions included.
        explicit Joined(Walk& w) : walk(w) { Walks().push_back(&walk); }
        ~Joined() {
            auto& walks = Walks();
            walks.erase(std::find(walks.begin(), walks.end(), &walk));
        }
    } joined(walk);
    for (; walk.at < walk.end; ++walk.at) {
        // A copy, indexed afresh each turn: Update may run code that creates or destroys
        // animators, which can reallocate the vector or shift its entries.
        const Entry e = r[walk.at];
        if (!e.running) continue;
        Animator* a = e.animator;
        if (!a->isActiveAndEnabled() || !a->_controller) continue;
        // The animator may be gone when this returns, so nothing after the call may touch it.
        a->Update(a->_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

std::unique_ptr<Component> Animator::Clone() const {
    std::unique_ptr<Component> copy = Cloneable::Clone();
    // The copy starts from the controller's defaults: its parameters, states and layer weights are
    // rebuilt and not taken over from the source.
    if (copy) static_cast<Animator&>(*copy).Rebind();  // none for a subclass not on Cloneable
    return copy;
}

// Setting the same controller again also resets everything; null leaves the animator without
// parameters and layers.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    Rebind();
}

// Rebuilds all runtime state from the controller. Parameter values, pending triggers, layer
// weights and running fades are lost, and each layer returns to its default state.
void Animator::Rebind() {
    _params.clear();
    _paramIndex.clear();
    _layers.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters) {
        const int id = StringToHash(p.name);
        if (_paramIndex.count(id)) {
            Debug::LogWarning(
                fmt::format("Animator '{}': parameter '{}' is declared twice; the first one is used", name(), p.name),
                this);
            continue;
        }
        // Maps the hash to a position in _params; the two are filled together and must stay in
        // step.
        _paramIndex[id] = static_cast<int>(_params.size());
        _params.push_back({p.type, p.name, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    for (std::size_t l = 0; l < _controller->layers.size(); ++l) {
        const auto& layer = _controller->layers[l];
        LayerRuntime rt;
        // The first layer starts at full weight whatever its defaultWeight says.
        rt.weight = l == 0 ? 1.f : layer.defaultWeight;
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            const auto& st = layer.states[s];
            // Each state is found by its short name and by "Layer.State". emplace keeps the first
            // entry, so of two states with the same name the earlier one answers to it.
            rt.stateIndex.emplace(StringToHash(st.name), static_cast<int>(s));
            rt.stateIndex.emplace(StringToHash(layer.name + "." + st.name), static_cast<int>(s));
            // The result is unused: the call only records the name, since StateRate hashes it
            // without recording.
            if (!st.speedParameter.empty()) StringToHash(st.speedParameter);
        }
        if (!layer.states.empty()) {
            int first = 0;
            if (!layer.defaultState.empty()) {
                const auto it = rt.stateIndex.find(StringToHash(layer.defaultState));
                if (it != rt.stateIndex.end()) first = it->second;
                else
                    Debug::LogWarning(fmt::format("Animator '{}': default state '{}' of layer '{}' does not exist; "
                                                  "the first state is used",
                                                  name(), layer.defaultState, layer.name),
                                      this);
            }
            // The last value marks the state as fresh, so an event at time 0 fires on the first
            // forward step.
            rt.current = {first, 0.f, true};
        }
        _layers.push_back(std::move(rt));
    }
    // Must come last, as the checks read the parameter and state indexes built above.
    WarnAboutBrokenTransitions();
}

// Reports broken references once per Rebind, because the per-frame evaluation passes over them
// silently. Hashing with StringToHash here also records the destination and parameter names.
void Animator::WarnAboutBrokenTransitions() const {
    for (int l = 0; l < layerCount(); ++l) {
        const auto& layer = _controller->layers[static_cast<std::size_t>(l)];
        auto check = [&](const AnimatorStateTransition& t, const std::string& from) {
            if (!HasState(l, StringToHash(t.destinationState)))
                Debug::LogWarning(fmt::format("Animator '{}': transition from '{}' on layer '{}' goes to the missing "
                                              "state '{}' and is ignored",
                                              name(), from, layer.name, t.destinationState),
                                  this);
            for (const AnimatorCondition& c : t.conditions)
                if (!_paramIndex.count(StringToHash(c.parameter)))
                    Debug::LogWarning(fmt::format("Animator '{}': transition from '{}' on layer '{}' tests the missing "
                                                  "parameter '{}' and never fires",
                                                  name(), from, layer.name, c.parameter),
                                      this);
        };
        for (const auto& t : layer.anyStateTransitions) check(t, "Any State");
        for (const auto& st : layer.states)
            for (const auto& t : st.transitions) check(t, st.name);
    }
}

// ---- parameters

const Animator::ParamValue* Animator::Param(int id, PType type, const char* operation) const {
    const auto it = _paramIndex.find(id);
    if (it == _paramIndex.end()) {
        Debug::LogWarning(
            fmt::format("Animator '{}': {}: parameter '{}' does not exist", name(), operation, NameOf(id)), this);
        return nullptr;
    }
    const ParamValue& p = _params[static_cast<std::size_t>(it->second)];
    if (p.type != type) {
        Debug::LogWarning(fmt::format("Animator '{}': {}: parameter '{}' is a {}, not a {}", name(), operation, p.name,
                                      TypeName(p.type), TypeName(type)),
                          this);
        return nullptr;
    }
    return &p;
}

Animator::ParamValue* Animator::Param(int id, PType type, const char* operation) {
    // Casting const away is valid because this overload is called on a non-const animator.
    return const_cast<ParamValue*>(static_cast<const Animator*>(this)->Param(id, type, operation));
}

void Animator::SetFloat(int id, float value) {
    if (auto* p = Param(id, PType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(int id) const {
    const auto* p = Param(id, PType::Float, "GetFloat");
    return p ? p->f : 0.f;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = Param(id, PType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(int id) const {
    const auto* p = Param(id, PType::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = Param(id, PType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(int id) const {
    // Triggers read as bools too: set until used.
    const auto it = _paramIndex.find(id);
    // Tested before Param, which would report a trigger as a type mismatch. Reading does not use
    // the trigger up.
    if (it != _paramIndex.end() && _params[static_cast<std::size_t>(it->second)].type == PType::Trigger)
        return _params[static_cast<std::size_t>(it->second)].b;
    const auto* p = Param(id, PType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetTrigger(int id) {
    // The trigger stays set until a transition testing it fires, ResetTrigger clears it or Rebind
    // runs; setting it twice before that counts once.
    if (auto* p = Param(id, PType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = Param(id, PType::Trigger, "ResetTrigger")) p->b = false;
}

// ---- layers

std::string Animator::GetLayerName(int layer) const {
    if (!_controller || layer < 0 || layer >= layerCount()) return {};
    return _controller->layers[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < layerCount(); ++l)
        if (_controller->layers[static_cast<std::size_t>(l)].name == layerName) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    return _layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogWarning(
            fmt::format("Animator '{}': layer {} does not exist ({} layers)", name(), layer, layerCount()), this);
        return;
    }
    _layers[static_cast<std::size_t>(layer)].weight = weight;
}

// ---- states

const AnimatorState* Animator::State(int layer, int state) const {
    if (!_controller || layer < 0 || layer >= layerCount() || state < 0) return nullptr;
    const auto& states = _controller->layers[static_cast<std::size_t>(layer)].states;
    return state < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(state)] : nullptr;
}

int Animator::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& index = _layers[static_cast<std::size_t>(layer)].stateIndex;
    const auto it = index.find(hash);
    return it == index.end() ? -1 : it->second;
}

bool Animator::HasState(int layer, int stateHash) const { return FindState(layer, stateHash) >= 0; }

// Settles which layer a request means. A negative layer is replaced, through the reference, by the
// first layer that has the state; an explicit one is left as given. After true, FindState on that
// layer is sure to succeed, so callers use its result unchecked.
bool Animator::ResolveLayer(int& layer, int hash, const char* operation) const {
    if (!_controller) {
        Debug::LogWarning(fmt::format("Animator '{}': {}: no controller is set", name(), operation), this);
        return false;
    }
    if (layer < 0) {
        for (int l = 0; l < layerCount(); ++l)
            if (HasState(l, hash)) {
                layer = l;
                return true;
            }
    } else if (HasState(layer, hash)) {
        return true;
    }
    Debug::LogWarning(fmt::format("Animator '{}': {}: state '{}' could not be found{}", name(), operation, NameOf(hash),
                                  layer >= 0 ? fmt::format(" on layer {}", layer) : std::string()),
                      this);
    return false;
}

// Gives normalized time per second, where 1 is one pass of the clip. A 2-second clip at speed 1
// with a speed parameter of 0.5 yields 0.25, a pass in 4 seconds. A missing or non-float parameter
// counts as 1, without a warning.
float Animator::StateRate(const AnimatorState& s) const {
    float multiplier = 1.f;
    if (!s.speedParameter.empty()) {
        const auto it = _paramIndex.find(NameHash(s.speedParameter));
        if (it != _paramIndex.end() && _params[static_cast<std::size_t>(it->second)].type == PType::Float)
            multiplier = _params[static_cast<std::size_t>(it->second)].f;
    }
    return s.speed * multiplier / ClipSeconds(s.clip);
}

float Animator::StateSeconds(int layer, int state) const {
    const AnimatorState* s = State(layer, state);
    return s ? ClipSeconds(s->clip) : 1.f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!ResolveLayer(layer, stateHash, "Play")) return;
    LayerRuntime& rt = _layers[static_cast<std::size_t>(layer)];
    const int target = FindState(layer, stateHash);
    // An infinite time means "no particular time": a state already playing alone then continues
    // instead of restarting. During a fade, or for another state, it starts from 0.
    const bool keep = std::isinf(normalizedTime) && rt.current.state == target && !rt.inTransition;
    rt.inTransition = false;
    rt.next = {};
    if (keep) return;
    rt.current = {target, std::isinf(normalizedTime) ? 0.f : normalizedTime, true};
}

// Begins a fade to target, or switches at once when there is no duration or nothing to fade from.
// A fade already running loses its target: current stays the source and next is replaced.
void Animator::StartTransition(int layer, int target, float seconds, float offset, float transitionTime) {
    LayerRuntime& rt = _layers[static_cast<std::size_t>(layer)];
    if (seconds <= 0.f || rt.current.state < 0) {
        rt.inTransition = false;
        rt.next = {};
        rt.current = {target, offset, true};
        return;
    }
    rt.inTransition = true;
    rt.next = {target, offset, true};
    rt.duration = seconds;
    // A transition time of 0.5 on a 0.4-second fade starts it at 0.2 seconds, already half done.
    rt.elapsed = std::clamp(transitionTime, 0.f, 1.f) * seconds;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset,
              normalizedTransitionTime);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset,
                         float normalizedTransitionTime) {
    if (!ResolveLayer(layer, stateHash, "CrossFade")) return;
    const LayerRuntime& rt = _layers[static_cast<std::size_t>(layer)];
    const int target = FindState(layer, stateHash);
    const bool noOffset = std::isinf(normalizedTimeOffset);
    // With an infinite offset, a request for the state already playing or already being faded to
    // changes nothing, so it can be repeated every frame. A finite offset restarts the state.
    if (noOffset && ((!rt.inTransition && rt.current.state == target) || (rt.inTransition && rt.next.state == target)))
        return;
    // The duration is measured in the current state's normalized time.
    const int source = rt.current.state >= 0 ? rt.current.state : target;
    // A duration of 0.25 from a 2-second clip gives 0.5 seconds; the state's speed does not enter
    // into it.
    const float seconds = std::max(0.f, normalizedTransitionDuration) * StateSeconds(layer, source);
    StartTransition(layer, target, seconds, noOffset ? 0.f : normalizedTimeOffset, normalizedTransitionTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
    CrossFadeInFixedTime(StringToHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset,
                         normalizedTransitionTime);
}

void Animator::CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer, float fixedTimeOffset,
                                    float normalizedTransitionTime) {
    if (!ResolveLayer(layer, stateHash, "CrossFadeInFixedTime")) return;
    const int target = FindState(layer, stateHash);
    // Seconds become normalized time of the target: 0.5 seconds into a 2-second clip is 0.25.
    // StateSeconds is always positive, so the division holds.
    const float offset = fixedTimeOffset / StateSeconds(layer, target);
    StartTransition(layer, target, std::max(0.f, fixedTransitionDuration), offset, normalizedTransitionTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[static_cast<std::size_t>(layer)].inTransition;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = State(layer, p.state);
    if (!s) return info;
    info.name = s->name;
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash(GetLayerName(layer) + "." + s->name);
    info.tag = s->tag;
    info.normalizedTime = p.time;
    info.speed = s->speed;
    const float rate = StateRate(*s);
    // Recovers the parameter's factor from the combined rate. For a 3-second clip with speed 2 and
    // a parameter of 1.5 the rate is 1, so this gives 1 * 3 / 2 = 1.5 and the length below is 1
    // second. Zero speed would divide by zero, hence the fixed 1.
    info.speedMultiplier = s->speed != 0.f ? rate * ClipSeconds(s->clip) / s->speed : 1.f;
    info.length = rate != 0.f ? 1.f / std::fabs(rate) : ClipSeconds(s->clip);
    info.loop = s->clip.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // Outside a fade the info is empty, and its IsName is false for every name.
    if (!IsInTransition(layer)) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].next);
}

// ---- time

void Animator::Advance(int layer, Playback& p, float dt, std::vector<PendingEvent>& events) {
    const AnimatorState* s = State(layer, p.state);
    if (!s) return;
    const float from = p.time;
    const float to = from + StateRate(*s) * dt;
    const bool fresh = p.fresh;
    p.time = to;
    if (to <= from) return;  // events fire forwards only; a zero step (after Rebind) fires none
    // Left set by a zero step, so an event lying exactly at the starting point still fires on the
    // first step forward.
    p.fresh = false;
    for (const AnimationEvent& e : s->clip.events) {
        const float at = std::clamp(e.time, 0.f, 1.f);
        if (!s->clip.loop) {
            // The span excludes its start and includes its end, so an event on the boundary of two
            // steps fires in the first one only; a fresh state includes its start as well.
            if ((at > from || (fresh && at == from)) && at <= to) events.push_back({layer, at, &e});
            continue;
        }
        // Every play of a looping clip passes the event once: at + k for whole k in the span.
        double k = std::ceil(static_cast<double>(from) - at);
        // An event exactly at the start was already fired by the step that ended there, unless the
        // state has just begun.
        if (k + at == from && !fresh) k += 1;
        for (; k + at <= to; k += 1) events.push_back({layer, static_cast<float>(k + at), &e});
    }
}

// All conditions must hold, along with the exit time if there is one.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, const Playback& source) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // such a transition can never fire
    // Compared with the unwrapped time: an exit time of 0.75 holds at 0.8 and still holds at 1.1
    // in the next loop.
    if (t.hasExitTime && source.time < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const auto it = _paramIndex.find(NameHash(c.parameter));
        if (it == _paramIndex.end()) return false;
        const ParamValue& p = _params[static_cast<std::size_t>(it->second)];
        // Ints and bools are brought to float so that the numeric modes share one comparison.
        const float v = p.type == PType::Float ? p.f
                        : p.type == PType::Int ? static_cast<float>(p.i)
                                               : (p.b ? 1.f : 0.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears the triggers the fired transition tested. Parameters are shared by the layers, which are
// updated in index order, so a trigger used on layer 0 is no longer set when layer 1 is evaluated.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const auto it = _paramIndex.find(NameHash(c.parameter));
        if (it != _paramIndex.end() && _params[static_cast<std::size_t>(it->second)].type == PType::Trigger)
            _params[static_cast<std::size_t>(it->second)].b = false;
    }
}

void Animator::TryTransitions(int layer, const std::vector<AnimatorStateTransition>& list, bool anyState) {
    LayerRuntime& rt = _layers[static_cast<std::size_t>(layer)];
    for (const AnimatorStateTransition& t : list) {
        // Reached in a fade when an any-state transition has just started one: the state's own
        // list is then skipped for this frame.
        if (rt.inTransition) return;
        const int target = FindState(layer, NameHash(t.destinationState));
        // Rebind has already warned about the missing state.
        if (target < 0) continue;
        if (anyState && target == rt.current.state) continue;  // keeps the state from restarting every frame
        // Triggers may be consumed only after every condition has passed; otherwise a transition
        // that does not fire would swallow them.
        if (!ConditionsHold(t, rt.current)) continue;
        ConsumeTriggers(t);
        const float seconds = t.hasFixedDuration
                                  ? t.duration
                                  : t.duration * StateSeconds(layer, rt.current.state >= 0 ? rt.current.state : target);
        StartTransition(layer, target, seconds, t.offset, 0.f);
        return;
    }
}

void Animator::EvaluateTransitions(int layer) {
    const LayerRuntime& rt = _layers[static_cast<std::size_t>(layer)];
    // A running fade is not interrupted by conditions, only by Play or the CrossFade calls.
    if (rt.inTransition) return;
    const auto& def = _controller->layers[static_cast<std::size_t>(layer)];
    TryTransitions(layer, def.anyStateTransitions, true);
    // The current state is read again because an any-state transition without duration has already
    // switched it; the new state's own transitions are then tested in the same frame.
    if (const AnimatorState* s = State(layer, _layers[static_cast<std::size_t>(layer)].current.state))
        TryTransitions(layer, s->transitions, false);
}

void Animator::Update(float dt) {
    if (!_controller) return;
    const auto keep = _controller;  // a receiver may swap the controller; keep the events' clips alive
    const float t = dt * _speed;
    std::vector<PendingEvent> events;
    // Events are only queued in this loop. Delivering them here could let a receiver call Rebind
    // and invalidate rt.
    for (int l = 0; l < layerCount(); ++l) {
        LayerRuntime& rt = _layers[static_cast<std::size_t>(l)];
        Advance(l, rt.current, t, events);
        if (rt.inTransition) {
            Advance(l, rt.next, t, events);
            // The absolute value lets a fade complete under a negative speed too; at speed 0 it
            // stands still.
            rt.elapsed += std::fabs(t);
            if (rt.elapsed >= rt.duration) {
                // The target keeps the time it reached while fading in, so it continues without a
                // jump.
                rt.current = rt.next;
                rt.next = {};
                rt.inTransition = false;
            }
        }
        // Runs after the fade may have ended, so a layer can finish one transition and start the
        // next in the same update. The new target first advances in the following one.
        EvaluateTransitions(l);
    }
    // Stable, so events at equal times keep the order of layers and of the clip's event list.
    std::stable_sort(events.begin(), events.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
    Deliver(events);
}

void Animator::Deliver(const std::vector<PendingEvent>& events) {
    if (events.empty() || !gameObject()) return;
    Ref<Animator> self(this);
    for (const PendingEvent& pe : events) {
        // An earlier receiver may have destroyed this animator, after which no member may be read.
        if (!self) return;
        // The weight is read at delivery, so a receiver can silence later events of this batch by
        // changing it. Layer 0 always delivers; a layer that no longer exists has weight 0 and is
        // skipped.
        if (pe.layer > 0 && GetLayerWeight(pe.layer) <= 0.f) continue;
        const AnimationEvent event = *pe.event;  // a copy: receivers may change the controller
        bool handled = false;
        // Walks a copy of the list, since a receiver may add or remove components on the object.
        for (Component* c : std::vector<Component*>(gameObject()->components())) {
            Ref<Component> alive(c);
            auto* receiver = ComponentCast<IAnimationEventReceiver>(c);
            if (!receiver || !alive) continue;
            // The call is made even when handled is already true, so every receiver gets the event
            // and not just the first to accept it.
            handled |= receiver->OnAnimationEvent(event.functionName, event);
            if (!self) return;
        }
        if (!handled)
            Debug::LogWarning(fmt::format("Animator '{}': animation event '{}' has no receiver on the object", name(),
                                          event.functionName),
                              this);
    }
}

}  // namespace engine
