// Raises the upgradable player stats one level at a time on the current era's tracks: answers
// whether a step is possible, charges the wallet, raises the level, adds a troop for a
// troop-count step, refreshes the squad's fire animations for a fire-rate step, announces,
// reports and saves. Keeps no state of its own; the levels live in the track rows.
#pragma once
#include <string_view>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"

class DB_StatsPlayerBase;
class DB_Upgrade;
class DB_UpgradeCostvalue;
class DB_Currency;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::Upgrade {

class UpgradeManager final
    : public engine::Cloneable<UpgradeManager, Core::Managers::SingletonManager<UpgradeManager>> {
public:
    // One step, when allowed; true when performed.
    bool TryUpgradeStat(DB_StatsPlayerBase* _stat, std::string_view _source, std::string_view _gaItemType,
                        engine::GameObject* _sender);
    DB_Upgrade* GetUpgradeTable(DB_StatsPlayerBase* _stat);
    bool IsBalanceEnough(DB_StatsPlayerBase* _stat);
    bool IsPropertyMaxed(DB_StatsPlayerBase* _stat);
    int GetNextRequiredPrestigeLevel(DB_StatsPlayerBase* _stat);
    bool HasRequiredPrestigeLevel(DB_StatsPlayerBase* _stat);

    // The stat row and its new level.
    engine::Transient<engine::Event<DB_StatsPlayerBase*, int>> ActionStatUpgraded;

    bool operator==(const UpgradeManager&) const = default;

private:
    // The step row that leads to the next level; none when maxed or without a track.
    DB_UpgradeCostvalue* NextStep(DB_StatsPlayerBase* _stat);
    void UpgradeLevel(DB_StatsPlayerBase* _stat);
    void SpawnTroopFromUpgrade();
};

}  // namespace Vexa::Game::Components::Upgrade
