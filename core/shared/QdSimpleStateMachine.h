// A state machine over plain values: a change records the previous and new value and notifies.
#pragma once
#include <functional>
#include <optional>
#include <type_traits>

#include "platform/engine/Event.h"

namespace Qd {

template <typename T>
class QdSimpleStateMachine {
public:
    using Listener = std::function<void(const T& newState, const T& previousState)>;

    // The given listener hears the initial state, with T's default value as the previous one.
    explicit QdSimpleStateMachine(T initialState, Listener onStateChanged = nullptr) {
        if (onStateChanged) OnStateChanged.Subscribe(std::move(onStateChanged));
        SetNewState(std::move(initialState), true);
    }

    // Repeating the current value does nothing unless forced; an empty current state (null
    // pointer, empty optional) always changes.
    void SetNewState(T newState, bool force = false) {
        if (!force && !IsEmpty(_currentState) && _currentState == newState) return;
        _lastState = std::move(_currentState);
        _currentState = std::move(newState);
        OnStateChanged.Invoke(_currentState, _lastState);
    }

    engine::Subscription OnChange(Listener listener) { return OnStateChanged.Subscribe(std::move(listener)); }

    const T& LastState() const { return _lastState; }
    const T& CurrentState() const { return _currentState; }

    // (new state, previous state).
    engine::Event<const T&, const T&> OnStateChanged;

private:
    template <typename U>
    static bool IsEmpty(const U& value) {
        if constexpr (std::is_pointer_v<U>) return value == nullptr;
        else if constexpr (requires { value.has_value(); }) return !value.has_value();
        else if constexpr (requires { value == nullptr; }) return value == nullptr;
        else return false;
    }

    T _lastState{};
    T _currentState{};
};

}  // namespace Qd
