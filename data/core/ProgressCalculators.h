// Calculators of the player progress row's computed eras: the current, next and previous era
// from CurrentTimelineIndex and CurrentEraIndex, and the current level (always none).
#pragma once
#include <any>
#include <vector>

#include "platform/tabledb/Calculators.h"

class DB_Era;
class DB_PlayerProgress;
class DB_Timeline;

namespace Vexa::Game::Components::Player::Progress {

// Keeps the last (timeline, era) it resolved, for the whole process; the cache is dropped when
// the database that gave the era goes away or unloads its era or timeline table, so a reload
// never answers with a row of the old content.
class CalculatedCurrentEra {
public:
    static std::any Get(const tabledb::CalcContext& context);
    static void ResetStatics();

private:
    static int s_cachedTimelineIndex;
    static int s_cachedEraIndex;
    static DB_Era* s_cachedEra;
};

class CalculatedNextEra {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

// Never reaches back into the previous timeline.
class CalculatedPrevEra {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

class CalculatedCurrentLevel {
public:
    static std::any Get(const tabledb::CalcContext& context);
};

// Registers the four calculators under their class names.
void RegisterProgressCalculators();

// The era held by a computed era value: none for an empty value or one of another type (such
// as the empty value of a calculator that is not registered).
DB_Era* EraFromValue(const std::any& value);

}  // namespace Vexa::Game::Components::Player::Progress

namespace Vexa::Core::Data {

// The eras of a timeline in play order (ascending era row index); empty for none.
std::vector<DB_Era*> ErasOfTimeline(const DB_Timeline* timeline);
// The timeline at a row index, or none outside the table.
DB_Timeline* TimelineAt(int index);
// The era at a play-order index of the timeline at a row index; none outside either.
DB_Era* EraAt(int timelineIndex, int eraIndex);
// The era the progress row "Default" stands at, looked up afresh from its CurrentTimelineIndex
// and CurrentEraIndex (never the cached computed CurrentEra); none without that row.
DB_Era* ProgressEra();

}  // namespace Vexa::Core::Data
