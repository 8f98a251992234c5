// Fills pools in the background, one instance at a time, in slices of at most 4 ms of stopwatch
// time with a frame between slices (each slice prepares at least one instance).
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/IPoolable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/Task.h"

namespace Vexa::Game::Components::Pooling {

class PoolPreloadSpreader {
public:
    static constexpr double FrameBudgetMs = 4.0;
    using PendingPreloads = std::vector<std::pair<std::shared_ptr<IPreloadablePool>, int>>;
    // Milliseconds of a monotonic clock.
    using Stopwatch = std::function<double()>;

    // Entries appended while it runs are reached too. The list must outlive the spread.
    static tasks::Task<> DOSpread(const PendingPreloads& _pending, tasks::CancellationToken _token);

    // Creates a manager's pools one entry at a time in the same slices, then spreads their
    // preloads. Stops when the token is cancelled or the manager is gone after a slice.
    template <class Manager, class Entry, class CreatePool>
    static tasks::Task<> DOCreatePools(Manager* _manager, std::vector<Entry>& _entries, CreatePool _create,
                                       const PendingPreloads& _pending, tasks::CancellationToken _token) {
        engine::Ref<Manager> self(_manager);
        double start = Now();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            _create(_entries[i]);
            if (Now() - start > FrameBudgetMs) {
                try {
                    co_await tasks::NextFrame(_token);
                } catch (const tasks::OperationCanceled&) {
                    co_return;
                }
                if (!self) co_return;
                start = Now();
            }
        }
        DOSpread(_pending, _token).Forget();
    }

    // The clock the slices are measured with; when empty, the engine's real time since start-up,
    // which headless advances only from frame to frame. Tests set it.
    static void SetStopwatch(Stopwatch _stopwatch);
    static double Now();
};

}  // namespace Vexa::Game::Components::Pooling
