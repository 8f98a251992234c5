// The row of level-end platforms and the era portal behind them: built at each road layout from
// the era's saved column state, paid one destroyed column per frame, saved on a won level,
// closed up by the finish sequence, and rebuilt after a prestige.
#pragma once
#include <memory>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonComponent.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

class DB_Era;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tasks {
class CancellationToken;
}

namespace Vexa::Game::Components::LevelEnd {

class LevelEndPlatformController;

// One object owns the platform row and the portal for the level. Building, saving and rebuilding
// go through the same two lists and the same slot formula, SlotZ, so a change to the spacing moves
// platforms and portal together.
class LevelEndController final
    : public engine::Cloneable<LevelEndController, Core::Utilities::SingletonComponent<LevelEndController>> {
public:
    // Used both to check that the prefab is registered and to instantiate it.
    static constexpr const char* PlatformPrefabPath = "Prefabs/LevelEndPlatform/LevelEndPlatform";
    static constexpr int COLUMNS_PER_PLATFORM = 10;
    static constexpr int MeteorShowerSkillStepPercent = 10;

    // Building.
    void Init();
    // Only places the portal in slot 0; unlike Init it neither resets the finish flags nor clears
    // platforms.
    void InitEventLevelEndOnly();

    // Queries.
    static bool IsEventLevelEndMode();
    // Fixed when the level is built, so it does not fall as columns break; CountRemainingColumns
    // gives the current number.
    int GetTotalColumnSlots() const { return totalColumnSlots; }
    int CountRemainingColumns() const;
    // Hands out the list itself, not a copy. Entries may refer to destroyed platforms and must be
    // tested through get().
    std::vector<engine::Ref<LevelEndPlatformController>>& GetPlatformControllers() { return platformControllers; }
    float GetPlatformDistanceZ() const { return platformDistanceZ; }
    float GetPlatformStartMarginZ() const { return platformStartMarginZ; }
    float GetLevelEndLength() const;
    // Slot n lies directly behind n platforms, so the count of platforms is also the portal's
    // slot.
    float CalculatePortalZPosition(int spawnedPlatformCount) const;
    // Returns 0 for a null era or a count of 0 or less, so a caller still has to check for an
    // empty list before indexing.
    static int CalculateLevelPrefabIndex(int levelIndex, DB_Era* era, int levelPrefabCount);
    static engine::GameObject* GetPortalPrefabForEra(DB_Era* era);
    // Null before a portal is built and after it is cleared.
    engine::GameObject* SpawnedPortal() const { return spawnedPortal.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& SpawnedPlatforms() const { return spawnedPlatforms; }

    // Saved column state.
    void SaveColumnStates();
    // Rows are matched against the given era, so passing an era whose platforms are not in the row
    // records them as destroyed.
    void SaveEraColumnStates(DB_Era* era);
    static bool ParsePlatformJson(const std::string& jsonData, std::map<int, std::string>& rows);
    static bool ShouldSpawnPlatform(const std::string& platformJson);
    void RemoveColumnFromSavedStates(int rowIndex, int columnPosition);

    // Meteor shower.
    void PlayMeteorShowerLevelEndFeedbackImmediate();
    void ApplyObstacleHealthReductionFromSkill(int baseReductionPercent, int stepPercent);

    // Finish sequence.
    void DeactivatePortalPlayerInteractionDetector();
    // Takes effect only if called before the win is reported, because the finish step reads and
    // clears the flag.
    void RegisterNextEraPreviewEligibilityFromObstacleFinish(LevelEndPlatformController* platformController);
    // Entry point of the finish sequence; repeated calls are ignored until the next Init.
    void OnPlayerFinishAnimationComplete();
    // Expected once from each platform that was told to fall; the last report starts the closing
    // up.
    void OnFallDownAnimationComplete();
    void CheckAndTriggerFallDownAnimations();
    bool HasFinishedLevel() const { return hasFinishedLevel; }
    // Once true, no further fall can start and late fall reports are ignored, until Init resets
    // it.
    bool HasStartedPlatformRepositioning() const { return hasStartedPlatformRepositioning; }
    int ExpectedFallDownAnimations() const { return expectedFallDownAnimations; }

    // Rebuild after a prestige.
    std::vector<int> GetDestroyedPlatformIndices() const;
    void UpdatePortalPosition();
    // Sends each platform back to the slot of its own row index, undoing the closing up of the
    // finish sequence.
    tasks::Task<> MovePlatformsToOriginalPositions(float moveDuration, float moveDelay, tween::Ease ease,
                                                   tasks::CancellationToken token);
    tasks::Task<> MovePortalToOriginalPositionAnimated(float moveDuration, tween::Ease ease,
                                                       tasks::CancellationToken token);
    // The raw pointer is turned into a checked reference as the task begins, so the platform may
    // be destroyed during the delay.
    tasks::Task<> AnimatePlatformMove(engine::GameObject* platform, glm::vec3 targetPos, float duration, float delay,
                                      tween::Ease ease, tasks::CancellationToken token);
    tasks::Task<> AnimatePlatformMoveWithScale(engine::GameObject* platform, glm::vec3 targetPos, float duration,
                                               float delay, tween::Ease moveEase, float scaleStart, float scaleEnd,
                                               tween::Ease scaleEase, tasks::CancellationToken token);
    tasks::Task<> MovePlatformsToOriginalPositionsWithScale(float moveDuration, float moveDelay, tween::Ease moveEase,
                                                            float scaleStart, float scaleEnd, tween::Ease scaleEase,
                                                            tasks::CancellationToken token);
    using PlatformCreated = std::function<void(LevelEndPlatformController*)>;
    // The callback receives the controller once it is initialised, before the delay and the rise.
    tasks::Task<> SpawnPlatformAtIndexAnimated(int platformIndex, float riseHeight, float riseDuration, float delay,
                                               tween::Ease ease, tasks::CancellationToken token,
                                               PlatformCreated onPlatformCreated = {});
    tasks::Task<> SpawnPlatformAtIndexAnimatedWithScale(int platformIndex, float riseHeight, float riseDuration,
                                                        float delay, tween::Ease riseEase, float scaleStart,
                                                        float scaleEnd, tween::Ease scaleEase,
                                                        tasks::CancellationToken token,
                                                        PlatformCreated onPlatformCreated = {});

    // Editor values.
    float platformDistanceZ = 5.f;
    // Z of slot 0, and also the reported length when there are no platforms.
    float platformStartMarginZ = 2.f;
    // Least time in seconds between the start of the falls and the closing up.
    float phase1Duration = 2.f;
    // Half of this is the duration of each closing move; the stagger between platforms comes on
    // top.
    float phase2Duration = 2.f;
    tween::Ease platformMoveEase = tween::Ease::OutQuad;
    tween::Ease portalMoveEase = tween::Ease::OutQuad;
    // Peak of the pulse played while the row closes up; the AfterMove values below shape a second
    // pulse on each platform that moved.
    float platformScaleFactor = 1.2f;
    float platformScaleUpDurationPhase2 = 0.3f;
    float platformScaleDownDuration = 0.2f;
    tween::Ease platformScaleUpEase = tween::Ease::OutBack;
    tween::Ease platformScaleDownEase = tween::Ease::InQuad;
    // Seconds added per platform, used both for the start of the moves and for the shrink that
    // ends the first pulse.
    float platformScaleDelay = 0.1f;
    float platformScaleFactorAfterMove = 1.15f;
    float platformScaleUpDurationAfterMove = 0.25f;
    float platformScaleDownDurationAfterMove = 0.15f;
    tween::Ease platformScaleUpEaseAfterMove = tween::Ease::OutElastic;
    tween::Ease platformScaleDownEaseAfterMove = tween::Ease::InQuad;
    engine::Ref<engine::Transform> platformParent;
    // Moved in place of the portal itself, which stays at the local origin inside it.
    engine::Ref<engine::Transform> portalContainer;

    bool operator==(const LevelEndController&) const = default;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static DB_Era* CurrentEra();
    // With the default values slot 0 is at 2, slot 1 at 7 and slot 3 at 17.
    float SlotZ(int slot) const { return platformStartMarginZ + platformDistanceZ * static_cast<float>(slot); }
    void ClearPlatforms();
    void ClearPortal();
    // False when no platform object was made.
    bool SpawnPlatform(int platformIndex, DB_Era* era, const std::string& platformJson, int spawnOrder,
                       int eraLocalIndex);
    void SpawnPortal(int spawnedPlatformCount);

    void FinishLevelDirectly();
    // True means the popup now owns the finish and will report the win when it hides; false means
    // the caller must report it.
    bool TryBeginNextEraPreviewPopupThenFinish();
    void ReportWin(const char* logLine);
    tasks::Task<> DOPlayFinishAnimationSequence();
    tasks::Task<> DOPlayFinishAnimationSequenceInternal();
    tasks::Task<> DOPhase2_MovePlatformsToNewPositions();
    tasks::Task<> MovePlatformsToNewPositionsAnimated(std::vector<engine::GameObject*> platforms,
                                                      std::map<engine::GameObject*, int> platformToOriginalIndex,
                                                      float moveDuration, tween::Ease ease);
    tasks::Task<> AnimatePlatformMoveToPositionWithScaleAfterMove(engine::Ref<engine::GameObject> platform,
                                                                  glm::vec3 targetPos, float duration, float delay,
                                                                  tween::Ease ease);
    tasks::Task<> DOPlatformScalePulseAnimation(std::vector<engine::GameObject*> platforms);
    tasks::Task<> DOPlatformScaleDown(engine::Ref<engine::GameObject> platform, float delay);
    tasks::Task<> DOPlatformScalePulseAfterMove(engine::Ref<engine::GameObject> platform, float delay);
    tasks::Task<> MovePortalToNewPositionAnimated(int activePlatformCount, float moveDuration, tween::Ease ease);
    // Instant version, used when no platform is left to close up.
    void MovePortalToNewPosition(int activePlatformCount);
    tasks::Task<> TriggerFallDownAnimationsWithDelay();
    // Passed as an optional: without it the platform stays at scale 1 or keeps the scale it has,
    // with it the scale runs from start to end alongside the move.
    struct RiseScale {
        float start;
        float end;
        tween::Ease ease;
    };
    tasks::Task<> SpawnPlatformRising(int platformIndex, float riseHeight, float riseDuration, float delay,
                                      tween::Ease ease, std::optional<RiseScale> scale, tasks::CancellationToken token,
                                      PlatformCreated onPlatformCreated);
    tasks::Task<> MoveAllToRowSlots(float moveDuration, float moveDelay, tween::Ease ease,
                                    std::optional<RiseScale> scale, tasks::CancellationToken token);

    // Every platform object made, including any without a controller.
    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> spawnedPlatforms;
    // In build order, which the skill reduction uses as distance. Rebuilt platforms are appended,
    // so code that needs row order sorts by platform index.
    engine::Transient<std::vector<engine::Ref<LevelEndPlatformController>>> platformControllers;
    engine::Transient<engine::Ref<engine::GameObject>> spawnedPortal;
    // Set when the win is reported, not when the sequence starts, so it is still false while the
    // popup is open.
    engine::Transient<bool> hasFinishedLevel{false};
    engine::Transient<bool> hasStartedFinishSequence{false};
    engine::Transient<bool> hasStartedPlatformRepositioning{false};
    engine::Transient<bool> eligibleNextEraPreviewThisFinish{false};
    // Size of the latest batch of falling platforms; 0 means no fall has started this level.
    engine::Transient<int> expectedFallDownAnimations{0};
    engine::Transient<int> completedFallDownAnimations{0};
    engine::Transient<float> phase1StartTime{0.f};
    engine::Transient<int> totalColumnSlots{0};
    // Rows whose platform was due but failed to build, with the record they came with: saved back
    // unchanged, so a failed build never marks a row destroyed.
    engine::Transient<DB_Era*> unbuiltRowsEra{nullptr};
    // Keyed by row index. An empty string is a valid entry and means the row had no saved record.
    engine::Transient<std::map<int, std::string>> unbuiltRowRecords;
};

}  // namespace Vexa::Game::Components::LevelEnd
