// Awaiting an engine::Event: the wait ends at the first pass of timing after the event is raised.
// The handler leaves the event from inside its own Invoke, and a wait that ends otherwise
// (cancelled, dropped) takes it off on the way out; the event may be destroyed while a task
// waits on it, and that task then waits until cancelled.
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
        engine::ScopedSubscription subscription;
    };
    auto raised = std::make_shared<Raised>();
    raised->subscription = event.SubscribeScoped([raised](Args...) {
        if (raised->raised) return;
        raised->raised = true;
        raised->subscription.Reset();
    });
    struct Leave {
        std::shared_ptr<Raised> raised;
        ~Leave() { raised->subscription.Reset(); }
    } leave{raised};
    // Built apart from the co_await: GCC 12 destroys some temporaries of a co_await twice.
    std::function<bool()> wasRaised = [raised] { return raised->raised; };
    Task<> wait = WaitUntil(std::move(wasRaised), timing, std::move(token));
    co_await std::move(wait);
}

}  // namespace tasks
