/*
 * Resolves a stat or property to a track in two stages, the player's current era first and then a
 * linear search of that era's rows, and passes the track's steps and level to ReadTrack. Each
 * stage accepts the null an earlier one may return, so a missing progress row, era, stat or track
 * ends in the same no-track defaults.
 */
#include "data/weapons/EraTracks.h"

#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/world/DB_Era.h"

namespace Vexa::Data {

DB_Upgrade* EraTracks::FindUpgrade(const DB_Era* era, const DB_StatsPlayerBase* stat) {
    if (era == nullptr || stat == nullptr) return nullptr;
    // Equals is called on the stat, which is known to exist, with the track's property as
    // argument, so a track without a stat is just passed over.
    for (DB_Upgrade* track : era->Upgrade())
        if (stat->Equals(track->UpgradeProperty())) return track;
    return nullptr;
}

DB_Incremental* EraTracks::FindIncremental(const DB_Era* era, const DB_IncrementalProperty* property) {
    if (era == nullptr || property == nullptr) return nullptr;
    for (DB_Incremental* track : era->Incremental())
        if (property->Equals(track->IncrementalProperty())) return track;
    return nullptr;
}

TrackReadout<DB_Currency> EraTracks::Read(const DB_Upgrade* track) {
    // Not the same as a track without steps: here IsMaxed stays false, while ReadTrack gives true
    // for an empty step list.
    if (track == nullptr) return NoTrackReadout<DB_Currency>();
    return ReadTrack(track->UpgradeCostvalue(), track->CurrentLevel());
}

TrackReadout<DB_Currency> EraTracks::Read(const DB_Incremental* track) {
    if (track == nullptr) return NoTrackReadout<DB_Currency>();
    return ReadTrack(track->TableCostValue(), track->CurrentLevel());
}

DB_Era* EraTracks::CurrentEra() {
    // Both checks must pass before CurrentEra() is read from the row.
    if (DB_PlayerProgress::MetaDefault() == nullptr) return nullptr;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return nullptr;
    return Game::Components::Player::Progress::EraFromValue(progress->CurrentEra());
}

TrackReadout<DB_Currency> EraTracks::ReadInCurrentEra(const DB_StatsPlayerBase* stat) {
    return Read(FindUpgrade(CurrentEra(), stat));
}

TrackReadout<DB_Currency> EraTracks::ReadInCurrentEra(const DB_IncrementalProperty* property) {
    return Read(FindIncremental(CurrentEra(), property));
}

}  // namespace Vexa::Data
