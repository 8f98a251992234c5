// The player's three switches (sound, haptics, cloud save), the two legal pages and the restore
// of store purchases. The switches write through the settings manager; the popup stores nothing.
#pragma once
#include <string_view>

#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace Vexa::UI::Core::Components {
class UIToggle;
}

namespace Vexa::Game::UI::Popups::Settings {

class UIPopupSettings : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopupSettings> {
public:
    static constexpr std::string_view PRIVACY_POLICY_URL = "https://vexa.games/privacy-policy/";
    static constexpr std::string_view TERMS_OF_SERVICE_URL = "https://vexa.games/terms-of-services/";

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // Brings each toggle to the stored setting, firing its change only when it differed.
    void Initialize() override;

    // Bound to the toggles and buttons.
    void OnToggleSound(bool isOn);
    void OnToggleHaptic(bool isOn);
    void OnToggleCloudSave(bool isOn);
    void OnClickButtonPrivacyPolicy();
    void OnClickButtonTermsOfService();
    void OnClickButtonRestorePurchases();

    engine::Ref<Vexa::UI::Core::Components::UIToggle> toggleSound, toggleHaptic, toggleCloudSave;

protected:
    void OnShowStart() override;
};

}  // namespace Vexa::Game::UI::Popups::Settings
