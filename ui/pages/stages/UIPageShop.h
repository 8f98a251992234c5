// The main screen's shop page; its content controller fills it with the shop's sections.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/widgets/UIPaginationPage.h"

namespace Vexa::Game::UI::Screens::Shop {
class UIShopContentController;
class UIShopTabController;
}  // namespace Vexa::Game::UI::Screens::Shop

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIPageShop : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    // Shows on the Offers tab.
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnclickButtonSettings();
    // Shows the shop page of the main screen; false when there is none (the caller then toasts).
    static bool OpenShopPage();

    engine::Ref<Screens::Shop::UIShopContentController> contentController;
    engine::Ref<Screens::Shop::UIShopTabController> tabController;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
