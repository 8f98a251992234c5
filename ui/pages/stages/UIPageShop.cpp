#include "ui/pages/stages/UIPageShop.h"

#include "platform/engine/SceneManager.h"
#include "shop/ui/UIShopContentController.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

void UIPageShop::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    if (auto* content = contentController.get()) {
        content->EnsureUnlockedItemsSpawned();
        content->UpdateItems();
    }
    if (auto* tabs = tabController.get()) tabs->SelectTab(::eShopTab::Offers, false, false);
    // Laid out once the page's container is up, from the top.
    engine::Ref<Screens::Shop::UIShopContentController> content = contentController;
    Callback start = [content, actionStart = std::move(_actionStart)] {
        if (auto* c = content.get()) {
            c->RebuildLayoutImmediate();
            c->ResetContentContainerPosition();
        }
        if (actionStart) actionStart();
    };
    UIPaginationPage::Show(_withFeedbacks, std::move(start), std::move(_actionComplete));
}

void UIPageShop::OnclickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

bool UIPageShop::OpenShopPage() {
    auto* main = Screens::Main::UIScreenMain::Instance();
    auto* shop = engine::SceneManager::FindFirstObjectByType<UIPageShop>();
    if (main == nullptr || shop == nullptr || !main->paginationSystem) return false;
    auto* pagination = main->paginationSystem.get();
    for (int i = 0; i < pagination->PageCount(); ++i) {
        if (pagination->GetPage(i) != shop) continue;
        if (!main->IsVisible()) main->Show(true);
        pagination->GoToPage(i);
        return true;
    }
    return false;
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
