// Unloads the assets nothing references, waits a frame, then collects what is left: as a frame
// routine (the ad manager's low-memory handling) or as a task (between levels).
#pragma once
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

namespace Vexa::Core::Managers {

class MemoryCleanupUtility {
public:
    static engine::Routine CleanupCoroutine();
    static tasks::Task<> CleanupAsync();
};

}  // namespace Vexa::Core::Managers
