/*
 * Builds the row of platforms at the end of a level and the portal behind it, and turns their
 * state back into saved text. Init clears what the previous level left, reads the era's saved
 * rows, spawns the platforms that are still due into consecutive slots and puts the portal in the
 * next slot. The lists filled there, spawnedPlatforms and platformControllers, are what the
 * counting, saving and skill methods later walk. Their entries are references that can go dead, so
 * the walks test them before use. Saving matches controllers to rows by era and row index, not by
 * list position.
 */
#include "game/finish/LevelEndController.h"

#include "data/weapons/EraTracks.h"
#include "events/common/LiveOpsHooks.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndColumn.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/finish/LevelEndColumnDeathScheduler.h"
#include "game/finish/LevelEndColumnStateText.h"
#include "game/finish/LevelEndPlatformController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::LevelEnd {

namespace {

// The first argument of the quaternion is w, so (1, 0, 0, 0) is the identity rotation.
void PlaceAtOrigin(engine::Transform* t, glm::vec3 position) {
    t->SetLocalPosition(position);
    t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t->SetLocalScale(glm::vec3(1.f));
}

// The children are gathered before the first Destroy, so the index loop does not depend on what
// Destroy does to the child list.
void DestroyChildren(engine::Transform* parent) {
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace

DB_Era* LevelEndController::CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

bool LevelEndController::IsEventLevelEndMode() {
    // True while a game-event level runs.
    return LiveOps::LiveOpsHooks::IsInEventMode && LiveOps::LiveOpsHooks::IsInEventMode();
}

// Must run before each level's finish: the finish sequence relies on these flags and counters
// starting from zero to run once per level.
void LevelEndController::Init() {
    eligibleNextEraPreviewThisFinish = false;
    hasFinishedLevel = false;
    hasStartedPlatformRepositioning = false;
    hasStartedFinishSequence = false;
    phase1StartTime = 0.f;
    expectedFallDownAnimations = 0;
    completedFallDownAnimations = 0;
    ClearPlatforms();
    ClearPortal();
    // Records held for rows that failed to build belong to one build only, so they are dropped
    // before the new rows are read.
    unbuiltRowsEra = nullptr;
    unbuiltRowRecords.clear();
    if (IsEventLevelEndMode()) {
        // In event mode there are no platforms, so the portal takes slot 0.
        totalColumnSlots = 0;
        SpawnPortal(0);
        return;
    }
    DB_Era* era = CurrentEra();
    if (!era) return;
    std::map<int, std::string> rows;
    const bool hasState = ParsePlatformJson(era->LevelEndColumnState(), rows);
    const std::vector<DB_LevelEndColumn*> columnRows = era->LevelEndColumn();
    // Counts the columns of every row the era defines, including rows already destroyed: 4 rows
    // give 40 slots.
    totalColumnSlots = static_cast<int>(columnRows.size()) * COLUMNS_PER_PLATFORM;
    // spawnOrder picks the position and i the row identity, so destroyed rows leave no gap. With
    // rows 0, 2 and 3 due out of four, they take slots 0, 1 and 2 (Z 2, 7 and 12 with the default
    // spacing) and the portal goes to slot 3 at Z 17.
    int spawnOrder = 0;
    for (int i = 0; i < static_cast<int>(columnRows.size()); ++i) {
        std::string record;
        if (hasState)
            if (auto it = rows.find(i); it != rows.end()) record = it->second;
        // The record is empty here when nothing could be parsed or when the row has no entry.
        if (!ShouldSpawnPlatform(record)) continue;
        if (!SpawnPlatform(i, era, record, spawnOrder, i)) {
            engine::Debug::LogError(fmt::format(
                "LevelEndController: the platform of row {} could not be built; its saved record is kept.", i));
            // SaveEraColumnStates looks these up to tell a row that failed to build from one the
            // player destroyed. The failed row still uses up its slot, because spawnOrder goes up
            // below either way.
            unbuiltRowsEra = era;
            unbuiltRowRecords[i] = record;
        }
        ++spawnOrder;
    }
    SpawnPortal(spawnOrder);
}

void LevelEndController::InitEventLevelEndOnly() {
    totalColumnSlots = 0;
    SpawnPortal(0);
}

bool LevelEndController::SpawnPlatform(int platformIndex, DB_Era* era, const std::string& platformJson, int spawnOrder,
                                       int eraLocalIndex) {
    engine::Transform* parent = platformParent.get();
    // All preconditions are checked before anything is instantiated, so a refusal here leaves no
    // object behind.
    if (!engine::Prefabs::IsRegistered(PlatformPrefabPath) || !parent || !era) return false;
    engine::GameObject* platform = engine::Instantiate(PlatformPrefabPath, parent);
    if (!platform) return false;
    PlaceAtOrigin(platform->transform(), glm::vec3(0.f, 0.f, SlotZ(spawnOrder)));
    // The object is recorded even if it has no controller, so ClearPlatforms can destroy it; only
    // platforms with a controller take part in counting and saving.
    spawnedPlatforms.emplace_back(platform);
    if (auto* controller = platform->GetComponent<LevelEndPlatformController>()) {
        controller->Init(platformIndex, era, platformJson, eraLocalIndex);
        platformControllers.emplace_back(controller);
    }
    return true;
}

void LevelEndController::SpawnPortal(int spawnedPlatformCount) {
    // Clearing first keeps a single portal however often this is called.
    ClearPortal();
    DB_Era* era = CurrentEra();
    engine::Transform* container = portalContainer.get();
    engine::GameObject* prefab = era ? GetPortalPrefabForEra(era) : nullptr;
    if (!era || !container || !prefab) return;
    // The container carries the Z position and the portal sits at its local origin, so later moves
    // only have to shift the container.
    PlaceAtOrigin(container, glm::vec3(0.f, 0.f, SlotZ(spawnedPlatformCount)));
    engine::GameObject* portal = engine::Instantiate(prefab, container);
    if (!portal) return;
    PlaceAtOrigin(portal->transform(), glm::vec3(0.f));
    spawnedPortal = portal;
}

void LevelEndController::ClearPlatforms() {
    // Pending column deaths are paid out before the platforms that own the columns are destroyed.
    LevelEndColumnDeathScheduler::DrainAll();
    for (const engine::Ref<engine::GameObject>& platform : spawnedPlatforms)
        if (engine::GameObject* live = platform.get()) engine::Destroy(live);
    spawnedPlatforms.clear();
    platformControllers.clear();
    // Also removes children of the parent that were not in the list.
    if (engine::Transform* parent = platformParent.get()) DestroyChildren(parent);
}

void LevelEndController::ClearPortal() {
    if (engine::GameObject* portal = spawnedPortal.get()) engine::Destroy(portal);
    spawnedPortal = nullptr;
    if (engine::Transform* container = portalContainer.get()) DestroyChildren(container);
}

int LevelEndController::CountRemainingColumns() const {
    int count = 0;
    for (const auto& platform : platformControllers)
        if (LevelEndPlatformController* live = platform.get())
            count += static_cast<int>(live->GetSpawnedColumns().size());
    return count;
}

// Measures the full row up to its last slot, whatever has been destroyed: with the default spacing
// 4 rows give 2 + 5 * 3 = 17.
float LevelEndController::GetLevelEndLength() const {
    if (IsEventLevelEndMode()) return platformStartMarginZ;
    DB_Era* era = CurrentEra();
    if (!era) return 0.f;
    const int n = static_cast<int>(era->LevelEndColumn().size());
    return n == 0 ? platformStartMarginZ : SlotZ(n - 1);
}

float LevelEndController::CalculatePortalZPosition(int spawnedPlatformCount) const {
    return SlotZ(spawnedPlatformCount);
}

// Plays the first n layouts in order, then repeats those from the loop index on. With n = 10 and a
// loop index of 4 the span is 6, so level 12 gives 4 + 2 % 6 = 6 and level 16 gives 4 + 6 % 6 = 4.
int LevelEndController::CalculateLevelPrefabIndex(int levelIndex, DB_Era* era, int n) {
    if (!era || n <= 0) return 0;
    if (levelIndex < n) return levelIndex;
    // The clamp keeps span at 1 or more, so the modulo below cannot divide by zero.
    const int loop = std::clamp(era->LevelLoopIndex(), 0, n - 1);
    const int span = n - loop;
    return loop + (levelIndex - n) % span;
}

engine::GameObject* LevelEndController::GetPortalPrefabForEra(DB_Era* era) {
    if (!era) return nullptr;
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    if (layouts.empty()) return nullptr;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const int level = progress ? progress->CurrentLevelIndex() : 0;
    // A negative level is raised to 0, and the list is known not to be empty, so the index stays
    // within layouts.
    const int index = CalculateLevelPrefabIndex(std::max(level, 0), era, static_cast<int>(layouts.size()));
    DB_LevelPrefab* row = layouts[index];
    return row ? row->PortalPrefab() : nullptr;
}

// ---- Saved column state ----

bool LevelEndController::ParsePlatformJson(const std::string& jsonData, std::map<int, std::string>& rows) {
    return LevelEndColumnStateText::TryParseEraState(jsonData, rows);
}

bool LevelEndController::ShouldSpawnPlatform(const std::string& platformJson) {
    return LevelEndColumnStateText::ShouldSpawnPlatform(platformJson);
}

void LevelEndController::SaveColumnStates() {
    if (DB_Era* era = CurrentEra()) SaveEraColumnStates(era);
}

// Rewrites the state of the whole era from the live controllers, so it has to run while the
// platforms still exist.
void LevelEndController::SaveEraColumnStates(DB_Era* era) {
    if (!era) return;
    const std::vector<DB_LevelEndColumn*> columnRows = era->LevelEndColumn();
    LevelEndColumnStateText::RowRecords rows;
    for (int i = 0; i < static_cast<int>(columnRows.size()); ++i) {
        LevelEndPlatformController* found = nullptr;
        for (const auto& platform : platformControllers) {
            LevelEndPlatformController* live = platform.get();
            if (live && live->GetEra() == era && live->GetEraLocalIndex() == i) {
                found = live;
                break;
            }
        }
        // No live controller means the row is destroyed, unless the row is noted as never built.
        if (!found) {
            if (era == unbuiltRowsEra)
                if (auto it = unbuiltRowRecords.find(i); it != unbuiltRowRecords.end()) {
                    // Never built this level: the row keeps what it had (no entry: a fresh platform).
                    if (!it->second.empty()) rows[i] = it->second;
                    continue;
                }
            rows[i] = LevelEndColumnStateText::DestroyedPlatformJson();
            continue;
        }
        // The destroyed state is refreshed before the text is taken from the controller.
        found->UpdatePlatformDestroyedState();
        std::string text = found->GetColumnDataAsJson();
        // A row with empty text is left out, and the next Init hands it on as an empty record.
        if (!text.empty()) rows[i] = std::move(text);
    }
    era->SetLevelEndColumnState(LevelEndColumnStateText::WriteEraState(rows));
}

// Both arguments are ignored and nothing is written here; the call only checks whether a platform
// has just lost its last column.
void LevelEndController::RemoveColumnFromSavedStates(int, int) { CheckAndTriggerFallDownAnimations(); }

// ---- Meteor shower ----

void LevelEndController::PlayMeteorShowerLevelEndFeedbackImmediate() {
    for (const auto& platform : platformControllers)
        if (LevelEndPlatformController* live = platform.get()) live->PlayMeteorShowerSkillFeedback();
}

void LevelEndController::ApplyObstacleHealthReductionFromSkill(int baseReductionPercent, int stepPercent) {
    for (std::size_t k = 0; k < platformControllers.size(); ++k) {
        LevelEndPlatformController* live = platformControllers[k].get();
        // The reduction shrinks by one step per list position. With base 25 and step 10 the first
        // three platforms get multipliers 0.75, 0.85 and 0.95, and the fourth, at -5, is skipped.
        // A dead entry still uses up its position.
        const int p = baseReductionPercent - static_cast<int>(k) * stepPercent;
        if (!live || p <= 0) continue;
        const float m = std::clamp(1.f - static_cast<float>(p) / 100.f, 0.f, 1.f);
        if (m < 0.999f) live->ApplyColumnHealthSkillMultiplier(m);
    }
}

// ---- Frame hooks ----

void LevelEndController::LateUpdate() {
    // One death per frame spreads the cost of many columns breaking at once.
    if (LevelEndColumnDeathScheduler::PendingCount() > 0) LevelEndColumnDeathScheduler::ProcessOne();
}

void LevelEndController::OnDestroy() { LevelEndColumnDeathScheduler::DrainAll(); }

// ---- Rebuild after a prestige ----

std::vector<int> LevelEndController::GetDestroyedPlatformIndices() const {
    std::vector<int> destroyed;
    DB_Era* era = CurrentEra();
    if (!era) return destroyed;
    const int n = static_cast<int>(era->LevelEndColumn().size());
    std::set<int> spawned;
    for (const auto& platform : platformControllers)
        if (LevelEndPlatformController* live = platform.get()) spawned.insert(live->GetPlatformIndex());
    // A row is reported when no live controller carries its index; a platform that has fallen but
    // is still live is not.
    for (int i = 0; i < n; ++i)
        if (!spawned.count(i)) destroyed.push_back(i);
    engine::Debug::Log(
        fmt::format("[LevelEndController] GetDestroyedPlatformIndices: Total={}, Spawned={}, Destroyed={}", n,
                    spawned.size(), destroyed.size()));
    return destroyed;
}

void LevelEndController::UpdatePortalPosition() {
    DB_Era* era = CurrentEra();
    engine::Transform* container = portalContainer.get();
    if (!era || !container) return;
    // Uses the full row count, so the portal jumps to its place behind a complete row, whatever is
    // spawned now.
    container->SetLocalPosition(glm::vec3(0.f, 0.f, SlotZ(static_cast<int>(era->LevelEndColumn().size()))));
}

}  // namespace Vexa::Game::Components::LevelEnd
