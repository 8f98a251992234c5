/*
 * Resolves the player's timeline and era indices to era rows for the progress row's computed
 * fields. The calculators hand the indices to the slot rules of EraSlots, which work on counts,
 * and ResolveWith turns the resulting slot back into a row. The current era alone is cached, keyed
 * by both indices and by the two tables it came from; the next and previous eras are worked out at
 * each read. EraFromValue unpacks the std::any that such a field yields.
 */
#include "data/core/ProgressCalculators.h"

#include <algorithm>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/EraSlots.h"
#include "data/world/DB_Era.h"

namespace Vexa::Core::Data {

// The missing table is tested before its rows are counted, so a lookup without a loaded database
// gives null.
DB_Timeline* TimelineAt(int index) {
    if (index < 0 || DB_Timeline::MetaDefault() == nullptr || index >= DB_Timeline::CountEntities()) return nullptr;
    return DB_Timeline::GetEntity(index);
}

std::vector<DB_Era*> ErasOfTimeline(const DB_Timeline* timeline) {
    std::vector<DB_Era*> eras;
    if (timeline == nullptr) return eras;
    timeline->FillRelatedEraListUsingTimelineRelation(eras);
    // Era indices count positions in this order, so the list is sorted here and does not depend on
    // how the relation fills it.
    std::sort(eras.begin(), eras.end(), [](const DB_Era* a, const DB_Era* b) { return a->RowIndex() < b->RowIndex(); });
    return eras;
}

DB_Era* EraAt(int timelineIndex, int eraIndex) {
    const std::vector<DB_Era*> eras = ErasOfTimeline(TimelineAt(timelineIndex));
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (eraIndex < 0 || eraIndex >= static_cast<int>(eras.size())) return nullptr;
    return eras[static_cast<std::size_t>(eraIndex)];
}

DB_Era* ProgressEra() {
    if (DB_PlayerProgress::MetaDefault() == nullptr) return nullptr;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr ? EraAt(progress->CurrentTimelineIndex(), progress->CurrentEraIndex()) : nullptr;
}

}  // namespace Vexa::Core::Data

namespace Vexa::Game::Components::Player::Progress {

using Core::Data::EraSlot;

namespace {

const DB_PlayerProgress* ProgressOf(const tabledb::CalcContext& context) {
    return dynamic_cast<const DB_PlayerProgress*>(context.row);
}

// Runs a slot rule against the live timeline table and maps its answer to the era row.
template <class Rule>
DB_Era* ResolveWith(Rule rule, int t, int e) {
    // No timeline table counts as no timelines.
    const int timelines = DB_Timeline::MetaDefault() != nullptr ? DB_Timeline::CountEntities() : 0;
    const auto count = [](int index) {
        return static_cast<int>(Core::Data::ErasOfTimeline(Core::Data::TimelineAt(index)).size());
    };
    // The rule sees the same era lists that are indexed below, so a slot it returns lies inside
    // the list and needs no second bounds check.
    const std::optional<EraSlot> slot = rule(timelines, count, t, e);
    if (!slot) return nullptr;
    return Core::Data::ErasOfTimeline(Core::Data::TimelineAt(slot->timeline))[slot->era];
}

// What the cached era came from, so a new or reloaded database drops the cache.
tabledb::Table* s_cachedEraTable = nullptr;
tabledb::Table* s_cachedTimelineTable = nullptr;

}  // namespace

// Both indices at -1 mean nothing is cached. Progress indices of -1 would match this state and get
// null, which is also what the slot rule gives for them.
int CalculatedCurrentEra::s_cachedTimelineIndex = -1;
int CalculatedCurrentEra::s_cachedEraIndex = -1;
DB_Era* CalculatedCurrentEra::s_cachedEra = nullptr;

std::any CalculatedCurrentEra::Get(const tabledb::CalcContext& context) {
    const DB_PlayerProgress* progress = ProgressOf(context);
    // The cast keeps the stored type DB_Era*. A bare nullptr would be stored as std::nullptr_t,
    // and a std::any_cast to DB_Era* would then fail.
    if (progress == nullptr) return static_cast<DB_Era*>(nullptr);
    const int t = progress->CurrentTimelineIndex();
    const int e = progress->CurrentEraIndex();

    tabledb::Table* eraTable = DB_Era::MetaDefault();
    tabledb::Table* timelineTable = DB_Timeline::MetaDefault();
    if (eraTable != s_cachedEraTable || timelineTable != s_cachedTimelineTable) {
        // Has to run before the two tables are stored, because it clears them as well.
        ResetStatics();
        s_cachedEraTable = eraTable;
        s_cachedTimelineTable = timelineTable;
        if (eraTable != nullptr)
            eraTable->AddUnloadCallback([eraTable] {
                // Acts only while this table is still the cached one, so a late unload of an old
                // table leaves a newer cache alone. The reset also forgets both tables, so the
                // next Get with a loaded table registers its callbacks again.
                if (s_cachedEraTable == eraTable) ResetStatics();
            });
        if (timelineTable != nullptr) {
            timelineTable->AddUnloadCallback([timelineTable] {
                if (s_cachedTimelineTable == timelineTable) ResetStatics();
            });
        }
    }
    // A row taken out of its table since it was cached is not answered again.
    const bool cachedRowGone = s_cachedEra != nullptr && s_cachedEra->RowIndex() < 0;
    // A null era is a valid cached answer too: indices outside the content are not resolved again
    // until an index or a table changes.
    if (t == s_cachedTimelineIndex && e == s_cachedEraIndex && !cachedRowGone) return s_cachedEra;

    s_cachedEra = ResolveWith(Core::Data::CurrentEraSlot, t, e);
    s_cachedTimelineIndex = t;
    s_cachedEraIndex = e;
    return s_cachedEra;
}

void CalculatedCurrentEra::ResetStatics() {
    s_cachedTimelineIndex = -1;
    s_cachedEraIndex = -1;
    s_cachedEra = nullptr;
    s_cachedEraTable = nullptr;
    s_cachedTimelineTable = nullptr;
}

std::any CalculatedNextEra::Get(const tabledb::CalcContext& context) {
    const DB_PlayerProgress* progress = ProgressOf(context);
    if (progress == nullptr) return static_cast<DB_Era*>(nullptr);
    return ResolveWith(Core::Data::NextEraSlot, progress->CurrentTimelineIndex(), progress->CurrentEraIndex());
}

std::any CalculatedPrevEra::Get(const tabledb::CalcContext& context) {
    const DB_PlayerProgress* progress = ProgressOf(context);
    if (progress == nullptr) return static_cast<DB_Era*>(nullptr);
    return ResolveWith(Core::Data::PrevEraSlot, progress->CurrentTimelineIndex(), progress->CurrentEraIndex());
}

// Returns an empty std::any, not a null era pointer; EraFromValue reads both as none.
std::any CalculatedCurrentLevel::Get(const tabledb::CalcContext&) { return {}; }

void RegisterProgressCalculators() {
    tabledb::Calculators::Register("CalculatedCurrentEra", &CalculatedCurrentEra::Get);
    tabledb::Calculators::Register("CalculatedNextEra", &CalculatedNextEra::Get);
    tabledb::Calculators::Register("CalculatedPrevEra", &CalculatedPrevEra::Get);
    tabledb::Calculators::Register("CalculatedCurrentLevel", &CalculatedCurrentLevel::Get);
}

DB_Era* EraFromValue(const std::any& value) {
    // The pointer form of any_cast gives null on an empty value or another type, where the value
    // form would throw.
    if (const auto* era = std::any_cast<DB_Era*>(&value)) return *era;
    return nullptr;
}

}  // namespace Vexa::Game::Components::Player::Progress
