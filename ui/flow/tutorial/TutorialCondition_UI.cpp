/*
 * Plays a step's authored show, hide and idle animations and turns the end of the show animation
 * into completion of the step. Show starts the animation and subscribes to its end; the callback
 * then marks the row, saves it if the scene value asks for that, and drops the subscription. The
 * remaining methods are scene hooks that act on the main screen or the UI manager and do nothing
 * when that instance or its part is absent.
 */
#include "ui/flow/tutorial/TutorialCondition_UI.h"

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "core/LogSystem.h"
#include "ui/framework/UIManager.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"

namespace Vexa::Game::UI::Tutorial {

using Managers::UIManager;

// Polls the shared rail lock count, yielding between checks; with no lock held it ends without
// yielding at all.
engine::Routine TutorialCondition_UI::AfterShowDelayBeforeShow() {
    while (TutorialCondition_World::IsRailVisibilityLockedByTutorial()) co_yield nullptr;
}

void TutorialCondition_UI::Show() {
    // Without a show animation nothing is reported or subscribed, so Show does not lead to
    // completion.
    if (!fbShow) return;
    ReportShown();
    fbShow->PlayAnimation();
    if (Qd::Zelvo::Runtime::ZelvoPlayerEvents* events = fbShow->GetZelvoPlayerEvents()) {
        // Dropped before the new one is made, so a step shown again keeps a single subscription.
        Unsubscribe();
        onShowComplete = events->AddOnCompletePlayingScoped([this] { OnShowAnimationComplete(); });
    }
}

void TutorialCondition_UI::OnShowAnimationComplete() {
    MarkTutorialAsCompleted();
    // Marking the row does not save it, so this flag decides whether the change is saved here.
    if (saveOnAnimationComplete) SaveDatabase();
    Unsubscribe();
}

void TutorialCondition_UI::Hide() {
    if (fbHide) fbHide->PlayAnimation();
}

void TutorialCondition_UI::Idle() {
    if (fbIdle) fbIdle->PlayAnimation();
}

void TutorialCondition_UI::OnDestroy() {
    // The callback captures this, so the subscription must not outlive the step.
    Unsubscribe();
    TeardownCondition();
}

void TutorialCondition_UI::Unsubscribe() { onShowComplete.Reset(); }

void TutorialCondition_UI::SetUIButtonPlayActive() {
    if (auto* main = Screens::Main::UIScreenMain::Instance(); main != nullptr && main->uiButtonPlay)
        main->uiButtonPlay->SetActive(true);
}

void TutorialCondition_UI::SetUIButtonPlayInactive() {
    if (auto* main = Screens::Main::UIScreenMain::Instance(); main != nullptr && main->uiButtonPlay)
        main->uiButtonPlay->SetActive(false);
}

void TutorialCondition_UI::PlayFbSqueezeEventBtn() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->fbSquezeEventBtn) {
        // Stopping first lets a repeated call start the squeeze afresh.
        ui->fbSquezeEventBtn->StopAnimation();
        ui->fbSquezeEventBtn->PlayAnimation();
    }
}

void TutorialCondition_UI::PlayFbSqueezeGearBtn() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->fbSquezeGearBtn) {
        ui->fbSquezeGearBtn->StopAnimation();
        ui->fbSquezeGearBtn->PlayAnimation();
    }
}

void TutorialCondition_UI::EnableUIBlockRaycasts() {
    if (UIManager* ui = UIManager::Instance()) ui->EnableBlockRaycasts();
}

void TutorialCondition_UI::DisableUIBlockRaycasts() {
    if (UIManager* ui = UIManager::Instance()) ui->DisableBlockRaycasts();
}

}  // namespace Vexa::Game::UI::Tutorial
