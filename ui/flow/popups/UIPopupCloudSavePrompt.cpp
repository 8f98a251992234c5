/*
 * Sets a hook through which other code can show the prompt, and switches cloud save on when the
 * enable button is clicked. The click subscription is taken on init or enable and released on
 * disable. The hook returns true only when that call started a show.
 */
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"

#include "game/boot/ScreenHooks.h"
#include "game/boot/SettingsManager.h"
#include "platform/engine/HookSlot.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Popups::CloudSave {

namespace {

// The cloud-save manager shows the prompt after a purchase or a level.
VEXA_LINKED_HOOK const bool kPromptHook = (
    ::Vexa::Game::ScreenHooks::ShowCloudSavePrompt() =
        [] {
            UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();
            // A prompt already on screen is not shown again, and the caller gets false.
            if (prompt == nullptr || prompt->IsVisible()) return false;
            prompt->Show(true);
            return true;
        },
    true);

}  // namespace

void UIPopupCloudSavePrompt::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopupCloudSavePrompt");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopupCloudSavePrompt::Init() {
    UIPopup::Init();
    SubscribeEnableButton();
}

// The disable lets the button go: an enable after it takes the button back, once.
void UIPopupCloudSavePrompt::OnEnable() {
    UIPopup::OnEnable();
    SubscribeEnableButton();
}

void UIPopupCloudSavePrompt::SubscribeEnableButton() {
    // Init and OnEnable both come here; the Active test stops the second call from subscribing
    // again.
    if (!btnEnable || _enableSubscription.Active()) return;
    _enableSubscription = btnEnable->OnClickedEvent.SubscribeScoped([this] { OnEnableClicked(); });
}

void UIPopupCloudSavePrompt::OnDisable() {
    _enableSubscription.Reset();
    UIPopup::OnDisable();
}

void UIPopupCloudSavePrompt::OnShowStart() {
    UIPopup::OnShowStart();
    Initialize();
}

void UIPopupCloudSavePrompt::OnEnableClicked() {
    if (auto* settings = Managers::SettingsManager::Instance()) settings->ToggleCloudSave(true);
    // The popup closes even when there is no settings manager to switch.
    Hide(true);
}

}  // namespace Vexa::Game::UI::Popups::CloudSave
