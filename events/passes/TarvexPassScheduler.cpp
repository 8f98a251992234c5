/*
 * Places the clock in the season pass's run of equal seasons. TryGetSeason joins the settings row
 * with the first enabled definition and derives the index and end from the hours since the start
 * moment; GetRemainingTime is built on it. Nothing is cached here, so each call reflects the rows
 * as they stand.
 */
#include "events/passes/TarvexPassScheduler.h"

#include "data/events/DB_TarvexPassDefinition.h"
#include "data/events/DB_TarvexPassSettings.h"
#include "core/SaturatingCast.h"

namespace Vexa::Game::Managers::TarvexPass {

using engine::DateTime;

namespace {

// The fallback covers a settings row that is switched on without a usable length, and it keeps the
// division in TryGetSeason away from zero.
float SeasonHours(const DB_TarvexPassSettings* settings) {
    const float hours = settings->DurationHours();
    return hours > 0.f ? hours : TarvexPassScheduler::DEFAULT_DURATION_HOURS;  // NaN fails the test too
}

}  // namespace

DB_TarvexPassSettings* TarvexPassScheduler::Settings() { return DB_TarvexPassSettings::GetEntity(DEFAULT_ROW); }

// Does not look at whether the pass is switched on, which lets the manager read the unlock era
// beforehand.
DB_TarvexPassDefinition* TarvexPassScheduler::CurrentDefinition() {
    return DB_TarvexPassDefinition::FindEntity([](DB_TarvexPassDefinition* d) { return d->IsEnabled(); });
}

bool TarvexPassScheduler::TryGetSeason(std::int64_t& seasonIndex, DateTime& seasonEnd,
                                       DB_TarvexPassDefinition*& definition) {
    // Callers get -1, MinValue and null whenever the result is false, since the outputs are
    // cleared before the first test.
    seasonIndex = -1;
    seasonEnd = DateTime::MinValue;
    definition = nullptr;
    const DB_TarvexPassSettings* settings = Settings();
    if (settings == nullptr || !settings->Enabled()) return false;
    DB_TarvexPassDefinition* current = CurrentDefinition();
    if (current == nullptr) return false;
    definition = current;
    const float duration = SeasonHours(settings);
    const DateTime now = DateTime::Now();
    const DateTime start = settings->EpochStart();
    // Until the start moment the result is true with index -1, so a countdown to the start can be
    // shown.
    if (now < start) {
        seasonEnd = start;
        return true;
    }
    // At 1500 hours with seasons of 672, 1500 / 672 truncates to season 2, whose end is 672 x 3 =
    // 2016 hours after the start. A moment exactly on a boundary belongs to the later season.
    const double hours = (now - start).TotalHours();
    // A season length too short for the clock's range gives the last index, not a wrapped one.
    seasonIndex = ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(hours / static_cast<double>(duration));
    const float span = duration * (static_cast<float>(seasonIndex) + 1.f);
    seasonEnd = start.AddHours(static_cast<double>(span));
    return true;
}

engine::TimeSpan TarvexPassScheduler::GetRemainingTime() {
    std::int64_t index = -1;
    DateTime end;
    DB_TarvexPassDefinition* definition = nullptr;
    if (!TryGetSeason(index, end, definition)) return engine::TimeSpan::Zero;
    // The end can pass between the two clock reads, so a negative rest is returned as zero.
    const engine::TimeSpan left = end - DateTime::Now();
    return left > engine::TimeSpan::Zero ? left : engine::TimeSpan::Zero;
}

}  // namespace Vexa::Game::Managers::TarvexPass
