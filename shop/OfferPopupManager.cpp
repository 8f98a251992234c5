/*
 * Turns a level load into a run of offer popups. HandleOnLevelLoad passes each settings row to
 * TryEnqueue, which queues the due ones, then starts DOProcessQueue. That task waits until nothing
 * blocks, tests the row again and hands it to DOShowPopup, which waits for the hide and records
 * the showing. The row id sets mirror the queue and must change together with it. The start-up
 * replay and force-unlock flags are static, so they outlive an instance and are put back by a
 * reset hook.
 */
#include "shop/OfferPopupManager.h"

#include <algorithm>
#include <any>
#include <cstdint>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "events/common/LiveOpsHooks.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"
#include "game/boot/PlayerDataSo.h"
#include "game/level/LevelCreator.h"
#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/tasks/FrameAwaitables.h"
#include "shop/SpecialOfferRules.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "game/boot/ScreenHooks.h"
#include "shop/ShopScreenHooks.h"
#include "ui/framework/UIElement.h"

namespace Vexa::Game::Managers::OfferPopup {

using Components::Shop::SpecialOffer::SpecialOfferRules;
using Core::Utilities::LogSystem;

namespace {

// For log texts only. A value outside the listed cases, such as one cast from bad data, gives
// "Unknown".
const char* TypeName(eOfferPopupType type) {
    switch (type) {
        case eOfferPopupType::VIPOffer: return "VIPOffer";
        case eOfferPopupType::EraOffer: return "EraOffer";
        case eOfferPopupType::NoAds: return "NoAds";
        case eOfferPopupType::OnePlusOneOffer: return "OnePlusOneOffer";
        case eOfferPopupType::PetOffer: return "PetOffer";
        case eOfferPopupType::SpecialOffer: return "SpecialOffer";
        case eOfferPopupType::EventPass: return "EventPass";
    }
    return "Unknown";
}

const DB_Era* CurrentEraOf(const DB_PlayerProgress* progress) {
    // The pointer form of any_cast returns null instead of throwing when the value is empty or
    // holds another type. The match is exact, so the column must hold a non-const DB_Era*.
    const std::any value = progress->CurrentEra();
    if (const auto* era = std::any_cast<DB_Era*>(&value)) return *era;
    return nullptr;
}

// The layout row of the level being played, by the shared level-to-layout rule.
const DB_LevelPrefab* CurrentLevelPrefab(const DB_PlayerProgress* progress) {
    const DB_Era* era = CurrentEraOf(progress);
    if (era == nullptr) return nullptr;
    const auto levels = era->LevelPrefab();
    if (levels.empty()) return nullptr;
    const int index = Components::RunnerLevel::LevelCreation::LevelCreator::LoopedLayoutIndex(
        progress->CurrentLevelIndex(), era->LevelLoopIndex(), static_cast<int>(levels.size()));
    // The index comes from a shared rule, so it is checked before use; outside the list the level
    // counts as having no layout.
    return index >= 0 && index < static_cast<int>(levels.size()) ? levels[index] : nullptr;
}

}  // namespace

engine::Event<>& OfferPopupManager::OnForceUnlockChanged() {
    static engine::Event<>& changed = engine::ProcessState::Make<engine::Event<>>();
    // The static initialiser registers the reset hook once, on the first call. The hook drops the
    // listeners and restores the flags, so neither carries over into the next program run.
    static const bool hooked = [] {
        engine::App::AddResetHook([] {
            changed.Clear();
            ResetStatics();
        });
        return true;
    }();
    (void)hooked;
    return changed;
}

void OfferPopupManager::ResetStatics() {
    // After a reset, the next level load that is not postponed gets the start-up replay again.
    startupReplayPendingThisSession = true;
    forceUnlockAllOffers = false;
}

void OfferPopupManager::Verbose(const std::string& message) const {
    if (verboseLogging) LogSystem::Log(LOG_KEY, message);
}

// Life cycle.

engine::Routine OfferPopupManager::DOInitialization() {
    if (!isInitialized) {
        Subscribe(true);
        isInitialized = true;
        LogSystem::Log(LOG_KEY, "Initialized.");
    }
    // Yields once even when there was nothing to do; the yield is also what makes this function a
    // coroutine.
    co_yield nullptr;
}

void OfferPopupManager::Subscribe(bool on) {
    DB_EventBus* key = DB_EventBus::E_OnLevelLoad();
    // Leaves the flag unchanged when the event row or the event manager is missing, so a later
    // call can still subscribe.
    if (key == nullptr || Core::Managers::EventManager::Instance() == nullptr) return;
    // The flag makes repeated calls harmless: OnEnable and DOInitialization may both ask, in
    // either order, and only one listener exists. A second one would handle each load twice.
    if (on && !levelLoadSubscribed) {
        levelLoadListening = Core::Managers::EventManager::Listen(
            key, [this](const Core::EventPayload* payload) { HandleOnLevelLoad(payload); });
        levelLoadSubscribed = true;
    } else if (!on && levelLoadSubscribed) {
        levelLoadListening.Reset();
        levelLoadSubscribed = false;
    }
}

void OfferPopupManager::OnEnable() {
    static const bool hooked = [] {
        // OnForceUnlockChanged registers the same reset through its own hook, but only if it is
        // ever called. Running both only assigns the same values twice.
        engine::App::AddResetHook(&OfferPopupManager::ResetStatics);
        return true;
    }();
    (void)hooked;
    Subscribe(true);
}

void OfferPopupManager::OnDisable() {
    Subscribe(false);
    DetachCurrentHandler();
}

void OfferPopupManager::OnDestroy() {
    OnDisable();
    // Ends whichever wait the queue task is in. The cancellation is caught in DOProcessQueue, so
    // rows still queued are simply not shown.
    destroyCts.Cancel();
}

void OfferPopupManager::DetachCurrentHandler() { currentHideCompleteHandler.Reset(); }

// Level loads.

bool OfferPopupManager::IsPostponeLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return false;
    // Either index at 0 postpones: the very first level of all, or the first level after the
    // current index has started over, for example actual level 40 with current level 0.
    if (progress->ActualLevelIndex() == 0 || progress->CurrentLevelIndex() == 0) return true;
    if (const DB_LevelPrefab* level = CurrentLevelPrefab(progress)) {
        // Only a tutorial that is not completed and is tied to this level's layout row postpones;
        // once it is completed the same layout no longer does.
        const bool tutorial = DB_Tutorial::FindEntity([level](DB_Tutorial* row) {
                                  return !row->isCompleted() && row->Level() != nullptr && row->Level()->Equals(level);
                              }) != nullptr;
        if (tutorial) return true;
    }
    // The hook is optional; unset, it counts as no tutorial pending.
    if (const auto& pending = ScreenHooks::TutorialPending(); pending && pending()) return true;
    return HasPendingPrestigeTutorial();
}

bool OfferPopupManager::HasPendingPrestigeTutorial() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return (progress != nullptr && progress->PrestigeUpgraded()) ||
           PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad();
}

void OfferPopupManager::HandleOnLevelLoad(const Core::EventPayload*) {
    // Returns before the replay flag is cleared, so a postponed first load passes the start-up
    // replay on to the next load.
    if (IsPostponeLevel()) {
        Verbose("Current level is a tutorial / first-of-era. Postponing popup evaluation.");
        return;
    }
    DB_OfferPopupSettings::ForEachEntity([this](DB_OfferPopupSettings* row) { TryEnqueue(row); });
    // Cleared only after all rows have been tested, because TryEnqueue reads it for each of them.
    startupReplayPendingThisSession = false;
    // If a queue task is already running, this call returns at once and the running loop picks up
    // the new rows.
    DOProcessQueue(destroyCts.Token()).Forget();
}

void OfferPopupManager::TryEnqueue(DB_OfferPopupSettings* row) {
    // A row waits in the queue at most once, and the row on screen is not queued behind itself,
    // even when levels load while a popup stays open.
    if (enqueuedRowIds.count(row->Id()) > 0) return;
    if (currentlyShowingRow != nullptr && currentlyShowingRow->Id() == row->Id()) return;
    bool replay = false;
    // On the first evaluated load a row may qualify without its repeat period having passed. With
    // trigger level 5, repeat period 10 and a last showing at 12, level 14 fails ShouldShow (2 <
    // 10) but passes as a replay.
    if (startupReplayPendingThisSession) {
        replay = QualifiesStartupReplayRow(row);
        if (!replay && !ShouldShow(row)) return;
        // Remembers the reason for queueing, so that DOProcessQueue skips the ShouldShow test this
        // row would fail.
        if (replay) startupReplayEnqueueRowIds.insert(row->Id());
    } else if (!ShouldShow(row)) {
        return;
    }
    pendingQueue.push_back(row);
    enqueuedRowIds.insert(row->Id());
    Verbose(fmt::format("Enqueued '{0}' (PopupType={1}){2}.", row->name(), TypeName(row->PopupType()),
                        replay ? " [startup replay]" : ""));
}

// Row tests.

bool OfferPopupManager::PassesForceUnlockPreconditions(DB_OfferPopupSettings* row) {
    // These conditions hold even under force-unlock: a null or disabled row, bought no-ads and a
    // special offer outside its schedule stay out.
    if (row == nullptr || !row->IsEnabled()) return false;
    if (row->PopupType() == eOfferPopupType::NoAds && IsNoAdsPurchased()) return false;
    if (row->PopupType() == eOfferPopupType::SpecialOffer) return IsSpecialOfferSchedulable();
    return true;
}

bool OfferPopupManager::IsNoAdsPurchased() {
    const DB_ShopNoAds* row = DB_ShopNoAds::E_Default();
    return row != nullptr && row->IsActive();
}

bool OfferPopupManager::IsSpecialOfferSchedulable() {
    DB_SpecialOfferSettings* settings = DB_SpecialOfferSettings::E_Default();
    if (settings == nullptr || !settings->Enabled()) return false;
    // Must run before the question below, which would otherwise judge an outdated state. It also
    // means that testing a special offer row with ShouldShow is not a pure query.
    SpecialOfferRules::RefreshLifecycle(settings);
    return SpecialOfferRules::IsOfferButtonAllowed(settings);
}

bool OfferPopupManager::IsUnlockedForCurrentEra(const DB_OfferPopupSettings* row) {
    const DB_Era* unlock = row->UnlockTimeline();
    // No unlock era means unlocked from the start, whereas missing progress or an unknown current
    // era means locked.
    if (unlock == nullptr) return true;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return false;
    const DB_Era* current = CurrentEraOf(progress);
    // Eras are compared by table position: with the unlock era at row 2, current rows 2 and 3 pass
    // and row 1 does not. Reordering the era table therefore changes what is unlocked.
    return current != nullptr && current->RowIndex() >= unlock->RowIndex();
}

bool OfferPopupManager::PassesOfferRowPreconditions(DB_OfferPopupSettings* row) {
    return PassesForceUnlockPreconditions(row) && IsUnlockedForCurrentEra(row);
}

bool OfferPopupManager::ShouldShow(DB_OfferPopupSettings* row) const {
    // Force-unlock skips the unlock era, the trigger level and the repeat period.
    if (forceUnlockAllOffers) return PassesForceUnlockPreconditions(row);
    if (!PassesOfferRowPreconditions(row)) return false;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return false;
    const int level = progress->ActualLevelIndex();
    // With TriggerLevel 5 and LoopLevel 10, the first showing is due from level 5. If it happens
    // at 7, the next is due from 17 (17 - 7 >= 10). A LoopLevel of 0 or less means one showing
    // only.
    if (!row->HasBeenShown()) return level >= row->TriggerLevel();
    // In 64 bits: a saved level at the top less a negative last showing must not wrap below 0.
    return row->LoopLevel() > 0 && static_cast<std::int64_t>(level) - row->LastShownActualLevel() >= row->LoopLevel();
}

bool OfferPopupManager::QualifiesStartupReplayRow(DB_OfferPopupSettings* row) {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Needs an earlier showing, so a row never shown goes through ShouldShow instead. LoopLevel
    // plays no part here.
    return PassesOfferRowPreconditions(row) && row->HasBeenShown() && row->IsShowOnStart() && progress != nullptr &&
           progress->ActualLevelIndex() >= row->TriggerLevel();
}

bool OfferPopupManager::IsUnlockedForHubAccess(eOfferPopupType popupType) {
    const auto rows = DB_OfferPopupSettings::FindEntities(
        [popupType](DB_OfferPopupSettings* r) { return r->PopupType() == popupType; });
    // Without a row for the type the answer is no, even under force-unlock.
    if (rows.empty()) return false;
    if (forceUnlockAllOffers)
        return std::any_of(rows.begin(), rows.end(),
                           [](DB_OfferPopupSettings* r) { return PassesForceUnlockPreconditions(r); });
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return false;
    return std::any_of(rows.begin(), rows.end(), [progress](DB_OfferPopupSettings* r) {
        // Looser than ShouldShow: earlier showings and the repeat period do not count, so access
        // stays open between two popups.
        return r->IsEnabled() && IsUnlockedForCurrentEra(r) && r->TriggerLevel() <= progress->ActualLevelIndex();
    });
}

// The queue.

OfferPopupManager::UIElement* OfferPopupManager::ResolvePopup(eOfferPopupType type) const {
    // The first binding of a type wins; later ones for the same type are never reached.
    for (const PopupBinding& binding : popupBindings)
        if (binding.Type == type) return binding.Popup.get();
    return nullptr;
}

OfferPopupManager::UIElement* OfferPopupManager::ResolvePopupForRow(const DB_OfferPopupSettings* row) const {
    return row != nullptr ? ResolvePopup(row->PopupType()) : nullptr;
}

bool OfferPopupManager::IsAnyBlockingPopupVisible() const {
    // Covers the time in which DOShowPopup is busy; the call below asks the shop screens about
    // offer popups, including ones this queue did not open.
    if (isShowing) return true;
    return Components::Shop::Screens::IsOfferPopupVisible();
}

tasks::Task<> OfferPopupManager::DOProcessQueue(tasks::CancellationToken token) {
    if (isProcessing) co_return;
    isProcessing = true;
    // The destructor clears the flag on every way out, exceptions included. Left set, it would
    // stop all later queue runs.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{isProcessing};
    try {
        while (!pendingQueue.empty()) {
            co_await tasks::WaitUntil([this] { return !IsAnyBlockingPopupVisible(); }, tasks::ePlayerLoopTiming::Update,
                                      token);
            // Checked again because the wait may have lasted many frames, during which the queue
            // can change.
            if (pendingQueue.empty()) break;
            DB_OfferPopupSettings* row = pendingQueue.front();
            pendingQueue.pop_front();
            enqueuedRowIds.erase(row->Id());
            const bool replay = startupReplayEnqueueRowIds.erase(row->Id()) > 0;
            // Tested again at the moment of showing: since queueing, levels may have passed,
            // no-ads may have been bought or the special offer may have closed. Replay rows are
            // exempt.
            if (!replay && !ShouldShow(row)) continue;
            UIElement* popup = ResolvePopupForRow(row);
            if (popup == nullptr) {
                LogSystem::LogWarning(LOG_KEY, fmt::format("No binding found for PopupType '{0}'. Row '{1}' skipped.",
                                                           TypeName(row->PopupType()), row->name()));
                // The row is dropped without being marked as shown, so the next level load
                // considers it again.
                continue;
            }
            co_await DOShowPopup(popup, row, token);
        }
    } catch (const tasks::OperationCanceled&) {}
}

tasks::Task<> OfferPopupManager::DOShowPopup(UIElement* popup, DB_OfferPopupSettings* row,
                                             tasks::CancellationToken token) {
    isShowing = true;
    currentlyShowingPopup = popup;
    currentlyShowingRow = row;
    // Shared between the hide handler and the wait below, so the flag lives as long as either of
    // them needs it.
    auto hidden = std::make_shared<bool>(false);
    // Subscribed before Show, so a hide that completes during Show is not missed.
    currentHideCompleteHandler = popup->ActionHideComplete.SubscribeScoped([hidden] { *hidden = true; });
    Verbose(fmt::format("Showing '{0}' (PopupType={1}).", row->name(), TypeName(row->PopupType())));
    if (row->PopupType() == eOfferPopupType::EventPass && Game::LiveOps::LiveOpsHooks::ActivateEventPassFromIntro)
        Game::LiveOps::LiveOpsHooks::ActivateEventPassFromIntro(false);
    popup->Show(true);
    const auto& notBegun = Components::Shop::Screens::SpecialOfferNotBegun();
    // A special offer that did not open will never report a hide, and waiting for it would block
    // the queue for good. The row stays unmarked and can come up again.
    if (row->PopupType() == eOfferPopupType::SpecialOffer && notBegun && notBegun(popup)) {
        Verbose("Special offer '" + row->name() +
                "' did not open (inactive offer window or rules); scheduler state not updated.");
        DetachCurrentHandler();
    } else {
        try {
            const auto hideCompleted = [hidden] { return *hidden; };  // named: see tasks/Task.h
            co_await tasks::WaitUntil(hideCompleted, tasks::ePlayerLoopTiming::Update, token);
        } catch (const tasks::OperationCanceled&) {
            // The state is cleared by hand before rethrowing, since the lines at the end are
            // skipped. The rethrow ends the queue loop, and the row is not recorded as shown.
            DetachCurrentHandler();
            isShowing = false;
            currentlyShowingRow = nullptr;
            throw;
        }
        DetachCurrentHandler();
        // Showings under force-unlock leave no trace, so the normal schedule continues where it
        // was once the switch is off.
        if (!forceUnlockAllOffers) {
            row->SetHasBeenShown(true);
            // Takes the level at the time of hiding. A replay also moves it: replayed at 14 with a
            // repeat period of 10, the row is next due at 24.
            if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
                row->SetLastShownActualLevel(progress->ActualLevelIndex());
            Core::Data::PlayerDataSo::SaveToFile();
        }
    }
    currentlyShowingPopup = nullptr;
    currentlyShowingRow = nullptr;
    isShowing = false;
}

// Tools.

void OfferPopupManager::SetForceUnlockAllOffers(bool enabled) {
    // Set before the event is raised, so listeners that read ForceUnlockAllOffers see the new
    // value. Nothing is queued here; popups wait for the next level load.
    forceUnlockAllOffers = enabled;
    OnForceUnlockChanged().Invoke();
    LogSystem::Log(LOG_KEY,
                   enabled ? "Force-unlock ON — offer popups + Funds/GameSpeed hub buttons unlock on next level load."
                           : "Force-unlock OFF — normal schedule / unlock flags restored.");
}

void OfferPopupManager::ResetAllRowState() {
    if (DB_OfferPopupSettings::CountEntities() == 0) return;
    DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* row) {
        // With HasBeenShown false only the trigger level counts, so -1 is a mere placeholder until
        // the next showing overwrites it.
        row->SetHasBeenShown(false);
        row->SetLastShownActualLevel(-1);
    });
    Core::Data::PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, "All row state reset.");
}

}  // namespace Vexa::Game::Managers::OfferPopup
