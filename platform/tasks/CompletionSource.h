// A task finished by hand: the way a callback-driven module (tweens, scene loads, outside
// services) hands out something to await. Copies share one source. When the last copy goes away
// with the task unfinished, the task is abandoned (its awaiters are freed, never resumed); a task
// that keeps a copy of the very source it awaits therefore keeps itself alive until it is set.
#pragma once
#include <exception>
#include <memory>
#include <utility>

#include "platform/tasks/Task.h"

namespace tasks {

template <typename T = void>
class CompletionSource {
public:
    CompletionSource() : _producer(detail::MakeState<Producer>()) {}

    // Each call hands out another handle to the same task.
    tasks::Task<T> Task() const { return tasks::Task<T>(_producer->state); }

    // Each Try* finishes the task if it is still pending and returns whether it did; an awaiting
    // task resumes inside the call.
    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (!Pending()) return false;
        _producer->state->value.emplace(std::move(value));
        return Finish(TaskStatus::Succeeded, nullptr);
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (!Pending()) return false;
        return Finish(TaskStatus::Succeeded, nullptr);
    }
    bool TrySetException(std::exception_ptr error) {
        if (!Pending() || !error) return false;
        const TaskStatus status = detail::Classify(error);
        return Finish(status, std::move(error));
    }
    bool TrySetCanceled() {
        if (!Pending()) return false;
        return Finish(TaskStatus::Canceled, nullptr);
    }

private:
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> state = detail::MakeState<detail::TaskState<T>>();
        ~Producer() {
            if (!state->IsDone()) state->Abandon();
        }
    };

    bool Pending() const { return !_producer->state->IsDone() && !_producer->state->IsAbandoned(); }
    bool Finish(TaskStatus status, std::exception_ptr error) {
        // Keep the state alive across the resumption, which may drop the last source copy.
        auto state = _producer->state;
        if (auto next = state->Finish(status, std::move(error))) next.resume();
        return true;
    }

    std::shared_ptr<Producer> _producer;
};

}  // namespace tasks
