/*
 * Remembers for each SoundType the last frame that let it through and compares that with the
 * current frame.
 */
#include "game/boot/HitFeedbackFrameGate.h"

#include <unordered_map>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::Managers {

namespace {

// The frame in which each type last passed.
std::unordered_map<SoundType, int>& LastPassedFrame() {
    static auto& lastPassedFrame = engine::ProcessState::Make<std::unordered_map<SoundType, int>>();
    // A static initializer runs once, so the hook is registered a single time, on first use of the
    // map.
    static const bool resetRegistered = [] {
        engine::App::AddResetHook([] { lastPassedFrame.clear(); });
        return true;
    }();
    (void)resetRegistered;
    return lastPassedFrame;
}

}  // namespace

bool HitFeedbackFrameGate::TryPass(SoundType _type) {
    const int frame = engine::Time::frameCount();
    // First seen in frame 10, a type is inserted and passes; a second call in frame 10 fails;
    // frame 11 overwrites the 10 and passes.
    auto [it, inserted] = LastPassedFrame().try_emplace(_type, frame);
    if (inserted) return true;
    if (it->second == frame) return false;
    it->second = frame;
    return true;
}

void HitFeedbackFrameGate::ResetForDomainReload() { LastPassedFrame().clear(); }

}  // namespace Vexa::Game::Managers
