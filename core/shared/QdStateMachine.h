// A state machine over state objects: a change asks the new state whether it may be entered and the
// current one whether it may be left, then runs the exit and enter hooks and notifies.
#pragma once
#include <functional>

#include "platform/engine/Event.h"

namespace Qd {

// T is the state type, normally the implementing class; an empty state is nullptr.
template <typename T>
class IQdState {
public:
    virtual ~IQdState() = default;
    virtual bool CanEnterState(T* fromState) { return true; }
    virtual void OnEnterState(T* fromState) = 0;
    virtual bool CanExitState(T* toState) { return true; }
    virtual void OnExitState(T* toState) = 0;
    virtual void OnUpdateState() {}
};

template <typename T>
class QdStateMachine {
public:
    using Listener = std::function<void(T* newState, T* previousState)>;

    // The initial state's guards apply; the given listener hears only later changes.
    explicit QdStateMachine(T* initState, Listener onStateChanged = nullptr) {
        SetNewState(initState, false);
        if (onStateChanged) OnStateChanged.Subscribe(std::move(onStateChanged));
    }

    // False when newState is empty or (unless forced) a guard refuses. Setting the current
    // state again runs its exit and enter hooks and notifies.
    bool SetNewState(T* newState, bool force = false) {
        if (newState == nullptr) return false;
        if (!force) {
            if (!AsState(newState)->CanEnterState(_currentState)) return false;
            if (_currentState != nullptr && !AsState(_currentState)->CanExitState(newState)) return false;
        }
        if (_currentState != nullptr) AsState(_currentState)->OnExitState(newState);
        _lastState = _currentState;
        _currentState = newState;
        AsState(_currentState)->OnEnterState(_lastState);
        OnStateChanged.Invoke(_currentState, _lastState);
        return true;
    }

    // The owner calls this; the machine never steps itself.
    void UpdateStateMachine() {
        if (_currentState != nullptr) AsState(_currentState)->OnUpdateState();
    }

    engine::Subscription OnChange(Listener listener) { return OnStateChanged.Subscribe(std::move(listener)); }

    T* LastState() const { return _lastState; }
    T* CurrentState() const { return _currentState; }

    // (new state, previous state).
    engine::Event<T*, T*> OnStateChanged;

private:
    static IQdState<T>* AsState(T* state) { return state; }

    T* _lastState = nullptr;
    T* _currentState = nullptr;
};

}  // namespace Qd
