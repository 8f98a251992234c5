/*
 * Holds fallen columns between Destroy and their payout. Schedule appends to one process-wide
 * queue, and ProcessOne takes from its front and lets the column pay itself. Call DrainAll before
 * columns are torn down, since an entry whose column is gone pays nothing.
 */
#include "game/finish/LevelEndColumnDeathScheduler.h"

#include "game/finish/LevelEndColumnController.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"

namespace Vexa::Game::Components::LevelEnd {

std::deque<engine::Ref<LevelEndColumnController>>& LevelEndColumnDeathScheduler::Pending() {
    static auto& pendingDeaths = engine::ProcessState::Make<std::deque<engine::Ref<LevelEndColumnController>>>();
    // A static initialiser runs once, so the reset hook is added on first use and never twice.
    static const bool hooked = [] {
        engine::App::AddResetHook(&LevelEndColumnDeathScheduler::ResetForDomainReload);
        return true;
    }();
    (void)hooked;
    return pendingDeaths;
}

void LevelEndColumnDeathScheduler::Schedule(LevelEndColumnController* column) {
    if (!column) return;
    Pending().emplace_back(column);
}

void LevelEndColumnDeathScheduler::ProcessOne() {
    auto& queue = Pending();
    while (!queue.empty()) {
        engine::Ref<LevelEndColumnController> next = queue.front();
        // Removed before the payout, so code reached from it that uses the queue cannot meet the
        // same column again.
        queue.pop_front();
        LevelEndColumnController* column = next.get();
        if (!column) {
            engine::Debug::LogWarning(
                "[LevelEndColumnDeathScheduler] Pending column was destroyed before processing; its reward was already "
                "drained or is lost.");
            continue;
        }
        column->ProcessDeferredDestruction();
        return;
    }
}

// Ends because each pass removes at least one entry; columns queued during a payout are paid too.
void LevelEndColumnDeathScheduler::DrainAll() {
    while (!Pending().empty()) ProcessOne();
}

// Also counts entries whose columns are already gone.
int LevelEndColumnDeathScheduler::PendingCount() { return static_cast<int>(Pending().size()); }

void LevelEndColumnDeathScheduler::ResetForDomainReload() { Pending().clear(); }

}  // namespace Vexa::Game::Components::LevelEnd
