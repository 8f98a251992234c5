// Starts or stops a component's listeners on their events in one pass; an event row the table
// does not have is passed over.
#pragma once
#include <span>
#include <utility>

#include "core/EventListener.h"
#include "core/EventManager.h"

class DB_EventBus;

namespace Vexa::Game::Components::Player {

using EventBinding = std::pair<DB_EventBus*, Core::EventListener*>;

inline void ListenAll(std::span<const EventBinding> bindings, bool start) {
    for (const auto& [key, listener] : bindings) {
        if (!key) continue;
        if (start) Core::Managers::EventManager::StartListening(key, *listener);
        else Core::Managers::EventManager::StopListening(key, *listener);
    }
}

}  // namespace Vexa::Game::Components::Player
