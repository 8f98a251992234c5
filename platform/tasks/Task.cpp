#include "platform/tasks/Task.h"

#include "platform/engine/Debug.h"

namespace tasks::detail {

TaskStateBase::~TaskStateBase() {
    if (_status == TaskStatus::Faulted && !_observed && !_forgotten) LogFailure();
}

std::coroutine_handle<> TaskStateBase::Finish(TaskStatus status, std::exception_ptr error) {
    if (IsDone() || _abandoned) return {};
    _status = status;
    _error = status == TaskStatus::Canceled ? std::make_exception_ptr(OperationCanceled()) : std::move(error);
    if (_forgotten && _status == TaskStatus::Faulted) LogFailure();
    // Callbacks may add callbacks (to a finished task they run at once) or free other tasks.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) callback(*this);
    return std::exchange(_continuation, nullptr);
}

void TaskStateBase::Abandon() {
    if (IsDone() || _abandoned) return;
    _abandoned = true;
    // Callbacks hold the producers of tasks that wait on this one (WhenAny): releasing them can
    // abandon those in turn.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    callbacks.clear();
    if (auto continuation = std::exchange(_continuation, nullptr)) continuation.destroy();
}

void TaskStateBase::SetContinuation(std::coroutine_handle<> continuation) {
    if (_continuation) throw std::logic_error("A task can only be awaited by one caller at a time");
    _continuation = continuation;
}

void TaskStateBase::OnCompleted(std::function<void(TaskStateBase&)> callback) {
    if (IsDone()) {
        callback(*this);
        return;
    }
    if (_abandoned) return;
    _callbacks.push_back(std::move(callback));
}

void TaskStateBase::Forget() {
    if (IsDone() && _status == TaskStatus::Faulted && !_forgotten && !_observed) LogFailure();
    _forgotten = true;
}

void TaskStateBase::ThrowIfNotSucceeded() const {
    _observed = true;
    switch (_status) {
        case TaskStatus::Pending: throw std::logic_error("The task has not completed yet");
        case TaskStatus::Succeeded: return;
        case TaskStatus::Faulted:
        case TaskStatus::Canceled: std::rethrow_exception(_error);
    }
}

void TaskStateBase::LogFailure() const {
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    } catch (...) {
        engine::Debug::LogError("A forgotten task failed with an exception that is not a std::exception");
    }
}

}  // namespace tasks::detail
