/*
 * Keeps tutorial objects in step with the main screen: one behaviour passes canvas group changes
 * on to the shared container, the other follows the era upgrade button. The relay first takes over
 * the container's values, then compares its group with the remembered ones in each LateUpdate.
 */
#include "ui/flow/tutorial/TutorialCanvasGroupRelay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/framework/UIManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Tutorial {

using Managers::UIManager;

namespace {
engine::CanvasGroup* RealGroup() {
    UIManager* ui = UIManager::Instance();
    return ui != nullptr ? ui->tutorialMainContainerCanvasGroup.get() : nullptr;
}
}  // namespace

bool TutorialCanvasGroupRelay::Approximately(float a, float b) {
    // The comparison below is strict, so the tiny floor is what makes 0 equal to 0; without it a
    // settled alpha of 0 would be forwarded every frame. Near 1 the tolerance is 1e-6.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

void TutorialCanvasGroupRelay::OnEnable() {
    proxy = GetComponent<engine::CanvasGroup>();
    if (!proxy) return;
    if (engine::CanvasGroup* real = RealGroup()) {
        proxy->SetAlpha(real->alpha());
        proxy->SetInteractable(real->interactable());
        proxy->SetBlocksRaycasts(real->blocksRaycasts());
    }
    Remember();
}

void TutorialCanvasGroupRelay::LateUpdate() {
    engine::CanvasGroup* real = RealGroup();
    // Leaving before Remember keeps a change pending until the container exists.
    if (real == nullptr || !proxy) return;
    if (!Approximately(proxy->alpha(), lastAlpha)) real->SetAlpha(proxy->alpha());
    if (proxy->interactable() != lastInteractable) real->SetInteractable(proxy->interactable());
    if (proxy->blocksRaycasts() != lastBlocksRaycasts) real->SetBlocksRaycasts(proxy->blocksRaycasts());
    Remember();
}

void TutorialCanvasGroupRelay::Remember() {
    lastAlpha = proxy->alpha();
    lastInteractable = proxy->interactable();
    lastBlocksRaycasts = proxy->blocksRaycasts();
}

void TutorialUIProxyFollower::Follow() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr || !ui->tutorialEraUpgradeButtonRect) return;
    transform()->SetPosition(ui->tutorialEraUpgradeButtonRect->position());
}

}  // namespace Vexa::Game::UI::Tutorial
