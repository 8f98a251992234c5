// The main screen's shop page; its content controller fills it with the shop's sections.
#pragma once
#include "data/shop/eShopTab.h"
#include "platform/engine/Ref.h"
#include "ui/framework/widgets/UIPaginationPage.h"

class DB_Shop;

namespace Vexa::Game::UI::Screens::Shop {
class UIShopContentController;
class UIShopTabController;
}  // namespace Vexa::Game::UI::Screens::Shop

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIPageShop : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    // Shows on the Offers tab, or on the section the page was opened for (OpenShopPage).
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // Shows on the section's tab (Offers without one); once shown, scrolls to the section's heading.
    void Show(const DB_Shop* _category, Callback _actionStart, Callback _actionComplete, bool _withFeedbacks);
    void OnclickButtonSettings();
    // Shows the shop page of the main screen, on the section when one is given; false when there
    // is no shop page (the caller then toasts).
    static bool OpenShopPage(const DB_Shop* _section = nullptr);

    engine::Ref<Screens::Shop::UIShopContentController> contentController;
    engine::Ref<Screens::Shop::UIShopTabController> tabController;

private:
    void ShowInternal(::eShopTab _tab, bool _withFeedbacks, Callback _actionStart, Callback _actionComplete);
    void ScrollToSection(const DB_Shop* _category) const;

    // The section the next show opens on; taken by that show.
    const DB_Shop* openingSection = nullptr;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
