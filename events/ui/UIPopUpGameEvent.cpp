/*
 * Runs the event popup, where the player picks a tier, sees its rewards, and spends a ticket on it
 * or watches an ad for one. Open and RefreshAfterTierChange store the event and tier index, then
 * RefreshView takes a snapshot of the event manager's answers and writes it to the widgets. Click
 * handlers check that snapshot before they move the index or call the manager, so it must be
 * rebuilt whenever tickets, balances or gear change. Wallet and gear subscriptions therefore rerun
 * RefreshView; they start on show, button clicks are bound on enable, and both end on disable.
 */
#include "events/ui/UIPopUpGameEvent.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/events/DB_EventProperty.h"
#include "data/events/DB_GameEvent.h"
#include "events/common/EventScreenHooks.h"
#include "events/game_events/GameEventManager.h"
#include "events/ui/UIEventRewardList.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Transform.h"
#include "services/ads/AdManager.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"

namespace Vexa::Game::UI::Popups::GameEvent {

using Managers::WalletManager;
using Managers::GameEvent::GameEventManager;
using Managers::GameEvent::GameEventTicketRewardedGate;
using Vexa::UI::Core::Components::CountdownText;

namespace {

// The event manager opens the popup for an event and refreshes it after a tier change.
VEXA_LINKED_HOOK const bool kEventPopupHooks = [] {
    ::Vexa::Game::LiveOps::EventScreens::OpenEventPopup() = [](DB_GameEvent* gameEvent, int returnPage) {
        // Without a popup instance the request is dropped silently, so callers get no sign that
        // nothing opened.
        if (auto* popup = UIPopUpGameEvent::Instance()) popup->Open(gameEvent, returnPage);
    };
    ::Vexa::Game::LiveOps::EventScreens::RefreshEventPopup() = [](DB_GameEvent* gameEvent) {
        if (auto* popup = UIPopUpGameEvent::Instance()) popup->RefreshAfterTierChange(gameEvent);
    };
    // The value only gives the constant an initialiser. The useful work is the side effect: both
    // hooks are assigned during static initialisation, before any event asks for the popup.
    return true;
}();

// Accepts null so that an unassigned scene reference can be passed straight through get().
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Runs on show and again from the ticket layout, so it first checks that no ad is ready and does
// not ask for another on top of it.
void PreloadRewardedAdIfNone() {
    if (auto* ads = ::Vexa::Core::Managers::AdManager::Instance(); ads != nullptr && !ads->IsRewardedAdReady())
        ads->PreloadRewardedAd();
}

}  // namespace

// Both checks come before any field is written, so a refused call leaves the previous event, tier
// and return page as they were.
void UIPopUpGameEvent::Open(DB_GameEvent* gameEvent, int returnPageIndex) {
    if (gameEvent == nullptr)
        return engine::Debug::LogWarning("[GameEventLevelDebug] [UIPopUpGameEvent.Open] ABORT event null.");
    if (!GameEventManager::CanOpenEventPopup(gameEvent))
        return engine::Debug::LogWarning(
            "[GameEventLevelDebug] [UIPopUpGameEvent.Open] ABORT CanOpenEventPopup=false.");
    // Stored before Show, because OnShowStart draws from these fields.
    _activeEvent = gameEvent;
    _returnPageIndex = returnPageIndex;
    _selectedIndex = GameEventManager::GetDefaultPopupTierIndex(gameEvent);
    if (GameEventManager* events = GameEventManager::TryGetInstance())
        events->SetPopupContext(gameEvent, returnPageIndex);
    // The empty argument is the start callback. The view is drawn once more when the show
    // completes, to pick up whatever changed during it.
    Show(true, {}, [this] { RefreshView(false); });
}

// Replaces the event and drops the player's tier choice in favour of the default one. The return
// page stays as Open left it, and the popup is not shown by this call.
void UIPopUpGameEvent::RefreshAfterTierChange(DB_GameEvent* gameEvent) {
    if (gameEvent == nullptr) return;
    _activeEvent = gameEvent;
    _selectedIndex = GameEventManager::GetDefaultPopupTierIndex(gameEvent);
    RefreshView(false);
}

// Changes the index only. The widgets and the snapshot keep the old tier until RefreshView runs.
void UIPopUpGameEvent::ResetSelectedIndexToLatestTier() {
    _selectedIndex = GameEventManager::GetDefaultPopupTierIndex(_activeEvent);
}

// Builds the whole snapshot from its arguments and the manager, without touching the popup's
// fields. Every answer uses the clamped index s, so the flags, rewards and texts describe the same
// tier.
UIPopUpGameEvent::PopupViewState UIPopUpGameEvent::BuildViewState(const DB_GameEvent* gameEvent, int selectedIndex) {
    PopupViewState state;
    const int maxIndex = GameEventManager::GetMaxSelectableIndex(gameEvent);
    // With a maximum of 4, a requested index of 7 becomes 4: next is then off and previous on. The
    // maximum must not be negative, since std::clamp needs its lower bound to be no greater than
    // its upper one.
    const int s = std::clamp(selectedIndex, 0, maxIndex);
    const DB_EventProperty* tier = GameEventManager::GetEventPropertyAtIndex(gameEvent, s);
    const int damage = GameEventManager::GetCurrentEquippedWeaponDamage();
    state.SelectedIndex = s;
    state.CanQuickWin = GameEventManager::CanQuickWin(gameEvent, s);
    state.CanSweepPrevious = GameEventManager::CanSweepPrevious(gameEvent, s);
    state.IsOnLatestSelectableTier = GameEventManager::IsOnLatestSelectableTier(gameEvent, s);
    state.CanChallenge = GameEventManager::CanChallengeTier(gameEvent, s);
    // Indices count from 0, so a tier without a property entry falls back to its position: index 0
    // shows difficulty 1.
    state.DisplayDifficulty = tier != nullptr ? tier->EventDifficulty() : s + 1;
    state.CanNavigateNext = s < maxIndex;
    state.CanNavigatePrevious = s > 0;
    state.Rewards = GameEventManager::CollectValidRewards(tier);
    state.HasTicket = GameEventManager::HasTicket(gameEvent);
    state.MeetsMinDamage = GameEventManager::MeetsMinDamage(tier);
    state.MeetsRecommendedDps = GameEventManager::MeetsRecommendedDps(tier, damage);
    state.RecommendedDpsText = GameEventManager::GetRecommendedDpsText(tier, damage);
    return state;
}

std::string UIPopUpGameEvent::FormatRemainingTime(engine::TimeSpan duration) {
    return GameEventManager::FormatRemainingTime(duration);
}

// Safe to call at any time in the popup's life: without an event or manager it returns and leaves
// the last view in place. Each widget is optional and is skipped when the scene does not assign
// it.
void UIPopUpGameEvent::RefreshView(bool animateRewards) {
    if (_activeEvent == nullptr || !GameEventManager::HasInstance()) return;
    _viewState = BuildViewState(_activeEvent, _selectedIndex);
    _hasViewState = true;
    // Takes back the clamped index, so the arrow handlers and actions start from a tier that
    // exists rather than from the value requested.
    _selectedIndex = _viewState.SelectedIndex;

    if (eventTitleText) eventTitleText->SetText(_activeEvent->TitleKey());
    if (eventIcon) {
        eventIcon->SetSprite(_activeEvent->ButtonSprite());
        eventIcon->SetEnabled(_activeEvent->ButtonSprite() != nullptr);
    }
    if (difficultyText) difficultyText->SetText(std::to_string(_viewState.DisplayDifficulty));
    // The list receives a pointer to the member's rewards, not to a local. The next refresh
    // replaces those contents.
    if (rewardList) rewardList->SetRewards(&_viewState.Rewards, animateRewards);
    if (ticketCountText)
        ticketCountText->SetText(fmt::format("{}/{}", GameEventManager::GetTicketBalance(_activeEvent),
                                             GameEventManager::GetTicketMaxBalance(_activeEvent)));
    if (recommendedDPSText) {
        recommendedDPSText->SetText(_viewState.RecommendedDpsText);
        recommendedDPSText->SetColor(_viewState.MeetsRecommendedDps ? recommendedDpsSufficientColor
                                                                    : recommendedDpsInsufficientColor);
    }
    // For any other event type all five buttons below are disabled, whatever the snapshot allows.
    const bool hunt = _activeEvent->EventType() == eGameEventType::GiantHunt;
    const auto interactable = [hunt](const engine::Ref<UIButton>& button, bool allowed) {
        if (button) button->SetInteractable(hunt && allowed);
    };
    interactable(previousDifficultyButton, _viewState.CanNavigatePrevious);
    interactable(nextDifficultyButton, _viewState.CanNavigateNext);
    interactable(quickWinButton, _viewState.CanQuickWin);
    interactable(sweepPreviousButton, _viewState.CanSweepPrevious);
    interactable(challengeButton, _viewState.CanChallenge);
    if (sweepPreviousButtonText)
        sweepPreviousButtonText->SetText(_viewState.IsOnLatestSelectableTier ? SweepPreviousRewardsText : SweepText);
    // Must follow the snapshot, because the layout reads HasTicket from it.
    ApplyTicketLayout();
    engine::Debug::Log(fmt::format(
        "[GameEventLevelDebug] [UIPopUpGameEvent.RefreshView] tier={} CanChallenge={} HasTicket={} MeetsMinDamage={} "
        "recommendedDps={} ticketBalance={}",
        _viewState.SelectedIndex, _viewState.CanChallenge, _viewState.HasTicket, _viewState.MeetsMinDamage,
        _viewState.RecommendedDpsText, GameEventManager::GetTicketBalance(_activeEvent)));
}

// Chooses between three layouts: ticket area and action buttons when a ticket is held, ad button
// and timer when there is none, or neither when no ad can be offered. Each early return also
// clears _shouldUpdateRemainingTime, so Update does not keep writing a hidden timer.
void UIPopUpGameEvent::ApplyTicketLayout() {
    if (!_hasViewState || _activeEvent == nullptr) {
        SetShown(remainingTimeArea.get(), false);
        _shouldUpdateRemainingTime = false;
        return;
    }
    const bool has = _viewState.HasTicket;
    SetShown(ticketAreaRoot.get(), has);
    // Without a ticket these buttons disappear altogether. With one they are visible, and
    // RefreshView has already decided whether they can be pressed.
    for (const engine::Ref<UIButton>* button : {&quickWinButton, &sweepPreviousButton, &challengeButton})
        if (*button) (*button)->gameObject()->SetActive(has);
    // The timer shares the ad button's layout, so a scene without that button shows no timer
    // either.
    if (!rewardedTicketButton || has) {
        if (rewardedTicketButton) rewardedTicketButton->gameObject()->SetActive(false);
        SetShown(remainingTimeArea.get(), false);
        _shouldUpdateRemainingTime = false;
        return;
    }
    const bool exhausted = GameEventTicketRewardedGate::IsDailyLimitExhausted(_activeEvent);
    const bool canWatch = GameEventTicketRewardedGate::CanWatchRewardedTicketAd(_activeEvent);
    // If the daily limit is used up and no ad can be watched, the button stays visible but
    // disabled beside the timer. If an ad can be watched, it is enabled and shows the remaining
    // count. If neither holds, button and timer are both hidden.
    const bool shown = exhausted || canWatch;
    rewardedTicketButton->gameObject()->SetActive(shown);
    SetShown(remainingTimeArea.get(), shown);
    _shouldUpdateRemainingTime = shown;
    if (!shown) return;
    // Written at once, so the area does not appear with an old time until the next Update.
    UpdateRemainingTime();
    rewardedTicketButton->SetInteractable(canWatch);
    if (txtRewardedDailyLimit) {
        engine::Transform* parent = txtRewardedDailyLimit->transform()->parent();
        engine::GameObject* holder = parent != nullptr ? parent->gameObject() : txtRewardedDailyLimit->gameObject();
        // The holder is the button itself when the count sits straight on it; then only the text goes.
        if (holder == rewardedTicketButton->gameObject()) holder = txtRewardedDailyLimit->gameObject();
        holder->SetActive(canWatch);
    }
    if (rewardedAdChecker) rewardedAdChecker->gameObject()->SetActive(canWatch);
    if (canWatch) {
        if (txtRewardedDailyLimit)
            txtRewardedDailyLimit->SetText(
                fmt::format("{}", GameEventTicketRewardedGate::GetRemainingDailyWatches(_activeEvent)));
        PreloadRewardedAdIfNone();
    }
}

void UIPopUpGameEvent::UpdateRemainingTime() {
    if (!remainingTimeText) return;
    // The text reads the whole seconds only (hours, minutes and seconds rounded towards zero).
    const engine::TimeSpan remaining = GameEventManager::GetTicketRegenerationRemainingTime(_activeEvent);
    // The text is passed as a function, which leaves the formatting to ShowKeyed. It captures the
    // local time by reference, so it must not be kept beyond this call.
    remainingCountdown.ShowKeyed(remainingTimeText.get(), CountdownText::KeyOf(remaining),
                                 [&] { return "Remaining time: " + FormatRemainingTime(remaining); });
}

// Costs one flag test per frame unless the ticket layout is showing the timer.
void UIPopUpGameEvent::Update() {
    if (_shouldUpdateRemainingTime) UpdateRemainingTime();
}

// Subscribing comes before the first draw, so a balance change after that draw already triggers a
// new one.
void UIPopUpGameEvent::OnShowStart() {
    UIPopup::OnShowStart();
    Subscribe();
    RefreshView(false);
    PreloadRewardedAdIfNone();
}

// Wallet and gear have separate flags because either may be absent when the popup is shown. If
// only the wallet exists, its three subscriptions are made now and the gear one is tried again at
// the next show.
void UIPopUpGameEvent::Subscribe() {
    // Each notification is joined once, whatever the number of shows.
    if (WalletManager* wallet = WalletManager::Instance(); wallet != nullptr && !_subscribed) {
        // The handlers ignore the notification's arguments and rebuild the whole view, so there is
        // no running total here that could drift from the wallet.
        _addSub = wallet->ActionBalanceAdd.SubscribeScoped([this](auto...) { RefreshView(false); });
        _spendSub = wallet->ActionBalanceSpend.SubscribeScoped([this](auto...) { RefreshView(false); });
        _setSub = wallet->ActionBalanceSet.SubscribeScoped([this](auto...) { RefreshView(false); });
        _subscribed = true;
    }
    if (auto* gear = Managers::GearManager::TryGetInstance(); gear != nullptr && !_loadoutSubscribed) {
        _loadoutSub = gear->ActionLoadoutChanged.SubscribeScoped([this] { RefreshView(false); });
        _loadoutSubscribed = true;
    }
}

// The flags are cleared along with the handles. Were they left set, the next show would skip
// Subscribe and the popup would stop following balances and gear.
void UIPopUpGameEvent::Unsubscribe() {
    _addSub.Reset();
    _spendSub.Reset();
    _setSub.Reset();
    _loadoutSub.Reset();
    _subscribed = _loadoutSubscribed = false;
}

// Unbinds first, so that binding twice cannot leave two handlers on a button; a single press would
// then move two tiers.
void UIPopUpGameEvent::Bind() {
    Unbind();
    const std::pair<engine::Ref<UIButton>*, void (UIPopUpGameEvent::*)()> handlers[] = {
        {&previousDifficultyButton, &UIPopUpGameEvent::OnPreviousDifficultyClicked},
        {&nextDifficultyButton, &UIPopUpGameEvent::OnNextDifficultyClicked},
        {&quickWinButton, &UIPopUpGameEvent::OnQuickWinClicked},
        {&sweepPreviousButton, &UIPopUpGameEvent::OnSweepPreviousClicked},
        {&challengeButton, &UIPopUpGameEvent::OnChallengeClicked},
        {&rewardedTicketButton, &UIPopUpGameEvent::OnRewardedTicketClicked},
    };
    // The handler pointer is copied into the lambda because the table is local and gone once Bind
    // returns. Buttons the scene does not assign are skipped.
    for (const auto& [button, handler] : handlers)
        if (*button)
            _clicks.push_back((*button)->OnClickedEvent.SubscribeScoped([this, h = handler] { (this->*h)(); }));
}

// Destroying the scoped handles is what ends the click subscriptions.
void UIPopUpGameEvent::Unbind() { _clicks.clear(); }

void UIPopUpGameEvent::OnEnable() {
    UIPopup::OnEnable();
    Bind();
}

// Stops the timer and drops both kinds of subscription before the base class runs. Clicks return
// with the next OnEnable, but wallet and gear updates only with the next OnShowStart.
void UIPopUpGameEvent::OnDisable() {
    _shouldUpdateRemainingTime = false;
    Unsubscribe();
    Unbind();
    UIPopup::OnDisable();
}

// The flag belongs to the last drawn tier, whose index was clamped, so the decrement cannot go
// below 0. The redraw animates the rewards because the tier changed by the player's hand.
void UIPopUpGameEvent::OnPreviousDifficultyClicked() {
    if (!_hasViewState || !_viewState.CanNavigatePrevious) return;
    --_selectedIndex;
    RefreshView(true);
}

// Mirrors the previous arrow: CanNavigateNext means the index is below the maximum, so one step up
// still lands on a selectable tier.
void UIPopUpGameEvent::OnNextDifficultyClicked() {
    if (!_hasViewState || !_viewState.CanNavigateNext) return;
    ++_selectedIndex;
    RefreshView(true);
}

void UIPopUpGameEvent::OnQuickWinClicked() {
    GameEventManager* events = GameEventManager::TryGetInstance();
    if (_activeEvent == nullptr || events == nullptr || !_hasViewState || !_viewState.CanQuickWin) return;
    // Copied before the call, since a win may change the tier and RefreshAfterTierChange would
    // then overwrite _selectedIndex. The rewards shown must be those of the tier that was played.
    const int tier = _selectedIndex;
    if (events->TryQuickWin(_activeEvent, tier)) ShowEarnedRewards(tier);
}

void UIPopUpGameEvent::OnSweepPreviousClicked() {
    GameEventManager* events = GameEventManager::TryGetInstance();
    if (_activeEvent == nullptr || events == nullptr || !_hasViewState || !_viewState.CanSweepPrevious) return;
    // The sweep pays out for a target tier that can differ from the selected one. It is worked out
    // beforehand, while the manager's state is still that of the press.
    const int target = GameEventManager::GetSweepTargetIndex(_activeEvent, _selectedIndex);
    if (events->TrySweepPrevious(_activeEvent, _selectedIndex)) ShowEarnedRewards(target);
}

// Called only after the manager reports success. It lists the granted rewards, collected
// separately from the valid rewards that RefreshView displays, and opens nothing if there are
// none.
void UIPopUpGameEvent::ShowEarnedRewards(int tierIndex) {
    const std::vector<DB_EventReward*> rewards =
        GameEventManager::CollectGrantedRewards(GameEventManager::GetEventPropertyAtIndex(_activeEvent, tierIndex));
    if (rewards.empty()) return;
    if (auto* popup = UIPopUpGameEventRewards::Instance()) popup->ShowRewards(rewards, true);
    else engine::Debug::LogWarning("UIPopUpGameEvent: UIPopUpGameEventRewards instance not found.");
}

// Each refusal below logs its own reason, so a press that does nothing can be traced to the
// condition that stopped it.
void UIPopUpGameEvent::OnChallengeClicked() {
    // A second press while the popup fades out would enter the event again.
    if (!IsVisible()) return;
    if (_activeEvent == nullptr)
        return engine::Debug::LogWarning("[GameEventLevelDebug] [OnChallengeClicked] ABORT _activeEvent null.");
    if (!GameEventManager::HasInstance())
        return engine::Debug::LogWarning(
            "[GameEventLevelDebug] [OnChallengeClicked] ABORT GameEventManager.Instance null.");
    if (!_hasViewState)
        return engine::Debug::LogWarning("[GameEventLevelDebug] [OnChallengeClicked] ABORT _viewState null.");
    if (!_viewState.CanChallenge)
        return engine::Debug::LogWarning("[GameEventLevelDebug] [OnChallengeClicked] ABORT CanChallenge=false.");
    // Copies taken before hiding. The callback runs later and captures these values instead of the
    // popup, so a change to the fields in the meantime cannot alter which event and tier are
    // entered.
    DB_GameEvent* gameEvent = _activeEvent;
    const int tier = _selectedIndex;
    const int page = _returnPageIndex;
    // The event is entered from the completion callback, once the popup has finished hiding. If
    // the manager is gone by then, nothing happens.
    Hide(true, {}, [gameEvent, tier, page] {
        if (GameEventManager* events = GameEventManager::TryGetInstance()) events->EnterEvent(gameEvent, tier, page);
    });
}

// Asks the manager again for the ticket instead of relying on the snapshot, so a ticket regained
// since the last draw stops the ad.
void UIPopUpGameEvent::OnRewardedTicketClicked() {
    auto* ads = ::Vexa::Core::Managers::AdManager::Instance();
    if (_activeEvent == nullptr || !_hasViewState || GameEventManager::HasTicket(_activeEvent) ||
        !GameEventTicketRewardedGate::CanWatchRewardedTicketAd(_activeEvent) || ads == nullptr)
        return;
    if (!GameEventManager::CanHoldRewardedTicket(_activeEvent)) return;
    // With no ad ready, the press only starts loading one. Nothing is shown afterwards by itself,
    // so the player has to press again.
    if (!ads->IsRewardedAdReady()) return ads->PreloadRewardedAd();
    DB_GameEvent* gameEvent = _activeEvent;
    // The ad can outlast the popup, so the callbacks hold a Ref and test it before use instead of
    // capturing this.
    engine::Ref<UIPopUpGameEvent> self(this);
    const auto refresh = [self] {
        if (self) self->RefreshView(false);
    };
    ads->ShowRewardedAd(
        std::string(GameEventManager::TicketRewardedAdPlacement),
        [self, gameEvent] {
            // The grant stands first in the condition, so the ticket is given even if the popup no
            // longer exists. Only the redraw depends on self.
            if (GameEventManager::TryGrantTicketFromRewardedAd(gameEvent) && self) self->RefreshView(false);
        },
        refresh, refresh, refresh);
}

// The list is filled before Show, so the popup appears with its rewards in place. An empty set
// opens nothing.
void UIPopUpGameEventRewards::ShowRewards(const std::vector<DB_EventReward*>& rewards, bool animate) {
    if (rewards.empty()) return;
    if (rewardList) rewardList->SetRewards(&rewards, animate);
    Show(true);
}

// Empties the list so that no rows are left in it before the first ShowRewards.
void UIPopUpGameEventRewards::Initialize() {
    if (rewardList) rewardList->Clear();
}

}  // namespace Vexa::Game::UI::Popups::GameEvent
