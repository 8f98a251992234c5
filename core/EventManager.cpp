/*
 * Keeps a table from event row to an immutable, shared listener list. Subscribing and
 * unsubscribing each build a new list and swap it in, while raising walks the list it picked up.
 * Scoped listenings add a second table, by id, that remembers which row and listener to remove.
 * There is no locking here.
 */
#include "core/EventManager.h"

#include <stdexcept>
#include <string>

namespace Vexa::Core::Managers {
namespace {

void RequireEvent(const DB_EventBus* eventName, const char* operation) {
    if (!eventName)
        throw std::invalid_argument(std::string("EventManager.") + operation +
                                    ": the event row is null; skip the call when the table lacks the row.");
}

}  // namespace

void EventManager::Awake() {
    SingletonManager::Awake();
    Init();
}

void EventManager::Init() {
    // Called from Awake and again by RequireBus, so a bus used before its Awake has a table; an
    // existing one keeps its listeners.
    if (!eventDictionary) eventDictionary = std::make_unique<decltype(eventDictionary)::element_type>();
}

EventManager& EventManager::RequireBus(const char* operation) {
    EventManager* bus = Current();
    if (!bus)
        throw std::logic_error(std::string("EventManager.") + operation +
                               ": there is no event bus; create it before any listener is enabled.");
    bus->Init();
    return *bus;
}

void EventManager::StartListening(DB_EventBus* eventName, const EventListener& listener) {
    EventManager& bus = RequireBus("StartListening");
    RequireEvent(eventName, "StartListening");
    // A row seen for the first time gets a null list here, hence the check in the next step.
    auto& entry = (*bus.eventDictionary)[eventName];
    auto next = std::make_shared<ListenerList>(entry ? *entry : ListenerList{});
    next->push_back(listener);
    entry = std::move(next);
}

engine::ScopedSubscription EventManager::Listen(DB_EventBus* eventName, const EventListener& listener) {
    StartListening(eventName, listener);
    // StartListening has already thrown if there is no bus, so Current() is not null here.
    EventManager& bus = *Current();
    if (!bus._stopListening)
        bus._stopListening =
            std::make_shared<const engine::ScopedSubscription::Unsubscriber>([&bus](engine::Subscription id) {
                const auto found = bus._listenings.find(id);
                if (found == bus._listenings.end()) return;
                // Moved out before the erase, which would otherwise destroy the row and listener
                // still needed for StopListening.
                const Listening listening = std::move(found->second);
                bus._listenings.erase(found);
                StopListening(listening.eventName, listening.listener);
            });
    const engine::Subscription id = ++bus._nextListening;
    bus._listenings.emplace(id, Listening{eventName, listener});
    return engine::ScopedSubscription(bus._stopListening, id);
}

void EventManager::StopListening(DB_EventBus* eventName, const EventListener& listener) {
    EventManager* bus = Current();
    if (!bus || !bus->eventDictionary) return;
    RequireEvent(eventName, "StopListening");
    const auto found = bus->eventDictionary->find(eventName);
    if (found == bus->eventDictionary->end()) return;
    auto next = std::make_shared<ListenerList>(found->second ? *found->second : ListenerList{});
    // Searches from the back, so a listener subscribed twice loses its latest entry: A, B, A
    // becomes A, B.
    for (auto it = next->rbegin(); it != next->rend(); ++it) {
        if (*it == listener) {
            // A reverse iterator's base() lies one past its element; stepping once first makes it
            // point at the match.
            next->erase(std::next(it).base());
            break;
        }
    }
    found->second = std::move(next);  // an entry whose list became empty stays
}

void EventManager::TriggerEvent(DB_EventBus* eventName, const EventPayload* message) {
    EventManager& bus = RequireBus("TriggerEvent");
    RequireEvent(eventName, "TriggerEvent");
    const auto found = bus.eventDictionary->find(eventName);
    if (found == bus.eventDictionary->end() || !found->second) return;
    // This reference keeps the list alive if a listener subscribes or unsubscribes during the
    // loop; one removed midway is still called this time.
    const std::shared_ptr<const ListenerList> snapshot = found->second;
    for (const EventListener& listener : *snapshot) listener(message);
}

}  // namespace Vexa::Core::Managers
