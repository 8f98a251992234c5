/*
 * Plays the toast of an alert manager, or logs a warning when no player is assigned. The template
 * bodies live here and are instantiated for the five managers; the manager with an int argument
 * also writes its number into the text before the toast plays.
 */
#include "ui/pages/stages/AlertManagers.h"

#include "animation/ZelvoPlayer.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"

namespace Vexa::Game::Managers::Alert {

template <typename T, typename... Args>
void AlertManagerBase<T, Args...>::HideAlert() {
    if (alertPlayer) alertPlayer->StopAnimation();
}

template <typename T, typename... Args>
bool AlertManagerBase<T, Args...>::PlayAlert(std::string_view className) {
    if (!alertPlayer) {
        engine::Debug::LogWarning("[" + std::string(className) + "] Alert player is not assigned!");
        return false;
    }
    alertPlayer->PlayAnimation();
    return true;
}

// A further manager needs its own line here, since the bodies of HideAlert and PlayAlert are not
// in the header and would not link.
template class AlertManagerBase<MoneyAlertManager>;
template class AlertManagerBase<PrestigeButtonAlertManager>;
template class AlertManagerBase<PrestigeLevelAlertManager>;
template class AlertManagerBase<TierLevelAlertManager>;
template class AlertManagerBase<PrestigeUpgradeAlertManager, int>;

std::string PrestigeUpgradeAlertManager::Message(int _levelsRemaining) {
    std::string text(MessageFormat);
    // With 3 levels left, the three characters of {0} are replaced by "3".
    text.replace(text.find("{0}"), 3, std::to_string(_levelsRemaining));
    return text;
}

void PrestigeUpgradeAlertManager::ShowAlert(int _levelsRemaining) {
    if (!alertPlayer) {
        engine::Debug::LogWarning("[PrestigeUpgradeAlertManager] Alert player is not assigned!");
        return;
    }
    // A missing text costs only the message; the toast still plays.
    if (!txtAlertMessage) engine::Debug::LogWarning("[PrestigeUpgradeAlertManager] Alert text is not assigned!");
    else txtAlertMessage->SetText(Message(_levelsRemaining));
    alertPlayer->PlayAnimation();
}

}  // namespace Vexa::Game::Managers::Alert
