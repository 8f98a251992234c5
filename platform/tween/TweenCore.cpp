/*
 * Moves one tween along its elapsed time and turns each move into rendered values and user
 * callbacks. GotoElapsed is the hub: it runs Startup once, clamps the target time, shows the end
 * of each loop passed going forward, renders the final spot and then fires the completion
 * callbacks. Complete and Kill build on it, and ResolveWaiters releases waiting tasks on either
 * ending. Because a callback may kill its own tween, the killed flag is tested again after
 * callbacks before more work is done.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Debug.h"

namespace tween::detail {

float TweenCore::EasedFraction(float fraction) const {
    if (customEase) return customEase(fraction);
    return EaseFunction(ease, fraction, overshoot, period);
}

void LogMissingTarget() { engine::Debug::LogError("Tween: shortcut called on a missing object; no tween made"); }

glm::vec3 JumpPoint(const glm::vec3& start, const glm::vec3& end, float power, int jumps, float eased) {
    glm::vec3 p = start + (end - start) * eased;
    // Progress is clamped here but not in the straight line above, so an overshooting ease passes
    // the end without starting another hop. With one jump at eased 0.5, u is 0.5 and the lift is 4
    // * 0.25 = 1 times power; at eased 1, u is 0 and the point lies on the line.
    const float s = std::clamp(eased, 0.f, 1.f) * static_cast<float>(std::max(1, jumps));
    const float u = s - std::floor(s);
    p.y += power * 4.f * u * (1.f - u);
    return p;
}

float ApplyEase(const TweenCore& core, float fraction) { return core.EasedFraction(fraction); }

void TweenCore::Invoke(std::string_view what, const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError("Tween: " + std::string(what) + " callback failed: " + e.what());
    }
}

void TweenCore::GotoElapsed(float to) {
    if (killed) return;
    if (Endless() && duration <= 0.f) {
        engine::Debug::LogWarning("Tween: endless loops on a tween of no length play once; give it a duration");
        loops = 1;
    }
    // The flag is set before Startup and OnStart, so a callback that moves the tween again does
    // not start it twice.
    if (!started) {
        started = true;
        Startup();
        Invoke("OnStart", onStart);
        if (killed) return;
    }
    const float full = FullDuration();
    to = std::max(0.f, to);
    if (!Endless()) to = std::min(to, full);
    const bool forward = to >= position;

    int loop = 0;
    float inLoop = 0.f;
    if (duration <= 0.f) {
        loop = loops - 1;
    } else {
        // With duration 0.5 and two loops, 0.75 gives loop 1 at 0.25. The full time, 1.0, would
        // give loop 2, so it is pulled back to the end of loop 1.
        loop = static_cast<int>(std::floor(to / duration));
        inLoop = to - static_cast<float>(loop) * duration;
        if (!Endless() && loop >= loops) {
            loop = loops - 1;
            inLoop = duration;
        }
    }
    if (forward) {
        // Every loop boundary passed on the way shows that loop's end first.
        for (int passed = completedLoops; passed < loop; ++passed) {
            RenderLoop(passed, duration);
            Invoke("OnStepComplete", onStepComplete);
            if (killed) return;
            BeginLoop(passed + 1);
        }
    }
    RenderLoop(loop, duration <= 0.f ? 0.f : inLoop);
    position = to;
    completedLoops = loop;

    const bool reachedEnd = !Endless() && to >= full;
    if (onUpdate) {
        const float fraction = Endless() ? (duration > 0.f ? inLoop / duration : 1.f) : (full > 0.f ? to / full : 1.f);
        try {
            onUpdate(fraction);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Tween: OnUpdate callback failed: ") + e.what());
        }
        if (killed) return;
    }
    if (reachedEnd && !complete) {
        complete = true;
        completedLoops = loops;
        Invoke("OnStepComplete", onStepComplete);
        if (killed) return;
        Invoke("OnComplete", onComplete);
        ResolveWaiters();
    } else if (!reachedEnd) {
        // Moving back from the end rearms completion, so reaching the end again fires OnComplete
        // again.
        complete = false;
    }
}

// The started flag stays set, so the start value is kept and OnStart does not fire again.
void TweenCore::RewindSilently() {
    if (!started) return;
    position = 0.f;
    completedLoops = 0;
    complete = false;
    RenderStart();
}

void TweenCore::Complete() {
    if (killed || Endless()) return;
    delayElapsed = delay;
    GotoElapsed(FullDuration());
    if (autoKill && !nested) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) {
        Complete();
        if (killed) return;
    }
    killed = true;
    playing = false;
    OnKilled();
    Invoke("OnKill", onKill);
    ResolveWaiters();
}

void TweenCore::ResolveWaiters() {
    // The list is moved out first, so code resumed by a waiter can add new waiters without
    // disturbing this loop.
    auto waiting = std::move(waiters);
    waiters.clear();
    for (auto& waiter : waiting) waiter.TrySetResult();
}

void FractionTween::RenderLoop(int loop, float seconds) {
    float fraction = duration > 0.f ? std::clamp(seconds / duration, 0.f, 1.f) : 1.f;
    // Mirrored before easing, so the way back retraces the same curve: a quarter into the return,
    // fraction is 0.75 and InQuad gives 0.5625.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1.f - fraction;
    Render(EasedFraction(fraction), loopType == LoopType::Incremental ? loop : 0);
}

}  // namespace tween::detail
