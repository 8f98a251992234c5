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

// A handler's place on an event that unsubscribes it when the holder goes or calls Reset; when
// the event went first there is nothing left to do. A copy holds nothing (the handler stays
// with the original) and any two compare equal, so components that hold one still copy and
// compare as before.
class ScopedSubscription {
public:
    using Unsubscriber = std::function<void(Subscription)>;

    ScopedSubscription() = default;
    ScopedSubscription(std::weak_ptr<const Unsubscriber> unsubscribe, Subscription id)
        : _unsubscribe(std::move(unsubscribe)), _id(id) {}
    ScopedSubscription(const ScopedSubscription&) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : _unsubscribe(std::move(other._unsubscribe)), _id(std::exchange(other._id, 0)) {}
    ScopedSubscription& operator=(const ScopedSubscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        _unsubscribe = std::move(other._unsubscribe);
        _id = std::exchange(other._id, 0);
        return *this;
    }
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (_id != 0)
            if (const auto unsubscribe = _unsubscribe.lock()) (*unsubscribe)(_id);
        _unsubscribe.reset();
        _id = 0;
    }
    // Subscribed, to an event that still lives.
    bool Active() const { return _id != 0 && !_unsubscribe.expired(); }
    bool operator==(const ScopedSubscription&) const { return true; }

private:
    std::weak_ptr<const Unsubscriber> _unsubscribe;
    Subscription _id = 0;
};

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

    // Subscribe, undone when the returned subscription goes or is reset.
    [[nodiscard]] ScopedSubscription SubscribeScoped(Handler handler) {
        const Subscription id = Subscribe(std::move(handler));
        if (!_self.unsubscribe)
            _self.unsubscribe =
                std::make_shared<const ScopedSubscription::Unsubscriber>([this](Subscription s) { Unsubscribe(s); });
        return ScopedSubscription(_self.unsubscribe, id);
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
    // The scoped subscriptions' way back to this event; a copy of the event makes its own.
    struct Self {
        Self() = default;
        Self(const Self&) {}
        Self& operator=(const Self&) { return *this; }
        std::shared_ptr<const ScopedSubscription::Unsubscriber> unsubscribe;
    };
    std::shared_ptr<const std::vector<Entry>> _entries;
    Subscription _nextId = 0;
    Self _self;
};

}  // namespace engine
