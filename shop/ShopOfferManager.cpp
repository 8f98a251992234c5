/*
 * Drives the timed offers from a single cancellable loop: while CanRun holds, DOPass walks the
 * offer rows about once a second, ends the runs that are due and starts those whose next start has
 * come. OnEnable creates the token source the loop needs, so DOInitialization has to come after
 * it; without a source DOStartOfferLoop does nothing. The state of a run lives in the offer row,
 * while the manager keeps only the token source and the running flag. DOStartOffer and EndOffer
 * change the row first and then raise the event with the row under "offer".
 */
#include "shop/ShopOfferManager.h"

#include <any>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopOffer.h"
#include "game/boot/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/tasks/FrameAwaitables.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "game/boot/ScreenHooks.h"
#include "shop/ShopScreenHooks.h"

namespace Vexa::Game::Components::Shop::BundleOffer {

using Core::Utilities::LogSystem;

namespace {

// A value that holds no DateTime becomes MaxValue, which in DOPass means neither a start that is
// due nor an end that has passed. The pointer form of any_cast gives null on a mismatch instead of
// throwing.
engine::DateTime TimeField(const std::any& value) {
    if (const auto* time = std::any_cast<engine::DateTime>(&value)) return WholeSeconds(*time);
    return engine::DateTime::MaxValue;
}

// The trigger level must lie strictly ahead: level 5 qualifies at index 4 but not at index 5.
// Without a progress row no offer qualifies, so a pass then ends the runs still active.
bool IsCandidate(const DB_ShopOffer* offer, const DB_PlayerProgress* progress) {
    return offer->IsEnabled() && !offer->IsPurchased() && progress != nullptr &&
           offer->TriggerLevel() > progress->CurrentLevelIndex();
}

}  // namespace

void ShopOfferManager::OnEnable() {
    // A source left from an earlier enable is cancelled before emplace replaces it, so a loop
    // holding its token is told to stop.
    if (cts) cts->Cancel();
    cts.emplace();
}

void ShopOfferManager::OnDisable() {
    // OnDestroy comes through here as well; after the reset a second call finds no source and
    // skips this block. The empty source also keeps DOStartOfferLoop from starting until the next
    // enable.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
    loopRunning = false;
}

void ShopOfferManager::OnDestroy() { OnDisable(); }

engine::Routine ShopOfferManager::DOInitialization() {
    // The loop is started here, as the shop starts its repurchase loop: without it no timed
    // offer would ever appear.
    DOStartOfferLoop();
    // The loop runs detached, so the start-up chain waits for this yield only and not for an offer
    // or its popup.
    co_yield nullptr;
}

void ShopOfferManager::DOStartOfferLoop() {
    // The flag is set before the loop is called, so a repeated start returns here instead of
    // running two loops over the same rows.
    if (loopRunning || !cts) return;
    loopRunning = true;
    DOOfferLoop(cts->Token()).Forget();
}

bool ShopOfferManager::CanRun() {
    const auto* game = Managers::GameManager::TryGetInstance();
    // An empty slot counts as not being on the main page, so it is tested before it is called.
    const auto& onMainPage = ::Vexa::Game::ScreenHooks::MainScreenOnMainPage();
    // A prestige's presentation comes first, as it does for the scheduled offer popups.
    return game != nullptr && game->GameState == Managers::GameManager::eGameState::MainMenu && onMainPage &&
           onMainPage() && !Screens::IsOfferPopupVisible() &&
           !Managers::OfferPopup::OfferPopupManager::HasPendingPrestigeTutorial();
}

// The token is taken by value: the coroutine keeps its own copy, which stays usable after
// OnDisable resets the source.
tasks::Task<> ShopOfferManager::DOOfferLoop(tasks::CancellationToken token) {
    try {
        LogSystem::Log(LOG_KEY, "Starting offer loop...");
        // Unscaled time keeps the pace the same when the game's time scale is changed or zero.
        co_await tasks::Delay(1000, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update, token);
        LogSystem::Log(LOG_KEY, "Offer loop started.");
        while (!token.IsCancellationRequested() && engine::Application::isPlaying()) {
            if (CanRun()) {
                // The pass is awaited, so passes of this loop do not overlap; one that waits for a
                // popup pushes the next one back by that long.
                co_await DOPass(token);
                co_await tasks::Delay(1000, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update,
                                      token);
            } else {
                // Off the main menu nothing runs: the frames are looked at without resuming here.
                co_await tasks::NextFrameUntil([] { return !engine::Application::isPlaying() || CanRun(); }, token);
            }
        }
    } catch (const tasks::OperationCanceled&) {}
    // Reached after a cancelled wait as well as a normal exit, because the catch above swallows
    // the cancellation.
    loopRunning = false;
}

tasks::Task<> ShopOfferManager::DOPass(tasks::CancellationToken token) {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    for (DB_ShopOffer* offer : DB_ShopOffer::FindEntities()) {
        if (!IsCandidate(offer, progress)) {
            // An offer that left the cycle while running ends, so its button goes too.
            if (offer->IsActive()) EndOffer(offer);
            continue;
        }
        // Read anew for each row, since an earlier row may have held the pass up for as long as
        // its popup was open.
        const engine::DateTime now = engine::DateTime::Now();
        // A row is either ended or started in one pass, not both: a run ended here can start again
        // in the next pass at the earliest.
        if (offer->IsActive()) {
            // With a duration of zero or less a run has no timed end and stops only when the offer
            // is no longer a candidate.
            if (offer->Duration() > 0.f) {
                const engine::DateTime end = TimeField(offer->NextEndTime());
                // MinValue stands for no end time; without that test it would count as long past
                // and end the run at once. An end of 12:30:00 is due from 12:30:00 on.
                if (end > engine::DateTime::MinValue && end <= now) EndOffer(offer);
            }
        } else if (TimeField(offer->NextStartTime()) <= now) {
            co_await DOStartOffer(offer, token);
        }
    }
}

tasks::Task<> ShopOfferManager::DOStartOffer(DB_ShopOffer* offer, tasks::CancellationToken token) {
    LogSystem::Log(LOG_KEY, "Showing offer popup: " + (offer->Item() ? offer->Item()->name() : std::string()));
    // Both fields are written before the event, so listeners find the row already running.
    offer->SetLastStartTime(engine::DateTime::Now());
    offer->SetIsActive(true);
    Core::EventPayload payload{{"offer", offer}};
    Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnShopOfferStart(), payload);
    if (!offer->ShowPopup()) co_return;
    const auto& show = Screens::ShowOfferPopup();
    // Without a popup the run still counts as started; only the waiting is skipped.
    if (!show || !show(offer)) co_return;
    // The popup may go away while it is waited for; a missing popup ends both waits.
    co_await tasks::WaitUntil([] { return Screens::OfferPopupState() != Screens::PopupState::Hidden; },
                              tasks::ePlayerLoopTiming::Update, token);
    // The first wait covers the time until the popup appears. Without it this one could see Hidden
    // and finish before the popup was ever shown.
    co_await tasks::WaitUntil([] { return Screens::OfferPopupState() != Screens::PopupState::Visible; },
                              tasks::ePlayerLoopTiming::Update, token);
}

// LastStartTime is left as it was; only the active flag changes before the event goes out.
void ShopOfferManager::EndOffer(DB_ShopOffer* offer) {
    offer->SetIsActive(false);
    Core::EventPayload payload{{"offer", offer}};
    Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnShopOfferEnd(), payload);
}

}  // namespace Vexa::Game::Components::Shop::BundleOffer
