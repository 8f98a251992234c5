#include "events/ui/UIScreenEventMain.h"

#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "events/common/LiveOpsHooks.h"
#include "events/game_events/GameEventManager.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Text.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Screens::GameEvent {

using Managers::GameEvent::GameEventManager;

void UIScreenEventMain::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEventMain");
    Refresh();
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventMain::Refresh() {
    const GameEventManager* events = GameEventManager::TryGetInstance();
    const DB_GameEvent* active = events != nullptr ? events->ActiveEvent() : nullptr;
    if (active == nullptr) return;
    if (txtTitle) txtTitle->SetText(active->TitleKey());
    if (const DB_EventProperty* tier = events->GetPlayingEventProperty(); tier != nullptr && txtTier)
        txtTier->SetText(fmt::format("Difficulty {}", tier->EventDifficulty()));
    if (txtTickets) txtTickets->SetText(fmt::format("{}", GameEventManager::GetTicketBalance(active)));
}

void UIScreenEventMain::OnClickButtonPlay() {
    Hide(true);
    if (auto* level = Components::RunnerLevel::LevelManager::Instance()) level->StartEventLevel();
}

void UIScreenEventMain::OnClickButtonClose() {
    Hide(true);
    if (auto* events = GameEventManager::TryGetInstance()) events->ExitEvent();
}

void UIScreenEventSuccess::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEventSuccess");
    std::string lines;
    if (const GameEventManager* events = GameEventManager::TryGetInstance())
        if (events->ActiveEvent() != nullptr && events->LastRewardedTierIndex() >= 0 &&
            events->LastRewardedTierIndex() == events->PlayingDifficultyIndex())
            for (const DB_EventReward* reward : GameEventManager::CollectValidRewards(
                     GameEventManager::GetEventPropertyAtIndex(events->ActiveEvent(), events->LastRewardedTierIndex())))
                lines += fmt::format("{}{} {}", lines.empty() ? "" : "\n", reward->Amount(), reward->Currency()->name());
    if (txtRewards) txtRewards->SetText(lines);
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventSuccess::ShowForTierRewards(int mode, bool withFeedbacks) {
    closeMode = mode;
    Show(withFeedbacks);
}

void UIScreenEventSuccess::OnClickButtonContinue() {
    Hide(true);
    auto* events = GameEventManager::TryGetInstance();
    if (events == nullptr) return;
    if (closeMode == 1) {
        GameEventManager::OpenEventPopupAfterExit(events->PopupContextEvent(), events->PopupReturnPageIndex());
        return;
    }
    events->ExitEvent();
}

void UIScreenEventFail::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEventFail");
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenEventFail::OnClickButtonRetry() {
    Hide(true);
    if (auto* events = GameEventManager::TryGetInstance()) events->RetryEventLevel();
}

void UIScreenEventFail::OnClickButtonClose() {
    Hide(true);
    if (auto* events = GameEventManager::TryGetInstance()) events->ExitEvent();
}

}  // namespace Vexa::Game::UI::Screens::GameEvent
