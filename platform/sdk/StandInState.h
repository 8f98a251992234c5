// The one state of a service stand-in, shared by the process and set back to its defaults on
// every app reset (a request log member named `log` is closed first). `OnFrame`, when given,
// runs at the start of every frame.
#pragma once
#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"

namespace sdk {

template <class State, void (*OnFrame)() = nullptr>
State& StandInState() {
    static State& state = engine::ProcessState::Make<State>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] {
            if constexpr (requires(State & s) { s.log.Close(); }) state.log.Close();
            state = State{};
        });
        if constexpr (OnFrame != nullptr) engine::App::AddHook(engine::ePhase::FrameBegin, OnFrame);
        return true;
    }();
    (void)hooked;
    return state;
}

}  // namespace sdk
