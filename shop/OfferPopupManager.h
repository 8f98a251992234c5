// Shows the offer popups that are due after each level load, one after another: a first trigger
// level, a repeat period in levels and an unlock era per row of the offer popup table. Also
// answers whether an offer's hub button may show, and holds the switch that unlocks every offer.
#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "data/shop/eOfferPopupType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tabledb/RowId.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_OfferPopupSettings;

namespace Vexa::UI::Core::Components::Element {
class UIElement;
}

namespace Vexa::Game::Managers::OfferPopup {

class OfferPopupManager final : public Core::Managers::SingletonManager<OfferPopupManager> {
public:
    static constexpr const char* LOG_KEY = "Offer Popup Manager";
    using UIElement = Vexa::UI::Core::Components::Element::UIElement;

    struct PopupBinding {
        eOfferPopupType Type = eOfferPopupType::VIPOffer;
        engine::Ref<UIElement> Popup;
    };

    engine::Routine DOInitialization() override;
    void HandleOnLevelLoad(const Core::EventPayload* payload);
    bool ShouldShow(DB_OfferPopupSettings* row) const;
    UIElement* ResolvePopup(eOfferPopupType type) const;
    UIElement* ResolvePopupForRow(const DB_OfferPopupSettings* row) const;
    bool IsAnyBlockingPopupVisible() const;
    void ResetAllRowState();
    bool IsShowing() const { return isShowing; }

    static bool IsUnlockedForHubAccess(eOfferPopupType popupType);
    // A prestige waits for its presentation: the flag, or the load frame that just cleared it.
    static bool HasPendingPrestigeTutorial();
    static void SetForceUnlockAllOffers(bool enabled);
    static bool ForceUnlockAllOffers() { return forceUnlockAllOffers; }
    static engine::Event<>& OnForceUnlockChanged();
    // Program-wide: a program run starts with the start-up replay pending.
    static void ResetStatics();

    std::vector<PopupBinding> popupBindings;
    bool verboseLogging = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool IsPostponeLevel();
    static bool PassesForceUnlockPreconditions(DB_OfferPopupSettings* row);
    static bool IsNoAdsPurchased();
    // Runs the special offer's lifecycle first, as its button does.
    static bool IsSpecialOfferSchedulable();
    static bool IsUnlockedForCurrentEra(const DB_OfferPopupSettings* row);
    static bool PassesOfferRowPreconditions(DB_OfferPopupSettings* row);
    static bool QualifiesStartupReplayRow(DB_OfferPopupSettings* row);
    void TryEnqueue(DB_OfferPopupSettings* row);
    tasks::Task<> DOProcessQueue(tasks::CancellationToken token);
    tasks::Task<> DOShowPopup(UIElement* popup, DB_OfferPopupSettings* row, tasks::CancellationToken token);
    void DetachCurrentHandler();
    void Subscribe(bool on);
    void Verbose(const std::string& message) const;

    std::deque<DB_OfferPopupSettings*> pendingQueue;
    std::set<tabledb::RowId> enqueuedRowIds;
    std::set<tabledb::RowId> startupReplayEnqueueRowIds;
    bool isInitialized = false;
    bool isProcessing = false;
    bool isShowing = false;
    engine::Ref<UIElement> currentlyShowingPopup;
    DB_OfferPopupSettings* currentlyShowingRow = nullptr;
    engine::ScopedSubscription currentHideCompleteHandler;
    engine::ScopedSubscription levelLoadListening;
    bool levelLoadSubscribed = false;
    tasks::CancellationTokenSource destroyCts;

    inline static bool startupReplayPendingThisSession = true;
    inline static bool forceUnlockAllOffers = false;
};

}  // namespace Vexa::Game::Managers::OfferPopup
