// The game-wide event bus. An event is a row of the event-bus table (the row object itself is
// the key), its data a string-keyed payload that may be empty. Listeners run synchronously in
// subscription order; a dispatch calls the list as it was when the event was raised.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Event.h"

class DB_EventBus;

namespace Vexa::Core::Managers {

class EventManager final : public SingletonManager<EventManager> {
public:
    // The three operations address the registered bus directly (no liveness test beyond the
    // reference, no search). Starting or raising without a bus throws std::logic_error; a null
    // event row throws std::invalid_argument. Stopping without a bus does nothing.
    static void StartListening(DB_EventBus* eventName, const EventListener& listener);
    static void StopListening(DB_EventBus* eventName, const EventListener& listener);
    static void TriggerEvent(DB_EventBus* eventName, const EventPayload* message = nullptr);
    // StartListening, undone when the returned subscription goes or is reset (or never, when the
    // bus went first). Throws as StartListening does.
    [[nodiscard]] static engine::ScopedSubscription Listen(DB_EventBus* eventName, const EventListener& listener);
    static void TriggerEvent(DB_EventBus* eventName, const EventPayload& message) { TriggerEvent(eventName, &message); }

    void Init();

protected:
    void Awake() override;
    void OnDestroy() override { _stopListening.reset(); }  // scoped listenings have nothing to undo

private:
    using ListenerList = std::vector<EventListener>;
    static EventManager& RequireBus(const char* operation);

    // Lists are replaced, never changed in place, so a dispatch keeps the list it started with.
    std::unique_ptr<std::unordered_map<const DB_EventBus*, std::shared_ptr<const ListenerList>>> eventDictionary;

    // What each scoped listening undoes, by its id; the unsubscriber dies with the bus.
    struct Listening {
        DB_EventBus* eventName;
        EventListener listener;
    };
    std::unordered_map<engine::Subscription, Listening> _listenings;
    engine::Subscription _nextListening = 0;
    std::shared_ptr<const engine::ScopedSubscription::Unsubscriber> _stopListening;
};

}  // namespace Vexa::Core::Managers
