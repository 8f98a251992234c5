// Starts a component's listeners on their events in one pass; an event row the table does not
// have is passed over. The listenings end when the returned list is cleared or goes.
#pragma once
#include <span>
#include <utility>
#include <vector>

#include "core/EventListener.h"
#include "core/EventManager.h"
#include "platform/engine/Event.h"

class DB_EventBus;

namespace Vexa::Game::Components::Player {

using EventBinding = std::pair<DB_EventBus*, Core::EventListener*>;

[[nodiscard]] inline std::vector<engine::ScopedSubscription> ListenAll(std::span<const EventBinding> bindings) {
    std::vector<engine::ScopedSubscription> listenings;
    for (const auto& [key, listener] : bindings)
        if (key) listenings.push_back(Core::Managers::EventManager::Listen(key, *listener));
    return listenings;
}

}  // namespace Vexa::Game::Components::Player
