#include "core/MemoryCleanupUtility.h"

#include "platform/engine/Resources.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Core::Managers {

// The asset registry unloads synchronously, so there is nothing to wait on after it; memory is
// released as objects go, so the final collection has nothing left to do.
engine::Routine MemoryCleanupUtility::CleanupCoroutine() {
    engine::Resources::UnloadUnusedAssets();
    co_yield nullptr;
}

tasks::Task<> MemoryCleanupUtility::CleanupAsync() {
    engine::Resources::UnloadUnusedAssets();
    co_await tasks::Yield(tasks::ePlayerLoopTiming::Update);
}

}  // namespace Vexa::Core::Managers
