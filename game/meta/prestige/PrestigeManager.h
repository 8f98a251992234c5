// The prestige rules: when prestige unlocks, the levels counted toward the next one, performing
// it, the pending prestige currency earned at level ends, tiers and the prestige stats with the
// gameplay multipliers they give. Everything lives in the progress, tier and stat rows; the
// manager keeps only the two flags of its batched save.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Currency;
class DB_CostTable;
class DB_PrestigeTier;
class DB_StatPrestige;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {

class PrestigeManager final
    : public engine::Cloneable<PrestigeManager, Core::Managers::SingletonManager<PrestigeManager>> {
public:
    static constexpr std::string_view LOG_KEY = "PrestigeManager";
    static constexpr float SaveDebounceSeconds = 2.0f;

    // Progress and tiers.
    int GetCurrentPrestigeLevel() const;
    int GetPrestigeLevelProgress() const;
    int GetCurrentTier() const;
    DB_PrestigeTier* GetCurrentTierData() const;
    DB_PrestigeTier* GetNextTierData() const;
    int GetTotalUpgradeCount() const;
    // (upgrades in the current tier, the next tier's requirement; see the .cpp for the fallbacks)
    std::pair<int, int> GetNextTierProgress() const;
    bool IsPrestigeUnlocked() const;
    bool CanPerformPrestige() const;
    int GetLevelsUntilNextPrestige() const;
    std::int64_t GetPendingPrestigeCurrency() const;
    static int LevelInterval();  // the config's interval, 15 without the row

    bool PerformPrestige();
    void IncrementPrestigeLevelProgress();
    void ResetPrestigeLevelProgressForNewEra();
    void AddPendingPrestigeCurrency(std::int64_t _amount, std::string_view _source);
    void AddPrestigeCurrency(std::int64_t _amount, std::string_view _source, engine::GameObject* _sender);
    static std::int64_t ApplyPremiumCardIncomeBonus(std::int64_t _amount);
    void CheckAndUpdateTier();

    // Batched save of pending-currency additions.
    void RequestDebouncedSave();
    void FlushPendingSave();
    bool IsSaveDebounceRunning() const { return saveDebounceRunning; }

    // Debug set-ups, and their buttons in the debug panel's "Prestige" category (registered by
    // the live manager; again by the settings manager for debug users, which replaces them).
    static void RegisterDebugOptions();
    void SetupForPrestigeTest();
    void SetUpForPrestigeUpgradeTest();

    // Prestige stats.
    bool IsPropertyUnlocked(DB_StatPrestige* _stat) const;
    int GetPropertyRequiredTier(DB_StatPrestige* _stat) const;
    float GetCurrentValue(DB_StatPrestige* _stat) const;
    float GetNextValue(DB_StatPrestige* _stat) const;
    std::int64_t GetNextCost(DB_StatPrestige* _stat) const;
    DB_Currency* GetNextCostCurrency(DB_StatPrestige* _stat) const;
    DB_CostTable* GetCostTableEntry(DB_StatPrestige* _stat, int _level) const;
    int GetNextRequiredPrestigeLevel(DB_StatPrestige* _stat) const;
    bool HasRequiredPrestigeLevel(DB_StatPrestige* _stat) const;
    bool CanUpgrade(DB_StatPrestige* _stat) const;
    bool IsPropertyMaxed(DB_StatPrestige* _stat) const;
    bool IsBalanceEnough(DB_StatPrestige* _stat) const;
    bool TryUpgradeStat(DB_StatPrestige* _stat, std::string_view _source, std::string_view _gaItemType,
                        engine::GameObject* _sender);
    void UpgradeLevel(DB_StatPrestige* _stat);

    // Gameplay multipliers read by combat, collectibles and the level end.
    float GetPrestigeDamageMultiplier() const;
    float GetPrestigeCritDamageMultiplier() const;
    float GetWeakenedObstaclesReduction() const;
    float GetObstacleHealthMultiplier() const;
    float GetDoubleDiamondChance() const;
    float GetDoubleMoneyChance() const;
    bool ShouldApplyDoubleDiamond() const;
    bool ShouldApplyDoubleMoney() const;
    float GetMoneyBreakRewardBonus() const;
    float GetDiamondBreakRewardBonus() const;
    float GetMoneyBreakRewardMultiplier() const;
    float GetDiamondBreakRewardMultiplier() const;
    float GetMoneyStackCapacityBonus() const;
    float GetDiamondOreCapacityBonus() const;
    float GetMoneyStackCapacityMultiplier() const;
    float GetDiamondOreCapacityMultiplier() const;

    // Notifications.
    engine::Transient<engine::Event<DB_StatPrestige*, int>> ActionStatUpgraded;
    engine::Transient<engine::Event<int>> ActionPrestigeLevelUp;
    engine::Transient<engine::Event<DB_PrestigeTier*>> ActionTierUp;
    engine::Transient<engine::Event<std::int64_t>> ActionPendingCurrencyChanged;
    engine::Transient<engine::Event<int>> ActionPrestigeLevelProgressChanged;

    bool operator==(const PrestigeManager&) const = default;

protected:
    void Start() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    tasks::Task<> DOSaveDebounce(tasks::CancellationToken _token);
    static DB_StatPrestige* StatByName(std::string_view statName);
    float CurrentValueByName(std::string_view statName) const;
    static bool Roll(float _chance);

    engine::Transient<bool> pendingSaveDirty{false};
    engine::Transient<bool> saveDebounceRunning{false};
    engine::Transient<tasks::CancellationTokenSource> destroyCts;
};

}  // namespace Vexa::Game::Managers
