/*
 * Keeps the latest ad flags and a running count of mesh combines in one process-wide state.
 * UpdateAdState overwrites the flags, the Blocks queries read them, and the change from blocked to
 * free raises an event. Separately, each reported combine updates the rate first, and only large
 * combines or those on low-memory devices go on to the log and the breadcrumb.
 */
#include "core/MemoryPressureGate.h"

#include <cmath>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"

namespace Vexa::Core::Managers {
namespace {

struct GateState {
    bool fullscreenAdVisible = false;
    bool interstitialLoadInFlight = false;
    bool rewardedLoadInFlight = false;
    bool interstitialShowPending = false;
    bool rewardedShowPending = false;
    int combineCallsInWindow = 0;
    float combineWindowStartTime = 0.f;  // real seconds since start-up; 0 is no window yet
    int lastCombinePerMinute = 0;
    MemoryPressureGate::MeshCombineBreadcrumb breadcrumb;
};

GateState& S() {
    // Made on first use; the second static adds the reset hook once, however often S is called.
    static GateState& state = engine::ProcessState::Make<GateState>();
    static const bool installed = [] {
        engine::App::AddResetHook(&MemoryPressureGate::Reset);
        return true;
    }();
    (void)installed;
    return state;
}

}  // namespace

bool MemoryPressureGate::IsLowRamDevice() {
    const int megabytes = engine::SystemInfo::systemMemorySize();
    return megabytes >= 1 && megabytes < LowRamThresholdMb;
}

bool MemoryPressureGate::BlocksHeavyMemoryWork() {
    const GateState& s = S();
    return s.fullscreenAdVisible || s.interstitialLoadInFlight || s.rewardedLoadInFlight || s.interstitialShowPending ||
           s.rewardedShowPending;
}

bool MemoryPressureGate::BlocksLevelTransition() {
    const GateState& s = S();
    return s.fullscreenAdVisible || s.interstitialShowPending || s.rewardedShowPending;
}

int MemoryPressureGate::LastCombinePerMinute() { return S().lastCombinePerMinute; }

AtomicEvent<>& MemoryPressureGate::OnHeavyWorkUnblocked() {
    // Held apart from GateState, so Reset clears the flags but leaves the subscribers.
    static AtomicEvent<>& event = engine::ProcessState::Make<AtomicEvent<>>();
    return event;
}

void MemoryPressureGate::UpdateAdState(bool fullscreenVisible, bool interLoadInFlight, bool rewardedLoadInFlight,
                                       bool interShowPending, bool rewardedShowPending) {
    // Read before the flags are overwritten, to detect the change below.
    const bool wasBlocked = BlocksHeavyMemoryWork();
    GateState& s = S();
    s.fullscreenAdVisible = fullscreenVisible;
    s.interstitialLoadInFlight = interLoadInFlight;
    s.rewardedLoadInFlight = rewardedLoadInFlight;
    s.interstitialShowPending = interShowPending;
    s.rewardedShowPending = rewardedShowPending;
    // Raised after all five flags are stored, so handlers querying the gate see the new state. A
    // report that leaves one flag set, or that finds none set before, raises nothing.
    if (wasBlocked && !BlocksHeavyMemoryWork() && OnHeavyWorkUnblocked().HasSubscribers())
        OnHeavyWorkUnblocked().Invoke();
}

void MemoryPressureGate::ReportMeshCombineDiagnostics(std::string_view meshName, std::int64_t vertexCount,
                                                      int childMeshCount) {
    // Comes before the early return so that small, unlogged combines count towards the rate too.
    UpdateCombineRate();
    const bool lowRam = IsLowRamDevice();
    // On a device with enough memory 49999 vertices stop here and 50000 go on.
    if (vertexCount < HighVertexCountThreshold && !lowRam) return;
    GateState& s = S();
    Utilities::LogSystem::Log(
        "MemoryPressureGate",
        fmt::format("Mesh combine: \"{}\" vertices={} children={} lowRam={} perMin={}", meshName, vertexCount,
                    childMeshCount, lowRam ? "True" : "False", s.lastCombinePerMinute));
    // Called through a copy, so the callback may replace or clear the stored one while it runs; an
    // empty function is skipped.
    if (const MeshCombineBreadcrumb breadcrumb = s.breadcrumb)
        breadcrumb(std::string(meshName), vertexCount, childMeshCount, s.lastCombinePerMinute);
}

void MemoryPressureGate::SetMeshCombineBreadcrumb(MeshCombineBreadcrumb breadcrumb) {
    S().breadcrumb = std::move(breadcrumb);
}

void MemoryPressureGate::UpdateCombineRate() {
    GateState& s = S();
    const float now = engine::Time::realtimeSinceStartup();
    ++s.combineCallsInWindow;
    if (s.combineWindowStartTime <= 0.f) s.combineWindowStartTime = now;
    const float elapsed = now - s.combineWindowStartTime;
    // In the first minute the plain count is reported, not a projection: 5 calls within 10 seconds
    // give 5.
    if (elapsed < 60.f) {
        s.lastCombinePerMinute = s.combineCallsInWindow;
        return;
    }
    // Elapsed is at least 60 here, so the division is sound; 30 calls over 90 seconds give 20 per
    // minute.
    const float rate = static_cast<float>(s.combineCallsInWindow) * 60.f / elapsed;
    s.lastCombinePerMinute = static_cast<int>(std::nearbyint(rate));  // halves to even
    // The call that closes a window is counted in it, so the next window starts from zero at this
    // moment.
    s.combineCallsInWindow = 0;
    s.combineWindowStartTime = now;
}

void MemoryPressureGate::Reset() {
    S() = GateState{};  // a fresh program: no analytics manager either
}

}  // namespace Vexa::Core::Managers
