/*
 * Drives the screens around an event level: the hub before it, then success or fail after it. The
 * event manager reaches them through hooks installed here, and the screens answer by calling
 * GameEventManager and LevelManager, which hold the real state. Play, Retry and the success and
 * fail exits act only in the callback given to Hide, so the next step waits for the fade, whereas
 * closing the hub exits the event at once. Guards on visibility or hasLeft keep a second press
 * from running a way out twice.
 */
#include "events/ui/UIScreenEventMain.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "events/common/EventScreenHooks.h"
#include "events/ui/UIEventRewardList.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Transform.h"
#include "services/ads/AdManager.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/screens/UIScreenGame.h"

namespace Vexa::Game::UI::Screens::GameEvent {

using Managers::TapPlayBonusGrantHelper;
using Managers::GameEvent::GameEventManager;
using ::Vexa::Game::Components::RunnerLevel::LevelManager;

namespace {

// The event level's hub, its end screens and the tier rewards' success screen, as the event
// manager shows them.
VEXA_LINKED_HOOK const bool kEventScreenHooks = [] {
    namespace Hooks = ::Vexa::Game::LiveOps::EventScreens;
    // Each hook looks its screen up when called, not when installed, so the screens need not exist
    // yet at installation. If there is none, the call does nothing.
    Hooks::ShowEventHub() = [] {
        if (auto* hub = UIScreenEventMain::Instance()) hub->Show(true);
    };
    Hooks::HideEventHub() = [] {
        // Hides without feedbacks, and leaves a hub that is not visible alone.
        if (auto* hub = UIScreenEventMain::Instance(); hub != nullptr && hub->IsVisible()) hub->Hide(false);
    };
    Hooks::ShowEventOutcome() = [](bool win) {
        if (win) {
            if (auto* screen = UIScreenEventSuccess::Instance()) screen->Show(true);
        } else if (auto* screen = UIScreenEventFail::Instance()) {
            screen->Show(true);
        }
    };
    // Reports whether a screen was there to show the rewards, so the caller can act when there was
    // none. The mode arrives as a plain int and must be one of the enum's values, because the cast
    // does not check it.
    Hooks::ShowTierRewardSuccess() = [](int closeMode) {
        auto* screen = UIScreenEventSuccess::Instance();
        if (screen == nullptr) return false;
        screen->ShowForTierRewards(static_cast<Managers::GameEvent::eEventSuccessCloseMode>(closeMode), true);
        return true;
    };
    // The value carries no result; it gives the constant something to be initialised with, which
    // is what makes the assignments above run.
    return true;
}();

// Logs the state around the hub at a named step. Each object is checked for null first, so it can
// be called with no event manager, event or level creator; a child count of 0 may therefore also
// mean that there is no container.
void TraceHub(const char* step) {
    const GameEventManager* events = GameEventManager::TryGetInstance();
    const DB_GameEvent* active = events != nullptr ? events->ActiveEvent() : nullptr;
    const auto* creator = ::Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator::Instance();
    engine::Debug::Log(
        fmt::format("[GameEventLevelDebug] [UIScreenEventMain.{}] eventMode={} activeEvent={} levelPrefab={} "
                    "levelChildren={}",
                    step, events != nullptr && events->IsInEventMode(), active != nullptr ? active->name() : "null",
                    active != nullptr && active->LevelPrefab() != nullptr,
                    creator != nullptr && creator->LevelContainer ? creator->LevelContainer->childCount() : 0));
}

}  // namespace

void UIScreenEventMain::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEventMain");
    engine::Debug::Log("[GameEventLevelDebug] [UIScreenEventMain.Show] Event hub (Tap to Start) showing");
    TraceHub("Show");
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    // The equipment bar belongs to the game screen and is borrowed here by moving it under the
    // hub's center. Without a game screen or a center it stays where it is.
    if (auto* game = Screens::Game::UIScreenGame::Instance(); game != nullptr && center)
        game->ReparentPlayerEquipmentBarTo(center.get());
    RefreshFromActiveEvent();
    RefreshEventTierLabel();
    TapPlayBonusGrantHelper::NotifyPendingChanged();
    if (auto* ads = ::Vexa::Core::Managers::AdManager::Instance()) ads->HideBanner();
    RestoreDefaultSafeArea(nullptr);
}

void UIScreenEventMain::RefreshFromActiveEvent() {
    const GameEventManager* events = GameEventManager::TryGetInstance();
    const DB_GameEvent* active = events != nullptr ? events->ActiveEvent() : nullptr;
    // With no active event the icon, title and ticket count keep whatever they showed before.
    if (active == nullptr) return;
    if (eventIcon) {
        eventIcon->SetSprite(active->ButtonSprite());
        eventIcon->SetEnabled(active->ButtonSprite() != nullptr);
    }
    if (eventTitle) eventTitle->SetText(active->TitleKey());
    if (txtTickets) txtTickets->SetText(fmt::format("{}", GameEventManager::GetTicketBalance(active)));
}

// Picks one of three labels. In an active giant hunt it shows the difficulty of the tier being
// played or, when no such tier is known, a number derived from the event's level index, both
// against the tier count. Otherwise it shows the player's ordinary level.
void UIScreenEventMain::RefreshEventTierLabel() {
    if (!levelLabel) return;
    const GameEventManager* events = GameEventManager::TryGetInstance();
    const DB_GameEvent* active = events != nullptr ? events->ActiveEvent() : nullptr;
    if (events != nullptr && events->IsGiantHuntActive() && active != nullptr) {
        const int total = GameEventManager::GetPropertyCount(active);
        if (const DB_EventProperty* tier = events->GetPlayingEventProperty())
            levelLabel->SetEventDifficulty(tier->EventDifficulty(), total);
        else
            levelLabel->SetEventTier(::Vexa::Core::Utilities::IntExtensions::NextSaturated(active->EventLevelIndex()),
                                     total);
        // Without this return the ordinary level would overwrite the event label just set.
        return;
    }
    // Missing progress counts as level index 0.
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    levelLabel->SetLevel(
        ::Vexa::Core::Utilities::IntExtensions::NextSaturated(progress != nullptr ? progress->ActualLevelIndex() : 0));
}

void UIScreenEventMain::OnClickBtnPlay() {
    // A second press while the hub fades out would start the level again, or leave the event
    // after Close.
    if (!IsVisible()) return;
    TraceHub("OnClickBtnPlay");
    // The game screen is shown before the hub starts to hide, so it is already there behind the
    // fade.
    if (auto* game = Screens::Game::UIScreenGame::Instance()) game->Show(true);
    TapPlayBonusGrantHelper::HideIndicatorBeforeLevelStart();
    // Starting the level waits for the hide to complete. The grant must stay after
    // StartEventLevel, since it hands the pending bonus to a level that has begun.
    Hide(true, {}, [] {
        if (LevelManager* level = LevelManager::Instance()) level->StartEventLevel();
        TapPlayBonusGrantHelper::GrantPendingToTemporaryAfterLevelStart();
    });
}

void UIScreenEventMain::OnClickButtonClose() {
    // Once Play or Close has begun to hide the hub, a press of either waits for that way out.
    if (!IsVisible()) return;
    Hide(true);
    // Unlike Play, this does not wait for the fade: the event is left as soon as the hide has been
    // started.
    if (auto* events = GameEventManager::TryGetInstance()) events->ExitEvent();
}

void UIScreenEventSuccess::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // Resets the mode, because an earlier ShowForTierRewards may have left ReturnToPopup in this
    // same screen object, and Continue would then open the popup instead of leaving the event.
    _closeMode = eEventSuccessCloseMode::ExitEvent;
    ShowCommon(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventSuccess::ShowForTierRewards(eEventSuccessCloseMode closeMode, bool withFeedbacks,
                                              Callback _actionStart, Callback _actionComplete) {
    // Must be stored before the screen is shown; OnClickClose reads it to choose the way out.
    _closeMode = closeMode;
    ShowCommon(withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventSuccess::ShowCommon(bool withFeedbacks, Callback actionStart, Callback actionComplete) {
    LogScreenShown("UIScreenEventSuccess");
    // The screen object is reused, so the flag from the last visit has to be cleared or Close
    // would ignore every press.
    hasLeft = false;
    if (auto* sounds = Managers::SoundManager::Instance()) sounds->PlaySound(Managers::SoundType::LevelComplete);
    if (auto* haptics = Managers::HapticManager::Instance()) haptics->PlayHaptic(Managers::SoundType::LevelComplete);
    UIScreen::Show(withFeedbacks, std::move(actionStart), std::move(actionComplete));
    RefreshEventRewards();
}

// Finds the rewards to display without granting anything. The active event comes first; the
// popup's context event stands in when none is active, as when tier rewards are shown from the
// popup. An empty list means there is nothing to show.
std::vector<DB_EventReward*> UIScreenEventSuccess::GetCompletedTierRewards() {
    const GameEventManager* events = GameEventManager::TryGetInstance();
    if (events == nullptr) return {};
    const DB_GameEvent* gameEvent =
        events->ActiveEvent() != nullptr ? events->ActiveEvent() : events->PopupContextEvent();
    if (gameEvent == nullptr) return {};
    // A win that was not counted paid nothing: no tier's rewards are shown as won.
    if (!events->LastWinRefusal().empty()) return {};
    int index = events->LastRewardedTierIndex();
    // A negative index means no rewarded tier was recorded, so the one before the current level
    // index is used. Index 3 gives tier index 2, while index 0 would give -1 and is held at 0.
    if (index < 0) index = std::max(0, gameEvent->EventLevelIndex() - 1);
    return GameEventManager::CollectValidRewards(GameEventManager::GetEventPropertyAtIndex(gameEvent, index));
}

void UIScreenEventSuccess::RefreshEventRewards() {
    const std::vector<DB_EventReward*> rewards = GetCompletedTierRewards();
    if (refusalText) {
        const GameEventManager* events = GameEventManager::TryGetInstance();
        const std::string refusal = events != nullptr ? events->LastWinRefusal() : std::string();
        // A refusal of "Too early" would read "Too early; nothing was paid." An empty refusal
        // clears the text, and the next line hides its object.
        refusalText->SetText(refusal.empty() ? std::string() : refusal + "; nothing was paid.");
        refusalText->gameObject()->SetActive(!refusal.empty());
    }
    // When assigned, the dynamic list takes any number of rewards and replaces both fixed layouts,
    // which are hidden so that the rewards do not appear twice.
    if (dynamicRewardList) {
        dynamicRewardList->SetRewards(&rewards, false);
        SetRewardsLayoutHidden();
        return;
    }
    // The fixed layouts hold exactly one or two rewards. With three or more, nothing is drawn and
    // a warning names the field to assign, rather than showing a partial list as if it were
    // complete.
    switch (rewards.size()) {
        case 0: return SetRewardsLayoutHidden();
        case 1: SetRewardsLayout(true); return SetRewards1Element(rewards[0]);
        case 2: SetRewardsLayout(false); return SetRewards2Elements(rewards[0], rewards[1]);
        default:
            SetRewardsLayoutHidden();
            engine::Debug::LogWarning(fmt::format("{}: Event has {} reward rows; assign {} for dynamic display.",
                                                  "UIScreenEventSuccess", rewards.size(), "dynamicRewardList"));
    }
}

// Fills one slot or clears it: a null reward, or one without a currency, removes the icon and
// empties the amount, so nothing from an earlier show remains. Either widget may be null and is
// then skipped.
void UIScreenEventSuccess::ApplyRewardToSlot(engine::Image* icon, engine::Text* amountText,
                                             const DB_EventReward* reward) {
    const bool has = reward != nullptr && reward->Currency() != nullptr;
    if (icon != nullptr) {
        icon->SetSprite(has ? reward->Currency()->DefaultIcon() : nullptr);
        icon->SetEnabled(has && reward->Currency()->DefaultIcon() != nullptr);
    }
    if (amountText != nullptr)
        amountText->SetText(has ? ::Vexa::Core::Utilities::IntExtensions::GetPrettyValue(reward->Amount())
                                : std::string());
}

// Exactly one of the two layouts is on afterwards, provided both are assigned.
void UIScreenEventSuccess::SetRewardsLayout(bool showSingle) {
    if (rewards1Element) rewards1Element->SetActive(showSingle);
    if (rewards2Element) rewards2Element->SetActive(!showSingle);
}

void UIScreenEventSuccess::SetRewardsLayoutHidden() {
    if (rewards1Element) rewards1Element->SetActive(false);
    if (rewards2Element) rewards2Element->SetActive(false);
}

void UIScreenEventSuccess::SetRewards1Element(const DB_EventReward* reward) {
    ApplyRewardToSlot(rewards1Icon.get(), rewards1AmountText.get(), reward);
}

void UIScreenEventSuccess::SetRewards2Elements(const DB_EventReward* reward1, const DB_EventReward* reward2) {
    ApplyRewardToSlot(rewards2Icon1.get(), rewards2AmountText1.get(), reward1);
    ApplyRewardToSlot(rewards2Icon2.get(), rewards2AmountText2.get(), reward2);
}

// A second press while the screen fades would run the way out again when the fade ends.
void UIScreenEventSuccess::OnClickClose() {
    if (hasLeft) return;
    hasLeft = true;
    // Copied now and captured by value, so the exit follows the mode in force at the press even if
    // the screen is shown again with another mode before the fade ends.
    const eEventSuccessCloseMode mode = _closeMode;
    Hide(true, {}, [mode] {
        GameEventManager* events = GameEventManager::TryGetInstance();
        if (events == nullptr) return;
        if (mode == eEventSuccessCloseMode::ReturnToPopup) {
            // In popup mode the event is not exited from here. If no context event is left, the
            // screen just closes and nothing opens.
            if (events->PopupContextEvent() != nullptr)
                GameEventManager::OpenEventPopupAfterExit(events->PopupContextEvent(), events->PopupReturnPageIndex());
            return;
        }
        events->ExitEvent();
    });
}

void UIScreenEventFail::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEventFail");
    // Cleared on each show, since this object is used again after every lost run and both buttons
    // test the flag.
    hasLeft = false;
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventFail::OnClickRetry() {
    // Retry and Close share this flag, so whichever is pressed first wins and the other is ignored
    // during the fade.
    if (hasLeft) return;
    hasLeft = true;
    Hide(true, {}, [] {
        if (auto* events = GameEventManager::TryGetInstance()) events->RetryEventLevel();
    });
}

void UIScreenEventFail::OnClickClose() {
    if (hasLeft) return;
    hasLeft = true;
    // The manager is looked up when the fade ends, not at the press, so one that has gone by then
    // is simply skipped.
    Hide(true, {}, [] {
        if (auto* events = GameEventManager::TryGetInstance()) events->ExitEvent();
    });
}

}  // namespace Vexa::Game::UI::Screens::GameEvent
