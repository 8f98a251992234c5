/*
 * Works out which event pass slot the clock is in, when it ends and which definition it runs.
 * TryGetSlot reads the settings row and the clock on each call and keeps nothing between calls, so
 * edits to the settings or the rotation show at once. It takes its definitions from
 * GetRotatingDefinitions, and GetRemainingTime is built on its result.
 */
#include "events/passes/EventPassScheduler.h"

#include <algorithm>

#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassSettings.h"
#include "core/SaturatingCast.h"

namespace Vexa::Game::Managers::EventPass {

using engine::DateTime;

namespace {

// A start moment equal to a default-constructed DateTime counts as never set, and TryGetSlot then
// reports no slot.
bool IsUnset(const DateTime& time) { return time == DateTime(); }

}  // namespace

std::vector<DB_EventPassDefinition*> EventPassScheduler::GetRotatingDefinitions() {
    std::vector<DB_EventPassDefinition*> rotation =
        DB_EventPassDefinition::FindEntities([](DB_EventPassDefinition* d) { return d->IsEnabled(); });
    // A slot picks its definition by position in this list, so enabling, disabling or reordering a
    // definition can change what the running slot shows.
    std::stable_sort(rotation.begin(), rotation.end(), [](DB_EventPassDefinition* a, DB_EventPassDefinition* b) {
        return a->OrderInRotation() < b->OrderInRotation();
    });
    return rotation;
}

bool EventPassScheduler::TryGetSlot(std::int64_t& slotIndex, DateTime& slotEndUtc,
                                    DB_EventPassDefinition*& activeDefinition) {
    // The outputs are reset first, so the early false returns leave -1, a default end and no
    // definition.
    slotIndex = -1;
    slotEndUtc = DateTime();
    activeDefinition = nullptr;
    const DB_EventPassSettings* settings = DB_EventPassSettings::E_Default();
    // Written as a negated test so that a NaN length is refused along with zero and negative ones;
    // the division below needs a positive length.
    if (settings == nullptr || !settings->Enabled() || !(settings->DurationHours() > 0.f)) return false;
    const std::vector<DB_EventPassDefinition*> rotation = GetRotatingDefinitions();
    if (rotation.empty() || IsUnset(settings->EpochStart())) return false;
    const DateTime now = DateTime::Now();
    const DateTime start = settings->EpochStart();
    if (now < start) {
        slotEndUtc = start;
        activeDefinition = rotation.front();
        return true;
    }
    const double duration = static_cast<double>(settings->DurationHours());
    const double hours = (now - start).TotalHours();
    // A slot length too short for the clock's range gives the last index, not a wrapped one.
    slotIndex = ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(hours / duration);
    // With 48-hour slots and 250 hours since the start, 250 / 48 truncates to slot 5, which ends
    // at hour 48 x 6 = 288.
    slotEndUtc = start.AddHours(duration * (static_cast<double>(slotIndex) + 1.0));
    const auto n = static_cast<std::int64_t>(rotation.size());
    // The rotation repeats by remainder: slot 5 of three definitions gives 5 % 3 = 2, the third
    // one.
    std::int64_t at = slotIndex % n;
    if (at < 0) at += n;
    activeDefinition = rotation[static_cast<std::size_t>(at)];
    return activeDefinition != nullptr;
}

engine::TimeSpan EventPassScheduler::GetRemainingTime() {
    std::int64_t index = -1;
    DateTime end;
    DB_EventPassDefinition* definition = nullptr;
    if (!TryGetSlot(index, end, definition)) return engine::TimeSpan::Zero;
    // The clock is read again here, after TryGetSlot, so the end may just have passed; the result
    // is held at zero instead of going negative.
    const engine::TimeSpan left = end - DateTime::Now();
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

}  // namespace Vexa::Game::Managers::EventPass
