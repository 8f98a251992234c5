/*
 * Carries a level from its build to its end. A load covers the screen, clears the old level's
 * troops, builds the level the progress row points at and lifts the cover; a start then resets the
 * run's tallies and column counts, and a finish cleans up, reports and shows the result. The
 * finish flag links the three: loads and starts clear it, and the first finish sets it, so a
 * repeated finish changes nothing. Loads run as forgotten coroutines that take their token from
 * cts when they begin, and disabling or destroying the manager cancels that token.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/EventManager.h"
#include "core/SaturatingCast.h"
#include "core/LogSystem.h"
#include "core/MemoryCleanupUtility.h"
#include "core/MemoryPressureGate.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ScreenHooks.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/SkillManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelProgressRules.h"
#include "game/track/GiantController.h"
#include "platform/engine/SceneManager.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/WhenAll.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/framework/widgets/AnalyticParams.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "data/events/eEventPassTrackerType.h"
#include "events/common/EventScreenHooks.h"
#include "events/common/LiveOpsHooks.h"

namespace Vexa::Game::Components::RunnerLevel {

using Core::Utilities::LogSystem;
using Managers::GameManager;

namespace {

// Without a GameManager the state change is dropped and the caller carries on.
void SetGameState(GameManager::eGameState state) {
    if (GameManager* game = GameManager::Instance()) game->GameState = state;
}

// Builds the level the progress points at; false, with the error logged, when nothing was built,
// so the load is not reported as done over an empty level.
bool BuildCurrentLevel() {
    LevelCreation::LevelCreator* creator = LevelCreation::LevelCreator::Instance();
    if (creator == nullptr) {
        LogSystem::LogError(LevelManager::LOG_KEY, "Level load failed: no LevelCreator in the scene.");
        return false;
    }
    if (!creator->Initialize()) {
        LogSystem::LogError(LevelManager::LOG_KEY,
                            "Level load failed: the current level could not be built; the main menu is not shown.");
        return false;
    }
    return true;
}

// A missing progress row counts as index 0, the same fallback RaiseLevelEvent uses, so the start
// and end analytics still get a number.
int CurrentProgressLevelIndex() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr ? progress->CurrentLevelIndex() : 0;
}

// The index is read when the event is raised. FinishLevel does not move the position itself, so
// its events carry the index of the level just played; LoadNextLevel and LoadNextEra move it on
// later.
void RaiseLevelEvent(DB_EventBus* key) {
    if (key == nullptr) return;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const Core::EventPayload payload{{"LevelIndex", progress != nullptr ? progress->CurrentLevelIndex() : 0}};
    Core::Managers::EventManager::TriggerEvent(key, payload);
}

// Hides the run screen and, when it has hidden, runs show; at once without a run screen.
void HideRunScreenThen(std::function<void()> show) {
    // The hook's result says whether the screen took over the callback. On false it is run here,
    // so a hook that returns true must call it itself, and one that returns false must not, or the
    // result screen would be shown never or twice.
    const auto& hide = ScreenHooks::HideRunScreen();
    if (!hide || !hide(show)) show();
}

}  // namespace

// Only the screen's callback holds the source, so a screen released before its animation ends
// abandons the wait (and frees the awaiting load) instead of keeping it alive.
tasks::Task<> LevelManager::TransitionAsync(bool show) {
    // This is a plain function and not a coroutine: the hook is called at once, before the caller
    // awaits the task. Both level loads rely on this to set the MainMenu state while the cover is
    // still lifting.
    tasks::CompletionSource<> done;
    const auto& transition = ScreenHooks::LevelTransition();
    if (!transition || !transition(show, [done]() mutable { done.TrySetResult(); })) done.TrySetResult();
    return done.Task();
}

// Each enable gets a new source, because a cancelled one stays cancelled and would stop every
// later load at its first check.
void LevelManager::OnEnable() {
    SingletonManager::OnEnable();
    ReplaceCancellation();
}

void LevelManager::OnDisable() {
    CancelAndDispose();
    SingletonManager::OnDisable();
}

// Often follows OnDisable, which has already emptied cts; CancelAndDispose then returns at once,
// so the second call does no harm.
void LevelManager::OnDestroy() {
    CancelAndDispose();
    SingletonManager::OnDestroy();
}

void LevelManager::ReplaceCancellation() {
    CancelAndDispose();
    cts = std::make_unique<tasks::CancellationTokenSource>();
}

// Cancel comes before Dispose, so that loads still holding a token see the cancellation at their
// next check. Leaving cts null afterwards is what makes a repeated call harmless.
void LevelManager::CancelAndDispose() {
    if (!cts) return;
    cts->Cancel();
    cts->Dispose();
    cts.reset();
}

// Polls once per frame, since the database may come up after this manager. Both the progress row
// and the timeline it points at must exist, because the level build depends on the current
// position.
engine::Routine LevelManager::DOInitialization() {
    int waitedFrames = 0;
    bool ready = false;
    // If the rows never appear, this makes 30 checks with a frame's wait after each, then leaves
    // the loop and tries the load anyway; BuildCurrentLevel logs the error if nothing can be
    // built.
    while (waitedFrames < StartupWaitFrames && !ready) {
        try {
            const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
            ready = progress != nullptr && DB_Timeline::GetEntity(progress->CurrentTimelineIndex()) != nullptr;
        } catch (const std::exception&) {
            ready = false;  // the database is not up yet
        }
        if (ready) break;
        ++waitedFrames;
        co_yield nullptr;
    }
    DOLoadLevel(true, -1, {}, false);
    LogSystem::Log(LOG_KEY, "Initialized");
    co_yield nullptr;
}

// The caller gets no result and no exception. Code that must run after the load has to be passed
// as _onTransitionComplete, which the first-init path does not call.
void LevelManager::DOLoadLevel(bool _firstInit, int _mainMenuPageIndex, std::function<void()> _onTransitionComplete,
                               bool _showInterstitial) {
    DOLoadLevelAsync(_firstInit, _mainMenuPageIndex, std::move(_onTransitionComplete), _showInterstitial).Forget();
}

// The parameters are taken by value because the coroutine keeps using them after its awaits, when
// the caller's own objects may be gone.
tasks::Task<> LevelManager::DOLoadLevelAsync(bool firstInit, int mainMenuPageIndex,
                                             std::function<void()> onTransitionComplete, bool showInterstitial) {
    // The token is taken once for the whole load. If the manager is disabled and enabled again
    // meanwhile, cts holds a new source, but this load still follows the old, cancelled one and
    // stops.
    const tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken{};
    try {
        SetGameState(GameManager::eGameState::Initializing);
        hasFinishedLevel = false;
        if (firstInit) {
            // The first build has no old level to hide or clear, so it skips the cover, the ad and
            // the clean-up. When it fails, the state stays at Initializing.
            if (!BuildCurrentLevel()) co_return;
            SetGameState(GameManager::eGameState::MainMenu);
            co_return;
        }

        // The cover has to be up before anything below runs, or the player would see the old
        // troops vanish and the level being swapped.
        co_await TransitionAsync(true);
        // TransitionAsync takes no token, so a cancellation during the animation is noticed only
        // by this check. The same holds for the clean-up below.
        token.ThrowIfCancellationRequested();
        // The wait is entered only when the caller asked for an ad and the ad manager reports that
        // it showed one; otherwise the load goes straight on.
        if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
            showInterstitial && ads != nullptr && ads->ShowInterstitialAd("level_complete", false))
            co_await WaitForHeavyMemoryWorkUnblockedAsync();
        token.ThrowIfCancellationRequested();

        // The dropped troops go first, so that they are already destroyed when the memory clean-up
        // runs.
        Giant::GiantController::DestroyAllDroppedTroops();
        co_await CleanupMemoryAsync();
        token.ThrowIfCancellationRequested();
        // A card that lapsed while the game ran gives its regeneration back before the build.
        if (LiveOps::LiveOpsHooks::LevelLoadCardChecks) LiveOps::LiveOpsHooks::LevelLoadCardChecks();
        // A failed build ends the load here: the main screen is not shown, OnLevelLoad is not
        // raised and onTransitionComplete is not called.
        if (!BuildCurrentLevel()) co_return;
        if (const auto& hideHub = LiveOps::EventScreens::HideEventHub()) hideHub();
        if (const auto& reparent = ScreenHooks::ReparentRunScreenToMain()) reparent();
        // The page index is passed through unchanged. Ordinary loads give -1;
        // ReloadStandardLevelAfterEvent gives the page to return to.
        if (const auto& showMain = ScreenHooks::ShowMainScreenAtPage()) showMain(mainMenuPageIndex);

        co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        // The main menu is up as the cover starts to lift; the level is loaded once it has.
        tasks::Task<> hidden = TransitionAsync(false);
        SetGameState(GameManager::eGameState::MainMenu);
        co_await hidden;
        token.ThrowIfCancellationRequested();

        RaiseLevelEvent(DB_EventBus::E_OnLevelLoad());
        if (onTransitionComplete) onTransitionComplete();
    } catch (const tasks::OperationCanceled&) {
        // a disabled manager stops its load where it is
    } catch (const std::exception& e) {
        // Also catches what a hook or onTransitionComplete throws; the task is forgotten, so no
        // awaiter could receive it.
        LogSystem::LogError(LOG_KEY, std::string("Error in DOLoadLevel: ") + e.what());
    }
}

namespace {

// The current level's end, looked up without a log when the level has none.
LevelEnd::LevelEndController* CurrentLevelEnd() {
    return engine::SceneManager::FindFirstObjectByType<LevelEnd::LevelEndController>();
}

}  // namespace

tasks::Task<> LevelManager::CleanupMemoryAsync() { co_await Core::Managers::MemoryCleanupUtility::CleanupAsync(); }

// Returns at once when the gate is open, so the usual load pays no extra frame here.
tasks::Task<> LevelManager::WaitForHeavyMemoryWorkUnblockedAsync() {
    if (!Core::Managers::MemoryPressureGate::BlocksLevelTransition()) co_return;
    LogSystem::Log(LOG_KEY, "Deferring level load until fullscreen ad clears.");
    const tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken{};
    // The result is the index of the task that ended first: 0 when the gate opened, 1 when the
    // 2000 ms delay ran out. A timeout only logs a warning and the load proceeds, so an ad that
    // never reports its end cannot hold the level back for good.
    const int winner = co_await tasks::WhenAny(
        tasks::WaitUntil([] { return !Core::Managers::MemoryPressureGate::BlocksLevelTransition(); },
                         tasks::ePlayerLoopTiming::Update, token),
        tasks::Delay(LevelTransitionGateTimeoutMs, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                     token));
    if (winner == 1) LogSystem::LogWarning(LOG_KEY, "Level transition gate timed out; proceeding despite ad state.");
}

void LevelManager::StartLevel() { StartLevelInternal(true); }

// Differs from StartLevel only in spending no Energy.
void LevelManager::StartEventLevel() { StartLevelInternal(false); }

void LevelManager::StartLevelInternal(bool spendEnergy) {
    // Loads clear this too, but a run can also start on a level that was not rebuilt, and its
    // finish must be accepted.
    hasFinishedLevel = false;
    currentLevelTotalGainedCash = 0;
    currentLevelTotalGainedCoin = 0;
    currentLevelTotalGainedGem = 0;
    currentLevelTotalGainedGold = 0;
    // Kept as the baseline for GetLevelTotalGainedPrestigeCurrency, since prestige currency has no
    // tally of its own. With 40 pending here and 55 later, the run has gained 15.
    levelStartPendingPrestigeCurrency =
        Managers::PrestigeManager::Instance() ? Managers::PrestigeManager::Instance()->GetPendingPrestigeCurrency() : 0;
    // Zeroed first so that a level without an end controller does not inherit the previous level's
    // counts.
    totalColumnSlots = 0;
    initialRemainingColumns = 0;
    if (const LevelEnd::LevelEndController* levelEnd = CurrentLevelEnd()) {
        totalColumnSlots = levelEnd->GetTotalColumnSlots();
        initialRemainingColumns = levelEnd->CountRemainingColumns();
    }

    if (Managers::AnalyticManager* analytics = Managers::AnalyticManager::Instance())
        analytics->LevelStarted(CurrentProgressLevelIndex(), nullptr);

    // Play shows the run screen before the start; a start from elsewhere shows it here.
    if (const auto& showRun = ScreenHooks::ShowRunScreen()) showRun();
    // The state is set before the event is raised, so a listener that reads it already finds the
    // run in progress.
    SetGameState(GameManager::eGameState::Game);
    RaiseLevelEvent(DB_EventBus::E_OnLevelStart());
    if (spendEnergy) {
        if (Managers::WalletManager* wallet = Managers::WalletManager::Instance())
            wallet->SpendBalance(DB_Currency::E_Energy(), 1, "level_start", "level_start", nullptr);
        else LogSystem::LogWarning(LOG_KEY, "No wallet: the level start spent no Energy.");
    }
    // A running diamond card pays at every level start.
    if (LiveOps::LiveOpsHooks::LevelStartCardRewards) LiveOps::LiveOpsHooks::LevelStartCardRewards();
    if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
        ads != nullptr && !ads->IsRewardedAdReady())
        ads->PreloadRewardedAd();
}

// The steps depend on their order: the clean-up raises OnLevelFinish first, a win then saves its
// columns and computes the progress values, the analytics read those values, and the fail or
// complete event and its screen come last.
void LevelManager::FinishLevel(eFinishState _finishState, bool _isPortalFinish) {
    if (hasFinishedLevel) {
        LogSystem::LogWarning(LOG_KEY, "FinishLevel called again for the same level; ignored.");
        return;
    }
    // Set before any event is raised, so a listener that calls FinishLevel again is turned away by
    // the check above.
    hasFinishedLevel = true;
    // An event level ends on its own screens: no columns, no analytics level end.
    if (LiveOps::LiveOpsHooks::InEventMode()) {
        // _isPortalFinish is ignored in event mode: an event level does not lead to a new era, and
        // its skills and troops are all cleared.
        shouldLoadNextEra = false;
        TriggerLevelFinishCleanup(true);
        const bool win = _finishState == eFinishState::Win;
        // win is captured by value because the callback may run after this function has returned.
        HideRunScreenThen([win] {
            if (LiveOps::LiveOpsHooks::ShowEventOutcome) LiveOps::LiveOpsHooks::ShowEventOutcome(win);
        });
        return;
    }
    shouldLoadNextEra = _isPortalFinish;
    // A portal finish clears the skills but leaves the troops in place; an ordinary finish clears
    // both.
    TriggerLevelFinishCleanup(!_isPortalFinish);

    // Only a win stores the state of the columns. A loss leaves the saved states and the progress
    // values as they were.
    if (_finishState == eFinishState::Win)
        if (LevelEnd::LevelEndController* levelEnd = CurrentLevelEnd()) {
            // The count must be taken before CalculateProgressBarValues, which reads it for the
            // target value.
            currentRemainingColumns = levelEnd->CountRemainingColumns();
            levelEnd->SaveColumnStates();
            Core::Data::PlayerDataSo::SaveToFile();
            CalculateProgressBarValues();
        }

    if (Managers::AnalyticManager* analytics = Managers::AnalyticManager::Instance()) {
        const Data::Local::Analytic::AnalyticParams params = LevelEndAnalyticParams(_finishState, _isPortalFinish);
        analytics->LevelFinished(_finishState, CurrentProgressLevelIndex(), &params);
    }

    switch (_finishState) {
        case eFinishState::Lose:
            RaiseLevelEvent(DB_EventBus::E_OnLevelFail());
            HideRunScreenThen([] {
                if (const auto& showFail = ScreenHooks::ShowFailScreen()) showFail();
            });
            break;
        case eFinishState::Win: {
            RaiseLevelEvent(DB_EventBus::E_OnLevelComplete());
            // Copied out of the member, because an era load may clear shouldLoadNextEra before the
            // run screen has finished hiding.
            const bool eraComplete = shouldLoadNextEra;
            HideRunScreenThen([eraComplete] {
                const auto& showResult =
                    eraComplete ? ScreenHooks::ShowEraCompleteScreen() : ScreenHooks::ShowCompleteScreen();
                if (showResult) showResult();
            });
            break;
        }
        // None still gets the clean-up and the analytics above, but raises neither the fail nor
        // the complete event and leaves the run screen up.
        case eFinishState::None: break;
    }
}

// The level end's analytics: the last obstacle, the play time, the era progress and whether
// the run moves on to a new era or timeline.
Data::Local::Analytic::AnalyticParams LevelManager::LevelEndAnalyticParams(eFinishState _finishState,
                                                                           bool _isPortalFinish) const {
    // True only for a portal finish in the timeline's last era: with 5 eras, era index 4 gives
    // true and 3 gives false. The empty check matters because a size of 0 would make the limit -1,
    // which index 0 would pass.
    bool timelineTransition = false;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (_isPortalFinish && progress != nullptr)
        if (const DB_Timeline* timeline = Core::Data::TimelineAt(progress->CurrentTimelineIndex())) {
            const auto eras = Core::Data::ErasOfTimeline(timeline);
            timelineTransition = !eras.empty() && progress->CurrentEraIndex() >= static_cast<int>(eras.size()) - 1;
        }
    // Rounded to a whole number and held within 0 to 100. With the default rounding mode halves go
    // to the even neighbour, so 62.5 reports 62 and 63.5 reports 64. Other finishes report 0,
    // since the stored value is not recomputed for them and may belong to an earlier win.
    const int eraProgression = _finishState == eFinishState::Win
                                   ? std::clamp(static_cast<int>(std::nearbyint(progressBarTargetProgress)), 0, 100)
                                   : 0;
    auto params = Data::Local::Analytic::AnalyticParams::New();
    // A looped column's health or a long play time past the int range reports the largest int.
    using Core::Utilities::TruncateSaturated;
    params.Set("last_obstacle_initial_health", TruncateSaturated<int>(lastObstacleInitialHealth))
        .Set("last_obstacle_row_index", lastObstacleRowIndex)
        .Set("levelPlayTime", progress != nullptr ? TruncateSaturated<int>(progress->PlayTimeMinute()) : 0)
        .Set("era_progression", eraProgression)
        .Set("era_transition", _isPortalFinish)
        .Set("timeline_transition", timelineTransition);
    return params;
}

void LevelManager::TriggerLevelFinishCleanup(bool _clearSkillsAndTroops) {
    if (auto* incremental = StatsIncremental::IncrementalManager::TryGetInstance()) incremental->ClearTemporaryXP();
    if (auto* skills = Managers::SkillManager::TryGetInstance()) {
        if (_clearSkillsAndTroops) skills->ClearAllSkills();
        else skills->ClearAllSkillsWithoutRemovingTroops();
    }
    // Raised last, so listeners find the temporary XP and the skills already cleared.
    RaiseLevelEvent(DB_EventBus::E_OnLevelFinish());
}

// Gold on the rails also moves the event pass on.
void LevelManager::AddLevelGainedGold(std::int64_t _amount) {
    AddToTally(currentLevelTotalGainedGold, _amount);
    // Only gains count for the event pass: an amount of -5 lowers the tally but takes no step back
    // in the pass.
    if (_amount > 0)
        LiveOps::LiveOpsHooks::EventPassStep(static_cast<int>(eEventPassTrackerType::GoldCollected), _amount);
}

// The difference from the baseline taken at the run's start, so it goes negative if the pending
// amount drops below that baseline during the run.
std::int64_t LevelManager::GetLevelTotalGainedPrestigeCurrency() const {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return (prestige ? prestige->GetPendingPrestigeCurrency() : 0) - levelStartPendingPrestigeCurrency;
}

// Goes through pointers so that the members themselves change: 120 becomes 240. Nothing remembers
// that the doubling took place, so a second call doubles again. The prestige gain is computed and
// not tallied, so it stays as it is.
void LevelManager::DoubleLevelRewards() {
    for (engine::Transient<std::int64_t>* tally : {&currentLevelTotalGainedCash, &currentLevelTotalGainedCoin,
                                                   &currentLevelTotalGainedGem, &currentLevelTotalGainedGold})
        AddToTally(*tally, *tally);
}

float LevelManager::GetColumnValue() const { return LevelProgressRules::ColumnValue(totalColumnSlots); }

// Both values use the same slot total and differ only in the remaining count: the one from the
// run's start for the start value, the one taken at the win for the target. The counts must
// therefore be up to date before this call.
void LevelManager::CalculateProgressBarValues() {
    progressBarTargetProgress = LevelProgressRules::Progress(totalColumnSlots, currentRemainingColumns);
    progressBarStartProgress = LevelProgressRules::Progress(totalColumnSlots, initialRemainingColumns);
}

}  // namespace Vexa::Game::Components::RunnerLevel
