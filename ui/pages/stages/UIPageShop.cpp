/*
 * Opens the shop page on a tab and, when a section is asked for, scrolls to its heading.
 * OpenShopPage leaves the section in openingSection and turns the pagination to this page; the
 * Show that this triggers takes the section and derives the tab from it. Both Show overloads end
 * in ShowInternal, which refreshes the items and picks the tab before the base page is shown.
 * Layout waits for the start callback and scrolling for the complete callback, because a heading
 * has its place only after the layout.
 */
#include "ui/pages/stages/UIPageShop.h"

#include <utility>

#include "data/shop/DB_Shop.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "shop/ui/UIShopContentController.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/widgets/ScrollHelper.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

using Screens::Shop::UIShopContentController;

void UIPageShop::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // Taking the section also empties the field, so it serves one show; the next plain one opens
    // on Offers.
    if (const DB_Shop* section = std::exchange(openingSection, nullptr)) {
        Show(section, std::move(_actionStart), std::move(_actionComplete), _withFeedbacks);
        return;
    }
    ShowInternal(::eShopTab::Offers, _withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPageShop::Show(const DB_Shop* _category, Callback _actionStart, Callback _actionComplete, bool _withFeedbacks) {
    engine::Ref<UIPageShop> self(this);
    // The caller's callback runs before the scroll and may remove the page, hence the Ref tested
    // in between. The section is held as a bare pointer and must outlive the show.
    Callback complete = [self, _category, actionComplete = std::move(_actionComplete)] {
        if (actionComplete) actionComplete();
        if (auto* page = self.get()) page->ScrollToSection(_category);
    };
    ShowInternal(UIShopContentController::GetTabForCategory(_category), _withFeedbacks, std::move(_actionStart),
                 std::move(complete));
}

void UIPageShop::ShowInternal(::eShopTab _tab, bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    if (auto* content = contentController.get()) {
        // Unlocked items are spawned and updated before a tab is chosen, so the tab is set on
        // current content.
        content->EnsureUnlockedItemsSpawned();
        content->UpdateItems();
    }
    // The tab controller has precedence; the content is switched directly only when there is none.
    if (auto* tabs = tabController.get()) tabs->SelectTab(_tab, false, false);
    else if (auto* content = contentController.get()) content->SetTab(_tab, false);
    // Laid out once the page's container is up, from the top.
    engine::Ref<UIShopContentController> content = contentController;
    Callback start = [content, actionStart = std::move(_actionStart)] {
        if (auto* c = content.get()) {
            c->RebuildLayoutImmediate();
            c->ResetContentContainerPosition();
        }
        if (actionStart) actionStart();
    };
    UIPaginationPage::Show(_withFeedbacks, std::move(start), std::move(_actionComplete));
}

// The first heading made for the section, brought to the scroll view's marker.
void UIPageShop::ScrollToSection(const DB_Shop* _category) const {
    const UIShopContentController* content = contentController.get();
    // A missing link in this chain, from the content to the scroll helper, ends the call quietly
    // and leaves the view where it was.
    if (content == nullptr || _category == nullptr) return;
    const auto* section = content->SectionFor(_category);
    engine::GameObject* label = section != nullptr ? section->CategoryLabel.get() : nullptr;
    if (label == nullptr) return;
    engine::ScrollRect* scroll = content->ScrollRect();
    auto* helper = scroll != nullptr ? scroll->GetComponent<Shared::ScrollHelper>() : nullptr;
    if (helper != nullptr) helper->ScrollToTargetObject(dynamic_cast<engine::RectTransform*>(label->transform()));
}

void UIPageShop::OnclickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

// Returns true once this page is found in the pagination, even if the page change is then refused;
// false when the main screen, the shop page or the pagination is missing, or the page is not in
// it.
bool UIPageShop::OpenShopPage(const DB_Shop* _section) {
    auto* main = Screens::Main::UIScreenMain::Instance();
    auto* shop = engine::SceneManager::FindFirstObjectByType<UIPageShop>();
    if (main == nullptr || shop == nullptr || !main->paginationSystem) return false;
    auto* pagination = main->paginationSystem.get();
    for (int i = 0; i < pagination->PageCount(); ++i) {
        if (pagination->GetPage(i) != shop) continue;
        if (!main->IsVisible()) main->Show(true);
        shop->openingSection = _section;
        // The page's Show has to run inside this call to get the section, since the field is
        // emptied right after it.
        pagination->GoToPage(i);
        // A page change that was refused leaves no section for a later show.
        shop->openingSection = nullptr;
        return true;
    }
    return false;
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
