// Finding a base stat's or an incremental property's track among an era's nested tracks, and
// reading it. The computed fields of StatsPlayerBase and IncrementalProperty are built on these.
#pragma once
#include "data/weapons/TrackReadout.h"

class DB_Currency;
class DB_Era;
class DB_Incremental;
class DB_IncrementalProperty;
class DB_StatsPlayerBase;
class DB_Upgrade;

namespace Vexa::Data {

struct EraTracks {
    // The first of the era's Upgrade rows, in list order, whose UpgradeProperty is the stat (row
    // equality); none without an era, a stat or such a track.
    static DB_Upgrade* FindUpgrade(const DB_Era* era, const DB_StatsPlayerBase* stat);
    // The same over the era's Incremental rows and their IncrementalProperty.
    static DB_Incremental* FindIncremental(const DB_Era* era, const DB_IncrementalProperty* property);

    // A track's readout from its steps and CurrentLevel; no track gives the no-track defaults.
    static TrackReadout<DB_Currency> Read(const DB_Upgrade* track);
    static TrackReadout<DB_Currency> Read(const DB_Incremental* track);

    // The player's era: the computed CurrentEra of the progress row "Default"; none without that
    // row, or when the value is not an era.
    static DB_Era* CurrentEra();
    // What the stat's or the property's computed fields show: its track in the current era, read.
    static TrackReadout<DB_Currency> ReadInCurrentEra(const DB_StatsPlayerBase* stat);
    static TrackReadout<DB_Currency> ReadInCurrentEra(const DB_IncrementalProperty* property);
};

}  // namespace Vexa::Data
