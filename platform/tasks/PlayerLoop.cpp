#include "platform/tasks/PlayerLoop.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"

namespace tasks {
namespace {

struct Queue {
    std::vector<detail::LoopItem*> items;     // polled in the current or next pass
    std::vector<detail::LoopItem*> incoming;  // scheduled while a pass runs
    bool running = false;
};

constexpr std::size_t kTimings = 4;
std::uint64_t g_resets = 0;  // a reset inside a pass ends that pass

// Kept until exit; the reset at exit drops the items still pending first.
std::array<Queue, kTimings>& Queues() {
    static auto& queues = engine::ProcessState::Make<std::array<Queue, kTimings>>();
    return queues;
}

void RunPass(ePlayerLoopTiming timing) {
    Queue& q = Queues()[static_cast<std::size_t>(timing)];
    if (q.running || (q.items.empty() && q.incoming.empty())) return;
    q.running = true;
    const std::uint64_t resets = g_resets;
    std::size_t keep = 0;
    // Complete() may schedule more items of this timing; they land in q.incoming, so q.items
    // is not resized while it is walked.
    for (std::size_t i = 0; i < q.items.size(); ++i) {
        detail::LoopItem* item = q.items[i];
        q.items[i] = nullptr;
        if (item->Tick()) {
            item->Complete();
            if (g_resets != resets) {
                q.running = false;
                return;
            }
        } else if (item->movesBack) {
            q.incoming.push_back(item);
        } else {
            q.items[keep++] = item;
        }
    }
    q.items.resize(keep);
    q.items.insert(q.items.end(), q.incoming.begin(), q.incoming.end());
    q.incoming.clear();
    q.running = false;
}

void EnsureHooks() {
    static const bool registered = [] {
        engine::App::AddHook(engine::ePhase::FixedBegin, [] { RunPass(ePlayerLoopTiming::FixedUpdate); });
        engine::App::AddHook(engine::ePhase::Update, [] { RunPass(ePlayerLoopTiming::Update); });
        engine::App::AddHook(engine::ePhase::LateUpdate, [] { RunPass(ePlayerLoopTiming::LateUpdate); });
        engine::App::AddHook(engine::ePhase::EndOfFrame, [] { RunPass(ePlayerLoopTiming::EndOfFrame); });
        engine::App::AddResetHook([] { PlayerLoop::Reset(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

namespace detail {

void Schedule(ePlayerLoopTiming timing, LoopItem* item) {
    EnsureHooks();
    Queue& q = Queues()[static_cast<std::size_t>(timing)];
    (q.running ? q.incoming : q.items).push_back(item);
}

}  // namespace detail

std::size_t PlayerLoop::PendingCount() {
    std::size_t count = 0;
    for (const Queue& q : Queues()) count += q.items.size() + q.incoming.size();
    return count;
}

void PlayerLoop::Reset() {
    ++g_resets;
    // Dropping a frame can free others (tasks that awaited it), never schedule new waits; loop
    // until empty anyway so nothing survives a reset.
    for (;;) {
        std::vector<detail::LoopItem*> dropped;
        for (Queue& q : Queues()) {
            for (detail::LoopItem* item : q.items)
                if (item) dropped.push_back(item);
            for (detail::LoopItem* item : q.incoming) dropped.push_back(item);
            q.items.clear();
            q.incoming.clear();
        }
        if (dropped.empty()) break;
        for (detail::LoopItem* item : dropped) item->Drop();
    }
}

}  // namespace tasks
