// A parameterless-or-not notification whose joining and leaving swap the listener list with an
// atomic compare-and-swap, so they are safe from any thread. Raising calls a snapshot.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"

namespace Vexa::Core {

template <typename... Args>
class AtomicEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId Subscribe(Listener listener) {
        const ListenerId id = ++_nextId;
        Entry entry{id, std::make_shared<const Listener>(std::move(listener))};
        Swap([&](List& list) {
            list.push_back(entry);
            return true;
        });
        return id;
    }

    // Subscribe, undone when the returned subscription goes or is reset.
    [[nodiscard]] engine::ScopedSubscription SubscribeScoped(Listener listener) {
        return engine::ScopedSubscription(_self, Subscribe(std::move(listener)));
    }

    bool Unsubscribe(ListenerId id) {
        return Swap([&](List& list) { return std::erase_if(list, [id](const Entry& e) { return e.id == id; }) > 0; });
    }

    bool HasSubscribers() const { return !_list.load()->empty(); }

    void Invoke(Args... args) const {
        const auto snapshot = _list.load();
        for (const Entry& e : *snapshot) (*e.listener)(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<const Listener> listener;
    };
    using List = std::vector<Entry>;

    // Builds the next list from the current one until no other thread swapped in between;
    // false (and nothing stored) when change reports that it changed nothing.
    template <typename Change>
    bool Swap(Change change) {
        auto current = _list.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>(*current);
            if (!change(*copy)) return false;
            next = std::move(copy);
        } while (!_list.compare_exchange_weak(current, next));
        return true;
    }

    std::atomic<std::shared_ptr<const List>> _list{std::make_shared<const List>()};
    std::atomic<ListenerId> _nextId{0};
    // The scoped subscriptions' way back to this event; made up front, as any thread may subscribe.
    std::shared_ptr<const engine::ScopedSubscription::Unsubscriber> _self =
        std::make_shared<const engine::ScopedSubscription::Unsubscriber>(
            [this](engine::Subscription id) { Unsubscribe(id); });
};

}  // namespace Vexa::Core
