/*
 * Fills one platform with destructible columns at fixed spawn points, keeps a record of them that
 * can be saved, and reports how much has been cleared. Init and InitForRebuild both run
 * ResetState, then create objects through SpawnColumn. Live objects sit in spawnedColumns, and
 * columnToSpawnPointIndex leads from an object back to its key in platformColumnData, so the three
 * must change together. OnColumnDestroyed updates them all, then may trigger the empty feedback
 * and the prestige payout. Prefabs come from the era in the player's progress, while the column
 * row comes from the era passed in.
 */
#include "game/finish/LevelEndPlatformController.h"

#include <algorithm>
#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndColumn.h"
#include "data/world/DB_LevelEndCoumnPrefab.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndController.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Components::LevelEnd {

using engine::Debug;

namespace {

// Missing settings count as false, so health is then neither written into the record nor read back
// from it.
bool SaveWithHealth() {
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    return settings && settings->LevelEndSaveWithHealth();
}

}  // namespace

void LevelEndPlatformController::OnEnable() {
    // Without an event manager or a level load event there is nothing to listen to, and
    // levelLoadListening stays as it was.
    if (!Core::Managers::EventManager::HasInstance() || !DB_EventBus::E_OnLevelLoad()) return;
    levelLoadListening = Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [this](const Core::EventPayload*) { HandleOnLevelLoad(); });
}

void LevelEndPlatformController::OnDisable() { levelLoadListening.Reset(); }

void LevelEndPlatformController::OnDestroy() {
    // These two subscriptions are made in ResetState, not OnEnable, so they last through disabling
    // and are dropped here. Their callbacks capture this and must not outlive the object.
    fallDownSubscription.Reset();
    prestigeStatSubscription.Reset();
}

// Clears the per-run state shared by both init paths. The column lists are emptied without
// destroying the objects in them, and platformColumnData is left alone because the spawning code
// that follows replaces it.
void LevelEndPlatformController::ResetState(int _platformIndex, DB_Era* _era, int _eraLocalIndex) {
    platformIndex = _platformIndex;
    era = _era;
    eraLocalIndex = _eraLocalIndex;
    spawnedColumns.clear();
    columnToSpawnPointIndex.clear();
    hasPlayedEmptyFeedback = false;
    isWaitingForFallDownAnimation = false;
    hasFallDownAnimationPlayed = false;
    hasGivenPrestigeCurrency = false;
    // The completion callback is needed because PlayFallDownAnimation only starts the animation;
    // the level end controller is told when OnFallDownAnimationComplete runs.
    if (auto* fb = fbOnFalLDown.get()) {
        if (auto* events = fb->GetZelvoPlayerEvents()) {
            fallDownSubscription = events->AddOnCompletePlayingScoped([this] { OnFallDownAnimationComplete(); });
        }
    }
    if (auto* prestige = Managers::PrestigeManager::Instance()) {
        prestigeStatSubscription = prestige->ActionStatUpgraded.SubscribeScoped(
            [this](DB_StatPrestige* stat, int level) { OnPrestigeStatUpgraded(stat, level); });
    }
}

// Normal entry point: an empty string means no saved state, so columns are picked at random;
// otherwise they are restored from the record.
void LevelEndPlatformController::Init(int _platformIndex, DB_Era* _era, const std::string& jsonData,
                                      int _eraLocalIndex) {
    ResetState(_platformIndex, _era, _eraLocalIndex);
    if (jsonData.empty()) SpawnDefaultColumns();
    else LoadColumnsFromJson(jsonData);
    // Has to come after spawning, since the fill is computed from the record and the number of
    // live columns.
    UpdateProgressImage();
}

// Builds a fresh random set like SpawnDefaultColumns, but at zero scale and with a log for each
// reason that stops it. The columns stay invisible until something else scales them up.
void LevelEndPlatformController::InitForRebuild(int _platformIndex, DB_Era* _era, int _eraLocalIndex) {
    ResetState(_platformIndex, _era, _eraLocalIndex);
    // Makes PlayEmptyFeedback and PlayMeteorShowerSkillFeedback return early. The prestige payout
    // does not look at this flag.
    skipFeedbacksForRebuild = true;
    Debug::Log(
        fmt::format("[LevelEndPlatformController] SpawnColumnsForRebuild: Starting for platform {}", platformIndex));
    // The record is replaced before the early exits, so a failed rebuild leaves an empty record
    // rather than the previous platform's entries.
    platformColumnData = PlatformColumnData{};
    hasRecord = true;
    if (spawnPoints.empty()) {
        Debug::LogWarning(fmt::format(
            "[LevelEndPlatformController] SpawnColumnsForRebuild: No spawn points for platform {}", platformIndex));
        UpdateProgressImage();
        return;
    }
    Debug::Log(fmt::format("[LevelEndPlatformController] SpawnColumnsForRebuild: Platform {} has {} spawn points",
                           platformIndex, spawnPoints.size()));
    DB_Era* current = GetCurrentEra();
    DB_LevelEndColumn* row = GetPlatformColumnEntity();
    if (!current) {
        Debug::LogWarning(fmt::format(
            "[LevelEndPlatformController] SpawnColumnsForRebuild: Current era is null for platform {}", platformIndex));
    } else if (!row) {
        Debug::LogWarning(
            fmt::format("[LevelEndPlatformController] SpawnColumnsForRebuild: Column entity is null for platform {}",
                        platformIndex));
    } else {
        const std::vector<DB_LevelEndCoumnPrefab*> templates = current->LevelEndColumnPrefab();
        if (templates.empty()) {
            Debug::LogWarning(
                fmt::format("[LevelEndPlatformController] SpawnColumnsForRebuild: No column prefabs for platform {}",
                            platformIndex));
        } else {
            // Sized by all spawn points, including null ones, so gems can be indexed directly with
            // i. A gem that lands on a skipped point is simply not used.
            const std::vector<bool> gems =
                GetRandomGemDistribution(static_cast<int>(spawnPoints.size()), row->RewardGem());
            int spawned = 0;
            for (int i = 0; i < static_cast<int>(spawnPoints.size()); ++i) {
                if (!spawnPoints[i]) continue;
                const int prefabIndex = engine::Random::Range(0, static_cast<int>(templates.size()));
                DB_LevelEndCoumnPrefab* prefab = templates[prefabIndex];
                if (!prefab || !prefab->Prefab()) {
                    Debug::LogWarning(
                        fmt::format("[LevelEndPlatformController] SpawnColumnsForRebuild: Prefab null at index {} "
                                    "for platform {}",
                                    prefabIndex, platformIndex));
                    // A skipped point gets no entry in the record, so it counts neither towards
                    // progress nor as a missing column.
                    continue;
                }
                SpawnColumn(i, prefab->Prefab(), gems[i], 0.f, true);
                // The record stores the index into the era's prefab list instead of a pointer,
                // which lets a later load pick the same prefab as long as the list keeps its
                // order.
                platformColumnData.columns->Set(i, ColumnSpawnData{prefabIndex, true, gems[i], 0.f});
                ++spawned;
            }
            Debug::Log(fmt::format(
                "[LevelEndPlatformController] SpawnColumnsForRebuild: Platform {} spawned {} columns (scale=0)",
                platformIndex, spawned));
        }
    }
    UpdateProgressImage();
}

// Looks up the era from the player's progress, independent of the era member. Both indices are
// range checked before use, and callers must handle the null returned on failure.
DB_Era* LevelEndPlatformController::GetCurrentEra() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (!progress) return nullptr;
    const int timelineIndex = progress->CurrentTimelineIndex();
    if (timelineIndex < 0 || timelineIndex >= DB_Timeline::CountEntities()) {
        Debug::LogWarning("LevelEndPlatformController: Invalid timeline index: " + std::to_string(timelineIndex));
        return nullptr;
    }
    DB_Timeline* timeline = DB_Timeline::GetEntity(timelineIndex);
    if (!timeline) {
        Debug::LogWarning("LevelEndPlatformController: Timeline is null at index: " + std::to_string(timelineIndex));
        return nullptr;
    }
    std::vector<DB_Era*> eras = timeline->RelatedEraListUsingTimelineRelation().value_or(std::vector<DB_Era*>{});
    if (eras.empty()) {
        Debug::LogWarning("LevelEndPlatformController: Era list is empty for timeline: " + timeline->name());
        return nullptr;
    }
    const int eraIndex = progress->CurrentEraIndex();
    if (eraIndex < 0 || eraIndex >= static_cast<int>(eras.size())) {
        Debug::LogWarning("LevelEndPlatformController: Invalid era index: " + std::to_string(eraIndex) +
                          ", Era list count: " + std::to_string(eras.size()));
        return nullptr;
    }
    return eras[eraIndex];
}

// Picks the row for this platform by eraLocalIndex. An index outside the list falls back to the
// first row, so with 3 rows an index of 5 gives row 0; null is returned when there is no era or no
// rows.
DB_LevelEndColumn* LevelEndPlatformController::GetPlatformColumnEntity() const {
    if (!era) return nullptr;
    const std::vector<DB_LevelEndColumn*> rows = era->LevelEndColumn();
    if (rows.empty()) return nullptr;
    if (eraLocalIndex < 0 || eraLocalIndex >= static_cast<int>(rows.size())) {
        Debug::LogWarning(fmt::format(
            "LevelEndPlatformController: eraLocalIndex {} is out of range for era {} (list count: {}). Using index 0.",
            eraLocalIndex, era->name(), rows.size()));
        return rows[0];
    }
    return rows[eraLocalIndex];
}

// Marks half of the n slots, rounded down, and shuffles them, so the number of gems is fixed and
// only their places vary. With n = 5 two slots are true; with n = 1 none are.
std::vector<bool> LevelEndPlatformController::GetRandomGemDistribution(int n, bool rewardGem) {
    // A negative n is raised to 0 because it would otherwise convert to a huge vector size.
    std::vector<bool> gems(std::max(n, 0), false);
    if (!rewardGem) return gems;
    for (int i = 0; i < n / 2; ++i) gems[i] = true;
    // Fisher-Yates shuffle: j is drawn from 0 to k inclusive and the slot at k is final after the
    // swap. Starting from T T F F F, k = 4 with j = 1 gives T F F F T, and the next round only
    // touches slots 0 to 3.
    for (int k = n - 1; k >= 1; --k) {
        const int j = engine::Random::Range(0, k + 1);
        const bool t = gems[j];
        gems[j] = gems[k];
        gems[k] = t;
    }
    return gems;
}

// Creates the object and enters it in both live collections, but does not touch the record; that
// is the caller's job. spawnIndex must be in range and its spawn point non-null, which callers
// check beforehand.
engine::GameObject* LevelEndPlatformController::SpawnColumn(int spawnIndex, engine::GameObject* prefab,
                                                            bool isGemReward, float savedHealth, bool atZeroScale) {
    engine::Transform* point = spawnPoints[spawnIndex].get();
    engine::GameObject* column = engine::Instantiate(prefab, point);
    if (!column) return nullptr;
    engine::Transform* t = column->transform();
    // The column is parented to its spawn point, so zero local position and identity rotation
    // place it exactly there whatever the prefab's own transform held.
    t->SetLocalPosition(glm::vec3(0.f));
    t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t->SetLocalScale(glm::vec3(atZeroScale ? 0.f : 1.f));
    spawnedColumns.emplace_back(column);
    columnToSpawnPointIndex[column] = spawnIndex;
    if (auto* controller = column->GetComponent<LevelEndColumnController>()) {
        // The link to the platform is set first so that it is already in place while Init runs.
        controller->SetPlatformController(this);
        // Callers pass a savedHealth of 0 when they have no stored health to restore.
        controller->Init(1.f, GetPlatformColumnEntity(), platformIndex, spawnIndex, isGemReward, savedHealth);
    }
    return column;
}

// Starts a new record and fills it as columns are created. hasRecord is set even if nothing can be
// spawned, so the record may be valid but empty.
void LevelEndPlatformController::SpawnDefaultColumns() {
    platformColumnData = PlatformColumnData{};
    hasRecord = true;
    if (spawnPoints.empty()) return;
    DB_Era* current = GetCurrentEra();
    if (!current) {
        Debug::LogWarning("LevelEndPlatformController: Current era is null, cannot spawn columns.");
        return;
    }
    const std::vector<DB_LevelEndCoumnPrefab*> templates = current->LevelEndColumnPrefab();
    DB_LevelEndColumn* row = GetPlatformColumnEntity();
    if (templates.empty() || !row) return;
    const std::vector<bool> gems = GetRandomGemDistribution(static_cast<int>(spawnPoints.size()), row->RewardGem());
    for (int i = 0; i < static_cast<int>(spawnPoints.size()); ++i) {
        if (!spawnPoints[i]) continue;
        const int prefabIndex = engine::Random::Range(0, static_cast<int>(templates.size()));
        DB_LevelEndCoumnPrefab* prefab = templates[prefabIndex];
        // Skipped points get no entry, which keeps the total used by ProgressFill equal to the
        // number of columns recorded here.
        if (!prefab || !prefab->Prefab()) continue;
        SpawnColumn(i, prefab->Prefab(), gems[i], 0.f, false);
        platformColumnData.columns->Set(i, ColumnSpawnData{prefabIndex, true, gems[i], 0.f});
    }
}

// Restores columns from a saved record, using its keys as spawn point indices. Entries marked as
// not spawned create no object but stay in the record, so earlier destruction still counts: 6
// entries with 2 destroyed give 4 live columns and a fill of 2/6.
void LevelEndPlatformController::LoadColumnsFromJson(const std::string& jsonData) {
    PlatformColumnData record;
    bool isNull = false;
    // An unreadable record, or one without its map, gets fresh columns.
    if (!PlatformColumnData::TryParse(jsonData, record, &isNull) || isNull || !record.columns) {
        SpawnDefaultColumns();
        return;
    }
    // The record is taken over before the checks below, so an early return still leaves the loaded
    // data available for the next save.
    platformColumnData = std::move(record);
    hasRecord = true;
    if (spawnPoints.empty()) return;
    DB_Era* current = GetCurrentEra();
    if (!current) {
        Debug::LogWarning("LevelEndPlatformController: Current era is null, cannot load columns from JSON.");
        return;
    }
    const std::vector<DB_LevelEndCoumnPrefab*> templates = current->LevelEndColumnPrefab();
    if (templates.empty() || !GetPlatformColumnEntity()) return;
    const bool withHealth = SaveWithHealth();
    const int points = static_cast<int>(spawnPoints.size());
    const int templateCount = static_cast<int>(templates.size());
    for (const auto& [key, entry] : platformColumnData.columns->Entries()) {
        if (!entry || key < 0 || key >= points || !entry->isSpawned) continue;
        // The saved index may not fit the current era's prefab list, so it is checked before it is
        // used.
        if (entry->prefabIndex < 0 || entry->prefabIndex >= templateCount) continue;
        DB_LevelEndCoumnPrefab* prefab = templates[entry->prefabIndex];
        if (!spawnPoints[key] || !prefab || !prefab->Prefab()) continue;
        SpawnColumn(key, prefab->Prefab(), entry->isGemReward, withHealth ? entry->currentHealth : 0.f, false);
    }
}

// Handles the loss of one column. The map lookup also makes a repeated call for the same column do
// nothing, because its entry is erased the first time.
void LevelEndPlatformController::OnColumnDestroyed(engine::GameObject* column) {
    if (!column) return;
    auto it = columnToSpawnPointIndex.find(column);
    if (it == columnToSpawnPointIndex.end()) return;
    const int spawnIndex = it->second;
    // The entry is kept and only its flag is cleared; GetMissingColumnIndices and ProgressFill
    // both need to know that a column once stood here.
    if (platformColumnData.columns)
        if (ColumnSpawnData* entry = platformColumnData.columns->Find(spawnIndex)) entry->isSpawned = false;
    spawnedColumns.erase(std::remove_if(spawnedColumns.begin(), spawnedColumns.end(),
                                        [&](const engine::Ref<engine::GameObject>& c) { return c.get() == column; }),
                         spawnedColumns.end());
    columnToSpawnPointIndex.erase(it);
    // Both updates must follow the removals above. With 4 recorded columns, the first loss leaves
    // 3 live ones and the fill becomes (4 - 3) / 4 = 0.25; the last one flips the destroyed state.
    UpdatePlatformDestroyedState();
    UpdateProgressImage();
}

// Having no record counts as destroyed, and the stored platform flag decides without looking at
// the entries.
bool LevelEndPlatformController::AreAllColumnsDestroyed() const {
    if (!hasRecord || !platformColumnData.columns || platformColumnData.isPlatformDestroyed) return true;
    for (const auto& [key, entry] : platformColumnData.columns->Entries())
        if (entry && entry->isSpawned) return false;
    return true;
}

// Returns false only when the record has entries and none is spawned. An empty record gives true
// here and also in AreAllColumnsDestroyed, so the two are not opposites.
bool LevelEndPlatformController::ShouldSpawnPlatform() const {
    if (!hasRecord || !platformColumnData.columns || platformColumnData.columns->Empty()) return true;
    for (const auto& [key, entry] : platformColumnData.columns->Entries())
        if (entry && entry->isSpawned) return true;
    return false;
}

// Recomputes the platform flag from the entries and reacts only to the change from not destroyed
// to destroyed.
void LevelEndPlatformController::UpdatePlatformDestroyedState() {
    if (!hasRecord) return;
    bool destroyed = true;
    if (platformColumnData.columns)
        for (const auto& [key, entry] : platformColumnData.columns->Entries())
            if (entry && entry->isSpawned) destroyed = false;
    // The old value must be read before it is overwritten, as it is what reveals the change.
    const bool was = platformColumnData.isPlatformDestroyed;
    platformColumnData.isPlatformDestroyed = destroyed;
    // During a rebuild PlayEmptyFeedback does nothing, yet the currency is still paid, guarded by
    // its own flag.
    if (!was && destroyed && !hasPlayedEmptyFeedback) {
        PlayEmptyFeedback();
        GivePrestigeCurrency();
    }
}

void LevelEndPlatformController::PlayEmptyFeedback() {
    if (skipFeedbacksForRebuild || hasPlayedEmptyFeedback) return;
    auto* fb = fbOnEmpty.get();
    if (!fb) return;
    fb->PlayAnimation();
    // Set only once the animation has been started, so a call without a feedback object does not
    // use up the single play.
    hasPlayedEmptyFeedback = true;
}

void LevelEndPlatformController::GivePrestigeCurrency() {
    if (hasGivenPrestigeCurrency) return;
    // Set before the manager is called, so a nested call reaching this method cannot pay a second
    // time.
    hasGivenPrestigeCurrency = true;
    if (Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance())
        prestige->AddPrestigeCurrency(1, "LevelEndPlatform", gameObject());
}

// Turns the record into JSON. When health is saved, the live values are copied in first, because
// the record's currentHealth is not updated as columns take damage.
std::string LevelEndPlatformController::GetColumnDataAsJson() {
    if (!hasRecord) return "";
    if (SaveWithHealth() && platformColumnData.columns) {
        for (const engine::Ref<engine::GameObject>& ref : spawnedColumns) {
            engine::GameObject* column = ref.get();
            if (!column) continue;
            auto* controller = column->GetComponent<LevelEndColumnController>();
            auto it = columnToSpawnPointIndex.find(column);
            // A column that is already destroyed, or no longer mapped to a spawn point, keeps the
            // health last stored in its entry.
            if (!controller || controller->IsDestroyed() || it == columnToSpawnPointIndex.end()) continue;
            // Rebuilds the entry with its other fields unchanged, so currentHealth is all that
            // differs.
            if (ColumnSpawnData* entry = platformColumnData.columns->Find(it->second))
                *entry = ColumnSpawnData{entry->prefabIndex, entry->isSpawned, entry->isGemReward,
                                         controller->CurrentHealth()};
        }
    }
    return platformColumnData.ToJson();
}

// Gives the cleared share of the platform from 0 to 1. The total is the number of recorded
// entries, or the number of spawn points before a record exists: 5 entries with 3 live columns
// give (5 - 3) / 5 = 0.4.
float LevelEndPlatformController::ProgressFill() const {
    int total = hasRecord && platformColumnData.columns ? static_cast<int>(platformColumnData.columns->Count())
                                                        : static_cast<int>(spawnPoints.size());
    if (total < 1) return 0.f;
    // The size is cast to int before subtracting, so more live columns than the total gives a
    // negative number that clamps to 0 instead of wrapping around.
    return std::clamp(static_cast<float>(total - static_cast<int>(spawnedColumns.size())) / static_cast<float>(total),
                      0.f, 1.f);
}

void LevelEndPlatformController::UpdateProgressImage() {
    engine::Image* image = progressImage.get();
    if (!image) return;
    const float fill = ProgressFill();
    if (progressFillTweenDuration > 0.f) {
        // Stops a fill tween still running from an earlier change, which would otherwise compete
        // with the new one. It is found by the image's game object, which is why the new tween
        // sets that as its target.
        tween::Kill(image->gameObject());
        tween::DOFillAmount(image, fill, progressFillTweenDuration)
            .SetEase(tween::Ease::OutQuad)
            .SetTarget(image->gameObject())
            .SetLink(image->gameObject());
    } else {
        image->SetFillAmount(fill);
    }
}

// Runs at most once until the flags are reset by ResetState or ResetForPrestigeRebuild.
void LevelEndPlatformController::PlayFallDownAnimation() {
    if (hasFallDownAnimationPlayed || isWaitingForFallDownAnimation) return;
    // The waiting flag must be set before playback starts, since OnFallDownAnimationComplete
    // ignores calls made while it is false. Without a feedback object that method is called
    // directly below, so the level end flow still goes on.
    isWaitingForFallDownAnimation = true;
    hasFallDownAnimationPlayed = true;
    if (auto* fb = fbOnFalLDown.get()) fb->PlayAnimation();
    else OnFallDownAnimationComplete();
}

void LevelEndPlatformController::OnFallDownAnimationComplete() {
    // Filters out completions that PlayFallDownAnimation did not ask for, and repeated ones, so
    // the controller is notified once per fall.
    if (!isWaitingForFallDownAnimation) return;
    isWaitingForFallDownAnimation = false;
    if (LevelEndController* controller = LevelEndController::Instance()) controller->OnFallDownAnimationComplete();
}

void LevelEndPlatformController::PlayMeteorShowerSkillFeedback() {
    if (skipFeedbacksForRebuild) return;
    if (auto* fb = fbMeteorShower.get()) fb->PlayAnimation();
}

// Reaches just the columns alive at the time of the call; the multiplier is not stored on the
// platform.
void LevelEndPlatformController::ApplyColumnHealthSkillMultiplier(float multiplier) {
    for (const engine::Ref<engine::GameObject>& ref : spawnedColumns)
        if (engine::GameObject* column = ref.get())
            if (auto* controller = column->GetComponent<LevelEndColumnController>())
                controller->ApplySkillHealthMultiplier(multiplier);
}

// Only weakened obstacles changes the columns' health cap; a saved health above the cap stays
// through any other upgrade.
void LevelEndPlatformController::OnPrestigeStatUpgraded(const DB_StatPrestige* stat, int) {
    // The match is on the exact stat name, so renaming that data row would stop the recalculation.
    if (stat && stat->name() == "Weakened Obstacles") RecalculateAllColumnHealth();
}

void LevelEndPlatformController::RecalculateAllColumnHealth() {
    for (const engine::Ref<engine::GameObject>& ref : spawnedColumns)
        if (engine::GameObject* column = ref.get())
            if (auto* controller = column->GetComponent<LevelEndColumnController>()) controller->RecalculateHealth();
}

void LevelEndPlatformController::HandleOnLevelLoad() {
    for (const engine::Ref<engine::GameObject>& ref : spawnedColumns)
        if (engine::GameObject* column = ref.get())
            if (auto* controller = column->GetComponent<LevelEndColumnController>())
                controller->ApplyLoopThresholdMultiplierIfNeeded();
}

// Lists spawn points whose entry exists but is not spawned. If 0 is spawned, 1 is destroyed and 2
// has no entry, the result is just 1.
std::vector<int> LevelEndPlatformController::GetMissingColumnIndices() const {
    std::vector<int> missing;
    if (spawnPoints.empty() || !hasRecord || !platformColumnData.columns) return missing;
    for (int i = 0; i < static_cast<int>(spawnPoints.size()); ++i)
        if (const ColumnSpawnData* entry = platformColumnData.columns->Find(i); entry && !entry->isSpawned)
            missing.push_back(i);
    return missing;
}

// Brings back the column at one spawn point and scales it up after an optional delay. The object
// and its record entry are created before the first wait, so a save made during the delay already
// includes it.
tasks::Task<> LevelEndPlatformController::SpawnMissingColumnAnimated(int i, float duration, float delay,
                                                                     tween::Ease ease, tasks::CancellationToken token) {
    if (i < 0 || i >= static_cast<int>(spawnPoints.size()) || !spawnPoints[i]) co_return;
    DB_Era* current = GetCurrentEra();
    DB_LevelEndColumn* row = GetPlatformColumnEntity();
    if (!current || !row) co_return;
    const std::vector<DB_LevelEndCoumnPrefab*> templates = current->LevelEndColumnPrefab();
    if (templates.empty()) co_return;
    const int count = static_cast<int>(templates.size());
    int prefabIndex = 0;
    bool gem = false;
    const ColumnSpawnData* entry =
        hasRecord && platformColumnData.columns ? platformColumnData.columns->Find(i) : nullptr;
    if (entry) {
        // Reusing the stored prefab and gem choice brings the column back as the kind it was
        // before.
        prefabIndex = entry->prefabIndex;
        gem = entry->isGemReward;
    } else {
        prefabIndex = engine::Random::Range(0, count);
        gem = row->RewardGem() && engine::Random::value() > 0.5f;
    }
    // A stored index that does not fit the current era's prefab list is replaced by a random one,
    // and the new index is what gets recorded.
    if (prefabIndex < 0 || prefabIndex >= count) prefabIndex = engine::Random::Range(0, count);
    DB_LevelEndCoumnPrefab* prefab = templates[prefabIndex];
    if (!prefab || !prefab->Prefab()) co_return;
    engine::GameObject* column = SpawnColumn(i, prefab->Prefab(), gem, 0.f, true);
    if (!column) co_return;
    if (!hasRecord || !platformColumnData.columns) {
        platformColumnData = PlatformColumnData{};
        hasRecord = true;
    }
    platformColumnData.columns->Set(i, ColumnSpawnData{prefabIndex, true, gem, 0.f});
    // Cleared because the platform has a column again; otherwise losing it later would not
    // register as a change in UpdatePlatformDestroyedState.
    platformColumnData.isPlatformDestroyed = false;
    // The column may be destroyed during the delay, so a Ref is held across the wait and tested
    // again before its transform is used.
    engine::Ref<engine::GameObject> ref(column);
    // The delay is given in seconds and converted to whole milliseconds, so 0.25 becomes 250.
    if (delay > 0.f)
        co_await tasks::Delay(static_cast<int>(delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    if (!ref) co_return;
    // The tween is linked to the column so that it ends with it if the column is destroyed while
    // still growing.
    co_await tween::AwaitCompletion(tween::DOScale(ref->transform(), 1.f, duration).SetEase(ease).SetLink(ref.get()));
}

// Re-arms the one-time feedback, fall animation and payout for another round. Live columns and
// record entries are kept, and clearing the destroyed flag lets the next emptying be detected as a
// change.
void LevelEndPlatformController::ResetForPrestigeRebuild() {
    hasPlayedEmptyFeedback = false;
    isWaitingForFallDownAnimation = false;
    hasFallDownAnimationPlayed = false;
    hasGivenPrestigeCurrency = false;
    platformColumnData.isPlatformDestroyed = false;
}

}  // namespace Vexa::Game::Components::LevelEnd
