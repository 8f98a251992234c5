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
    OnClickedEvent.Unsubscribe(_clickSubscription);
    _clickSubscription = OnClickedEvent.Subscribe([this] { HandleOnClicked(); });
}

void FundsButton::HandleOnClicked() {
    if (UIPopUpFunds* popup = UIPopUpFunds::Instance()) popup->Show(true);
}

void FundsButton::OnEnable() {
    UIButton::OnEnable();
    if (!engine::Application::isPlaying()) return;
    if (!_levelLoadListener) _levelLoadListener = [this](const ::Vexa::Core::EventPayload*) { RefreshVisibility(); };
    ::Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), _levelLoadListener);
    SubscribeManager();
    OfferPopupManager::OnForceUnlockChanged().Unsubscribe(_forceUnlockSubscription);
    _forceUnlockSubscription = OfferPopupManager::OnForceUnlockChanged().Subscribe([this] { RefreshVisibility(); });
    RefreshVisibility();
}

void FundsButton::OnDisable() {
    if (engine::Application::isPlaying()) {
        if (_levelLoadListener && ::Vexa::Core::Managers::EventManager::HasInstance())
            ::Vexa::Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelLoad(), _levelLoadListener);
        UnsubscribeManager();
        OfferPopupManager::OnForceUnlockChanged().Unsubscribe(_forceUnlockSubscription);
        _forceUnlockSubscription = 0;
    }
    UIButton::OnDisable();
}

void FundsButton::SubscribeManager() {
    FundManager* funds = FundManager::Instance();
    if (funds == nullptr) return;
    funds->OnProgressChanged.Unsubscribe(_progressSubscription);
    funds->OnPremiumActivated.Unsubscribe(_premiumSubscription);
    _progressSubscription = funds->OnProgressChanged.Subscribe([this] { RefreshVisibility(); });
    _premiumSubscription = funds->OnPremiumActivated.Subscribe([this] { RefreshVisibility(); });
}

void FundsButton::UnsubscribeManager() {
    if (FundManager* funds = FundManager::TryGetInstance()) {
        funds->OnProgressChanged.Unsubscribe(_progressSubscription);
        funds->OnPremiumActivated.Unsubscribe(_premiumSubscription);
    }
    _progressSubscription = _premiumSubscription = 0;
}

void FundsButton::RefreshVisibility() {
    const FundManager* funds = FundManager::TryGetInstance();
    const bool visible = OfferPopupManager::ForceUnlockAllOffers() ||
                         (funds != nullptr && funds->IsFeatureEnabled() && funds->HasAnyContentUnlocked());
    if (visible) Show(false);
    else Hide(false);
}

}  // namespace Vexa::Game::UI::Funds
