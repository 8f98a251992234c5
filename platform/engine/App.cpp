// The frame loop. The order of a frame is written down in FrameOrder.md; keep the two in step.
#include "platform/engine/App.h"

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct Hook {
    HookId id;
    // Null once removed. Held apart from the list, so a hook that adds others runs on.
    std::shared_ptr<const std::function<void()>> run;
};
// Removed during a frame: kept until it ends, so a hook that removes itself (or one of the
// same phase still to come) is not freed while it runs.
std::vector<std::shared_ptr<const std::function<void()>>> s_removedHooks;
int s_stepDepth = 0;

constexpr std::size_t kPhaseCount = static_cast<std::size_t>(ePhase::EndOfFrame) + 1;
std::array<std::vector<Hook>, kPhaseCount> s_hooks;
HookId s_nextHookId = 0;

std::vector<std::function<void()>> s_startupHooks;
std::size_t s_startupHooksRun = 0;  // the ones before this index ran in this boot
std::vector<std::function<void()>> s_resetHooks;

double s_fixedAccumulator = 0.0;

[[gnu::always_inline]] inline void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void RunPhase(ePhase phase) {
    auto& hooks = s_hooks[static_cast<std::size_t>(phase)];
    const std::size_t n = hooks.size();  // hooks added now run from the next frame
    for (std::size_t i = 0; i < n; ++i) {
        const std::function<void()>* run = hooks[i].run.get();
        if (run && *run) RunGuarded(*run);
    }
}

}  // namespace

void App::Step(float unscaledDt) {
    if (!(unscaledDt >= 0.f)) {
        Debug::LogError("App::Step: a frame cannot last " + std::to_string(unscaledDt) + " s; stepped 0 s instead");
        unscaledDt = 0.f;
    }
    struct StepDepth {
        StepDepth() { ++s_stepDepth; }
        ~StepDepth() {
            if (--s_stepDepth == 0) s_removedHooks.clear();
        }
    } depth;
    RunPendingStartupHooks();
    Time::BeginFrame(unscaledDt);
    RunPhase(ePhase::FrameBegin);
    SceneManager::ProcessPending();

    // Fixed steps: as many as the scaled time accumulated covers.
    const double fixedDt = Time::fixedDeltaTime();
    s_fixedAccumulator += static_cast<double>(unscaledDt) * Time::timeScale();
    while (s_fixedAccumulator + 1e-6 * fixedDt >= fixedDt) {
        s_fixedAccumulator -= fixedDt;
        Time::BeginFixedStep();
        RunPhase(ePhase::FixedBegin);
        Lifecycle::RunFixedUpdates();
        RunPhase(ePhase::FixedPhysics);
        Time::EndFixedStep();
    }

    Lifecycle::RunStarts();
    RunPhase(ePhase::Update);
    Lifecycle::RunUpdates();
    RunPhase(ePhase::Routines);
    RunPhase(ePhase::Tweens);
    Lifecycle::RunLateUpdates();
    RunPhase(ePhase::LateUpdate);
    RunPhase(ePhase::EndOfFrame);

    Lifecycle::RunDestroysDue();
    SceneManager::FreeDestroyed();
}

HookId App::AddHook(ePhase phase, std::function<void()> hook) {
    const HookId id = ++s_nextHookId;
    s_hooks[static_cast<std::size_t>(phase)].push_back(
        {id, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void App::RemoveHook(HookId id) {
    for (auto& hooks : s_hooks)
        for (auto& h : hooks)
            if (h.id == id && h.run) {
                if (s_stepDepth > 0) s_removedHooks.push_back(std::move(h.run));
                h.run = nullptr;
            }
}

void App::AddStartupHook(std::function<void()> hook) { s_startupHooks.push_back(std::move(hook)); }

void App::RunPendingStartupHooks() {
    while (s_startupHooksRun < s_startupHooks.size()) {
        const auto hook = s_startupHooks[s_startupHooksRun++];
        RunGuarded(hook);
    }
}

void App::AddResetHook(std::function<void()> reset) { s_resetHooks.push_back(std::move(reset)); }

void App::ResetAll() {
    for (std::size_t i = 0; i < s_resetHooks.size(); ++i) RunGuarded(s_resetHooks[i]);
    SceneManager::Reset();
    Lifecycle::Reset();
    Time::Reset();
    s_fixedAccumulator = 0.0;
    s_startupHooksRun = 0;  // the next boot runs them again
}

void App::SendApplicationPause(bool paused) {
    Lifecycle::ForEachActiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void App::SendApplicationFocus(bool focused) {
    Lifecycle::ForEachActiveBehaviour([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void App::SendApplicationQuit() {
    Lifecycle::ForEachActiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
