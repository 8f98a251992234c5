// An animator controller as content: parameters with defaults, layers of states, each state a
// clip (length, loop, events at normalized times) with a speed, and transitions on parameters.
// Builders fill these plain records; Animator plays them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// Raised when a clip's normalized time passes `time`; delivered by name to the animator's
// object's components (see AnimationEventReceiver.h).
struct AnimationEvent {
    float time = 0.f;  // normalized, 0..1 of the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.f;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds; an empty or zero-length clip plays as 1 s
    bool loop = false;
    std::vector<AnimationEvent> events;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;  // all must hold; a trigger used is consumed
    bool hasExitTime = false;
    float exitTime = 1.f;    // normalized time of the source from which it may fire
    float duration = 0.25f;  // seconds, or normalized time of the source
    bool hasFixedDuration = true;
    float offset = 0.f;  // normalized start time in the destination
};

struct AnimatorState {
    std::string name;
    std::string tag;
    AnimationClip clip;
    float speed = 1.f;
    std::string speedParameter;  // a float parameter multiplying speed, when named
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0.f;  // the base layer always plays at full weight
    std::string defaultState;   // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController : public Object {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
};

}  // namespace engine
