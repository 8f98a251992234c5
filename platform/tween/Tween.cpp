/*
 * Carries out the calls made on a tween handle and the functions that find tweens by target. A
 * handle holds a weak reference to a shared core, so each call first locks it and gives up quietly
 * when the core is gone or killed. Options then write fields of the core, control calls change its
 * play state or have it rewind, jump, complete or die, and queries read it. Calls by target go
 * through the registry instead and skip cores nested in a sequence. A task waiting for a tween's
 * end is finished through the waiters list of its core.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Debug.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/tween/ValueTween.h"

namespace tween {

using detail::TweenCore;

// Free code can build a handle only through this friend, because the constructor taking a core is
// protected.
Tween MakeHandle(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }

namespace detail {
Tween Register(std::shared_ptr<TweenCore> core) {
    // Add must come before the handle is made: the handle keeps only a weak reference, and the
    // local shared pointer is given up on return.
    TweenRegistry::Instance().Add(core);
    return MakeHandle(std::move(core));
}
}  // namespace detail

namespace {

// The core when it may still be configured: live and not yet started.
std::shared_ptr<TweenCore> Configurable(const std::weak_ptr<TweenCore>& weak) {
    auto core = weak.lock();
    // Nested cores pass, so a tween inside a sequence can still be configured, though not
    // controlled.
    if (!core || core->killed) return nullptr;
    return core;
}

// The core when it may be controlled: live and not inside a sequence.
std::shared_ptr<TweenCore> Controllable(const std::weak_ptr<TweenCore>& weak, const char* what) {
    auto core = weak.lock();
    if (!core || core->killed) return nullptr;
    if (core->nested) {
        engine::Debug::LogWarning(std::string("Tween: ") + what +
                                  " ignored on a tween inside a sequence; control the sequence instead");
        return nullptr;
    }
    // Returning a shared pointer keeps the core alive for the whole call, even when a callback run
    // by it kills the tween.
    return core;
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

// Unlike Controllable, accepts nested cores without a warning, so queries also work on tweens
// inside a sequence.
std::shared_ptr<TweenCore> Tween::Lock() const {
    auto core = _core.lock();
    return core && !core->killed ? core : nullptr;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (auto c = Configurable(_core)) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
        // Drops a curve set by an earlier call, so none stays beside the named ease.
        c->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(const engine::AnimationCurve& curve) {
    if (auto c = Configurable(_core)) {
        // The curve is captured by value, so the caller's own may go away while the tween runs.
        c->customEase = [curve](float t) { return curve.Evaluate(t); };
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (auto c = Configurable(_core)) c->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (auto c = Configurable(_core)) {
        if (c->started) {
            engine::Debug::LogWarning("Tween: SetLoops ignored on a tween that has started");
            return *this;
        }
        // Any negative count becomes -1, the endless marker, and 0 becomes 1: -5 gives -1, 0 gives
        // 1, 3 stays 3.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Configurable(_core)) c->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto c = Configurable(_core)) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLink(engine::GameObject* gameObject) {
    if (auto c = Configurable(_core)) {
        // A null object removes the link. The separate flag records that an object was given,
        // whatever link reads as later.
        c->hasLink = gameObject != nullptr;
        c->link = gameObject;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Configurable(_core)) c->relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto c = Configurable(_core)) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (auto c = Configurable(_core)) c->target = target;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto c = Configurable(_core)) c->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto c = Configurable(_core)) {
        // Both OnUpdate overloads share one field, so the later call wins. An empty callback must
        // not be wrapped: the wrapper would count as set and throw when called.
        if (callback) c->onUpdate = [callback = std::move(callback)](float) { callback(); };
        else c->onUpdate = nullptr;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> callback) {
    if (auto c = Configurable(_core)) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto c = Configurable(_core)) c->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = Configurable(_core)) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto c = Configurable(_core)) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = Controllable(_core, "Kill")) c->Kill(complete);
}

void Tween::Complete() {
    if (auto c = Controllable(_core, "Complete")) c->Complete();
}

void Tween::Pause() {
    if (auto c = Controllable(_core, "Pause")) c->playing = false;
}

void Tween::Play() {
    if (auto c = Controllable(_core, "Play")) c->playing = true;
}

void Tween::Restart(bool includeDelay) {
    auto c = Controllable(_core, "Restart");
    if (!c) return;
    if (includeDelay) c->delayElapsed = 0.f;
    c->playing = true;
    // A tween that has not started has nothing to rewind; it just begins with its next update.
    // With includeDelay false, the delay already waited still counts.
    if (c->started) c->RewindSilently();
}

void Tween::Rewind(bool includeDelay) {
    auto c = Controllable(_core, "Rewind");
    if (!c) return;
    if (includeDelay) c->delayElapsed = 0.f;
    c->playing = false;
    if (c->started) c->RewindSilently();
}

void Tween::Goto(float seconds, bool andPlay) {
    auto c = Controllable(_core, "Goto");
    if (!c) return;
    // The delay counts as fully waited, since the target time excludes it.
    c->delayElapsed = c->delay;
    // Going back means rewinding first, then running forward from the start: from 1.5 s, Goto(0.5)
    // rewinds and advances to 0.5.
    if (seconds < c->position) {
        c->RewindSilently();
    }
    c->GotoElapsed(seconds);
    c->playing = andPlay;
    // An auto-kill tween that lands on its end is killed here only when asked to play on; with
    // andPlay false it stays alive, paused at the end.
    if (c->complete && c->autoKill && andPlay) c->Kill(false);
}

bool Tween::IsActive() const { return Lock() != nullptr; }

bool Tween::IsPlaying() const {
    auto c = Lock();
    return c && c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    auto c = Lock();
    return c && c->complete;
}

float Tween::Duration(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.f;
    // Tested before the endless case, so an endless tween still reports the length of one loop.
    if (!includeLoops) return c->duration;
    return c->Endless() ? -1.f : c->FullDuration();
}

float Tween::Elapsed(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.f;
    if (includeLoops) return c->position;
    // Takes off the loops already done: with a duration of 2, position 5 and 2 completed loops, 1
    // second of the current loop has passed.
    return c->duration > 0.f ? c->position - static_cast<float>(c->completedLoops) * c->duration : 0.f;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.f;
    if (includeLoops && !c->Endless()) {
        const float full = c->FullDuration();
        // A zero-length tween has no fraction to compute, so it reads 0 until complete and 1
        // after, avoiding a division by zero.
        return full > 0.f ? std::clamp(c->position / full, 0.f, 1.f) : (c->complete ? 1.f : 0.f);
    }
    if (c->duration <= 0.f) return c->complete ? 1.f : 0.f;
    // Must precede the fmod: a tween of three 2-second loops ends at position 6, where the
    // remainder is 0 and would read as the start. At position 5 the remainder 1 gives 0.5.
    if (c->complete) return 1.f;
    return std::clamp(std::fmod(c->position, c->duration) / c->duration, 0.f, 1.f);
}

int Tween::CompletedLoops() const {
    auto c = Lock();
    return c ? c->completedLoops : 0;
}

tasks::Task<void> Tween::ToTask() const {
    tasks::CompletionSource<void> source;
    auto c = _core.lock();
    if (!c || c->killed || c->complete) {
        // An empty handle or an ended tween gives a finished task, so awaiting it cannot hang.
        source.TrySetResult();
    } else {
        c->waiters.push_back(source);
    }
    return source.Task();
}

bool Tween::operator==(const Tween& other) const {
    // Compares which core the handles refer to without locking, so copies of a handle stay equal
    // after the tween is gone. Two empty handles are equal too.
    return !_core.owner_before(other._core) && !other._core.owner_before(_core);
}

// These overloads fix the value type for each call, so callers need only the public header and not
// the MakeValueTween template.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return detail::MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue, float duration) {
    return detail::MakeValueTween<glm::vec2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue, float duration) {
    return detail::MakeValueTween<glm::vec3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue, float duration) {
    return detail::MakeValueTween<glm::vec4>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat endValue, float duration) {
    return detail::MakeValueTween<glm::quat>(std::move(getter), std::move(setter), endValue, duration);
}

tasks::Task<void> AwaitCompletion(Tween tween, tasks::CancellationToken token) {
    // Whichever comes first finishes the task: the tween's end (complete or kill) or the token.
    tasks::CompletionSource<void> result;
    // Checked before the tween, so an already cancelled token wins even when the tween has ended.
    if (token.IsCancellationRequested()) {
        result.TrySetCanceled();
        return result.Task();
    }
    auto core = tween._core.lock();
    if (!core || core->killed || core->complete) {
        result.TrySetResult();
        return result.Task();
    }
    core->waiters.push_back(result);
    // Cancelling ends only the wait; the tween itself plays on. The source is held by both the
    // waiters list and this callback, and the Try calls let the later one come to nothing.
    if (token.CanBeCanceled()) token.Register([result]() mutable { result.TrySetCanceled(); });
    return result.Task();
}

namespace {
template <typename Fn>
int ForTarget(const void* target, Fn fn) {
    // Null matches nothing, so tweens whose target is null cannot be caught by a call with a null
    // target.
    if (!target) return 0;
    int count = 0;
    // A snapshot: killing may run callbacks that create or kill other tweens.
    auto snapshot = detail::TweenRegistry::Instance().tweens();
    for (auto& core : snapshot) {
        // Tested at each step, not when the snapshot is taken: a tween killed by the callback of
        // an earlier one is neither visited nor counted.
        if (core->killed || core->nested || core->target != target) continue;
        ++count;
        fn(*core);
    }
    return count;
}
}  // namespace

int Kill(const void* target, bool complete) {
    return ForTarget(target, [complete](TweenCore& c) { c.Kill(complete); });
}

bool IsTweening(const void* target) {
    bool playing = false;
    // Paused and completed tweens do not count as playing, though Count includes them while they
    // live.
    ForTarget(target, [&playing](TweenCore& c) { playing = playing || (c.playing && !c.complete); });
    return playing;
}

int Count(const void* target) {
    return ForTarget(target, [](TweenCore&) {});
}

int TotalActiveTweens() {
    int count = 0;
    // Needs no snapshot, since nothing in this loop runs callbacks that could change the list.
    for (auto& core : detail::TweenRegistry::Instance().tweens()) {
        if (!core->killed && !core->nested) ++count;
    }
    return count;
}

void KillAll(bool complete) {
    // Callbacks run by a kill may change the registry, so a copy is walked; tweens they create are
    // not in it and survive.
    auto snapshot = detail::TweenRegistry::Instance().tweens();
    for (auto& core : snapshot) {
        if (!core->killed && !core->nested) core->Kill(complete);
    }
}

}  // namespace tween
