// Combining tasks. WhenAll awaits every task in order and ends with the first failure it meets
// (so a failure after a task that is still running surfaces once that one ends); WhenAny ends
// as soon as one task ends, with that task's index, or its failure or cancellation. The tasks
// left behind go on running alone; a later failure of theirs is logged as unread.
#pragma once
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace tasks {

template <typename T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks) {
    if constexpr (std::is_void_v<T>) {
        for (Task<T>& task : tasks) co_await std::move(task);
    } else {
        std::vector<T> results;
        results.reserve(tasks.size());
        for (Task<T>& task : tasks) results.push_back(co_await std::move(task));
        co_return results;
    }
}

// WhenAll(a, b, c): Task<> when every task is a Task<>, else a task of the tuple of results.
template <typename... Ts>
requires(sizeof...(Ts) >
         0) Task<std::conditional_t<(std::is_void_v<Ts> && ...), void, std::tuple<Ts...>>> WhenAll(Task<Ts>... tasks) {
    static_assert((std::is_void_v<Ts> && ...) || (!std::is_void_v<Ts> && ...),
                  "WhenAll(a, b, ...) takes all Task<> or all tasks with results");
    if constexpr ((std::is_void_v<Ts> && ...)) {
        (co_await std::move(tasks), ...);
    } else {
        co_return std::tuple<Ts...>{co_await std::move(tasks)...};
    }
}

namespace detail {

template <typename T>
void WatchForWhenAny(const Task<T>& task, int index, CompletionSource<int> winner) {
    if (!task.state()) {
        winner.TrySetResult(index);
        return;
    }
    task.state()->OnCompleted([winner, index](TaskStateBase& ended) mutable {
        switch (ended.status()) {
            case TaskStatus::Succeeded: winner.TrySetResult(index); break;
            case TaskStatus::Faulted:
                if (winner.TrySetException(ended.error())) ended.MarkObserved();
                break;
            case TaskStatus::Canceled: winner.TrySetCanceled(); break;
            case TaskStatus::Pending: break;
        }
    });
}

}  // namespace detail

// The index of the first task to end. An empty list fails with std::invalid_argument. Only the
// watching callbacks hold the result's source, so when every task is abandoned, so is this one.
template <typename T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    CompletionSource<int> winner;
    Task<int> result = winner.Task();
    if (tasks.empty())
        winner.TrySetException(std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task")));
    for (std::size_t i = 0; i < tasks.size() && !result.IsCompleted(); ++i)
        detail::WatchForWhenAny(tasks[i], static_cast<int>(i), winner);
    return result;
}

template <typename... Ts>
requires(sizeof...(Ts) > 0) Task<int> WhenAny(Task<Ts>... tasks) {
    CompletionSource<int> winner;
    Task<int> result = winner.Task();
    int index = 0;
    ((result.IsCompleted() ? void() : detail::WatchForWhenAny(tasks, index, winner), ++index), ...);
    return result;
}

}  // namespace tasks
