// The prestige stats: queries on one stat's cost table, buying a level, and the gameplay
// multipliers. Nothing is cached, so a purchase shows in the next call.
#include <algorithm>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/skills/PrestigeCostTable.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {

using Core::Data::PlayerDataSo;
using Core::Utilities::IntExtensions;

// A null stat counts as locked. The tier comparison is inclusive, so a row with RequiredTier 2
// opens as soon as the current tier is 2.
bool PrestigeManager::IsPropertyUnlocked(DB_StatPrestige* _stat) const {
    return _stat && GetCurrentTier() >= _stat->RequiredTier();
}

int PrestigeManager::GetPropertyRequiredTier(DB_StatPrestige* _stat) const { return _stat ? _stat->RequiredTier() : 1; }

float PrestigeManager::GetCurrentValue(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).CurrentValue;
}

float PrestigeManager::GetNextValue(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).NextValue;
}

std::int64_t PrestigeManager::GetNextCost(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).NextCost;
}

DB_Currency* PrestigeManager::GetNextCostCurrency(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).NextCostCurrency;
}

// Linear scan that skips null rows. If two rows carry the same level the first one wins, and a
// level with no row gives null, so callers must test the result.
DB_CostTable* PrestigeManager::GetCostTableEntry(DB_StatPrestige* _stat, int _level) const {
    if (!_stat) return nullptr;
    for (DB_CostTable* row : _stat->CostTable())
        if (row && row->Level() == _level) return row;
    return nullptr;
}

int PrestigeManager::GetNextRequiredPrestigeLevel(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).NextRequiredPrestigeLevel;
}

// The null test comes first, so a missing stat fails here whatever level the readout would report.
// Reaching the required level exactly is enough.
bool PrestigeManager::HasRequiredPrestigeLevel(DB_StatPrestige* _stat) const {
    return _stat && GetCurrentPrestigeLevel() >= GetNextRequiredPrestigeLevel(_stat);
}

// Covers the level cap and the prestige level only. Tier and balance are not looked at here;
// TryUpgradeStat tests those before it spends.
bool PrestigeManager::CanUpgrade(DB_StatPrestige* _stat) const {
    return _stat && !Vexa::Data::ReadPrestigeStat(_stat).IsMaxed && HasRequiredPrestigeLevel(_stat);
}

bool PrestigeManager::IsPropertyMaxed(DB_StatPrestige* _stat) const {
    return Vexa::Data::ReadPrestigeStat(_stat).IsMaxed;
}

// A negative cost or a missing currency means there is no price to pay, and the answer is false. A
// missing wallet or balance row is false as well. The comparison is inclusive: a cost of 500 is
// affordable with exactly 500.
bool PrestigeManager::IsBalanceEnough(DB_StatPrestige* _stat) const {
    const auto readout = Vexa::Data::ReadPrestigeStat(_stat);
    if (readout.NextCost < 0 || !readout.NextCostCurrency) return false;
    WalletManager* wallet = WalletManager::Instance();
    DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(readout.NextCostCurrency) : nullptr;
    return balance && balance->Amount() >= readout.NextCost;
}

// Each test stands before SpendBalance, so a refused purchase leaves the wallet and the level
// untouched. Currency and cost are both read while the stat is still at its old level; read after
// UpgradeLevel, they would belong to the following step.
bool PrestigeManager::TryUpgradeStat(DB_StatPrestige* _stat, std::string_view _source, std::string_view _gaItemType,
                                     engine::GameObject* _sender) {
    if (!_stat || GetCurrentTier() < _stat->RequiredTier() || !HasRequiredPrestigeLevel(_stat)) return false;
    DB_Currency* currency = GetNextCostCurrency(_stat);
    if (!currency) return false;
    WalletManager* wallet = WalletManager::Instance();
    DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(currency) : nullptr;
    if (!balance) return false;
    const std::int64_t cost = GetNextCost(_stat);
    if (cost < 0 || balance->Amount() < cost) return false;
    wallet->SpendBalance(currency, cost, _source, _gaItemType, _sender);
    UpgradeLevel(_stat);
    // Runs after UpgradeLevel, so the level reported is the one just bought: going from 3 to 4
    // reports 4.
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->PrestigeStatUpgrade(_stat->name(), _stat->CurrentLevel());
    return true;
}

// Takes no payment; TryUpgradeStat has already spent the cost when it calls this. The level is
// raised first, so listeners that query the stat get the new value. The save comes last, so one
// write also takes in the purchase counter and whatever the listeners and the tier check changed.
void PrestigeManager::UpgradeLevel(DB_StatPrestige* _stat) {
    if (!_stat || !CanUpgrade(_stat)) return;
    _stat->SetCurrentLevel(_stat->CurrentLevel() + 1);
    const int level = _stat->CurrentLevel();
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
        progress->SetTotalPrestigeUpgradeCount(IntExtensions::NextSaturated(progress->TotalPrestigeUpgradeCount()));
    // The bus event needs its key row and is skipped without it, whereas ActionStatUpgraded below
    // is invoked either way. Both carry the new level.
    if (DB_EventBus* key = DB_EventBus::E_OnIncrementalStatLevelUp()) {
        const Core::EventPayload payload{{"stat", _stat}, {"level", level}};
        Core::Managers::EventManager::TriggerEvent(key, payload);
    }
    ActionStatUpgraded.Invoke(_stat, level);
    CheckAndUpdateTier();
    PlayerDataSo::SaveToFile();
}

// Exact, case-sensitive match on the row name. The getters below pass literals such as "2x Diamond
// Chance" and "x2 Money Chance", so renaming a row in the data cuts its getter off unless the
// literal changes too.
DB_StatPrestige* PrestigeManager::StatByName(std::string_view statName) {
    return DB_StatPrestige::FindEntity([statName](DB_StatPrestige* row) { return row->name() == statName; });
}

float PrestigeManager::CurrentValueByName(std::string_view statName) const {
    return GetCurrentValue(StatByName(statName));
}

// The chance is a percentage. Zero and below leave before the draw, because the inclusive
// comparison would otherwise let a draw of exactly 0 succeed. A chance of 25 passes for draws up
// to 25, and 100 or more passes for the whole range.
bool PrestigeManager::Roll(float _chance) {
    if (_chance <= 0.f) return false;
    return engine::Random::Range(0.f, 100.f) <= _chance;
}

// Returns the stat's value as a percentage, not a ready factor: the rebuild log computes 1 + value
// / 100, so 25 means x1.25. The row is found through its Stat link instead of its name, so
// renaming it does no harm here.
float PrestigeManager::GetPrestigeDamageMultiplier() const {
    DB_StatParameters* kind = DB_StatParameters::E_Damage();
    return GetCurrentValue(kind ? DB_StatPrestige::FindEntity([kind](DB_StatPrestige* r) { return r->Stat() == kind; })
                                : nullptr);
}

// Same lookup and same percentage convention as the damage getter, so callers add the 1
// themselves.
float PrestigeManager::GetPrestigeCritDamageMultiplier() const {
    DB_StatParameters* kind = DB_StatParameters::E_CriticalDamage();
    return GetCurrentValue(kind ? DB_StatPrestige::FindEntity([kind](DB_StatPrestige* r) { return r->Stat() == kind; })
                                : nullptr);
}

float PrestigeManager::GetWeakenedObstaclesReduction() const { return CurrentValueByName("Weakened Obstacles"); }

// Turns a percentage reduction into a factor: 30 gives 0.7, and 120 is clamped to 0 so health
// cannot go negative. A value of 0 or below gives 1, so a bad row cannot make obstacles tougher.
float PrestigeManager::GetObstacleHealthMultiplier() const {
    const float r = GetWeakenedObstaclesReduction();
    return r <= 0.f ? 1.f : std::max(0.f, 1.f - r / 100.f);
}

float PrestigeManager::GetDoubleDiamondChance() const { return CurrentValueByName("2x Diamond Chance"); }
float PrestigeManager::GetDoubleMoneyChance() const { return CurrentValueByName("x2 Money Chance"); }
// Each call makes its own draw when the chance is above 0. A caller that needs the outcome twice
// has to keep the result, since asking again may answer differently.
bool PrestigeManager::ShouldApplyDoubleDiamond() const { return Roll(GetDoubleDiamondChance()); }
bool PrestigeManager::ShouldApplyDoubleMoney() const { return Roll(GetDoubleMoneyChance()); }
float PrestigeManager::GetMoneyBreakRewardBonus() const { return CurrentValueByName("Money Break Reward"); }
float PrestigeManager::GetDiamondBreakRewardBonus() const { return CurrentValueByName("Diamond Break Reward"); }

// Unlike the damage getters this returns a finished factor: a bonus of 50 gives 1.5. Zero or a
// negative bonus gives 1, so the reward is not reduced, and there is no upper limit.
float PrestigeManager::GetMoneyBreakRewardMultiplier() const {
    const float b = GetMoneyBreakRewardBonus();
    return b <= 0.f ? 1.f : 1.f + b / 100.f;
}

float PrestigeManager::GetDiamondBreakRewardMultiplier() const {
    const float b = GetDiamondBreakRewardBonus();
    return b <= 0.f ? 1.f : 1.f + b / 100.f;
}

float PrestigeManager::GetMoneyStackCapacityBonus() const { return CurrentValueByName("Money Stack Capacity"); }
float PrestigeManager::GetDiamondOreCapacityBonus() const { return CurrentValueByName("Diamond Ore Capacity"); }

// Same percentage rule as the break rewards: a bonus of 20 gives 1.2, and without a positive bonus
// the capacity stays as it is.
float PrestigeManager::GetMoneyStackCapacityMultiplier() const {
    const float b = GetMoneyStackCapacityBonus();
    return b <= 0.f ? 1.f : 1.f + b / 100.f;
}

float PrestigeManager::GetDiamondOreCapacityMultiplier() const {
    const float b = GetDiamondOreCapacityBonus();
    return b <= 0.f ? 1.f : 1.f + b / 100.f;
}

}  // namespace Vexa::Game::Managers
