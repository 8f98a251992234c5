// Awaiting an engine::Event: the wait ends at the first pass of timing after the event is raised.
// The handler only ever touches the event from inside its own Invoke (to unsubscribe itself), so
// the event may be destroyed while a task waits on it; that task then waits until cancelled.
#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Event.h"
#include "platform/tasks/FrameAwaitables.h"

namespace tasks {

template <typename... Args>
Task<> WaitForEvent(engine::Event<Args...>& event, CancellationToken token = {},
                    ePlayerLoopTiming timing = ePlayerLoopTiming::Update) {
    token.ThrowIfCancellationRequested();
    struct Raised {
        bool raised = false;
        engine::Subscription id = 0;
    };
    auto raised = std::make_shared<Raised>();
    engine::Event<Args...>* source = &event;
    raised->id = event.Subscribe([source, raised](Args...) {
        if (raised->raised) return;
        raised->raised = true;
        source->Unsubscribe(raised->id);
    });
    // Built apart from the co_await: GCC 12 destroys some temporaries of a co_await twice.
    std::function<bool()> wasRaised = [raised] { return raised->raised; };
    Task<> wait = WaitUntil(std::move(wasRaised), timing, std::move(token));
    co_await std::move(wait);
}

}  // namespace tasks
