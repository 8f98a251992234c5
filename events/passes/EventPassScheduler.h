// Turns the event pass settings and the clock into the current slot: time from the start moment
// cut into slots of DurationHours, each running the next definition of the rotation.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"

class DB_EventPassDefinition;

namespace Vexa::Game::Managers::EventPass {

class EventPassScheduler {
public:
    // The slot now, its end and its definition; false when the pass has no slot. Before the start
    // moment the index is -1, the end is the start and the first definition of the rotation runs.
    static bool TryGetSlot(std::int64_t& slotIndex, engine::DateTime& slotEndUtc,
                           DB_EventPassDefinition*& activeDefinition);
    static engine::TimeSpan GetRemainingTime();
    // The enabled definitions by OrderInRotation, table order kept between equals.
    static std::vector<DB_EventPassDefinition*> GetRotatingDefinitions();
};

}  // namespace Vexa::Game::Managers::EventPass
