/*
 * Shows one runner-boost step taken from up to three sources: a running VIP offer first, then the
 * speed buff or the passive skill through GameSpeedBonusModel. A click cycles the step of the
 * source in charge and then redraws, so label and visibility follow the new state. Whoever starts
 * or ends a source must call RefreshVisibilityAndLabel, as nothing here polls for it.
 */
#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"

#include "game/finish/SkillManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Screens::Game {

void UIButtonVIPRunnerBoost::Awake() {
    UIButton::Awake();
    // The handler captures this, so the subscription is held in a member and dropped in OnDestroy
    // before the base class is torn down.
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { HandleClicked(); });
}

void UIButtonVIPRunnerBoost::OnDestroy() {
    _clickSubscription.Reset();
    UIButton::OnDestroy();
}

void UIButtonVIPRunnerBoost::SetSuppressedUntilSkillClaim(bool suppressed) {
    suppressUntilSkillClaim = suppressed;
    RefreshVisibilityAndLabel();
}

namespace {

// The VIP offer, when it runs: the step's first source.
Managers::VIPOfferManager* RunningVipOffer() {
    Managers::VIPOfferManager* vip = Managers::VIPOfferManager::TryGetInstance();
    return vip != nullptr && vip->IsOfferActive() ? vip : nullptr;
}

}  // namespace

void UIButtonVIPRunnerBoost::RefreshVisibilityAndLabel() {
    if (!engine::Application::isPlaying()) return;
    Managers::VIPOfferManager* vip = RunningVipOffer();
    const bool speed = Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi();
    const bool skill = Managers::SkillManager::HasPassiveGameSpeedSkill();
    const bool visible = (vip || speed || skill) && !suppressUntilSkillClaim;
    // Runs before the label is read, and also while the button is suppressed.
    if (vip && speed) Managers::GameSpeedBonusModel::AlignRunnerBoostStepWithVipIfBothSourcesActive();
    // The object is switched on here but never off; hiding goes through root, or through the
    // canvas group when root is unset.
    if (visible && !gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (root) {
        root->SetActive(visible);
    } else {
        auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) group = gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(visible ? 1.f : 0.f);
        group->SetInteractable(visible);
        group->SetBlocksRaycasts(visible);
    }
    if (!labelStep) return;
    if (vip) labelStep->SetText(vip->GetRunnerBoostStepDisplayString());
    else if (speed || skill) labelStep->SetText(Managers::GameSpeedBonusModel::GetRunnerBoostStepDisplayString());
}

void UIButtonVIPRunnerBoost::HandleClicked() {
    Managers::VIPOfferManager* vip = RunningVipOffer();
    const bool speed = Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi();
    if (!vip && !speed && !Managers::SkillManager::HasPassiveGameSpeedSkill()) return;
    if (vip) {
        vip->CycleRunnerBoostStep();
        // Copies the VIP step to the buff, so both stay on one step while they run together.
        if (speed) Managers::GameSpeedBonusModel::SetRunnerBoostStep(vip->CurrentRunnerBoostStep());
    } else {
        Managers::GameSpeedBonusModel::CycleRunnerBoostStep();
    }
    RefreshVisibilityAndLabel();
}

}  // namespace Vexa::Game::UI::Screens::Game
