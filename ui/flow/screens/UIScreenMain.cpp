/*
 * Drives the hub screen and installs the hooks through which the framework, the game manager,
 * level loads and the prestige rebuild show, hide or query it. The hooks look the instance up on
 * each call, so without one they do nothing or give an empty or false answer. Both Show overloads
 * end in the one taking a page index, which picks the page, runs the base show and then refreshes
 * the label, banner, safe area, era buttons and weapon slots. Page changes are reported to
 * analytics only between OnEnable and OnDisable.
 */
#include "ui/flow/screens/UIScreenMain.h"

#include <exception>

#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/flow/popups/EraInfoPopUpButton.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/framework/FrameworkHooks.h"
#include "game/boot/ScreenHooks.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/framework/widgets/UIPaginationPage.h"
#include "ui/pages/stages/UIPageShop.h"
#include "ui/pages/stages/UIPageStages.h"
#include "ui/pages/stages/UIPopupUpgrade.h"

namespace Vexa::Game::UI::Screens::Main {

using Screen::Main::Pagination::Pages::UIPageShop;
using Screen::Main::Pagination::Pages::UIPageStages;

namespace {

// The framework's resource bars start their fly-ins at the centre and open the shop page.
VEXA_LINKED_HOOK const bool kMainScreenHooks = [] {
    ::Vexa::UI::Core::FrameworkHooks::MainScreenCenter() = []() -> engine::Transform* {
        const UIScreenMain* main = UIScreenMain::Instance();
        return main != nullptr ? main->Center() : nullptr;
    };
    ::Vexa::UI::Core::FrameworkHooks::ShowMainScreenPage() = [](int page) {
        if (UIScreenMain* main = UIScreenMain::Instance()) main->Show(page, true);
    };
    return true;
}();

// The game manager shows the main screen at start-up and after a reload.
VEXA_LINKED_HOOK const bool kGameHooks = (
    ::Vexa::Game::ScreenHooks::ShowMainScreen() =
        [](std::function<void()> shown) {
            UIScreenMain* main = UIScreenMain::Instance();
            // False means the screen was not there and the shown callback will not run.
            if (main == nullptr) return false;
            // The empty callback is spelled out because a bare {} also converts to bool, which
            // would make the call ambiguous with the page-index overload.
            main->Show(true, UIScreenMain::Callback{}, std::move(shown));
            return true;
        },
    true);

// A level load shows the main screen on the page it was left on; an event level hides it.
VEXA_LINKED_HOOK const bool kLevelFlowHooks = [] {
    ::Vexa::Game::ScreenHooks::ShowMainScreenAtPage() = [](int page) {
        UIScreenMain* main = UIScreenMain::Instance();
        if (main == nullptr) return;
        // A negative page stands for no page to return to and opens page 0; a page of 2 opens page
        // 2.
        if (page >= 0) main->Show(page, true);
        else main->Show(true);
    };
    ::Vexa::Game::ScreenHooks::HideMainScreen() = [] {
        if (UIScreenMain* main = UIScreenMain::Instance()) main->Hide(true);
    };
    // The timed offers start only over the main page.
    ::Vexa::Game::ScreenHooks::MainScreenOnMainPage() = [] {
        const UIScreenMain* main = UIScreenMain::Instance();
        return main != nullptr && main->IsMainPageActive();
    };
    return true;
}();

// The prestige rebuild hides the main screen and shows it again.
VEXA_LINKED_HOOK const bool kRebuildHook = (
    ::Vexa::Game::ScreenHooks::MainScreenForRebuild() =
        [](bool back) {
            UIScreenMain* main = UIScreenMain::TryGetInstance();
            if (main == nullptr) return;
            // Both directions go without feedbacks, and coming back lands on page 0, not on the
            // page that was open before.
            if (back) main->Show(false);
            else main->Hide(false);
        },
    true);

}  // namespace

void UIScreenMain::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    Show(0, _withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenMain::Show(int pageIndex, bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenMain");
    // Set before the base show, because OnShowStart applies whatever page is current again and
    // must find the requested one.
    if (paginationSystem) paginationSystem->SetDefaultPage(pageIndex);
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    // Without a progress row the label keeps its former text.
    if (levelLabel)
        if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
            levelLabel->SetLevel(Vexa::Core::Utilities::IntExtensions::NextSaturated(progress->ActualLevelIndex()));
    if (auto* ads = Vexa::Core::Managers::AdManager::Instance()) ads->HideBanner();
    RestoreDefaultSafeArea(nullptr);
    InitializeEraComponents();
    RefreshWeaponSlotsAndDamage();
}

// A pagination that wakes with the container hides its pages; the current one shows again.
void UIScreenMain::OnShowStart() {
    UIScreen::OnShowStart();
    if (paginationSystem) paginationSystem->SetDefaultPage(paginationSystem->CurrentPageIndex());
}

void UIScreenMain::InitializeEraComponents() {
    const Managers::GameManager* game = Managers::GameManager::TryGetInstance();
    // The screen can be shown before the game manager has finished initializing. Nothing here
    // tries again later: the era buttons wait for the next Show.
    if (game == nullptr || game->InitState != Managers::GameManager::eInitState::Initialized) {
        engine::Debug::LogWarning("UIScreenMain: Database not loaded yet. Cannot initialize era components.");
        return;
    }
    // A standard exception from the row lookups becomes a warning, so the rest of Show still runs.
    // The Init calls below stand outside the try, so what they throw is not caught here.
    try {
        const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        if (progress == nullptr || DB_Timeline::GetEntity(progress->CurrentTimelineIndex()) == nullptr) {
            engine::Debug::LogWarning("UIScreenMain: Database not ready. Cannot initialize era components.");
            return;
        }
    } catch (const std::exception&) {
        engine::Debug::LogWarning("UIScreenMain: Database access failed. Cannot initialize era components.");
        return;
    }
    if (eraInfoBtn) eraInfoBtn->Init();
    if (eraOfferBtn) eraOfferBtn->Init();
}

void UIScreenMain::RefreshWeaponSlotsAndDamage() {
    if (auto* slots = Managers::WeaponSlotManager::Instance()) slots->RefreshAllSlots();
}

void UIScreenMain::OnEnable() {
    UIScreen::OnEnable();
    // With no pagination at this point, page changes go unreported until the next enable.
    if (!paginationSystem) return;
    // The handler captures this, so the subscription is kept in a member whose reset in OnDisable
    // ends it.
    _pageChangedSubscription =
        paginationSystem->OnPageChanged.SubscribeScoped([this](int index) { HandleOnPaginationPageChanged(index); });
}

void UIScreenMain::OnDisable() {
    // Dropped before the base class disables, so a page change raised during that step is not
    // reported as a click.
    _pageChangedSubscription.Reset();
    UIScreen::OnDisable();
}

void UIScreenMain::HandleOnPaginationPageChanged(int pageIndex) {
    auto* analytics = Managers::AnalyticManager::Instance();
    if (analytics == nullptr) return;
    // A page that cannot be found is still reported, under the name "unknown".
    const auto* page = paginationSystem ? paginationSystem->GetPage(pageIndex) : nullptr;
    analytics->ButtonClicked(page != nullptr ? page->AnalyticsButtonName() : "unknown");
}

void UIScreenMain::GoToShopPage() {
    if (!paginationSystem) return;
    // The shop is found by type, so it may stand at any index. The first match wins, and without
    // one the current page stays.
    for (int i = 0; i < paginationSystem->PageCount(); ++i)
        if (dynamic_cast<UIPageShop*>(paginationSystem->GetPage(i)) != nullptr) {
            paginationSystem->GoToPage(i);
            return;
        }
}

UIPageStages* UIScreenMain::GetStagesPage() const {
    // The stages page is expected at index 0, unlike the shop, which is searched for; a page of
    // another type there gives null.
    if (!paginationSystem || paginationSystem->PageCount() == 0) return nullptr;
    return dynamic_cast<UIPageStages*>(paginationSystem->GetPage(0));
}

bool UIScreenMain::IsMainPageActive() const { return paginationSystem && paginationSystem->CurrentPageIndex() == 0; }

// Tests the type of the current page where IsMainPageActive tests its index, so the two agree only
// while the stages page is the one at index 0.
bool UIScreenMain::ShouldPlayMenuWeaponGrantAnimations() const {
    if (!paginationSystem || paginationSystem->CurrentPage() == nullptr) return false;
    return dynamic_cast<UIPageStages*>(paginationSystem->CurrentPage()) != nullptr;
}

// Each click adds a fixed 100 of the named currency; without a wallet manager it does nothing.
void UIScreenMain::OnClickAddBalance(const std::string& currencyName) {
    if (auto* wallet = Managers::WalletManager::Instance())
        wallet->AddBalance(DB_Currency::GetEntity(currencyName), 100, "Debug", "Debug", gameObject(), 5, false);
}

void UIScreenMain::OnClickSpendBalance(const std::string& currencyName) {
    if (auto* wallet = Managers::WalletManager::Instance())
        wallet->SpendBalance(DB_Currency::GetEntity(currencyName), 100, "Debug", "Debug", gameObject());
}

}  // namespace Vexa::Game::UI::Screens::Main
