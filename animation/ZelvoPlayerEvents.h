// The notifications of one player: seven moments of a run, each with an authored listener list
// (run only while enabled) and code callbacks that always run, in the order they were added.
#pragma once
#include <functional>
#include "platform/engine/Event.h"

namespace Qd::Zelvo::Runtime {

// The player raises each moment through its Invoke method, and Raise passes it to both kinds of
// listener. They run in the middle of the player's step and may stop it or request a new run, so
// the player checks its run again before going on.
class ZelvoPlayerEvents {
public:
    using Action = std::function<void()>;

    // Each Add returns the id that Remove takes; adding one callback twice runs it twice.
    engine::Subscription AddOnStartPlaying(Action action) { return StartPlayingAction.Subscribe(std::move(action)); }
    // An id belongs to the event that issued it. All ids have one type, so the compiler does not
    // notice one handed to another moment's Remove.
    void RemoveOnStartPlaying(engine::Subscription id) { StartPlayingAction.Unsubscribe(id); }
    // Raised once the run's state is cleared, so the callback may call PlayAnimation to start
    // over.
    engine::Subscription AddOnCompletePlaying(Action action) {
        return CompletePlayingAction.Subscribe(std::move(action));
    }
    void RemoveOnCompletePlaying(engine::Subscription id) { CompletePlayingAction.Unsubscribe(id); }
    // Raised for each pass: a run of 3 loops raises it three times, and the start of playing once.
    engine::Subscription AddOnStartLoop(Action action) { return StartLoopAction.Subscribe(std::move(action)); }
    void RemoveOnStartLoop(engine::Subscription id) { StartLoopAction.Unsubscribe(id); }
    // Raised at the end of the last pass too, before the completion of the run.
    engine::Subscription AddOnCompleteLoop(Action action) { return CompleteLoopAction.Subscribe(std::move(action)); }
    void RemoveOnCompleteLoop(engine::Subscription id) { CompleteLoopAction.Unsubscribe(id); }
    engine::Subscription AddOnPause(Action action) { return PauseAction.Subscribe(std::move(action)); }
    void RemoveOnPause(engine::Subscription id) { PauseAction.Unsubscribe(id); }
    engine::Subscription AddOnResume(Action action) { return ResumeAction.Subscribe(std::move(action)); }
    void RemoveOnResume(engine::Subscription id) { ResumeAction.Unsubscribe(id); }
    // Raised by StopAnimation, not when a run completes by itself; code that waits for either
    // ending needs both callbacks.
    engine::Subscription AddOnStop(Action action) { return StopAction.Subscribe(std::move(action)); }
    void RemoveOnStop(engine::Subscription id) { StopAction.Unsubscribe(id); }

    // The same callbacks, removed when the returned subscription goes or is reset.
    [[nodiscard]] engine::ScopedSubscription AddOnStartPlayingScoped(Action action) {
        // A caller that ignores the result would lose the callback at once, hence nodiscard.
        return StartPlayingAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnCompletePlayingScoped(Action action) {
        return CompletePlayingAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnStartLoopScoped(Action action) {
        return StartLoopAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnCompleteLoopScoped(Action action) {
        return CompleteLoopAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnPauseScoped(Action action) {
        return PauseAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnResumeScoped(Action action) {
        return ResumeAction.SubscribeScoped(std::move(action));
    }
    [[nodiscard]] engine::ScopedSubscription AddOnStopScoped(Action action) {
        return StopAction.SubscribeScoped(std::move(action));
    }

    // Empties the code callbacks; the authored lists stay.
    void ClearActions();
    void SetEnabled(bool isEnabled) { enabled = isEnabled; }
    bool Enabled() const { return enabled; }

    // Raised by the player.
    void InvokeOnStartPlaying() { Raise(onStartPlaying, StartPlayingAction); }
    void InvokeOnCompletePlaying() { Raise(onCompletePlaying, CompletePlayingAction); }
    void InvokeOnStartLoop() { Raise(onStartLoop, StartLoopAction); }
    void InvokeOnCompleteLoop() { Raise(onCompleteLoop, CompleteLoopAction); }
    void InvokeOnPause() { Raise(onPause, PauseAction); }
    void InvokeOnResume() { Raise(onResume, ResumeAction); }
    void InvokeOnStop() { Raise(onStop, StopAction); }

    // Authored listeners.
    bool enabled = false;
    // Filled directly, without Add methods, and silent by default because enabled starts as false.
    engine::Event<> onStartPlaying, onCompletePlaying, onStartLoop, onCompleteLoop, onPause, onResume, onStop;

private:
    void Raise(const engine::Event<>& authored, const engine::Event<>& code) const {
        // The switch is read once per raise, so a listener that changes it affects the next raise.
        if (enabled) authored.Invoke();
        code.Invoke();
    }

    engine::Event<> StartPlayingAction, CompletePlayingAction, StartLoopAction, CompleteLoopAction, PauseAction,
        ResumeAction, StopAction;
};

}  // namespace Qd::Zelvo::Runtime
