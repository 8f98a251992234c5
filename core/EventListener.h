// A callback of the event bus. Copies of one listener are the same listener (as two delegates
// to the same method of the same object are); a listener built anew from a lambda is a
// different one, so subscribers keep the listener they subscribed in order to unsubscribe it.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Vexa::Core {

// An event's data; a payload that may be empty is passed as a null pointer.
using EventPayload = std::unordered_map<std::string, std::any>;

class EventListener {
public:
    using Callback = std::function<void(const EventPayload*)>;

    EventListener() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, EventListener> &&
                                                      std::is_invocable_v<F&, const EventPayload*>>>
    EventListener(F&& callback) : _callback(std::make_shared<const Callback>(std::forward<F>(callback))) {}

    void operator()(const EventPayload* payload) const {
        if (_callback && *_callback) (*_callback)(payload);
    }
    explicit operator bool() const { return _callback && *_callback; }
    bool operator==(const EventListener& other) const { return _callback == other._callback; }

private:
    std::shared_ptr<const Callback> _callback;
};

}  // namespace Vexa::Core
