// Tasks seen from frame routines: a routine yields WaitForTask(task) to wait until the task ends
// (in success, failure or cancellation); read the outcome from the task afterwards.
#pragma once
#include <memory>
#include <utility>

#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

namespace tasks {

// The task stays with the caller, which must keep it alive while the routine waits.
template <typename T>
engine::WaitUntil WaitForTask(const Task<T>& task) {
    return engine::WaitUntil([&task] { return task.IsCompleted(); });
}

// The routine keeps the task until the wait is over.
template <typename T>
engine::WaitUntil WaitForTask(Task<T>&& task) {
    auto held = std::make_shared<Task<T>>(std::move(task));
    return engine::WaitUntil([held] { return held->IsCompleted(); });
}

}  // namespace tasks
