/*
 * Keeps the button's visibility in step with several independent signals, all ending in
 * RefreshVisibility, which works the answer out afresh from current state. The click handler is
 * bound once in Init, while the other subscriptions live only between OnEnable and OnDisable, and
 * only in play mode.
 */
#include "events/ui/FundsButton.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "events/funds/FundManager.h"
#include "events/ui/UIPopUpFunds.h"
#include "platform/engine/Application.h"
#include "shop/OfferPopupManager.h"

namespace Vexa::Game::UI::Funds {

using Managers::Funds::FundManager;
using Managers::OfferPopup::OfferPopupManager;

void FundsButton::Init() {
    UIButton::Init();
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { HandleOnClicked(); });
}

void FundsButton::HandleOnClicked() {
    if (UIPopUpFunds* popup = UIPopUpFunds::Instance()) popup->Show(true);
}

void FundsButton::OnEnable() {
    UIButton::OnEnable();
    if (!engine::Application::isPlaying()) return;
    _levelLoadListening = ::Vexa::Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [this](const ::Vexa::Core::EventPayload*) { RefreshVisibility(); });
    SubscribeManager();
    _forceUnlockSubscription =
        OfferPopupManager::OnForceUnlockChanged().SubscribeScoped([this] { RefreshVisibility(); });
    // Events report later changes only, so the state at enabling has to be read once here.
    RefreshVisibility();
}

void FundsButton::OnDisable() {
    if (engine::Application::isPlaying()) {
        _levelLoadListening.Reset();
        UnsubscribeManager();
        _forceUnlockSubscription.Reset();
    }
    UIButton::OnDisable();
}

void FundsButton::SubscribeManager() {
    FundManager* funds = FundManager::Instance();
    // Without a manager the two fund subscriptions are skipped; level loads and the force-unlock
    // event still trigger refreshes.
    if (funds == nullptr) return;
    _progressSubscription = funds->OnProgressChanged.SubscribeScoped([this] { RefreshVisibility(); });
    _premiumSubscription = funds->OnPremiumActivated.SubscribeScoped([this] { RefreshVisibility(); });
}

void FundsButton::UnsubscribeManager() {
    _progressSubscription.Reset();
    _premiumSubscription.Reset();
}

void FundsButton::RefreshVisibility() {
    const FundManager* funds = FundManager::TryGetInstance();
    // The force-unlock is tested first, so it shows the button even with no manager. Without it, a
    // null manager, a disabled feature or no unlocked content each hides the button.
    const bool visible = OfferPopupManager::ForceUnlockAllOffers() ||
                         (funds != nullptr && funds->IsFeatureEnabled() && funds->HasAnyContentUnlocked());
    if (visible) Show(false);
    else Hide(false);
}

}  // namespace Vexa::Game::UI::Funds
