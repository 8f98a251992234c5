/*
 * Connects the settings popup's toggles and buttons to the settings manager and the store manager.
 * When a show starts, the toggles are brought in line with the stored rows; from then on a
 * toggle's handler passes the new value to the manager.
 */
#include "ui/pages/stages/UIPopupSettings.h"

#include <string>

#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_PlayerSettings.h"
#include "game/boot/SettingsManager.h"
#include "platform/engine/Debug.h"
#include "services/iap/InAppPurchaseManager.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/framework/UIToggle.h"

namespace Vexa::Game::UI::Popups::Settings {

using Managers::SettingsManager;

namespace {

// A toggle that already matches is left alone, as is one that is not assigned. A change handler
// that fires from here receives the value that is already stored, so it asks for no new setting.
void Sync(Vexa::UI::Core::Components::UIToggle* toggle, bool stored) {
    if (toggle != nullptr && toggle->isOn() != stored) toggle->SetValue(stored, true, true);
}

// Headless there is no browser: the link is logged as opened.
void OpenUrl(std::string_view url) { engine::Debug::Log("Opening " + std::string(url)); }

}  // namespace

void UIPopupSettings::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopupSettings");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopupSettings::OnShowStart() {
    UIPopup::OnShowStart();
    // Runs at each show, so a setting that changed while the popup was closed is picked up.
    Initialize();
}

void UIPopupSettings::Initialize() {
    // Without a stored row the toggles keep the state they have. Cloud save lives in its own row
    // and is synced independently of the other two.
    if (const DB_PlayerSettings* settings = DB_PlayerSettings::E_Default()) {
        Sync(toggleSound.get(), settings->IsSoundOn());
        Sync(toggleHaptic.get(), settings->IsHapticOn());
    }
    if (toggleCloudSave)
        if (const DB_CloudSaveSettings* cloud = DB_CloudSaveSettings::E_Default())
            Sync(toggleCloudSave.get(), cloud->IsCloudSaveOn());
}

void UIPopupSettings::OnToggleSound(bool isOn) {
    if (auto* settings = SettingsManager::Instance()) settings->ToggleSound(isOn);
}

void UIPopupSettings::OnToggleHaptic(bool isOn) {
    if (auto* settings = SettingsManager::Instance()) settings->ToggleHaptic(isOn);
}

void UIPopupSettings::OnToggleCloudSave(bool isOn) {
    if (auto* settings = SettingsManager::Instance()) settings->ToggleCloudSave(isOn);
}

void UIPopupSettings::OnClickButtonPrivacyPolicy() { OpenUrl(PRIVACY_POLICY_URL); }

void UIPopupSettings::OnClickButtonTermsOfService() { OpenUrl(TERMS_OF_SERVICE_URL); }

void UIPopupSettings::OnClickButtonRestorePurchases() {
    if (auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance()) store->RestorePurchases();
}

}  // namespace Vexa::Game::UI::Popups::Settings
