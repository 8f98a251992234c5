#include "platform/tasks/Task.h"

#include <new>

#include "platform/engine/Debug.h"

namespace tasks::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseBlocks = false;  // the sanitizer sees every block freed and reused
#else
constexpr bool kReuseBlocks = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger frames go to the heap and back

struct FreeNode {
    FreeNode* next;
};

// Free blocks by size class, per thread; a block freed on another thread than it came from joins
// that thread's lists. The lists are plain (no guard on each use); the reaper that frees them at
// the thread's end is set up the first time a list receives a block.
constexpr std::size_t kClasses = kLargest / kGrain;
thread_local FreeNode* t_heads[kClasses] = {};
thread_local bool t_gone = false;  // the thread is ending: blocks go straight back to the heap

struct Reaper {
    ~Reaper() {
        t_gone = true;
        for (FreeNode*& head : t_heads) {
            while (head != nullptr) {
                FreeNode* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};
thread_local Reaper t_reaper;

bool Pooled(std::size_t size) { return kReuseBlocks && size != 0 && size <= kLargest; }
std::size_t ClassOf(std::size_t size) { return (size - 1) / kGrain; }

}  // namespace

void* AllocateBlock(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeNode*& head = t_heads[c];
    if (head == nullptr) return ::operator new((c + 1) * kGrain);
    FreeNode* block = head;
    head = block->next;
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!Pooled(size) || t_gone) {
        ::operator delete(block);
        return;
    }
    FreeNode*& head = t_heads[ClassOf(size)];
    if (head == nullptr) static_cast<void>(&t_reaper);
    head = ::new (block) FreeNode{head};
}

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
