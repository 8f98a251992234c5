// Plays an AnimatorController on its object: parameters by name or hash, layers with weights,
// states entered by Play, cross-fades and the controller's transitions, and clip time that
// advances every frame after Update (before LateUpdate) and fires the clips' animation events
// at their normalized times, headless as well. Events go to the object's components that
// implement IAnimationEventReceiver, after the frame's state changes are done.
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/render/animator/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;  // the state's short name; empty for no state
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
    std::string tag;
    float normalizedTime = 0.f;  // 1 per play of the clip; keeps counting past 1
    float length = 0.f;          // seconds of one play at the state's speed
    float speed = 1.f;
    float speedMultiplier = 1.f;
    bool loop = false;

    bool IsName(std::string_view stateName) const;  // short name or full path
    bool IsTag(std::string_view t) const { return tag == t; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Cloneable<Animator, Behaviour> {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return _controller; }
    // Binds the controller: parameters at their defaults, every layer at its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    bool hasController() const { return static_cast<bool>(_controller); }

    // Parameters. A missing name, or one of another type, logs a warning and changes nothing.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    int parameterCount() const { return static_cast<int>(_params.size()); }
    bool HasParameter(int id) const { return _paramIndex.count(id) != 0; }

    // Layers. Weights are kept as set; the base layer plays at full weight whatever it holds,
    // and the events of another layer fire only while its weight is above 0.
    int layerCount() const { return static_cast<int>(_layers.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 when missing
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States. layer -1 means the first layer that has the state.
    bool HasState(int layer, int stateHash) const;
    // Jumps at once; normalizedTime kNoTime keeps the time of a state already playing, else 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    // A transition lasting a fraction of the current state's length. normalizedTimeOffset is
    // where the destination starts (kNoTime: its beginning); normalizedTransitionTime starts
    // the transition part way. Fading into the state already playing, or already faded into,
    // without an offset changes nothing.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime, float normalizedTransitionTime = 0.f);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime, float normalizedTransitionTime = 0.f);
    // The same with the duration and the destination offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f, float normalizedTransitionTime = 0.f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1, float fixedTimeOffset = 0.f,
                              float normalizedTransitionTime = 0.f);
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty when not in transition

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    // Back to the controller's defaults: parameters, layer weights, default states at time 0.
    void Rebind();
    // Advances by dt seconds (times speed()): clip time, transitions, then the events passed.
    // The frame loop calls it with the frame's delta time; Update(0) applies pending changes.
    // (Behaviour's Update() is the frame loop's alone: this hides nothing callable.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    void Update(float dt);
#pragma GCC diagnostic pop

    bool operator==(const Animator&) const = default;
    // The Cloneable copy (every value assigned, the runtime state left empty), then bound to its
    // controller afresh: its parameters and states are the controller's defaults, not the
    // original's play. The binding needs the copied controller, so it runs after the assignment.
    std::unique_ptr<Component> Clone() const override;

private:
    struct ParamValue {
        AnimatorControllerParameterType type;
        std::string name;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        float time = 0.f;   // normalized
        bool fresh = true;  // events at the start time still due
    };
    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        float elapsed = 0.f;  // seconds of the transition
        float duration = 0.f;
        float weight = 0.f;
        std::unordered_map<int, int> stateIndex;  // short and full-path hashes
    };
    struct PendingEvent {
        int layer;
        float at;
        const AnimationEvent* event;
    };

    const AnimatorState* State(int layer, int state) const;
    int FindState(int layer, int hash) const;
    bool ResolveLayer(int& layer, int hash, const char* operation) const;
    ParamValue* Param(int id, AnimatorControllerParameterType type, const char* operation);
    const ParamValue* Param(int id, AnimatorControllerParameterType type, const char* operation) const;
    float StateRate(const AnimatorState& s) const;   // normalized time per second of animator time
    float StateSeconds(int layer, int state) const;  // seconds of one play
    void StartTransition(int layer, int target, float seconds, float offset, float transitionTime);
    void Advance(int layer, Playback& p, float dt, std::vector<PendingEvent>& events);
    bool ConditionsHold(const AnimatorStateTransition& t, const Playback& source) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void EvaluateTransitions(int layer);
    void TryTransitions(int layer, const std::vector<AnimatorStateTransition>& list, bool anyState);
    void Deliver(const std::vector<PendingEvent>& events);
    void WarnAboutBrokenTransitions() const;
    AnimatorStateInfo Info(int layer, const Playback& p) const;
    static void UpdateAll();
    // Join and leave the frame's walk.
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AnimatorController> _controller;
    Transient<std::vector<ParamValue>> _params;
    Transient<std::unordered_map<int, int>> _paramIndex;
    Transient<std::vector<LayerRuntime>> _layers;
    float _speed = 1.f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
};

}  // namespace engine
