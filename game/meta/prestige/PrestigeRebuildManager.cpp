/*
 * Brings a prestige to its saved end: it plays the rebuild of the level end, resets the era's
 * economy and the weapons, then reloads the level. BeginPrestigeTransaction suspends saving, the
 * phases run one after another, and OnRebuildComplete does the resets and commits. If the show is
 * cancelled or fails, or the app pauses or quits, LandPrestigeWithoutShow does the same resets and
 * commit without the reload. Both paths share the static transaction flag, so whichever commits
 * first closes it and the other does not reset the economy again. The economy values kept before
 * the reset feed the count-down animation that is played later.
 */
#include "game/meta/prestige/PrestigeRebuildManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ScreenHooks.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/WalletManager.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponBonusSettingsUtility.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Managers {

using Components::LevelEnd::LevelEndColumnController;
using Components::LevelEnd::LevelEndController;
using Core::Data::PlayerDataSo;
using Core::Utilities::LogSystem;

namespace {

// A scene search made anew by each step instead of a cached pointer, because a level end found
// before a co_await may be gone after it.
LevelEndController* FindLevelEnd() { return engine::SceneManager::FindFirstObjectByType<LevelEndController>(); }

// Truncates: 1.5 seconds gives 1500, and anything under a millisecond gives 0.
int Ms(float seconds) { return static_cast<int>(seconds * 1000.f); }

// Zero or negative seconds finish at once, without waiting a frame and without looking at the
// token.
tasks::Task<> Wait(float seconds, tasks::CancellationToken token) {
    if (seconds <= 0.f) co_return;
    co_await tasks::Delay(Ms(seconds), tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
}

}  // namespace

// There is no default case, so a compiler can warn when a new phase has no name here. The return
// after the switch covers values outside the enum.
std::string_view PrestigeRebuildManager::PhaseName(ePhase _phase) {
    switch (_phase) {
        case ePhase::Idle: return "Idle";
        case ePhase::Camera: return "Camera";
        case ePhase::MissingColumns: return "MissingColumns";
        case ePhase::PlatformsHome: return "PlatformsHome";
        case ePhase::DestroyedPlatforms: return "DestroyedPlatforms";
        case ePhase::NewColumns: return "NewColumns";
        case ePhase::Complete: return "Complete";
    }
    return "Idle";
}

// Searches the scene whenever the cached reference is empty, so with no such component present
// each call searches again and returns null.
PrestigeRebuildManager* PrestigeRebuildManager::Instance() {
    if (!s_protectedInstance)
        s_protectedInstance = engine::SceneManager::FindFirstObjectByType<PrestigeRebuildManager>();
    return s_protectedInstance.get();
}

// A cancelled source cannot be used again, so each enable makes a new one. Cancelling the old one
// first stops work still waiting on its token.
void PrestigeRebuildManager::OnEnable() {
    SingletonComponent::OnEnable();
    if (cts) cts->Cancel();
    cts.emplace();
}

// Cancelling is what ends a running rebuild: waits that hold the token throw OperationCanceled,
// and RunRebuild then lands the prestige. Emptying the optional makes a second call, such as the
// one from OnDestroy, do nothing.
void PrestigeRebuildManager::OnDisable() {
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
}

void PrestigeRebuildManager::OnDestroy() { OnDisable(); }

// The process may be killed while in the background, so an open prestige is written out on pause.
// The show may still carry on after the app resumes; OnRebuildComplete then finds the transaction
// closed and leaves the economy alone.
void PrestigeRebuildManager::OnApplicationPause(bool _paused) {
    if (_paused) LandPrestigeWithoutShow();
}

void PrestigeRebuildManager::OnApplicationQuit() { LandPrestigeWithoutShow(); }

// With no source, as after OnDisable, callers get a default token, which nothing in this class can
// cancel.
tasks::CancellationToken PrestigeRebuildManager::Token() const {
    return cts ? cts->Token() : tasks::CancellationToken{};
}

void PrestigeRebuildManager::EnterPhase(ePhase _phase) {
    phase = _phase;
    LogSystem::Log(LOG_KEY, fmt::format("Rebuild phase: {}", PhaseName(_phase)));
}

// A second call while a transaction is open is ignored. Otherwise it would record the suspension
// set by the first call as the earlier state, and the commit would restore saving to suspended.
void PrestigeRebuildManager::BeginPrestigeTransaction() {
    // The local static registers the hook once, on the first prestige; the comma expression only
    // gives it a value to hold. The hook clears the static state, which would otherwise outlive an
    // app reset.
    static const bool hooked = (engine::App::AddResetHook([] {
                                    s_transactionOpen = false;
                                    s_savingWasSuspended = false;
                                    s_economyBeforeReset.reset();
                                }),
                                true);
    (void)hooked;
    if (s_transactionOpen) return;
    s_transactionOpen = true;
    s_savingWasSuspended = PlayerDataSo::SavingSuspended();
    PlayerDataSo::SetSavingSuspended(true);
}

// The one write of the prestige: everything it changed, the clean-up and the era reset.
void PrestigeRebuildManager::CommitPrestigeTransaction() {
    // The earlier flag is put back instead of a plain false, so a suspension that someone else had
    // set stays in force. This has to happen before SaveToFile, or the final write would meet the
    // suspension made by the transaction itself. Without an open transaction the method is an
    // ordinary save.
    if (s_transactionOpen) {
        s_transactionOpen = false;
        PlayerDataSo::SetSavingSuspended(s_savingWasSuspended);
    }
    PlayerDataSo::SaveToFile();
}

// Does nothing unless a transaction is open, so pause, quit and cancellation may all call it in
// turn. The resets call SaveToFile themselves, which is why the commit that lifts the suspension
// comes last. RunRebuild calls this even when the component is gone, so nothing on this path may
// touch instance fields.
void PrestigeRebuildManager::LandPrestigeWithoutShow() {
    if (!s_transactionOpen) return;
    ClearEraState();
    ResetWeaponInventoriesAndRefreshSlots();
    ResetProgressForPrestigeInternal();
    CommitPrestigeTransaction();
}

// The flag is set before the task starts, so a second request during the show is dropped instead
// of running two rebuilds on the same platforms.
void PrestigeRebuildManager::DOPlayRebuildAnimation() {
    if (isRebuildInProgress) return;
    isRebuildInProgress = true;
    RunRebuild(Token()).Forget();
}

tasks::Task<> PrestigeRebuildManager::RunRebuild(tasks::CancellationToken _token) {
    // The component may be destroyed during an await, so after RunInner the instance flag is
    // reached only through this reference.
    engine::Ref<PrestigeRebuildManager> self(this);
    HideUIScreens();
    if (GameManager* game = GameManager::Instance()) game->GameState = GameManager::eGameState::Initializing;
    try {
        co_await RunInner(_token);
    } catch (const tasks::OperationCanceled&) {
        // Cancelled with the component: the prestige still lands whole, without the reload.
        if (self) self->isRebuildInProgress = false;
        LandPrestigeWithoutShow();
        co_return;
    } catch (...) {
        if (self) self->isRebuildInProgress = false;
        // Other failures land the prestige too, before the exception goes on; otherwise saving
        // would stay suspended. If the failure came after the commit, the transaction is already
        // closed and this call does nothing.
        LandPrestigeWithoutShow();
        throw;
    }
    if (self) self->isRebuildInProgress = false;
}

tasks::Task<> PrestigeRebuildManager::RunInner(tasks::CancellationToken _token) {
    // With no level end there is nothing to animate, but completion still has to run, because it
    // resets the data, commits and reloads.
    if (!FindLevelEnd()) {
        OnRebuildComplete();
        co_return;
    }
    EnterPhase(ePhase::Camera);
    ChangeCameraToLevelEndProgress();
    co_await Wait(cameraChangeDelay, _token);
    // Reaches only the platforms that exist at this moment. The ones raised in the
    // DestroyedPlatforms phase come later and do not get the flag.
    SetSkipFeedbacksOnAllPlatforms(true);
    EnterPhase(ePhase::MissingColumns);
    co_await DOPhase1_RespawnMissingColumns(_token);
    EnterPhase(ePhase::PlatformsHome);
    co_await DOPhase2_MovePlatformsToOriginalPositions(_token);
    EnterPhase(ePhase::DestroyedPlatforms);
    // The new platforms are handed straight to the next phase, which animates the columns standing
    // on them. That phase therefore has to follow this one directly, while the pointers are fresh.
    std::vector<Platform*> created = co_await DOPhase3_SpawnDestroyedPlatforms(_token);
    EnterPhase(ePhase::NewColumns);
    co_await DOPhase4_SpawnColumnsOnNewPlatforms(std::move(created), _token);
    OnRebuildComplete();
}

void PrestigeRebuildManager::HideUIScreens() {
    if (const auto& run = ScreenHooks::RunScreenForRebuild()) run(false);
    if (const auto& main = ScreenHooks::MainScreenForRebuild()) main(false);
}

// Without a player or a camera controller the rebuild goes on with the view it has.
void PrestigeRebuildManager::ChangeCameraToLevelEndProgress() {
    using Components::Player::PlayerCameraController;
    using Components::Player::PlayerController;
    PlayerController* player = PlayerController::TryGetInstance();
    if (!player || !player->CameraController()) return;
    player->CameraController()->ChangeCamera(PlayerCameraController::eCameraType::LevelEndProgress);
}

void PrestigeRebuildManager::SetSkipFeedbacksOnAllPlatforms(bool _skip) {
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) return;
    // Entries can be empty, so each one is tested before use, as in the phases below.
    for (auto& ref : levelEnd->GetPlatformControllers())
        if (Platform* platform = ref.get()) platform->SetSkipFeedbacksForRebuild(_skip);
}

// Each column animates for 30% of the phase, and the starts are spread over the other 70%. With a
// phase of 2 seconds and 8 columns, each takes 0.6 s and starts 0.2 s after the one before; the
// last starts at 1.4 and ends at 2.0.
tasks::Task<> PrestigeRebuildManager::DOPhase1_RespawnMissingColumns(tasks::CancellationToken _token) {
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) co_return;
    std::vector<std::pair<Platform*, std::vector<int>>> missing;
    // The total over all platforms is needed before the first task is made, since the stagger
    // depends on it. That is why the indices are gathered first and the animations started in a
    // second pass.
    int n = 0;
    for (auto& ref : levelEnd->GetPlatformControllers()) {
        Platform* platform = ref.get();
        if (!platform) continue;
        std::vector<int> indices = platform->GetMissingColumnIndices();
        n += static_cast<int>(indices.size());
        missing.emplace_back(platform, std::move(indices));
    }
    if (n == 0) co_return;
    const float duration = 0.3f * phase1Duration;
    // With a single column n - 1 would be 0; the max keeps the division valid, and the lone column
    // starts at 0 anyway.
    const float stagger = 0.7f * phase1Duration / static_cast<float>(std::max(1, n - 1));
    std::vector<tasks::Task<>> tasks;
    // One running count across all platforms, so the wave passes from platform to platform instead
    // of starting on each at once.
    int k = 0;
    for (auto& [platform, indices] : missing)
        for (int index : indices)
            tasks.push_back(platform->SpawnMissingColumnAnimated(index, duration, stagger * static_cast<float>(k++),
                                                                 columnSpawnEase, _token));
    co_await tasks::WhenAll(std::move(tasks));
}

tasks::Task<> PrestigeRebuildManager::DOPhase2_MovePlatformsToOriginalPositions(tasks::CancellationToken _token) {
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) co_return;
    // With no live platform the whole phase is skipped, the portal's move included.
    bool any = false;
    for (auto& ref : levelEnd->GetPlatformControllers()) any = any || ref.get() != nullptr;
    if (!any) co_return;
    // Platforms and portal move together for 80% of the phase. The pulse keeps its own delays and
    // durations, so with many platforms it can outlast the move, and the phase ends with whichever
    // takes longest.
    const float move = 0.8f * phase2Duration;
    std::vector<tasks::Task<>> tasks;
    tasks.push_back(levelEnd->MovePlatformsToOriginalPositions(move, 0.f, platformMoveEase, _token));
    tasks.push_back(DOPlatformScalePulseAnimation(_token));
    tasks.push_back(levelEnd->MovePortalToOriginalPositionAnimated(move, portalMoveEase, _token));
    co_await tasks::WhenAll(std::move(tasks));
}

tasks::Task<> PrestigeRebuildManager::DOPlatformScalePulseAnimation(tasks::CancellationToken _token) {
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) co_return;
    std::vector<Platform*> platforms;
    for (auto& ref : levelEnd->GetPlatformControllers())
        if (Platform* platform = ref.get()) platforms.push_back(platform);
    // The pulse wave follows the platform index, whatever order the list has. With a delay of 0.1
    // the platforms start at 0, 0.1, 0.2 and so on.
    std::stable_sort(platforms.begin(), platforms.end(),
                     [](Platform* a, Platform* b) { return a->GetPlatformIndex() < b->GetPlatformIndex(); });
    std::vector<tasks::Task<>> tasks;
    for (std::size_t i = 0; i < platforms.size(); ++i)
        tasks.push_back(DOPlatformScalePulse(platforms[i], platformScaleDelay * static_cast<float>(i), _token));
    co_await tasks::WhenAll(std::move(tasks));
}

// The object is held by reference and tested again after each await, since it may be destroyed in
// between. The token covers only the start delay; the tweens are tied to the object through
// SetLink.
tasks::Task<> PrestigeRebuildManager::DOPlatformScalePulse(Platform* _platform, float _delay,
                                                           tasks::CancellationToken _token) {
    engine::Ref<engine::GameObject> object = _platform ? _platform->gameObject() : nullptr;
    if (!object) co_return;
    if (_delay > 0.f) co_await Wait(_delay, _token);
    if (!object) co_return;
    engine::Transform* transform = object->transform();
    // Starting from 1 and returning to 1 leaves the platform at normal size, even if an earlier
    // tween had left it at another scale.
    transform->SetLocalScale(glm::vec3(1.f));
    co_await tween::DOScale(transform, platformScaleFactor, platformScaleUpDuration)
        .SetEase(platformScaleUpEase)
        .SetLink(object.get())
        .ToTask();
    if (!object) co_return;
    co_await tween::DOScale(object->transform(), 1.f, platformScaleDownDuration)
        .SetEase(platformScaleDownEase)
        .SetLink(object.get())
        .ToTask();
}

tasks::Task<std::vector<PrestigeRebuildManager::Platform*>> PrestigeRebuildManager::DOPhase3_SpawnDestroyedPlatforms(
    tasks::CancellationToken _token) {
    std::vector<Platform*> created;
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) co_return created;
    const std::vector<int> indices = levelEnd->GetDestroyedPlatformIndices();
    if (indices.empty()) co_return created;
    // Half the phase is the rise of one platform, the other half spreads the starts. With 2
    // seconds and 5 platforms, each rises for 1 s at steps of 0.25 s, and the last starts at 1.0
    // and ends at 2.0. A single platform has no stagger, which also avoids dividing by zero.
    const float rise = 0.5f * phase3Duration;
    const std::size_t m = indices.size();
    const float stagger = m > 1 ? rise / static_cast<float>(m - 1) : 0.f;
    std::vector<tasks::Task<>> tasks;
    for (std::size_t k = 0; k < m; ++k)
        tasks.push_back(DOPlatformSpawnWithDelay(indices[k], stagger * static_cast<float>(k), rise, &created, _token));
    // The child tasks write into the created vector through a pointer into this coroutine's frame,
    // so they have to be awaited before it returns. Entries arrive in the order the spawn
    // callbacks run, which need not be index order.
    co_await tasks::WhenAll(std::move(tasks));
    // The portal is placed once all the new platforms have been raised. The level end is looked up
    // again because the earlier pointer is from before the await.
    if (LevelEndController* live = FindLevelEnd()) live->UpdatePortalPosition();
    co_return created;
}

tasks::Task<> PrestigeRebuildManager::DOPlatformSpawnWithDelay(int _index, float _delay, float _riseDuration,
                                                               std::vector<Platform*>* _created,
                                                               tasks::CancellationToken _token) {
    if (_delay > 0.f) co_await Wait(_delay, _token);
    // Looked up after the delay, not before it, so a level end that vanished during the wait ends
    // this spawn quietly.
    LevelEndController* levelEnd = FindLevelEnd();
    if (!levelEnd) co_return;
    co_await levelEnd->SpawnPlatformAtIndexAnimatedWithScale(
        _index, platformRiseHeight, _riseDuration, 0.f, platformRiseEase, platformSpawnScaleStart,
        platformSpawnScaleEnd, platformSpawnScaleEase, _token,
        [_created](Platform* platform) { _created->push_back(platform); });
}

// The list is taken by value, so it lives in the coroutine's frame across the await and does not
// depend on the caller's vector.
tasks::Task<> PrestigeRebuildManager::DOPhase4_SpawnColumnsOnNewPlatforms(std::vector<Platform*> _platforms,
                                                                          tasks::CancellationToken _token) {
    if (_platforms.empty()) co_return;
    std::size_t u = 0;
    for (Platform* platform : _platforms) u += platform ? platform->GetSpawnedColumns().size() : 0;
    if (u == 0) co_return;
    const float duration = 0.3f * phase4Duration;
    // With 1 second and 8 columns, each animates for 0.3 s at steps of 0.1 s, so the last starts
    // at 0.7 and ends at 1.0. A single column gets no stagger, which keeps the divisor above 0.
    const float stagger = u >= 2 ? 0.7f * phase4Duration / static_cast<float>(u - 1) : 0.f;
    std::vector<tasks::Task<>> tasks;
    int k = 0;
    for (Platform* platform : _platforms) {
        if (!platform) continue;
        for (const auto& column : platform->GetSpawnedColumns()) {
            engine::GameObject* object = column.get();
            auto* controller = object ? object->GetComponent<LevelEndColumnController>() : nullptr;
            // Columns without a controller were counted in u but do not advance k. The wave closes
            // up over them, leaving no gap, and ends a little earlier.
            if (!controller) continue;
            tasks.push_back(controller->PlaySpawnAnimation(duration, stagger * static_cast<float>(k++),
                                                           phase4ColumnSpawnEase, _token));
        }
    }
    co_await tasks::WhenAll(std::move(tasks));
}

void PrestigeRebuildManager::OnRebuildComplete() {
    EnterPhase(ePhase::Complete);
    ShowUIScreens();
    ClearEraState();
    ResetWeaponInventoriesAndRefreshSlots();
    // Already closed if a pause landed the prestige during the show. The economy is then not reset
    // again, and no values are kept for the count-down.
    if (s_transactionOpen) {
        // The era reset's values join the prestige's one write; the presentation after the
        // reload plays the same reset again with its animations, which changes nothing more.
        KeepEconomyBeforeReset();
        ResetProgressForPrestigeInternal();
    }
    // Has to come before the reload, so that saving is restored and the reset state is written
    // before the level is built again.
    CommitPrestigeTransaction();
    // For the log only: the tier is shown one higher than stored, and the two damage stats are
    // turned from percentages into factors, so a value of 25 prints as x1.25. The obstacle value
    // is a factor already.
    if (PrestigeManager* prestige = PrestigeManager::Instance())
        LogSystem::Log(
            LOG_KEY,
            fmt::format("Rebuilt after prestige {}: tier {}, damage multiplier x{:.2f}, critical damage "
                        "multiplier x{:.2f}, obstacle health x{:.2f}",
                        prestige->GetCurrentPrestigeLevel(), static_cast<std::int64_t>(prestige->GetCurrentTier()) + 1,
                        1.f + prestige->GetPrestigeDamageMultiplier() / 100.f,
                        1.f + prestige->GetPrestigeCritDamageMultiplier() / 100.f,
                        prestige->GetObstacleHealthMultiplier()));
    // The callback captures nothing, so it does not depend on this component surviving the reload.
    if (auto* levels = Components::RunnerLevel::LevelManager::Instance())
        levels->ReloadLevel([] { GrantPostPrestigeCardRewardsAfterReload(); });
    // Set directly and not through EnterPhase, so the return to Idle is not logged and Complete is
    // the last phase in the log.
    phase = ePhase::Idle;
}

void PrestigeRebuildManager::ShowUIScreens() {
    if (const auto& run = ScreenHooks::RunScreenForRebuild()) run(true);
    if (const auto& main = ScreenHooks::MainScreenForRebuild()) main(true);
}

// The era's saved level end, so every platform and column is built fresh at the reload, and the
// giant-hunt health of every event, worked out afresh against the rebuilt squad.
void PrestigeRebuildManager::ClearEraState() {
    if (DB_Era* era = Vexa::Data::EraTracks::CurrentEra()) era->SetLevelEndColumnState("");
    // The hook may be unset, so it is tested before the call.
    if (Vexa::Game::LiveOps::LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP)
        Vexa::Game::LiveOps::LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP();
}

// Empties the weapon in each row of both inventories but keeps the rows themselves, so the slots
// still have something to refer to.
void PrestigeRebuildManager::ResetWeaponInventoriesAndRefreshSlots() {
    DB_PlayerWeaponInventory::ForEachEntity([](DB_PlayerWeaponInventory* row) { row->SetWeapon(nullptr); });
    DB_PlayerWeaponInventoryTemporary::ForEachEntity(
        [](DB_PlayerWeaponInventoryTemporary* row) { row->SetWeapon(nullptr); });
    if (MergeManager* merge = MergeManager::Instance()) merge->ResetTapPlayBonusStateForPrestige();
    if (DB_WeaponBonusSettings* bonus = WeaponBonusSettingsUtility::TryGetDefault()) {
        // Starts the bonus rewards over: none shown yet, and a cooldown end in the distant past,
        // so no cooldown is left running.
        bonus->SetShowedRewardsCount(0);
        bonus->SetCooldownEndTime(engine::DateTime::MinValue);
    }
    // Refreshed only after the inventory rows are empty; earlier, the slots would pick up the old
    // weapons again.
    if (WeaponSlotManager* slots = WeaponSlotManager::Instance()) slots->RefreshAllSlots();
    PlayerDataSo::SaveToFile();
}

// Starts the animated reset and returns at once, so the values may still be unreset when the
// caller goes on. ResetProgressForPrestige performs the same steps without the count-down,
// finished on return.
void PrestigeRebuildManager::DOResetProgressForPrestige() { RunResetWithAnimation().Forget(); }

// The stages page's buttons count down first, then the values are reset and the buttons show them.
tasks::Task<> PrestigeRebuildManager::RunResetWithAnimation() {
    const auto& animate = ScreenHooks::StagesPrestigeResetAnimation();
    // Taken out of the static as it is read, so one prestige's values serve one run. A later reset
    // with no new prestige has none, and its count-down starts from whatever the rows hold.
    std::optional<EconomyBeforeReset> before = std::exchange(s_economyBeforeReset, std::nullopt);
    if (animate && prestigeResetAnimationDuration > 0.f) {
        try {
            // The buttons read their start values as the count-down starts, in this frame, so
            // the bought values stand on the rows only for that moment and are never saved.
            if (before) ApplyEconomy(*before);
            tasks::Task<> countDown = animate(prestigeResetAnimationDuration, Token());
            // Puts the rows back before this coroutine suspends. With an income level of 12, the
            // row reads 12 just while the animation starts and is back at the reset value when the
            // await begins, so no later frame or save meets the old level.
            if (before) ApplyEconomy(EconomyBeforeReset{});
            co_await std::move(countDown);
        } catch (const tasks::OperationCanceled&) {
            // Cancelled with the component: the reset below still runs.
        }
    }
    // Reached after the count-down, after its cancellation, or at once when there is no animation.
    // The buttons are refreshed next, so they show the reset values.
    ResetProgressForPrestigeInternal();
    RefreshStagesButtons();
    ApplyPostPrestigeAnvilResetCompletion();
}

void PrestigeRebuildManager::ResetProgressForPrestige() {
    ResetProgressForPrestigeInternal();
    RefreshStagesButtons();
    ApplyPostPrestigeAnvilResetCompletion();
}

// Must run before ResetProgressForPrestigeInternal, or it would record zeros. A null anvil is
// stored as 0 instead of being skipped, so positions keep matching the era's list: amounts 3,
// null, 5 become 3, 0, 5. Without a current era no new values are kept.
void PrestigeRebuildManager::KeepEconomyBeforeReset() {
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!era) return;
    EconomyBeforeReset values;
    if (DB_Incremental* income = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_Income()))
        values.incomeLevel = income->CurrentLevel();
    if (DB_Incremental* jet = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_WaterJetXP()))
        values.waterJetLevel = jet->CurrentLevel();
    for (DB_Anvil* anvil : era->Anvil()) values.anvilCrafted.push_back(anvil ? anvil->CraftedAmount() : 0);
    s_economyBeforeReset = std::move(values);
}

// Writes the rows only; an empty anvil list (the reset) sets every anvil count to 0.
void PrestigeRebuildManager::ApplyEconomy(const EconomyBeforeReset& _values) {
    // Works on the current era's levels and anvils and leaves cash alone, so the count-down values
    // do not restore any money.
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!era) return;
    if (DB_Incremental* income = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_Income()))
        income->SetCurrentLevel(_values.incomeLevel);
    if (DB_Incremental* jet = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_WaterJetXP()))
        jet->SetCurrentLevel(_values.waterJetLevel);
    const std::vector<DB_Anvil*> anvils = era->Anvil();
    for (std::size_t i = 0; i < anvils.size(); ++i)
        if (anvils[i]) anvils[i]->SetCraftedAmount(i < _values.anvilCrafted.size() ? _values.anvilCrafted[i] : 0);
}

// Writes fixed values instead of deducting, so running it before the commit and again with the
// animation ends in the same state. Only the current era's rows are changed. Its SaveToFile falls
// under the suspension while a transaction is open.
void PrestigeRebuildManager::ResetProgressForPrestigeInternal() {
    if (auto* incremental = Components::StatsIncremental::IncrementalManager::Instance())
        incremental->ClearTemporaryXP();
    if (DB_Era* era = Vexa::Data::EraTracks::CurrentEra()) {
        if (DB_Incremental* income = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_Income()))
            income->SetCurrentLevel(0);
        if (DB_Incremental* jet = Vexa::Data::EraTracks::FindIncremental(era, DB_IncrementalProperty::E_WaterJetXP()))
            jet->SetCurrentLevel(0);
        for (DB_Anvil* anvil : era->Anvil())
            if (anvil) anvil->SetCraftedAmount(0);
    }
    WalletManager* wallet = WalletManager::Instance();
    // Cash is set to a fixed amount, not lowered by one. With no wallet or no cash row this step
    // is skipped, and the levels above stay reset.
    if (DB_Currency* cash = DB_Currency::E_Cash(); wallet && cash) wallet->SetBalance(cash, CashAfterReset);
    PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, fmt::format("Era economy reset: Cash {}, income and water-jet levels 0, anvil counts 0",
                                        CashAfterReset));
}

void PrestigeRebuildManager::RefreshStagesButtons() {
    if (const auto& refresh = ScreenHooks::RefreshStagesAfterPrestigeReset()) refresh();
}

// The bonus weapons are granted first, so the inventory check after them sees them too. The merge
// steps do not depend on the VIP manager and run even when it is absent.
void PrestigeRebuildManager::ApplyPostPrestigeAnvilResetCompletion() {
    if (VIPOfferManager* vip = VIPOfferManager::TryGetInstance()) vip->GrantLevelBonusWeaponsAfterPrestigeReset();
    if (MergeManager* merge = MergeManager::Instance()) {
        merge->ValidateAndFixPermanentInventory();
        merge->CompletePostPrestigeAnvilReset();
    }
}

void PrestigeRebuildManager::GrantPostPrestigeCardRewardsAfterReload() {
    // Empty while no premium-card manager is awake.
    if (Vexa::Game::LiveOps::LiveOpsHooks::PostPrestigeCardRewards)
        Vexa::Game::LiveOps::LiveOpsHooks::PostPrestigeCardRewards();
}

// Opens no transaction of its own, so unless one is already open the economy is left as it is. The
// weapon inventories are still emptied, the game is saved and the level reloaded.
void PrestigeRebuildManager::TestPlayRebuildAnimation() {
    if (engine::Application::isPlaying() && !isRebuildInProgress) DOPlayRebuildAnimation();
}

// The running-show test comes before ClearEraState, so a rebuild in progress does not have its era
// state cleared under it. As with the other test entry, no transaction is opened here.
void PrestigeRebuildManager::TestResetAndRebuild() {
    if (!engine::Application::isPlaying() || isRebuildInProgress) return;
    ClearEraState();
    DOPlayRebuildAnimation();
}

}  // namespace Vexa::Game::Managers
