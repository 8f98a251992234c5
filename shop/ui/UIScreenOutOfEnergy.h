// The out-of-energy screen: the energy packs on their own buttons and a close button.
#pragma once
#include "ui/framework/UIScreen.h"

namespace Vexa::Game::UI::Screens::OutOfEnergy {

class UIScreenOutOfEnergy final : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenOutOfEnergy> {
public:
    void OnClickBtnClose() { Hide(false); }
};

}  // namespace Vexa::Game::UI::Screens::OutOfEnergy
