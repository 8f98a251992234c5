/*
 * Connects the framework's fly-in hooks to the scene's top layer and switches the raycast blocker.
 * The two hooks are filled during static initialisation, but look up the manager on each call, so
 * they can be registered before one exists.
 */
#include "ui/framework/UIManager.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::Game::Managers {

namespace {

using ::Vexa::UI::Core::FrameworkHooks::TopLayerButton;

const engine::Ref<engine::GameObject>& RealButton(const UIManager& ui, TopLayerButton button) {
    switch (button) {
        case TopLayerButton::EraUpgrades: return ui.realEraUpgradesButton;
        case TopLayerButton::Prestige: return ui.realPrestigeButton;
        case TopLayerButton::Skills: return ui.realSkillsButton;
        case TopLayerButton::Funds: return ui.realFundsButton;
        case TopLayerButton::Event: return ui.realEventButton;
        case TopLayerButton::Gear: return ui.realGearButton;
        // Shop leaves the switch for the final return, which also gives a value outside the list a
        // result.
        case TopLayerButton::Shop: break;
    }
    return ui.realShopButton;
}

// The framework's fly-ins land on the top layer and its real buttons.
VEXA_LINKED_HOOK const bool kTopLayerHooks = [] {
    ::Vexa::UI::Core::FrameworkHooks::TopLayerCanvas() = []() -> engine::Transform* {
        const UIManager* ui = UIManager::Instance();
        return ui != nullptr ? ui->TopLayerCanvas() : nullptr;
    };
    ::Vexa::UI::Core::FrameworkHooks::TopLayerButtonObject() = [](TopLayerButton button,
                                                                  bool& found) -> engine::GameObject* {
        const UIManager* ui = UIManager::Instance();
        // Separates two null results: found is false without a manager, and true with null when
        // the button reference is unset.
        found = ui != nullptr;
        return ui != nullptr ? RealButton(*ui, button).get() : nullptr;
    };
    return true;
}();

}  // namespace

UIManager::~UIManager() = default;

// Sets a plain flag and keeps no count, so one disable undoes several enables.
void UIManager::EnableBlockRaycasts() {
    if (engine::CanvasGroup* group = blockRaycastsCanvasGroup.get()) group->SetBlocksRaycasts(true);
}

void UIManager::DisableBlockRaycasts() {
    if (engine::CanvasGroup* group = blockRaycastsCanvasGroup.get()) group->SetBlocksRaycasts(false);
}

}  // namespace Vexa::Game::Managers
