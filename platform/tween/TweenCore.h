// The shared state of one tween or sequence, held by the registry (top-level tweens) or by its
// sequence, and weakly by handles. Internal to the tween module and its shortcuts.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace tween::detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.f;  // one loop, seconds
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0.f;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    std::function<float(float)> customEase;
    bool hasLink = false;
    engine::Ref<engine::GameObject> link;
    bool hasOwner = false;  // the shortcut's object: its tween dies with it, silently
    engine::Ref<engine::Object> owner;
    const void* target = nullptr;

    std::function<void()> onStart, onStepComplete, onComplete, onKill;
    std::function<void(float)> onUpdate;

    // State.
    bool started = false;  // start value read, OnStart fired
    bool complete = false;
    bool killed = false;
    bool playing = true;
    bool nested = false;  // played by a sequence, not by the registry
    float delayElapsed = 0.f;
    float position = 0.f;  // elapsed seconds after the delay, loops included
    int completedLoops = 0;
    std::vector<tasks::CompletionSource<void>> waiters;

    bool Endless() const { return loops < 0; }
    float FullDuration() const {
        return Endless() ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
    float EasedFraction(float fraction) const;

    // Moves to an elapsed time, rendering it and firing the callbacks passed on the way.
    void GotoElapsed(float to);
    // Back to the start of the first loop, rendered, with no callback (a sequence's restart).
    void RewindSilently();
    void Kill(bool complete);
    void Complete();
    void ResolveWaiters();

    // Runs a user callback; an escaping exception is logged, not propagated.
    static void Invoke(std::string_view what, const std::function<void()>& callback);

protected:
    // Reads the start value (once, at the first update after the delay).
    virtual void Startup() {}
    // Shows loop number loop at seconds into it.
    virtual void RenderLoop(int loop, float seconds) = 0;
    // Between two loops, after the first one's end was shown.
    virtual void BeginLoop(int loop) {}
    // Shows the very start without firing anything (rewinds, restarts).
    virtual void RenderStart() { RenderLoop(0, 0.f); }
    virtual void OnKilled() {}
};

// A tween whose value follows one eased fraction: Render gets the eased progress and, for
// incremental loops, how many loops came before.
class FractionTween : public TweenCore {
protected:
    void RenderLoop(int loop, float seconds) override;
    virtual void Render(float eased, int increments) = 0;
};

// Registers a new top-level tween with the frame loop and returns its handle.
Tween Register(std::shared_ptr<TweenCore> core);

// For shortcuts: targets the object and ties the tween's life to it.
inline void SetOwner(TweenCore& core, const engine::Object* object, const void* target) {
    core.target = target;
    core.hasOwner = object != nullptr;
    core.owner = const_cast<engine::Object*>(object);
}
// Logs a shortcut called on no object; the handle it returns is empty.
void LogMissingTarget();

// A point of a jump from start to end in hops rising power above the line, at eased progress.
glm::vec3 JumpPoint(const glm::vec3& start, const glm::vec3& end, float power, int jumps, float eased);

// Eased value of a custom curve or ease for shortcuts that evaluate their own shape.
float ApplyEase(const TweenCore& core, float fraction);

}  // namespace tween::detail
