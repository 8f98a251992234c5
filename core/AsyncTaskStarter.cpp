#include "core/AsyncTaskStarter.h"

#include "core/TimeExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Core::Utilities {

tasks::Task<> AsyncTaskStarter::DODelayedAction(std::function<void()> _callback, float _delay) {
    const tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken::None();
    // A cancelled wait throws out of here before this component is touched again.
    co_await tasks::Delay(TimeExtensions::ConvertToMilliseconds(_delay), tasks::DelayType::DeltaTime,
                          tasks::ePlayerLoopTiming::Update, token);
    if (_callback) _callback();
    engine::Destroy(gameObject());
}

}  // namespace Vexa::Core::Utilities
