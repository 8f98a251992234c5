// Awaiting an engine::AsyncOperation (scene loads and unloads) from a task: the wait ends at the
// first pass of timing that sees the operation done.
#pragma once
#include <functional>

#include "platform/engine/SceneManager.h"
#include "platform/tasks/FrameAwaitables.h"

namespace tasks {

inline Task<> ToTask(engine::AsyncOperation operation, CancellationToken token = {},
                     ePlayerLoopTiming timing = ePlayerLoopTiming::Update) {
    std::function<bool()> done = [operation] { return operation.isDone(); };
    return WaitUntil(std::move(done), timing, std::move(token));
}

}  // namespace tasks
