/*
 * Fills pools in slices of stopwatch time, with a frame's wait inside a pool whose instances don't
 * fit into one slice. DOSpread takes the pending entries in list order and prepares instances
 * singly, reading Now around them. All spreads share one replaceable clock, so setting it affects
 * those already running.
 */
#include "game/combat/PoolPreloadSpreader.h"

#include "platform/engine/App.h"
#include "platform/engine/Time.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Components::Pooling {

namespace {
PoolPreloadSpreader::Stopwatch& Clock() {
    static PoolPreloadSpreader::Stopwatch clock;
    static const bool hooked = [] {
        // The clock has static storage, so the lambda can use it without a capture; emptying it
        // sends Now back to the engine time.
        engine::App::AddResetHook([] { clock = {}; });
        return true;
    }();
    (void)hooked;
    return clock;
}
}  // namespace

void PoolPreloadSpreader::SetStopwatch(Stopwatch _stopwatch) { Clock() = std::move(_stopwatch); }

double PoolPreloadSpreader::Now() {
    if (const Stopwatch& clock = Clock()) return clock();
    // The frame clock headless (the same play on any machine), the real one in a window.
    return engine::Time::realtimeSinceStartupAsDouble() * 1000.0;
}

tasks::Task<> PoolPreloadSpreader::DOSpread(const PendingPreloads& _pending, tasks::CancellationToken _token) {
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        // Held by value, because the list may grow during a wait and move its elements.
        std::shared_ptr<IPreloadablePool> pool = _pending[i].first;
        int remaining = _pending[i].second;
        while (remaining > 0) {
            const double start = Now();
            // At 3 ms per instance, the first ends at 3 and the loop goes on, the second ends at 6
            // and closes the slice.
            do {
                pool->Preload(1);
                --remaining;
            } while (remaining > 0 && Now() - start < FrameBudgetMs);
            if (remaining == 0) break;
            try {
                co_await tasks::NextFrame(_token);
            } catch (const tasks::OperationCanceled&) {
                co_return;  // the owning manager is gone
            }
        }
    }
}

}  // namespace Vexa::Game::Components::Pooling
