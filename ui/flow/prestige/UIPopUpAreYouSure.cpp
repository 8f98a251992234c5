/*
 * Runs the confirm popup: while enabled it listens for the confirm click and for changes of the
 * pending currency, and rewrites the amount on each change. Show chooses between the base show and
 * a tutorial path, which prepares the close button itself and lets the animation's start and
 * complete events drive the show steps. Confirming performs the prestige and then closes the
 * popups. Disabling drops the button, currency and animation subscriptions together.
 */
#include "ui/flow/prestige/UIPopUpAreYouSure.h"

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/pages/prestige/UIPopUpPrestige.h"

namespace Vexa::Game::UI::Popups::Areyousure {

using Core::Utilities::LogSystem;
using Managers::PrestigeManager;

void UIPopUpAreYouSure::OnEnable() {
    UIPopup::OnEnable();
    SubscribeToEvents();
}

void UIPopUpAreYouSure::OnDisable() {
    UIPopup::OnDisable();
    UnsubscribeFromEvents();
    UnsubscribeFromTutorialAnimation();
}

void UIPopUpAreYouSure::SubscribeToEvents() {
    if (btnConfirm)
        confirmSubscription = btnConfirm->OnClickedEvent.SubscribeScoped([this] { OnConfirmButtonClicked(); });
    // The manager is looked up on enable only. If there is none at that moment, currency changes
    // are not followed until the next enable.
    if (PrestigeManager* prestige = PrestigeManager::Instance())
        pendingSubscription = prestige->ActionPendingCurrencyChanged.SubscribeScoped(
            [this](std::int64_t a) { OnPendingCurrencyChanged(a); });
}

void UIPopUpAreYouSure::UnsubscribeFromEvents() {
    confirmSubscription.Reset();
    pendingSubscription.Reset();
}

// Both show paths pass through here, so the amount is read anew each time the popup opens.
void UIPopUpAreYouSure::OnShowStart() {
    UIPopup::OnShowStart();
    Initialize();
}

void UIPopUpAreYouSure::Initialize() { RefreshPendingCurrency(); }

void UIPopUpAreYouSure::RefreshPendingCurrency() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!txtPendingCurrency || !prestige) return;
    txtPendingCurrency->SetText(
        Core::Utilities::LongExtensions::GetPrettyValue(prestige->GetPendingPrestigeCurrency()));
}

// The amount passed in is ignored; the refresh reads the manager again, so the text has a single
// source.
void UIPopUpAreYouSure::OnPendingCurrencyChanged(std::int64_t) { RefreshPendingCurrency(); }

void UIPopUpAreYouSure::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopUpAreYouSure");
    if (ShouldUseTutorialAnimation(_withFeedbacks) && fbOnShowForTutorial) {
        ShowWithTutorialAnimation(std::move(_actionStart), std::move(_actionComplete));
        return;
    }
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

bool UIPopUpAreYouSure::ShouldUseTutorialAnimation(bool _withFeedbacks) const {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Every condition must hold; a player at prestige level 1 or above gets the normal show.
    return _withFeedbacks && feedbacksActive && fbOnShowForTutorial && progress && progress->PrestigeLevel() == 0;
}

void UIPopUpAreYouSure::ShowWithTutorialAnimation(Callback _actionStart, Callback _actionComplete) {
    if (isCloseable) {
        // A positive delay starts the view with the button hidden and closing switched off, and
        // DOUnlockClose is started if the object is active. Without a delay, closing is available
        // at once.
        if (closeButtonDelay > 0) {
            if (buttonClose) buttonClose->Hide(false);
            isCloseActive = false;
            if (gameObject()->activeInHierarchy()) StartCoroutine(DOUnlockClose(true));
        } else {
            if (buttonClose) buttonClose->Show(true);
            isCloseActive = true;
        }
    }
    UpdateSafeArea(nullptr);
    Qd::Zelvo::Runtime::ZelvoPlayer* player = fbOnShowForTutorial.get();
    // The callbacks are moved only inside this branch, so the fallback below still has them to
    // call.
    if (gameObject()->activeInHierarchy() && engine::Application::isPlaying() && player &&
        !player->GetClips().empty() && player->GetZelvoPlayerEvents()) {
        // Subscribing comes before playing, so a start event raised inside PlayAnimation is not
        // missed.
        SubscribeToTutorialAnimation(std::move(_actionStart), std::move(_actionComplete));
        player->PlayAnimation();
        return;
    }
    // No clips to play: the whole show at once.
    UnsubscribeFromTutorialAnimation();
    // Keeps the order of the animated path: the start step and its callback, then the complete
    // step and its callback.
    OnShowStart();
    if (_actionStart) _actionStart();
    OnShowComplete();
    if (_actionComplete) _actionComplete();
}

void UIPopUpAreYouSure::SubscribeToTutorialAnimation(Callback _onStart, Callback _onComplete) {
    // Drops the handlers of an earlier show, so their callbacks cannot fire during this one.
    UnsubscribeFromTutorialAnimation();
    Qd::Zelvo::Runtime::ZelvoPlayer* player = fbOnShowForTutorial.get();
    auto* events = player ? player->GetZelvoPlayerEvents() : nullptr;
    if (!events) return;
    onTutorialAnimationStart = events->AddOnStartPlayingScoped([this, start = std::move(_onStart)] {
        OnShowStart();
        if (start) start();
    });
    onTutorialAnimationComplete = events->AddOnCompletePlayingScoped([this, complete = std::move(_onComplete)] {
        OnShowComplete();
        if (complete) complete();
        // Comes last because the reset may release the handler that is still running, and its
        // captured callback must not be used after that.
        UnsubscribeFromTutorialAnimation();
    });
}

void UIPopUpAreYouSure::UnsubscribeFromTutorialAnimation() {
    onTutorialAnimationStart.Reset();
    onTutorialAnimationComplete.Reset();
}

void UIPopUpAreYouSure::OnConfirmButtonClicked() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    // PerformPrestige runs only after CanPerformPrestige agrees. If either says no, both popups
    // stay open.
    if (!prestige || !prestige->CanPerformPrestige() || !prestige->PerformPrestige()) return;
    LogSystem::Log(this, "Prestige performed successfully!");
    Hide(true);
    if (auto* popup = Popups::Prestige::UIPopUpPrestige::TryGetInstance()) popup->Hide(true);
}

}  // namespace Vexa::Game::UI::Popups::Areyousure
