// Destroyed level-end columns waiting for their reward, paid one at a time in the order of
// destruction. The queue only refers to the columns.
#pragma once
#include <deque>

#include "platform/engine/Ref.h"

namespace Vexa::Game::Components::LevelEnd {

class LevelEndColumnController;

class LevelEndColumnDeathScheduler {
public:
    static void Schedule(LevelEndColumnController* column);
    // Pays the oldest live column; dead entries before it are dropped with a warning.
    static void ProcessOne();
    static void DrainAll();
    static int PendingCount();
    // Empties the queue without paying.
    static void ResetForDomainReload();

private:
    static std::deque<engine::Ref<LevelEndColumnController>>& Pending();
};

}  // namespace Vexa::Game::Components::LevelEnd
