// Tweens: values and objects animated over time by the frame loop (the Tweens phase, see
// platform/engine/FrameOrder.md). A Tween is a weak handle: once its tween is killed every call
// on it is safe and does nothing (queries read as inactive).
//
//   tween::DOMove(transform, {0, 2, 0}, 0.5f).SetEase(tween::Ease::OutBack).SetLink(gameObject);
//
// A tween starts on its first update after it is created (the same frame when created before
// the Tweens phase): it reads its start value then, after its delay. By default it eases with
// OutQuad, plays once, updates on scaled time and kills itself when complete.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

namespace engine {
class AnimationCurve;
class GameObject;
}  // namespace engine

namespace tween {

namespace detail {
class TweenCore;
}

// How a tween with several loops plays each loop after the first: from the start again, back
// and forth, or from where the previous loop ended (values add up).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween() = default;

    // Options. A loop count of -1 loops forever; 0 counts as 1.
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
    Tween& SetEase(const engine::AnimationCurve& curve);  // read over the curve's 0..1
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool unscaledTime);
    // The tween is killed (without completing) when the object is destroyed.
    Tween& SetLink(engine::GameObject* gameObject);
    // The end value is added to the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Off: a completed tween stays alive (and can be restarted) until killed.
    Tween& SetAutoKill(bool autoKill);
    // What Kill(target) and IsTweening(target) match; the shortcuts set their object.
    Tween& SetTarget(const void* target);

    // Callbacks; each replaces the previous one of its kind. OnUpdate runs after every update
    // and may take the elapsed fraction (over all loops; within the loop for endless loops).
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnUpdate(std::function<void(float)> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Control. Tweens inside a sequence are played by it and refuse these.
    void Kill(bool complete = false);
    void Complete();  // to the end at once (not for endless loops); kills it unless auto-kill is off
    void Pause();
    void Play();
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);  // back to the start, paused
    // Jumps to a time (seconds, loops included, delay excluded), firing the callbacks passed.
    void Goto(float seconds, bool andPlay = false);

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;  // -1 for endless loops with includeLoops
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Completes when the tween completes or is killed (at once if it already has).
    tasks::Task<void> ToTask() const;

    bool operator==(const Tween& other) const;

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core);
    std::shared_ptr<detail::TweenCore> Lock() const;
    friend class Sequence;
    friend Tween MakeHandle(std::shared_ptr<detail::TweenCore> core);
    friend tasks::Task<void> AwaitCompletion(Tween tween, tasks::CancellationToken token);

    std::weak_ptr<detail::TweenCore> _core;
};

// Generic tweens from a getter to an end value.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue, float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue, float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue, float duration);
// Spherical, the shortest way.
Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat endValue, float duration);

// Awaits the end of a tween (complete or kill); throws tasks::OperationCanceled when the token
// is cancelled first.
tasks::Task<void> AwaitCompletion(Tween tween, tasks::CancellationToken token = {});

// Tweens by target (top-level tweens only; tweens inside sequences go with their sequence).
int Kill(const void* target, bool complete = false);  // returns how many were killed
bool IsTweening(const void* target);                  // any of its tweens is playing
int Count(const void* target);                        // its live tweens, playing or not
int TotalActiveTweens();                              // every live top-level tween
void KillAll(bool complete = false);

}  // namespace tween
