// Turns the season pass settings and the clock into the current season: time from the start
// moment cut into seasons of DurationHours (672 when the settings give none).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"

class DB_TarvexPassDefinition;
class DB_TarvexPassSettings;

namespace Vexa::Game::Managers::TarvexPass {

class TarvexPassScheduler {
public:
    static constexpr std::string_view DEFAULT_ROW = "Default";
    static constexpr float DEFAULT_DURATION_HOURS = 672.f;

    static DB_TarvexPassSettings* Settings();
    // The first enabled definition, used for every season.
    static DB_TarvexPassDefinition* CurrentDefinition();
    // The season now and its end; false while the pass is off or has no enabled definition.
    // Before the start moment the index is -1 and the end is the start.
    static bool TryGetSeason(std::int64_t& seasonIndex, engine::DateTime& seasonEnd,
                             DB_TarvexPassDefinition*& definition);
    static engine::TimeSpan GetRemainingTime();
};

}  // namespace Vexa::Game::Managers::TarvexPass
