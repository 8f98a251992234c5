/*
 * Looks up stat rows by stat kind and remembers the answers in two maps, one for permanent rows
 * and one for run-only rows. The first request searches the table and stores the result; later
 * requests read the map. Invalidation clears both maps together and moves the version on, while
 * the reset starts the version again at 0.
 */
#include "game/combat/PlayerStatEntityCache.h"

#include <unordered_map>

#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "platform/engine/App.h"

namespace Vexa::Game::Components::Stats {

namespace {
// Keys and rows are borrowed pointers that the maps do not own.
std::unordered_map<const DB_StatParameters*, DB_StatsPlayerBase*> baseStats;
std::unordered_map<const DB_StatParameters*, DB_StatsPlayerInLevel*> inLevelStats;
int version = 0;

// Between harness runs the cache forgets rows of the previous database.
void HookReset() {
    static const bool hooked = [] {
        engine::App::AddResetHook(&PlayerStatEntityCache::ResetForDomainReload);
        return true;
    }();
    (void)hooked;
}
}  // namespace

DB_StatsPlayerBase* PlayerStatEntityCache::GetBaseStat(DB_StatParameters* _stat) {
    HookReset();
    if (!_stat) return nullptr;
    if (auto it = baseStats.find(_stat); it != baseStats.end()) return it->second;
    DB_StatsPlayerBase* row = DB_StatsPlayerBase::FindEntity([&](DB_StatsPlayerBase* r) { return r->Stat() == _stat; });
    // A missing row is stored as null too, so a stat without a row is searched for once and not on
    // each shot. A row created later stays unseen until Invalidate.
    baseStats.emplace(_stat, row);
    return row;
}

DB_StatsPlayerInLevel* PlayerStatEntityCache::GetInLevelStat(DB_StatParameters* _stat) {
    HookReset();
    if (!_stat) return nullptr;
    if (auto it = inLevelStats.find(_stat); it != inLevelStats.end()) return it->second;
    DB_StatsPlayerInLevel* row =
        DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == _stat; });
    inLevelStats.emplace(_stat, row);
    return row;
}

void PlayerStatEntityCache::Invalidate() {
    baseStats.clear();
    inLevelStats.clear();
    ++version;
}

int PlayerStatEntityCache::Version() { return version; }

void PlayerStatEntityCache::ResetForDomainReload() {
    baseStats.clear();
    inLevelStats.clear();
    version = 0;
}

}  // namespace Vexa::Game::Components::Stats
