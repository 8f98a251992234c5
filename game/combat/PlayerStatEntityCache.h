// Maps a stat kind to the stat rows that the damage, fire-rate and income formulas read on every
// shot: the permanent upgradable row and the run-only row. Answers (none included) are kept
// until Invalidate, which also bumps Version so readers of derived caches refresh once.
#pragma once

class DB_StatParameters;
class DB_StatsPlayerBase;
class DB_StatsPlayerInLevel;

namespace Vexa::Game::Components::Stats {

class PlayerStatEntityCache {
public:
    static DB_StatsPlayerBase* GetBaseStat(DB_StatParameters* _stat);
    static DB_StatsPlayerInLevel* GetInLevelStat(DB_StatParameters* _stat);

    // After run-only stat rows are created or changed.
    static void Invalidate();
    static int Version();

    // Once when the game loads.
    static void ResetForDomainReload();
};

}  // namespace Vexa::Game::Components::Stats
