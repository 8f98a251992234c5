// The Energy popup, opened when Play is pressed without Energy; its offers are shop content.
#pragma once
#include "ui/framework/UIPopup.h"

namespace Vexa::Game::UI::Popups::Energy {

class UIPopUpEnergy : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpEnergy> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override {}
};

}  // namespace Vexa::Game::UI::Popups::Energy
