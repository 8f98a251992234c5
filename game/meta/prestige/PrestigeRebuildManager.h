// The show after a prestige: the camera turns to the level end, missing columns grow back, the
// platforms and the portal slide home while the platforms pulse, destroyed platforms rise again
// with their columns; then the era's level-end state and both weapon inventories are cleared and
// the level reloads. Also the era-economy reset (income and water-jet levels, anvil counts, Cash)
// that the presentation starts after the reload.
//
// Interrupt safety: the prestige, the clean-up and the era reset reach the save file in one write
// at the end of the show (saving is held from the prestige until then), so a process killed in
// the middle restarts from before the prestige; CurrentPhase() tells how far a show got. A quit or
// a move to the background during the show writes the whole prestige at once instead.
#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/engine/Cloneable.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

namespace Vexa::Game::Components::LevelEnd {
class LevelEndController;
class LevelEndPlatformController;
}  // namespace Vexa::Game::Components::LevelEnd

namespace Vexa::Game::Managers {

class PrestigeRebuildManager final
    : public engine::Cloneable<PrestigeRebuildManager, Core::Utilities::SingletonComponent<PrestigeRebuildManager>> {
public:
    static constexpr std::string_view LOG_KEY = "PrestigeRebuildManager";
    static constexpr std::int64_t CashAfterReset = 150;

    enum class ePhase { Idle, Camera, MissingColumns, PlatformsHome, DestroyedPlatforms, NewColumns, Complete };
    static std::string_view PhaseName(ePhase _phase);

    // Without a live instance, Instance() of the base logs; this one does not.
    static PrestigeRebuildManager* Instance();

    void DOPlayRebuildAnimation();
    void DOResetProgressForPrestige();
    void ResetProgressForPrestige();
    bool IsRebuildInProgress() const { return isRebuildInProgress; }
    ePhase CurrentPhase() const { return phase; }

    // Called by the prestige before it changes anything: holds saving until the show's end.
    void BeginPrestigeTransaction();
    static bool IsTransactionOpen() { return s_transactionOpen; }

    void TestPlayRebuildAnimation();
    void TestResetAndRebuild();

    static void GrantPostPrestigeCardRewardsAfterReload();

    // Values set on the component (seconds and eases).
    float cameraChangeDelay = 2.f;
    float phase1Duration = 2.f;
    tween::Ease columnSpawnEase = tween::Ease::OutBack;
    float phase2Duration = 2.f;
    tween::Ease platformMoveEase = tween::Ease::OutQuad;
    tween::Ease portalMoveEase = tween::Ease::OutQuad;
    float platformScaleFactor = 1.2f;
    float platformScaleUpDuration = 0.3f;
    float platformScaleDownDuration = 0.2f;
    tween::Ease platformScaleUpEase = tween::Ease::OutBack;
    tween::Ease platformScaleDownEase = tween::Ease::InQuad;
    float platformScaleDelay = 0.1f;
    float phase3Duration = 2.f;
    float platformRiseHeight = 5.f;
    tween::Ease platformRiseEase = tween::Ease::OutBack;
    float platformSpawnScaleStart = 0.5f;
    float platformSpawnScaleEnd = 1.f;
    tween::Ease platformSpawnScaleEase = tween::Ease::OutBack;
    float phase4Duration = 2.f;
    tween::Ease phase4ColumnSpawnEase = tween::Ease::OutBack;
    float prestigeResetAnimationDuration = 2.f;

    bool operator==(const PrestigeRebuildManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Going to the background or quitting during the show lands the prestige whole at once.
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

private:
    using Platform = Components::LevelEnd::LevelEndPlatformController;
    tasks::Task<> RunRebuild(tasks::CancellationToken _token);
    tasks::Task<> RunInner(tasks::CancellationToken _token);
    void EnterPhase(ePhase _phase);
    void HideUIScreens();
    void ChangeCameraToLevelEndProgress();
    void SetSkipFeedbacksOnAllPlatforms(bool _skip);
    tasks::Task<> DOPhase1_RespawnMissingColumns(tasks::CancellationToken _token);
    tasks::Task<> DOPhase2_MovePlatformsToOriginalPositions(tasks::CancellationToken _token);
    tasks::Task<> DOPlatformScalePulseAnimation(tasks::CancellationToken _token);
    tasks::Task<> DOPlatformScalePulse(Platform* _platform, float _delay, tasks::CancellationToken _token);
    tasks::Task<std::vector<Platform*>> DOPhase3_SpawnDestroyedPlatforms(tasks::CancellationToken _token);
    tasks::Task<> DOPlatformSpawnWithDelay(int _index, float _delay, float _riseDuration,
                                           std::vector<Platform*>* _created, tasks::CancellationToken _token);
    tasks::Task<> DOPhase4_SpawnColumnsOnNewPlatforms(std::vector<Platform*> _platforms,
                                                      tasks::CancellationToken _token);
    void OnRebuildComplete();
    void ShowUIScreens();
    static void ClearEraState();
    static void ResetWeaponInventoriesAndRefreshSlots();
    static void ResetProgressForPrestigeInternal();
    static void RefreshStagesButtons();
    static void ApplyPostPrestigeAnvilResetCompletion();
    static void CommitPrestigeTransaction();
    // The data part of the completion, for a show that could not finish.
    static void LandPrestigeWithoutShow();
    tasks::Task<> RunResetWithAnimation();
    tasks::CancellationToken Token() const;
    // The era economy as bought, kept when the prestige's write resets it early, so the stages
    // page's count-down after the reload starts from the bought values.
    struct EconomyBeforeReset {
        int incomeLevel = 0;
        int waterJetLevel = 0;
        std::vector<int> anvilCrafted;
    };
    static void KeepEconomyBeforeReset();
    static void ApplyEconomy(const EconomyBeforeReset& _values);

    engine::Transient<bool> isRebuildInProgress{false};
    // Process-wide, so a show whose component is destroyed midway still closes it.
    inline static bool s_transactionOpen = false;
    inline static bool s_savingWasSuspended = false;
    inline static std::optional<EconomyBeforeReset> s_economyBeforeReset;
    engine::Transient<ePhase> phase{ePhase::Idle};
    engine::Transient<std::optional<tasks::CancellationTokenSource>> cts;
};

}  // namespace Vexa::Game::Managers
