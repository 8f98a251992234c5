#include "ui/flow/popups/UIPopupCloudSavePrompt.h"

#include "game/boot/ScreenHooks.h"
#include "game/boot/SettingsManager.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Popups::CloudSave {

namespace {

// The cloud-save manager shows the prompt after a purchase or a level.
[[maybe_unused]] const bool kPromptHooks = [] {
    ::Vexa::Game::ScreenHooks::CloudSavePromptReady() = [] {
        const UIPopupCloudSavePrompt* prompt = UIPopupCloudSavePrompt::Instance();
        return prompt != nullptr && !prompt->IsVisible();
    };
    ::Vexa::Game::ScreenHooks::ShowCloudSavePrompt() = [] {
        if (auto* prompt = UIPopupCloudSavePrompt::Instance()) prompt->Show(true);
    };
    return true;
}();

}  // namespace

void UIPopupCloudSavePrompt::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopupCloudSavePrompt");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopupCloudSavePrompt::Init() {
    UIPopup::Init();
    if (!btnEnable) return;
    _hooked = btnEnable;
    _enableSubscription = btnEnable->OnClickedEvent.Subscribe([this] { OnEnableClicked(); });
}

void UIPopupCloudSavePrompt::OnDisable() {
    if (_hooked) _hooked->OnClickedEvent.Unsubscribe(_enableSubscription);
    _hooked.reset();
    _enableSubscription = 0;
    UIPopup::OnDisable();
}

void UIPopupCloudSavePrompt::OnShowStart() {
    UIPopup::OnShowStart();
    Initialize();
}

void UIPopupCloudSavePrompt::OnEnableClicked() {
    if (auto* settings = Managers::SettingsManager::Instance()) settings->ToggleCloudSave(true);
    Hide(true);
}

}  // namespace Vexa::Game::UI::Popups::CloudSave
