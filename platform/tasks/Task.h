// Task<T>: an awaitable C++20 coroutine that starts running when called and resumes on the frame
// loop. A task's result lives in a state shared by the coroutine and every Task handle, so a
// coroutine frame is freed exactly once: at its end, or when the wait it is parked on is dropped.
//
//   tasks::Task<int> LoadAsync(tasks::CancellationToken ct) {
//       co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, ct);
//       co_return 42;
//   }
//   LoadAsync(cts.Token()).Forget();   // fire and forget: an escaped error reaches the log
//
// Main thread only. A failure is never lost: awaiting or GetResult rethrows it, Forget logs it,
// and a failed task that nobody looked at logs it when its last handle goes away.
//
// A task whose producer goes away without a result (a dropped wait, a completion source released
// unset) is abandoned: it never completes, and the tasks awaiting it are freed, not resumed.
//
// GCC 12 destroys a lambda twice when the lambda expression, with captures that need
// destroying (by-value std::string, shared_ptr, ...), is written inside a co_await expression:
// name it first (`auto ready = [p] {...}; co_await tasks::WaitUntil(ready);`). Captures of
// `this` or by reference are not affected.
#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tasks/CancellationToken.h"

namespace tasks {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <typename T = void>
class Task;
template <typename T>
class CompletionSource;

namespace detail {

template <typename T>
class TaskState;

// Hands out a task for a state kept elsewhere (the frame waits keep theirs beside the wait).
struct TaskMaker {
    template <typename T>
    static Task<T> From(std::shared_ptr<TaskState<T>> state);
};

// Coroutine frames and task states are kept for reuse when they are freed, by size, so that a
// task that waits every frame does not go to the heap each time. Per thread.
void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

template <typename T>
struct BlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "BlockAllocator serves the default alignment only");
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename S>
std::shared_ptr<S> MakeState() {
    return std::allocate_shared<S>(BlockAllocator<S>());
}

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure that nobody awaited, read, forgot or passed on is logged when the task goes away.
    ~TaskStateBase();

    TaskStatus status() const { return _status; }
    bool IsDone() const { return _status != TaskStatus::Pending; }
    bool IsAbandoned() const { return _abandoned; }
    const std::exception_ptr& error() const { return _error; }

    // Ends the task: runs the completion callbacks, logs a forgotten failure, and hands back the
    // awaiting coroutine for the caller to resume (or a null handle).
    std::coroutine_handle<> Finish(TaskStatus status, std::exception_ptr error);
    // The producer is gone without a result: frees the awaiting coroutine without resuming it.
    void Abandon();

    // One awaiter at a time; throws std::logic_error on a second.
    void SetContinuation(std::coroutine_handle<> continuation);
    // Runs callback(state) when the task ends, at once if it has.
    void OnCompleted(std::function<void(TaskStateBase&)> callback);
    // Fire and forget: a failure is logged (now or when it happens); cancellation is silent.
    void Forget();
    // Throws the task's failure or OperationCanceled; std::logic_error while pending.
    void ThrowIfNotSucceeded() const;
    // The failure was handed on (WhenAny): no longer reported as unobserved.
    void MarkObserved() const { _observed = true; }

private:
    void LogFailure() const;

    TaskStatus _status = TaskStatus::Pending;
    bool _abandoned = false;
    bool _forgotten = false;
    mutable bool _observed = false;
    std::exception_ptr _error;
    std::coroutine_handle<> _continuation;
    std::vector<std::function<void(TaskStateBase&)>> _callbacks;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

// Splits an exception into cancellation or failure.
inline TaskStatus Classify(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceled&) {
        return TaskStatus::Canceled;
    } catch (...) {
        return TaskStatus::Faulted;
    }
}

template <typename T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : _state(MakeState<TaskState<T>>()) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (!_state->IsDone()) _state->Abandon();
    }

    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeBlock(frame, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            // Everything needed after the frame is freed is copied out of it first.
            TaskPromiseBase& promise = self.promise();
            std::shared_ptr<TaskState<T>> state = promise._state;
            const std::exception_ptr error = promise._error;
            const TaskStatus status = error ? Classify(error) : TaskStatus::Succeeded;
            std::coroutine_handle<> next = state->Finish(status, status == TaskStatus::Faulted ? error : nullptr);
            self.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { _error = std::current_exception(); }

protected:
    std::shared_ptr<TaskState<T>> _state;
    std::exception_ptr _error;
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    void return_value(T value) { this->_state->value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() {}
};

template <typename T>
class TaskAwaiter {
public:
    TaskAwaiter(std::shared_ptr<TaskState<T>> state, bool moveResult) : _state(std::move(state)), _move(moveResult) {}

    bool await_ready() const noexcept { return !_state || _state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> awaiting) {
        if (_state->IsAbandoned()) {
            // Nothing will ever resume the awaiting coroutine: free it now (it owns this awaiter).
            awaiting.destroy();
            return true;
        }
        _state->SetContinuation(awaiting);
        return true;
    }
    T await_resume() {
        if (!_state) {
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (std::is_default_constructible_v<T>) {
                return T{};
            } else {
                throw std::logic_error("Awaited an empty task");
            }
        }
        _state->ThrowIfNotSucceeded();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                if (!_move) return *_state->value;
            }
            return std::move(*_state->value);
        }
    }

private:
    std::shared_ptr<TaskState<T>> _state;
    bool _move;
};

}  // namespace detail

// A handle to a running or finished task. Move-only; dropping it does not stop the task. A
// default-constructed Task reads as completed (with a default result).
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool IsCompleted() const { return !_state || _state->IsDone(); }
    bool IsCompletedSuccessfully() const { return !_state || _state->status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return _state && _state->status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return _state && _state->status() == TaskStatus::Canceled; }
    TaskStatus Status() const { return _state ? _state->status() : TaskStatus::Succeeded; }

    // The result; rethrows the failure or OperationCanceled; std::logic_error while pending.
    T GetResult() const { return detail::TaskAwaiter<T>(_state, false).await_resume(); }

    // Lets the task run on alone: an exception that escapes it is logged through
    // engine::Debug::LogException, cancellation is dropped silently. The handle is emptied.
    void Forget() {
        if (auto state = std::move(_state)) state->Forget();
    }

    // co_await on an lvalue copies the result out, on an rvalue moves it.
    detail::TaskAwaiter<T> operator co_await() const& { return {_state, false}; }
    detail::TaskAwaiter<T> operator co_await() && { return {std::move(_state), true}; }

    // For helpers that watch a task without awaiting it (WhenAny, routines).
    const std::shared_ptr<detail::TaskState<T>>& state() const { return _state; }

private:
    template <typename>
    friend class detail::TaskPromise;
    template <typename>
    friend class CompletionSource;
    friend struct detail::TaskMaker;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->_state);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->_state); }
template <typename T>
Task<T> TaskMaker::From(std::shared_ptr<TaskState<T>> state) {
    return Task<T>(std::move(state));
}
}  // namespace detail

// Already finished tasks, for code paths that have nothing to wait for.
inline Task<> CompletedTask() { co_return; }
template <typename T>
Task<std::decay_t<T>> FromResult(T value) {
    co_return value;
}

}  // namespace tasks
