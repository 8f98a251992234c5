#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"

#include "game/finish/SkillManager.h"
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

// The VIP offer and the game-speed buff join the passive skill as sources once they exist.
void UIButtonVIPRunnerBoost::RefreshVisibilityAndLabel() {
    if (!engine::Application::isPlaying()) return;
    const bool skill = Managers::SkillManager::HasPassiveGameSpeedSkill();
    const bool visible = skill && !suppressUntilSkillClaim;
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
    // The label shows the source's step once the game-speed bonus keeps one.
}

void UIButtonVIPRunnerBoost::HandleClicked() {
    // The passive skill cycles the game-speed bonus's step once that bonus exists.
    if (!Managers::SkillManager::HasPassiveGameSpeedSkill()) return;
    RefreshVisibilityAndLabel();
}

}  // namespace Vexa::Game::UI::Screens::Game
