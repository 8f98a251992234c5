/*
 * Turns raycast blocking on one canvas group on or off; with no group assigned, both calls do
 * nothing.
 */
#include "game/boot/UIManager.h"

#include "platform/canvas/CanvasGroup.h"

namespace Vexa::Game::Managers {

void UIManager::EnableBlockRaycasts() {
    if (engine::CanvasGroup* group = blockRaycastsCanvasGroup.get()) group->SetBlocksRaycasts(true);
}

void UIManager::DisableBlockRaycasts() {
    if (engine::CanvasGroup* group = blockRaycastsCanvasGroup.get()) group->SetBlocksRaycasts(false);
}

}  // namespace Vexa::Game::Managers
