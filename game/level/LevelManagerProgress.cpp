// LevelManager: moving the player's position on (next level, era, timeline, the level loop),
// retries and reloads, and the game-event level load.
#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/MemoryCleanupUtility.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"
#include "data/world/LevelLayouts.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "core/EventManager.h"
#include "events/common/EventScreenHooks.h"
#include "events/common/LiveOpsHooks.h"
#include "game/track/GiantController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/tasks/FrameAwaitables.h"
#include "services/attribution/AdjustManager.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Components::RunnerLevel {

using Core::Data::ErasOfTimeline;
using Core::Data::PlayerDataSo;
using Core::Data::TimelineAt;
using Core::Utilities::IntExtensions;
using Core::Utilities::LogSystem;
using Managers::GameManager;

namespace {

// Has internal linkage like its namesake in LevelManager.cpp, so the two do not clash, but a
// change to one has to be made in the other as well.
void SetGameState(GameManager::eGameState state) {
    if (GameManager* game = GameManager::Instance()) game->GameState = state;
}

// For code that cannot go on without a position. In LoadNextLevel and LoadNextEra the exception
// reaches the caller; in the event load the coroutine's own handler logs it.
DB_PlayerProgress& Progress() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) throw std::runtime_error("the player-progress row \"Default\" is missing");
    return *progress;
}

// Giant-hunt tiers take their health afresh in the new era.
void ResetGiantHuntHealth() {
    if (LiveOps::LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP)
        LiveOps::LiveOpsHooks::ResetAllGiantHuntCalculatedBaseHP();
}

void ResetEraScopedCurrencies() {
    if (Managers::WalletManager* wallet = Managers::WalletManager::Instance()) wallet->ResetAllCurrenciesForNewEra();
}

// The first number is the era's place within its timeline, the second its row in the whole era
// table, so the two differ for later timelines. The list must hold no null entries.
void LogEraList(const char* label, const std::vector<DB_Era*>& eras) {
    for (std::size_t i = 0; i < eras.size(); ++i)
        LogSystem::Log(LevelManager::LOG_KEY, fmt::format("[LoadNextEra] {}[{}]: {} (Entity Index: {})", label, i,
                                                          eras[i]->name(), eras[i]->RowIndex()));
}

// The attribution funnels, when the attribution manager is in the scenes.
void TrackLevelFunnel(int actualLevelIndex) {
    if (Managers::AdjustManager* adjust = Managers::AdjustManager::Instance())
        adjust->TryTrackLevelEvent(actualLevelIndex);
}
// Expects the position of the era just finished, so callers pass the indices before they move the
// progress on.
void TrackEraComplete(int timelineIndex, int eraIndex) {
    if (Managers::AdjustManager* adjust = Managers::AdjustManager::Instance())
        adjust->TryTrackEraCompleteEvent(timelineIndex, eraIndex);
}

}  // namespace

// Moves two counters. CurrentLevelIndex is the place within the era and starts again at 0 in a new
// one; ActualLevelIndex keeps counting across eras and loops. From 4 and 23 this goes to 5 and 24,
// and an era change after that gives 0 and 25.
void LevelManager::LoadNextLevel(bool showInterstitial, bool _consumeBlessing) {
    SetGameState(GameManager::eGameState::Initializing);
    // LoadNextEra passes false when it falls back to this method, because it has already counted
    // the level.
    if (_consumeBlessing && LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed)
        LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed();
    DB_PlayerProgress& progress = Progress();
    progress.SetCurrentLevelIndex(IntExtensions::NextSaturated(progress.CurrentLevelIndex()));
    progress.SetActualLevelIndex(IntExtensions::NextSaturated(progress.ActualLevelIndex()));
    // Reads the index back after the update, so the funnel gets the new value and not that of the
    // level just played.
    TrackLevelFunnel(progress.ActualLevelIndex());
    if (Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance())
        prestige->IncrementPrestigeLevelProgress();
    // Saved before the load begins, so the advance is kept even if the load fails or is cancelled.
    PlayerDataSo::SaveToFile();
    DOLoadLevel(false, -1, {}, showInterstitial);
}

// Called only from checks that run before any progress is changed, so the row still names the
// level just played. The reload is also what takes the game out of the Initializing state that
// LoadNextEra has set.
void LevelManager::RecoverFromRefusedEraChange() {
    shouldLoadNextEra = false;
    LogSystem::LogWarning(LOG_KEY, "[LoadNextEra] Era change refused; reloading the current level.");
    DOLoadLevel(false, -1, {}, false);
}

// Wipes what belongs to the old era. There is no way back, so callers must first make sure that
// the target era or loop position exists.
void LevelManager::AdvanceForNewEra() {
    ClearWeaponInventoryForNewEra();
    ResetEraScopedCurrencies();
    if (Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance())
        prestige->ResetPrestigeLevelProgressForNewEra();
}

// Has three outcomes besides a refusal. With timelines of 3 and 2 eras: timeline 0 era 1 moves to
// era 2; timeline 0 era 2 moves to timeline 1 era 0; timeline 1 era 1 has nothing after it, so the
// level loop is tried and, failing that, the next level of the same era is loaded.
void LevelManager::LoadNextEra() {
    SetGameState(GameManager::eGameState::Initializing);
    // One level counted here; the fallback to the next level below does not count again.
    if (LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed) LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed();
    DB_PlayerProgress& progress = Progress();

    const DB_Timeline* timeline = TimelineAt(progress.CurrentTimelineIndex());
    if (timeline == nullptr) {
        engine::Debug::LogError("[LoadNextEra] Timeline is null. Cannot load next era.");
        RecoverFromRefusedEraChange();
        return;
    }
    const std::vector<DB_Era*> eras = ErasOfTimeline(timeline);
    if (eras.empty()) {
        engine::Debug::LogError("[LoadNextEra] Era list is empty. Cannot load next era.");
        RecoverFromRefusedEraChange();
        return;
    }
    // A copy taken before the progress moves on; the tracking and the step below need the old
    // value, while reads through progress see each change at once.
    const int eraIndex = progress.CurrentEraIndex();
    const int eraCount = static_cast<int>(eras.size());
    LogSystem::Log(LOG_KEY,
                   fmt::format("[LoadNextEra] Current State - Timeline Index: {}, Era Index: {}, Era List Count: {}",
                               progress.CurrentTimelineIndex(), eraIndex, eraCount));
    LogEraList("Era List", eras);
    // Without this check an index past the end, such as 3 with 3 eras, would pass for the last era
    // below and move the player to the next timeline.
    if (eraIndex < 0 || eraIndex >= eraCount) {
        engine::Debug::LogError(
            fmt::format("[LoadNextEra] Current era index {} is out of bounds. Era list count: {}", eraIndex, eraCount));
        RecoverFromRefusedEraChange();
        return;
    }
    // After the range check only the last index satisfies this: with 3 eras, index 2.
    const bool isLastEra = eraIndex >= eraCount - 1;
    LogSystem::Log(LOG_KEY,
                   fmt::format("[LoadNextEra] Is Last Era of Timeline: {} (currentEraIndex: {}, eraList.Count - 1: {})",
                               isLastEra ? "True" : "False", eraIndex, eraCount - 1));

    if (!isLastEra) {
        AdvanceForNewEra();
        TrackEraComplete(progress.CurrentTimelineIndex(), eraIndex);
        // The running count goes up although the place within the era returns to 0 just below;
        // leaving the portal counts as one finished level.
        progress.SetActualLevelIndex(IntExtensions::NextSaturated(progress.ActualLevelIndex()));
        TrackLevelFunnel(progress.ActualLevelIndex());
        progress.SetCurrentLevelIndex(0);
        progress.SetCurrentEraIndex(eraIndex + 1);
        shouldLoadNextEra = false;
        progress.SetIsShowedNextEraPopUp(false);
        ResetGiantHuntHealth();
        // Written once, after the whole new position is set, so the file does not hold a half-made
        // era change.
        PlayerDataSo::SaveToFile();
        // The indices count from 0 and the log counts from 1: timeline index 0 and era index 2 are
        // logged as Timeline 1 Era 3.
        LogSystem::Log(LOG_KEY, fmt::format("Loading next era in same timeline: Timeline {} Era {}",
                                            progress.CurrentTimelineIndex() + 1, progress.CurrentEraIndex() + 1));
    } else if (progress.CurrentTimelineIndex() + 1 < DB_Timeline::CountEntities()) {
        const int nextIndex = progress.CurrentTimelineIndex() + 1;
        const DB_Timeline* next = TimelineAt(nextIndex);
        // This check and the one for an empty era list come before anything is wiped or moved, so
        // a refusal leaves the player's weapons, currencies and position untouched.
        if (next == nullptr) {
            engine::Debug::LogError(
                fmt::format("[LoadNextEra] Next timeline at index {} is null. Cannot load next era.", nextIndex));
            RecoverFromRefusedEraChange();
            return;
        }
        LogSystem::Log(LOG_KEY,
                       fmt::format("[LoadNextEra] Next Timeline found: {} (Index: {})", next->name(), nextIndex));
        const std::vector<DB_Era*> nextEras = ErasOfTimeline(next);
        if (nextEras.empty()) {
            engine::Debug::LogError(fmt::format(
                "[LoadNextEra] Next timeline (index {}) era list is empty. Cannot load next era.", nextIndex));
            RecoverFromRefusedEraChange();
            return;
        }
        LogSystem::Log(LOG_KEY, fmt::format("[LoadNextEra] Next Timeline Era List Count: {}", nextEras.size()));
        LogEraList("Next Timeline Era List", nextEras);
        LogSystem::Log(LOG_KEY, fmt::format("Transitioning from Timeline {} Era {} to Timeline {} Era 1",
                                            progress.CurrentTimelineIndex() + 1, eraIndex + 1, nextIndex + 1));
        // Has to come before SetCurrentTimelineIndex, or the finished era would be reported under
        // the new timeline.
        TrackEraComplete(progress.CurrentTimelineIndex(), eraIndex);
        AdvanceForNewEra();
        progress.SetActualLevelIndex(IntExtensions::NextSaturated(progress.ActualLevelIndex()));
        TrackLevelFunnel(progress.ActualLevelIndex());
        progress.SetCurrentLevelIndex(0);
        // Counts the timelines passed and only goes up, while CurrentTimelineIndex is a position
        // that the level loop may set back.
        progress.SetActualTimelineIndex(IntExtensions::NextSaturated(progress.ActualTimelineIndex()));
        progress.SetCurrentTimelineIndex(nextIndex);
        progress.SetCurrentEraIndex(0);
        shouldLoadNextEra = false;
        progress.SetIsShowedNextEraPopUp(false);
        ResetGiantHuntHealth();
        PlayerDataSo::SaveToFile();
        LogSystem::Log(LOG_KEY, fmt::format("Transition verified - Timeline Index: {}, Era Index: {}",
                                            progress.CurrentTimelineIndex(), progress.CurrentEraIndex()));
    } else {
        shouldLoadNextEra = false;
        TrackEraComplete(progress.CurrentTimelineIndex(), eraIndex);
        // On true the loop has already saved and started its own load, so going on from here would
        // start a second one.
        if (TryApplyLevelLoopAndLoad()) return;
        LogSystem::LogWarning(LOG_KEY,
                              fmt::format("[LoadNextEra] Next timeline does not exist. Current timeline index: {}, "
                                          "Total timelines: {}. Loading next level instead.",
                                          progress.CurrentTimelineIndex(), DB_Timeline::CountEntities()));
        // The player stays in the last era and the level index moves on. The second false keeps
        // this level from being counted twice for the blessing.
        LoadNextLevel(false, false);
        return;
    }
    // Reached only after a real move to another era, with the new position already set and saved,
    // so the hook sees the era that is starting.
    if (LiveOps::LiveOpsHooks::EraStartCardRewards) LiveOps::LiveOpsHooks::EraStartCardRewards();
    DOLoadLevel(false, -1, {}, false);
}

// Sends the player back to the configured loop layout. Each false return comes before the first
// change, so the callers can safely fall back to the next level.
bool LevelManager::TryApplyLevelLoopAndLoad() {
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    if (settings == nullptr || settings->LevelLoopStartIndex() == nullptr) return false;
    DB_LevelPrefab* loopLayout = settings->LevelLoopStartIndex();
    int timelineIndex = 0, eraIndex = 0, levelIndex = 0;
    if (!TryGetProgressIndicesFromLevelPrefab(loopLayout, timelineIndex, eraIndex, levelIndex)) {
        LogSystem::Log(
            LOG_KEY,
            "[TryApplyLevelLoopAndLoad] Could not resolve Timeline/Era/Level indices from LevelLoopStartIndex.");
        return false;
    }
    // The looped flag is kept in two places, the settings row and PlayerPrefs, and both have to be
    // set together.
    settings->SetIsLevelLooped(true);
    engine::PlayerPrefs::SetInt(IsLevelLoopedKey, 1);
    engine::PlayerPrefs::Save();

    ResetAllErasLevelEndColumnState();
    ResetGiantHuntHealth();
    // Takes the position the loop starts from and not the player's current one, which is still the
    // end of the last timeline here.
    ResetTutorialsForLoopEras(loopLayout->Era(), timelineIndex, eraIndex);
    AdvanceForNewEra();

    DB_PlayerProgress& progress = Progress();
    // The running counts keep rising although the position goes back: looping from timeline 4 to
    // timeline 1 moves ActualTimelineIndex up by one and CurrentTimelineIndex down to 1.
    progress.SetActualLevelIndex(IntExtensions::NextSaturated(progress.ActualLevelIndex()));
    TrackLevelFunnel(progress.ActualLevelIndex());
    progress.SetActualTimelineIndex(IntExtensions::NextSaturated(progress.ActualTimelineIndex()));
    progress.SetCurrentTimelineIndex(timelineIndex);
    progress.SetCurrentEraIndex(eraIndex);
    // Unlike an ordinary era change this need not be 0, because the loop may start in the middle
    // of an era.
    progress.SetCurrentLevelIndex(levelIndex);
    shouldLoadNextEra = false;
    progress.SetIsShowedNextEraPopUp(false);
    PlayerDataSo::SaveToFile();

    LogSystem::Log(LOG_KEY, fmt::format("[TryApplyLevelLoopAndLoad] Looping to Timeline {} Era {} Level {}",
                                        timelineIndex + 1, eraIndex + 1, levelIndex + 1));
    DOLoadLevel(false, -1, {}, false);
    return true;
}

// Callers must go by the return value: a failed lookup leaves all three outputs at 0, which is
// also the valid position of the very first level.
bool LevelManager::TryGetProgressIndicesFromLevelPrefab(const DB_LevelPrefab* _levelPrefab, int& _timelineIndex,
                                                        int& _eraIndex, int& _levelIndex) {
    _timelineIndex = _eraIndex = _levelIndex = 0;
    const auto position = World::Data::LayoutPositionOf(_levelPrefab);
    if (!position.has_value()) return false;
    _timelineIndex = position->timeline;
    _eraIndex = position->era;
    _levelIndex = position->level;
    return true;
}

// Covers every era row, also those before the loop's start, whereas the tutorial reset is limited
// to the eras that will be played again.
void LevelManager::ResetAllErasLevelEndColumnState() {
    DB_Era::ForEachEntity([](DB_Era* era) { era->SetLevelEndColumnState(""); });
    LogSystem::Log(LOG_KEY, "[TryApplyLevelLoopAndLoad] Reset LevelEndColumnState for all Eras.");
}

// Collects the eras the player will meet again and reopens their tutorials. With a start at
// timeline 1, era 2 of 4, these are eras 2 and 3 of timeline 1 and every era of the timelines
// after it. Without a start era nothing is reset.
void LevelManager::ResetTutorialsForLoopEras(const DB_Era* _loopStartEra, int _timelineIndex, int _eraIndexInTimeline) {
    if (_loopStartEra == nullptr) return;
    std::unordered_set<const DB_Era*> looped;
    // The first timeline is found through the era itself, the later ones through _timelineIndex,
    // so the two arguments must describe the same position; otherwise a timeline is left out or
    // added.
    const std::vector<DB_Era*> startEras = ErasOfTimeline(_loopStartEra->Timeline());
    // A negative index is raised to 0, and one past the end adds no era from this timeline.
    for (int i = std::max(_eraIndexInTimeline, 0); i < static_cast<int>(startEras.size()); ++i)
        looped.insert(startEras[i]);
    for (int t = _timelineIndex + 1; t < DB_Timeline::CountEntities(); ++t)
        for (DB_Era* era : ErasOfTimeline(TimelineAt(t))) looped.insert(era);

    int reset = 0;
    DB_Tutorial::ForEachEntity([&](DB_Tutorial* tutorial) {
        // Permanent tutorials and those tied to no era keep their completed mark through the loop.
        if (tutorial->isPermanent() || tutorial->Era() == nullptr || looped.count(tutorial->Era()) == 0) return;
        // Only a step that was completed changes; the count names those.
        if (!tutorial->isCompleted()) return;
        tutorial->SetisCompleted(false);
        ++reset;
    });
    if (reset > 0)
        LogSystem::Log(LOG_KEY,
                       fmt::format("[ResetTutorialsForLoopEras] Reset isCompleted for {} tutorial(s).", reset));
}

// Empties the weapon in each row and keeps the rows themselves, in the permanent and the temporary
// inventory alike. It does not save; the era changes do that once the new position is set.
void LevelManager::ClearWeaponInventoryForNewEra() {
    DB_PlayerWeaponInventory::ForEachEntity([](DB_PlayerWeaponInventory* row) { row->SetWeapon(nullptr); });
    DB_PlayerWeaponInventoryTemporary::ForEachEntity(
        [](DB_PlayerWeaponInventoryTemporary* row) { row->SetWeapon(nullptr); });
    LogSystem::Log(LOG_KEY, "Cleared weapon inventory for new era transition");
}

// Does nothing when the row is missing, where Progress() would throw, and leaves saving to the
// caller.
void LevelManager::ResetIsShowedNextEraPopUpForEraTransition() {
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetIsShowedNextEraPopUp(false);
}

// Replays the same level, so no index moves and nothing is saved, but the attempt still counts as
// a level for the blessing. ReloadLevel does the same load without counting it.
void LevelManager::RetryLevel() {
    if (LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed) LiveOps::LiveOpsHooks::NotifyBlessingLevelProgressed();
    DOLoadLevel(false, -1, {}, false);
}

void LevelManager::ReloadLevel(std::function<void()> _onTransitionComplete) {
    DOLoadLevel(false, -1, std::move(_onTransitionComplete), false);
}

// The only reload here that chooses the main menu page; the others pass -1.
void LevelManager::ReloadStandardLevelAfterEvent(int returnPageIndex, std::function<void()> onTransitionComplete) {
    DOLoadLevel(false, returnPageIndex, std::move(onTransitionComplete), false);
}

void LevelManager::LoadEventLevel() { DOLoadEventLevelAsync().Forget(); }

// Follows the standard load under the same kind of cover, but shows no ad, builds the event's
// level and ends on the event hub with the main screen hidden. The token is again taken once, so
// disabling the manager stops this load too.
tasks::Task<> LevelManager::DOLoadEventLevelAsync() {
    const tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken{};
    try {
        SetGameState(GameManager::eGameState::Initializing);
        hasFinishedLevel = false;
        co_await TransitionAsync(true);
        token.ThrowIfCancellationRequested();
        co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        // Runs only after the cover is up and the delay has passed, so the troops do not disappear
        // in view; the clean-up follows once they are destroyed.
        Giant::GiantController::DestroyAllDroppedTroops();
        co_await CleanupMemoryAsync();
        token.ThrowIfCancellationRequested();
        if (const auto& hideHub = LiveOps::EventScreens::HideEventHub()) hideHub();
        // The event's level is built only in event mode with an active event.
        if (!LiveOps::LiveOpsHooks::BuildEventLevel || !LiveOps::LiveOpsHooks::BuildEventLevel()) {
            LogSystem::LogError(LOG_KEY, "Event level load failed: no active event level to build.");
            co_return;
        }
        if (const auto& reparent = ScreenHooks::ReparentRunScreenToMain()) reparent();
        if (LiveOps::LiveOpsHooks::ShowEventHub) LiveOps::LiveOpsHooks::ShowEventHub();
        if (const auto& hideMain = ScreenHooks::HideMainScreen()) hideMain();
        co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        // As for a standard level: the hub's state as the cover starts to lift, the load once it has.
        tasks::Task<> lifted = TransitionAsync(false);
        // The MainMenu state also stands for the event hub, even though the main screen itself is
        // hidden at this point.
        SetGameState(GameManager::eGameState::MainMenu);
        co_await lifted;
        token.ThrowIfCancellationRequested();
        // Carries the standard progress index, not one of the event. Unlike RaiseLevelEvent, this
        // throws when the progress row is missing, and the handler below logs it.
        Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(),
                                                   Core::EventPayload{{"LevelIndex", Progress().CurrentLevelIndex()}});
    } catch (const tasks::OperationCanceled&) {
    } catch (const std::exception& e) {
        LogSystem::LogError(LOG_KEY, std::string("Error in LoadEventLevel: ") + e.what());
    }
}

// Jumps to the next timeline from any era, skipping those left in the current one. At the last
// timeline it takes the same way out as LoadNextEra: the level loop, then the next level.
void LevelManager::TestLoadNextTimeline() {
    DB_PlayerProgress& progress = Progress();
    const int nextIndex = progress.CurrentTimelineIndex() + 1;
    if (nextIndex < DB_Timeline::CountEntities()) {
        const DB_Timeline* next = TimelineAt(nextIndex);
        if (next == nullptr) {
            engine::Debug::LogError(
                fmt::format("[TestLoadNextTimeline] Next timeline at index {} is null.", nextIndex));
            return;
        }
        if (ErasOfTimeline(next).empty()) {
            engine::Debug::LogError(
                fmt::format("[TestLoadNextTimeline] Next timeline (index {}) era list is empty.", nextIndex));
            return;
        }
        // Set only after the checks: the refusals above return without starting a load, and
        // nothing would take the game out of Initializing again.
        SetGameState(GameManager::eGameState::Initializing);
        AdvanceForNewEra();
        progress.SetActualLevelIndex(IntExtensions::NextSaturated(progress.ActualLevelIndex()));
        progress.SetCurrentLevelIndex(0);
        progress.SetActualTimelineIndex(IntExtensions::NextSaturated(progress.ActualTimelineIndex()));
        progress.SetCurrentTimelineIndex(nextIndex);
        progress.SetCurrentEraIndex(0);
        progress.SetIsShowedNextEraPopUp(false);
        // As in LoadNextEra, saved once the position is complete and before the load that reads
        // it.
        PlayerDataSo::SaveToFile();
        LogSystem::Log(LOG_KEY, fmt::format("[TestLoadNextTimeline] Transitioned to Timeline {} ({})", nextIndex + 1,
                                            next->name()));
        DOLoadLevel(false, -1, {}, false);
        return;
    }
    SetGameState(GameManager::eGameState::Initializing);
    LogSystem::Log(LOG_KEY, fmt::format("[TestLoadNextTimeline] At last timeline ({}). Trying level loop.",
                                        progress.CurrentTimelineIndex()));
    if (TryApplyLevelLoopAndLoad()) return;
    LogSystem::LogWarning(LOG_KEY,
                          "[TestLoadNextTimeline] Level loop not configured (GameSettings.LevelLoopStartIndex). "
                          "Loading next level instead.");
    // Passes true because, unlike LoadNextEra, nothing on this path has counted the level for the
    // blessing yet.
    LoadNextLevel(false, true);
}

}  // namespace Vexa::Game::Components::RunnerLevel
