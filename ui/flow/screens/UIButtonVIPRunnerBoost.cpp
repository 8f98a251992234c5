#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"

#include "game/finish/SkillManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Screens::Game {

void UIButtonVIPRunnerBoost::Awake() {
    UIButton::Awake();
    _clickSubscription = OnClickedEvent.Subscribe([this] { HandleClicked(); });
}

void UIButtonVIPRunnerBoost::OnDestroy() {
    OnClickedEvent.Unsubscribe(_clickSubscription);
    _clickSubscription = 0;
    UIButton::OnDestroy();
}

void UIButtonVIPRunnerBoost::SetSuppressedUntilSkillClaim(bool suppressed) {
    suppressUntilSkillClaim = suppressed;
    RefreshVisibilityAndLabel();
}

// The VIP offer joins the game-speed buff and the passive skill as a source once it exists.
void UIButtonVIPRunnerBoost::RefreshVisibilityAndLabel() {
    if (!engine::Application::isPlaying()) return;
    const bool speed = Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi();
    const bool skill = Managers::SkillManager::HasPassiveGameSpeedSkill();
    const bool visible = (speed || skill) && !suppressUntilSkillClaim;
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
    if (labelStep && (speed || skill)) labelStep->SetText(Managers::GameSpeedBonusModel::GetRunnerBoostStepDisplayString());
}

void UIButtonVIPRunnerBoost::HandleClicked() {
    if (!Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi() && !Managers::SkillManager::HasPassiveGameSpeedSkill())
        return;
    Managers::GameSpeedBonusModel::CycleRunnerBoostStep();
    RefreshVisibilityAndLabel();
}

}  // namespace Vexa::Game::UI::Screens::Game
