// Records the ad state the ad manager reports and answers whether heavy memory work or a level
// transition may start now; watches mesh combining (rate per minute, large combines logged, and
// every combine on low-memory devices, with a crash-reporter breadcrumb).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/AtomicEvent.h"

namespace Vexa::Core::Managers {

class MemoryPressureGate {
public:
    static constexpr int LowRamThresholdMb = 3000;
    static constexpr std::int64_t HighVertexCountThreshold = 50000;

    // 1 to 2999 MB; a device that reports no figure (0) is not low-memory.
    static bool IsLowRamDevice();
    // Any ad flag set.
    static bool BlocksHeavyMemoryWork();
    // A full-screen ad visible or a show pending (loads in flight do not block).
    static bool BlocksLevelTransition();
    static int LastCombinePerMinute();

    // Raised when a report clears the last ad flag.
    static AtomicEvent<>& OnHeavyWorkUnblocked();

    // The ad manager, after each change of its ad slots.
    static void UpdateAdState(bool fullscreenVisible, bool interLoadInFlight, bool rewardedLoadInFlight,
                              bool interShowPending, bool rewardedShowPending);
    // The mesh combiner, after each combine.
    static void ReportMeshCombineDiagnostics(std::string_view meshName, std::int64_t vertexCount, int childMeshCount);

    // The crash-reporter breadcrumb of a logged combine (mesh name, vertices, children, rate per
    // minute); the analytics manager sets it while it exists and clears it when it goes.
    using MeshCombineBreadcrumb = std::function<void(const std::string&, std::int64_t, int, int)>;
    static void SetMeshCombineBreadcrumb(MeshCombineBreadcrumb breadcrumb);

    // Program start: every flag false, no combine window (the harness reset calls it).
    static void Reset();

private:
    static void UpdateCombineRate();
};

}  // namespace Vexa::Core::Managers
