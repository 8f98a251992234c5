// The main screen's shop page; the shop content it hosts fills it.
#pragma once
#include "ui/framework/widgets/UIPaginationPage.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIPageShop : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    void OnclickButtonSettings();
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
