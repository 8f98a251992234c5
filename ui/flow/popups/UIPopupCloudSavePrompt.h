// Invites a player who has cloud save off to switch it on; declining is the close button or a
// tap on the background, and changes nothing.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace Vexa::Game::UI::Popups::CloudSave {

class UIPopupCloudSavePrompt : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopupCloudSavePrompt> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override {}
    void OnEnableClicked();

    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnEnable;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Init() override;
    void OnShowStart() override;

private:
    void SubscribeEnableButton();

    engine::ScopedSubscription _enableSubscription;
};

}  // namespace Vexa::Game::UI::Popups::CloudSave
