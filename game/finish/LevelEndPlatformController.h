// One level-end platform: builds its columns on its spawn points, fresh or from its saved
// record, keeps that record as columns are paid, fills its progress image, grants one pending
// prestige currency when emptied, and falls at the end of a won level.
#pragma once
#include <unordered_map>
#include <vector>

#include "game/finish/PlatformColumnData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"

class DB_Era;
class DB_LevelEndColumn;
class DB_StatPrestige;

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::LevelEnd {

class LevelEndPlatformController final : public engine::Behaviour {
public:
    // Building.
    void Init(int platformIndex, DB_Era* era, const std::string& jsonData, int eraLocalIndex);
    void InitForRebuild(int platformIndex, DB_Era* era, int eraLocalIndex);

    // Record upkeep.
    void OnColumnDestroyed(engine::GameObject* column);
    bool AreAllColumnsDestroyed() const;
    bool HasAllColumnsDestroyed() const { return AreAllColumnsDestroyed(); }
    bool ShouldSpawnPlatform() const;
    void UpdatePlatformDestroyedState();
    std::string GetColumnDataAsJson();
    const PlatformColumnData& Record() const { return platformColumnData; }

    // End of level.
    void PlayFallDownAnimation();
    void OnFallDownAnimationComplete();
    bool HasFallDownAnimationPlayed() const { return hasFallDownAnimationPlayed; }

    // Meteor shower and prestige.
    void PlayMeteorShowerSkillFeedback();
    void ApplyColumnHealthSkillMultiplier(float multiplier);
    // A bought prestige stat; weakened obstacles recaps the columns' health.
    void OnPrestigeStatUpgraded(const DB_StatPrestige* stat, int level);
    void RecalculateAllColumnHealth();
    void HandleOnLevelLoad();
    std::vector<int> GetMissingColumnIndices() const;
    // Re-creates the column of one spawn point at scale zero and grows it in.
    tasks::Task<> SpawnMissingColumnAnimated(int spawnPointIndex, float duration, float delay, tween::Ease ease,
                                             tasks::CancellationToken token);
    void ResetForPrestigeRebuild();
    void SetSkipFeedbacksForRebuild(bool skip) { skipFeedbacksForRebuild = skip; }

    // Accessors.
    int GetPlatformIndex() const { return platformIndex; }
    DB_Era* GetEra() const { return era; }
    int GetEraLocalIndex() const { return eraLocalIndex; }
    const std::vector<engine::Ref<engine::GameObject>>& GetSpawnedColumns() const { return spawnedColumns; }
    float ProgressFill() const;

    // Internal steps, public for the level end and its tests.
    static DB_Era* GetCurrentEra();
    DB_LevelEndColumn* GetPlatformColumnEntity() const;
    static std::vector<bool> GetRandomGemDistribution(int columnCount, bool rewardGem);
    void SpawnDefaultColumns();
    void LoadColumnsFromJson(const std::string& jsonData);
    void UpdateProgressImage();

    // Editor values.
    engine::Ref<engine::Image> progressImage;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnEmpty;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnFalLDown;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbMeteorShower;
    float progressFillTweenDuration = 0.25f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetState(int platformIndex, DB_Era* era, int eraLocalIndex);
    engine::GameObject* SpawnColumn(int spawnIndex, engine::GameObject* prefab, bool isGemReward, float savedHealth,
                                    bool atZeroScale);
    void PlayEmptyFeedback();
    void GivePrestigeCurrency();

    std::vector<engine::Ref<engine::GameObject>> spawnedColumns;
    std::unordered_map<const engine::GameObject*, int> columnToSpawnPointIndex;
    int platformIndex = 0;
    DB_Era* era = nullptr;
    int eraLocalIndex = 0;
    PlatformColumnData platformColumnData;
    bool hasRecord = false;
    bool hasPlayedEmptyFeedback = false;
    bool isWaitingForFallDownAnimation = false;
    bool hasFallDownAnimationPlayed = false;
    bool hasGivenPrestigeCurrency = false;
    bool skipFeedbacksForRebuild = false;
    // Last: the handlers use the members above.
    engine::ScopedSubscription fallDownSubscription;
    engine::ScopedSubscription prestigeStatSubscription;  // on the prestige manager found at reset
    engine::ScopedSubscription levelLoadListening;
};

}  // namespace Vexa::Game::Components::LevelEnd
