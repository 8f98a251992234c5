// The life of one level: builds the first level at start-up, rebuilds levels behind the
// transition, starts and finishes runs, keeps the run's tallies, and moves the player's position
// on through levels, eras, timelines and the level loop. Owns no persistent state of its own;
// it writes the player-progress row and saves through the save asset.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/LongExtensions.h"
#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Era;
class DB_LevelPrefab;

namespace Vexa::Game::Data::Local::Analytic {
class AnalyticParams;
}

namespace Vexa::Game::Components::RunnerLevel {

class LevelManager final : public engine::Cloneable<LevelManager, Core::Managers::SingletonManager<LevelManager>> {
public:
    static constexpr std::string_view LOG_KEY = "Level Manager";
    static constexpr int LevelTransitionGateTimeoutMs = 2000;
    static constexpr int StartupWaitFrames = 30;
    static constexpr std::string_view IsLevelLoopedKey = "IsLevelLooped";

    enum class eFinishState { None = 0, Win = 1, Lose = 2 };

    // Start-up: waits at most 30 frames for the current timeline row, then builds the first level.
    engine::Routine DOInitialization() override;

    // Level load, fire-and-forget. The first build has no transition and raises no OnLevelLoad.
    void DOLoadLevel(bool _firstInit, int _mainMenuPageIndex, std::function<void()> _onTransitionComplete,
                     bool _showInterstitial);
    tasks::Task<> CleanupMemoryAsync();
    // Waits while a full-screen ad blocks level transitions, at most LevelTransitionGateTimeoutMs.
    tasks::Task<> WaitForHeavyMemoryWorkUnblockedAsync();

    // Runs.
    void StartLevel();
    void StartEventLevel();
    void StartLevelInternal(bool spendEnergy);
    // One finish per level: a second call before the next run or level build is ignored.
    void FinishLevel(eFinishState _finishState) { FinishLevel(_finishState, false); }
    void FinishLevel(eFinishState _finishState, bool _isPortalFinish);
    bool HasFinishedLevel() const { return hasFinishedLevel; }
    static void TriggerLevelFinishCleanup(bool _clearSkillsAndTroops);

    // Tallies of the current run; any sign, the wallet is not touched. Like the balances they
    // count, they stop at the 64-bit limits instead of wrapping.
    void AddLevelGainedCash(std::int64_t _amount) { AddToTally(currentLevelTotalGainedCash, _amount); }
    void AddLevelGainedCoin(std::int64_t _amount) { AddToTally(currentLevelTotalGainedCoin, _amount); }
    void AddLevelGainedGem(std::int64_t _amount) { AddToTally(currentLevelTotalGainedGem, _amount); }
    void AddLevelGainedGold(std::int64_t _amount);
    std::int64_t GetLevelTotalGainedCash() const { return currentLevelTotalGainedCash; }
    std::int64_t GetLevelTotalGainedCoin() const { return currentLevelTotalGainedCoin; }
    std::int64_t GetLevelTotalGainedGem() const { return currentLevelTotalGainedGem; }
    std::int64_t GetLevelTotalGainedGold() const { return currentLevelTotalGainedGold; }
    std::int64_t GetLevelTotalGainedPrestigeCurrency() const;
    void DoubleLevelRewards();

    // Era progress of the run.
    int GetTotalColumnSlots() const { return totalColumnSlots; }
    int GetInitialRemainingColumns() const { return initialRemainingColumns; }
    int GetCurrentRemainingColumns() const { return currentRemainingColumns; }
    float GetColumnValue() const;
    void CalculateProgressBarValues();
    float GetProgressBarStartProgress() const { return progressBarStartProgress; }
    float GetProgressBarTargetProgress() const { return progressBarTargetProgress; }
    void SetLastObstacleInitialHealth(float value) { lastObstacleInitialHealth = value; }
    float GetLastObstacleInitialHealth() const { return lastObstacleInitialHealth; }
    void SetLastObstacleRowIndex(int value) { lastObstacleRowIndex = value; }
    int GetLastObstacleRowIndex() const { return lastObstacleRowIndex; }
    bool ShouldLoadNextEra() const { return shouldLoadNextEra; }

    // Progression (LevelManagerProgress.cpp).
    void LoadNextLevel(bool showInterstitial) { LoadNextLevel(showInterstitial, true); }
    void LoadNextLevel(bool showInterstitial, bool _consumeBlessing);
    void LoadNextEra();
    bool TryApplyLevelLoopAndLoad();
    static bool TryGetProgressIndicesFromLevelPrefab(const DB_LevelPrefab* _levelPrefab, int& _timelineIndex,
                                                     int& _eraIndex, int& _levelIndex);
    static void ResetAllErasLevelEndColumnState();
    static void ResetTutorialsForLoopEras(const DB_Era* _loopStartEra, int _timelineIndex, int _eraIndexInTimeline);
    static void ClearWeaponInventoryForNewEra();
    static void ResetIsShowedNextEraPopUpForEraTransition();
    void RetryLevel();
    void ReloadLevel(std::function<void()> _onTransitionComplete = {});
    void ReloadStandardLevelAfterEvent(int returnPageIndex, std::function<void()> onTransitionComplete = {});
    void LoadEventLevel();
    void TestFinishLevelAndLoadNextEra() { FinishLevel(eFinishState::Win, true); }
    void TestLoadNextTimeline();

    bool operator==(const LevelManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Data::Local::Analytic::AnalyticParams LevelEndAnalyticParams(eFinishState _finishState, bool _isPortalFinish) const;
    tasks::Task<> DOLoadLevelAsync(bool firstInit, int mainMenuPageIndex, std::function<void()> onTransitionComplete,
                                   bool showInterstitial);
    tasks::Task<> DOLoadEventLevelAsync();
    // Shows or hides the level transition's cover; ends with its animation, at once without one.
    static tasks::Task<> TransitionAsync(bool show);
    void ReplaceCancellation();
    void CancelAndDispose();
    void AdvanceForNewEra();
    // A refused era change rebuilds the level the progress still points at.
    void RecoverFromRefusedEraChange();
    static void AddToTally(engine::Transient<std::int64_t>& tally, std::int64_t amount) {
        tally = Core::Utilities::LongExtensions::SaturatingAdd(tally, amount);
    }

    engine::Transient<std::unique_ptr<tasks::CancellationTokenSource>> cts;
    engine::Transient<bool> hasFinishedLevel{false};
    engine::Transient<std::int64_t> currentLevelTotalGainedCash{0};
    engine::Transient<std::int64_t> currentLevelTotalGainedCoin{0};
    engine::Transient<std::int64_t> currentLevelTotalGainedGem{0};
    engine::Transient<std::int64_t> currentLevelTotalGainedGold{0};
    engine::Transient<std::int64_t> levelStartPendingPrestigeCurrency{0};
    engine::Transient<bool> shouldLoadNextEra{false};
    engine::Transient<int> totalColumnSlots{0};
    engine::Transient<int> initialRemainingColumns{0};
    engine::Transient<int> currentRemainingColumns{0};
    engine::Transient<float> progressBarStartProgress{0.f};
    engine::Transient<float> progressBarTargetProgress{0.f};
    engine::Transient<float> lastObstacleInitialHealth{0.f};
    engine::Transient<int> lastObstacleRowIndex{0};
};

}  // namespace Vexa::Game::Components::RunnerLevel
