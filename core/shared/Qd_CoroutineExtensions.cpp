#include "core/shared/Qd_CoroutineExtensions.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Qd {

namespace {

// Cancels the task when the wrapping routine is dropped before it finished.
struct CancelUnlessFinished {
    std::shared_ptr<tasks::CompletionSource<bool>> source;
    ~CancelUnlessFinished() { source->TrySetCanceled(); }
};

engine::Routine Wrap(engine::Routine routine, std::shared_ptr<tasks::CompletionSource<bool>> source) {
    CancelUnlessFinished guard{source};
    co_yield std::move(routine);
    source->TrySetResult(true);
}

}  // namespace

tasks::Task<bool> Qd_CoroutineExtensions::MakeAsync(engine::Routine routine, engine::Behaviour* runner,
                                                    engine::Coroutine& started) {
    auto source = std::make_shared<tasks::CompletionSource<bool>>();
    tasks::Task<bool> task = source->Task();
    started = runner ? runner->StartCoroutine(Wrap(std::move(routine), source)) : engine::Coroutine{};
    if (!started) source->TrySetCanceled();  // refused by the scheduler (logged there) or ended at once
    return task;
}

tasks::Task<bool> Qd_CoroutineExtensions::MakeAsync(engine::Routine routine, engine::Behaviour* runner) {
    engine::Coroutine ignored;
    return MakeAsync(std::move(routine), runner, ignored);
}

tasks::Task<bool> Qd_CoroutineExtensions::RunCoroutineAsTask(engine::Behaviour* runner, engine::Routine routine) {
    return MakeAsync(std::move(routine), runner);
}

engine::Routine Qd_CoroutineExtensions::RunAsync(std::function<tasks::Task<>()> factory) {
    tasks::Task<> task = factory();
    while (!task.IsCompleted()) co_yield nullptr;
    if (task.IsFaulted()) {
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
}

tasks::Task<> Qd_CoroutineExtensions::WaitForSecondsAsync(float seconds) {
    const float end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) co_await tasks::Yield();
}

void Qd_CoroutineExtensions::FireAndForget(engine::Behaviour* runner, std::function<tasks::Task<>()> factory) {
    if (runner) runner->StartCoroutine(RunAsync(std::move(factory)));
}

}  // namespace Qd
