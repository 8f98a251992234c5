#include "ui/pages/stages/UIPageShop.h"

#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

void UIPageShop::OnclickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
