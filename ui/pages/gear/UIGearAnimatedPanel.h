// Base of the gear page's detail and merge panels: fills the element's show, hide and idle
// animations from the children "FB_Show", "FB_Hide", "FB_Idle" and can switch its own object on.
#pragma once
#include "ui/framework/UIElement.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearAnimatedPanel : public Vexa::UI::Core::Components::Element::UIElement {
public:
    // A hidden panel's object may be switched off; the panels call this before showing.
    void EnsurePanelActive();

protected:
    void Init() override;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
