// A multicast notification: handlers run in subscription order on a snapshot, so a handler
// may subscribe or unsubscribe others (or itself) while the event is being raised.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) {
        const Subscription id = ++_nextId;
        auto next = std::make_shared<std::vector<Entry>>(_entries ? *_entries : std::vector<Entry>{});
        next->push_back({id, std::make_shared<Handler>(std::move(handler))});
        _entries = std::move(next);
        return id;
    }

    bool Unsubscribe(Subscription id) {
        if (!_entries) return false;
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(_entries->size());
        bool removed = false;
        for (const Entry& e : *_entries) {
            if (e.id == id) removed = true;
            else next->push_back(e);
        }
        if (removed) _entries = std::move(next);
        return removed;
    }

    void Invoke(Args... args) const {
        const auto snapshot = _entries;  // handlers added or removed now take effect next time
        if (!snapshot) return;
        for (const Entry& e : *snapshot) (*e.handler)(args...);
    }

    void Clear() { _entries.reset(); }
    std::size_t Count() const { return _entries ? _entries->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Subscription id;
        std::shared_ptr<Handler> handler;
    };
    std::shared_ptr<const std::vector<Entry>> _entries;
    Subscription _nextId = 0;
};

}  // namespace engine
