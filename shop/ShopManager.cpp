/*
 * Takes a purchase from the request to the saved grant, and also grants store orders and restored
 * products that arrive on their own. DOPurchaseTask picks the way to pay and the outcome lands in
 * a shared PurchaseResult, which HandlePurchaseResult shows and passes to OnPurchaseSuccess or
 * OnPurchaseFailed. Real-money payments are granted earlier, inside the store's callback, so the
 * grant and its order record share one save. The pending fields describe a single purchase and
 * return to their defaults through ResetPending. A separate loop, started by DOInitialization,
 * reopens items whose repurchase time has passed.
 */
#include "shop/ShopManager.h"

#include <map>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "core/LongExtensions.h"
#include "core/LogSystem.h"
#include "events/common/LiveOpsHooks.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "data/skills/DB_PetSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearChestShop.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/rewards/RewardManager.h"
#include "platform/engine/App.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/tasks/FrameAwaitables.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopActivations.h"
#include "services/iap/PurchaseOverlay.h"
#include "shop/ShopScreenHooks.h"

namespace Vexa::Game::Components::Shop {

using Core::Utilities::LogSystem;
using Game::Managers::AnalyticManager;
using Game::Managers::WalletManager;
namespace Overlay = ::Vexa::Core::Managers::PurchaseOverlay;
using State = ShopManager::PurchaseResult::eState;
using Gear::GearChestShopItemResolver;
using Gear::GearChestShopPhaseHelper;

namespace {

// False when the item has no price currency or the currency row is missing, so callers need no
// null checks of their own.
bool IsCurrency(const DB_ShopItem* item, DB_Currency* currency) {
    return item->PriceCurrency() != nullptr && currency != nullptr && item->PriceCurrency()->Equals(currency);
}

const char* StateName(State state) {
    switch (state) {
        case State::Pending: return "Pending";
        case State::Success: return "Success";
        case State::Failed: return "Failed";
    }
    return "Pending";
}

// With payout false the step was accepted but the goal is not reached yet, as with the first of
// several ads; HandlePurchaseResult then grants nothing.
void Succeed(ShopManager::PurchaseResult& result, bool payout) {
    result.State = State::Success;
    result.IsPayoutCompleted = payout;
}

// A reward row that a bundle line or an item carries, for comparing identities.
const tabledb::Row* RowOf(const DB_ViewReward* reward) { return dynamic_cast<const tabledb::Row*>(reward); }

// Holds every save until released (or destroyed), then puts saving back as it was.
class SaveHold {
public:
    // Remembers the earlier state instead of assuming saving was on, so a hold inside another hold
    // does not switch saving back on too early.
    SaveHold() : wasSuspended(Core::Data::PlayerDataSo::SavingSuspended()) {
        Core::Data::PlayerDataSo::SetSavingSuspended(true);
    }
    ~SaveHold() { Release(); }
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;
    void Release() {
        // The destructor calls this again after an explicit release; the flag keeps that second
        // call from overwriting a state set in between.
        if (released) return;
        released = true;
        Core::Data::PlayerDataSo::SetSavingSuspended(wasSuspended);
    }

private:
    bool wasSuspended;
    bool released = false;
};

// Store orders granted in memory whose save failed, with the count of saves written then: a
// later save that was written holds them.
std::map<std::string, int>& UnsavedOrders() {
    // Lives in process state and is emptied by the app's reset hook, which is registered once, on
    // the first call. After a reset no order of the previous run counts as unsaved.
    static auto& orders = engine::ProcessState::Make<std::map<std::string, int>>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] { orders.clear(); });
        return true;
    }();
    (void)hooked;
    return orders;
}

constexpr const char* GrantNotSavedMessage =
    "Purchase could not be saved. It will be delivered again at the next start.";

// The save's record of a granted store order.
void AddStoreOrderRow(DB_ShopItem* item, const ShopManager::StoreOrder& order) {
    // The row exists in memory only until the next written save, but IsStoreOrderGranted already
    // finds it, which stops a second grant in the same session.
    DB_ShopStoreOrder* row = DB_ShopStoreOrder::NewEntity();
    row->SetTransactionId(order.TransactionId);
    row->SetProductId(order.ProductId);
    row->SetPurchaseTime(order.PurchaseTime);
    row->SetItem(item);
    row->SetGrantedTime(engine::DateTime::Now());
    // Its revenue is reported once, after the store confirms it (perhaps at a later start).
    row->SetRevenuePending(true);
}

// A grant whose save failed: its order is not confirmed until a later save is written.
void NoteUnsavedOrder(const ShopManager::StoreOrder& order) {
    // Keyed like FindStoreOrderByKey. The number stored is the count of written saves at the
    // moment of failure, so IsStoreOrderSaved can tell when a later one went through.
    UnsavedOrders()[ShopManager::StoreOrderKey(order.TransactionId, order.PurchaseTime)] =
        Core::Data::PlayerDataSo::SavesWritten();
    LogSystem::LogError(ShopManager::LOG_KEY,
                        "The grant of the store order '" + order.TransactionId +
                            "' could not be saved: " + Core::Data::PlayerDataSo::LastSaveProblem() + ".");
}

// Compares row identity through Equals, not pointers. A reward that is missing or is not a table
// row matches nothing.
bool SameReward(const DB_ViewReward* a, const DB_ViewReward* b) {
    const tabledb::Row* ra = RowOf(a);
    return ra != nullptr && ra->Equals(RowOf(b));
}

}  // namespace

// One event for the whole process. Its listeners are dropped on an app reset, so those of an
// earlier run are not called afterwards.
engine::Event<DB_ShopItem*>& ShopManager::ActionShopItemPurchased() {
    static engine::Event<DB_ShopItem*>& action = engine::ProcessState::Make<engine::Event<DB_ShopItem*>>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] { action.Clear(); });
        return true;
    }();
    (void)hooked;
    return action;
}

// Start-up and life cycle.

engine::Routine ShopManager::DOInitialization() {
    // Initialization may run more than once; the flag keeps the level-load listener from being
    // added twice.
    if (!levelLoadSubscribed && DB_EventBus::E_OnLevelLoad() != nullptr) {
        levelLoadListening = Core::Managers::EventManager::Listen(
            DB_EventBus::E_OnLevelLoad(), [this](const Core::EventPayload* payload) { HandleOnLevelLoad(payload); });
        levelLoadSubscribed = true;
    }
    // The old token is cancelled before a new one is made, otherwise a repeated initialization
    // would leave two repurchase loops running. Purchases linked to the old token end as well.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
    }
    cts.emplace();
    DOCheckRepurchaseTime(cts->Token()).Forget();
    co_yield nullptr;
}

void ShopManager::OnDisable() {
    // Stops the repurchase loop and any purchase waiting on this token. The loop starts again only
    // with the next DOInitialization.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
}

void ShopManager::OnDestroy() {
    if (levelLoadSubscribed) {
        levelLoadListening.Reset();
        levelLoadSubscribed = false;
    }
    OnDisable();
    // Purchases begun while cts was empty are linked to this source alone, so it has to be
    // cancelled too.
    destroyCts.Cancel();
}

void ShopManager::HandleOnLevelLoad(const Core::EventPayload*) {
    // A newly loaded level can unlock shop items, so the page is asked to add those.
    Screens::RefreshShopPage(Screens::PageRefresh::SpawnUnlockedItems);
}

// The purchase path.

ShopManager::ResultPtr ShopManager::NewResult() {
    // The member and the running task own the result; store and ad callbacks hold it weakly. Once
    // a newer purchase has replaced it and its task is over, a late answer finds nothing and
    // changes nothing.
    activePurchaseResult = std::make_shared<PurchaseResult>();
    return activePurchaseResult;
}

void ShopManager::DOPurchase(DB_ShopItem* _shopItemData, engine::GameObject* _sender, Callback _onSuccess,
                             Callback _onFail, std::string _source) {
    if (_shopItemData == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "DOPurchase called with null shop item.");
        if (_onFail) _onFail();
        return;
    }
    // The sender is wrapped in a Ref and resolved again at the grant, because the task can outlast
    // this call by many frames.
    DOPurchaseTask(_shopItemData, engine::Ref<engine::GameObject>(_sender), std::move(_onSuccess), std::move(_onFail),
                   std::move(_source))
        .Forget();
}

tasks::Task<> ShopManager::DOPurchaseTask(DB_ShopItem* item, engine::Ref<engine::GameObject> sender, Callback onSuccess,
                                          Callback onFail, std::string source) {
    // Either source ends the purchase: cts when the manager is disabled or initialized again,
    // destroyCts when it is destroyed. Without a cts an empty token takes its place.
    tasks::CancellationTokenSource linked = tasks::CancellationTokenSource::CreateLinkedTokenSource(
        cts ? cts->Token() : tasks::CancellationToken(), destroyCts.Token());
    const tasks::CancellationToken token = linked.Token();
    const eShopTransactionPresentation presentation = ShopPurchaseUiPolicy::Resolve(item);
    try {
        // External purchases show the loading message for a second before anything is checked or
        // charged. The checks below therefore see the state after that wait.
        if (presentation == eShopTransactionPresentation::AsyncExternal) {
            ShowPurchaseLoadingMessage();
            co_await tasks::Delay(1000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        }
        ResultPtr result = NewResult();
        // A channel left from an earlier gear chest purchase would otherwise decide which claim
        // OnPurchaseSuccess records.
        pendingGearChestPurchaseChannel.reset();
        bool granted = false;
        std::string refusal;
        // The order of these checks matters. The limit and the refusal come before every form of
        // payment, and the free phase comes before the currency check, so a free item needs no
        // price currency.
        if (ShopPurchasePhaseHelper::IsBlockedByActivePurchaseLimit(item)) {
            FailPurchase(result, "Purchase limit reached", "PurchaseLimitReached");
        } else if (ShopActivations::IsRefused(item, refusal)) {
            // Nothing is charged for what cannot be activated.
            LogSystem::LogError(LOG_KEY, item->name() + ": " + refusal + ".");
            result->State = State::Failed;
            result->Message = refusal;
        } else if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item)) {
            Succeed(*result, true);
        } else if (item->PriceCurrency() == nullptr) {
            result->State = State::Failed;
            result->Message = "Price currency not set";
        } else if (IsCurrency(item, DB_Currency::E_RealMoney()) || IsCurrency(item, DB_Currency::E_AdWatch())) {
            if (pendingExternal > 0) {
                // One store or ad purchase at a time: a second one would take over the first's answer.
                result->State = State::Failed;
                result->Message = "Another purchase is in progress";
            } else {
                ++pendingExternal;
                // Lowers the counter on every way out of this block, including the exception a
                // cancelled wait throws. Without it one cancelled purchase would block all later
                // store and ad purchases.
                struct Release {
                    int& count;
                    ~Release() { --count; }
                } release{pendingExternal};
                // Gets onSuccess because a store purchase calls it from its own callback. An ad
                // purchase ignores it here and is granted by HandlePurchaseResult.
                co_await DOTryPurchase(item, result, token, source, sender, onSuccess);
                // A store purchase is granted on its order, before the success frame.
                granted = IsCurrency(item, DB_Currency::E_RealMoney()) && result->State == State::Success;
            }
        } else {
            TryPurchase(item, result);
        }
        // Every branch above ends here, so failures found before payment take the same route to
        // onFail as a declined payment.
        co_await HandlePurchaseResult(item, result, sender, std::move(onSuccess), std::move(onFail), std::move(source),
                                      token, presentation, granted);
    } catch (const tasks::OperationCanceled&) {
        // Cancelling ends the purchase quietly: neither callback runs from here, only the loading
        // message is taken down.
        HidePurchaseLoadingMessage();
    }
    linked.Dispose();
}

void ShopManager::TryPurchase(DB_ShopItem* item, const ResultPtr& result) {
    TryPurchaseCurrency(item->PriceCurrency(), item->Price(), item->name(), result);
}

// Charges at once, without waiting, and leaves the outcome in the result. The grant itself follows
// in HandlePurchaseResult.
void ShopManager::TryPurchaseCurrency(DB_Currency* currency, std::int64_t price, const std::string& name,
                                      const ResultPtr& result) {
    if (currency == nullptr) {
        result->State = State::Failed;
        result->Message = "Price currency not set";
        return;
    }
    WalletManager* wallet = WalletManager::Instance();
    const DB_CurrencyBalance* balance = wallet != nullptr ? wallet->GetBalance(currency) : nullptr;
    // A missing wallet or balance row counts as too little money. An amount equal to the price is
    // enough: 100 pays for 100, 99 does not.
    if (balance == nullptr || balance->Amount() < price) {
        result->State = State::Failed;
        result->Message = "Not Enough In-Game Currency";
    } else {
        wallet->SpendBalance(currency, price, "Shop_Item_" + name, "Shop", nullptr);
        Succeed(*result, true);
    }
    LogSystem::Log(LOG_KEY, std::string(StateName(result->State)) + " - " + result->Message);
}

tasks::Task<> ShopManager::DOTryPurchase(DB_ShopItem* item, ResultPtr result, tasks::CancellationToken token,
                                         std::string source, engine::Ref<engine::GameObject> sender,
                                         Callback onSuccess) {
    if (IsCurrency(item, DB_Currency::E_RealMoney())) {
        // The store answers through two callbacks, at once or frames later. They only write to the
        // result, and the wait at the end of this method sees that it is no longer pending.
        Core::Managers::InAppPurchaseManager* store = Core::Managers::InAppPurchaseManager::Instance();
        if (store == nullptr) {
            FailPurchase(result, "Store not initialized!");
            co_return;
        }
        engine::Ref<ShopManager> self(this);
        std::weak_ptr<PurchaseResult> weak = result;
        store->PurchaseProduct(
            item,
            [self, weak, sender, onSuccess, source](DB_ShopItem* paid) {
                ShopManager* shop = self.get();
                std::shared_ptr<PurchaseResult> r = weak.lock();
                // Only the first answer counts. A repeated one, or one that comes after the
                // purchase has failed, finds the state no longer pending and leaves without
                // granting.
                if (shop == nullptr || r == nullptr || r->State != State::Pending) return;
                const DB_InAppPurchaseCatalog* product = paid != nullptr ? paid->IAPProduct() : nullptr;
                // A copy, so a later change of the member cannot alter the order being granted.
                // Its product id is filled in from the paid item's catalog row and is empty when
                // there is none.
                StoreOrder order = shop->deliveringOrder;
                order.ProductId = product != nullptr ? product->DRDProductID() : std::string();
                r->Message = "Purchase Success";
                // Set before the grant runs, so a second answer arriving during it is already
                // turned away by the pending check.
                Succeed(*r, true);
                // Grant, log and order record in one save, while the order is still unconfirmed.
                if (AnalyticManager* analytics = AnalyticManager::Instance())
                    analytics->BuyShopItem(paid, false, source);
                if (!shop->OnPurchaseSuccess(paid, sender.get(), onSuccess, order)) {
                    // The order stays unconfirmed; the player is told it did not reach the disk.
                    r->State = State::Failed;
                    r->FailureReason = "GrantNotSaved";
                    r->Message = GrantNotSavedMessage;
                }
            },
            [weak](DB_ShopItem*, const std::string& reason, const std::string& message) {
                std::shared_ptr<PurchaseResult> r = weak.lock();
                if (r == nullptr || r->State != State::Pending) return;
                r->State = State::Failed;
                r->FailureReason = reason;
                r->Message = message;
            },
            source, true);
    } else {
        co_await DOTryRewardedAdPurchase(item, result, true, token);
        co_return;
    }
    // Named first: a capturing lambda written inside co_await is destroyed twice by GCC 12.
    const auto answered = [result] { return result->State != State::Pending; };
    co_await tasks::WaitUntil(answered, tasks::ePlayerLoopTiming::Update, token);
}

tasks::Task<> ShopManager::DOTryRewardedAdPurchase(DB_ShopItem* item, ResultPtr result, bool countAds,
                                                   tasks::CancellationToken token) {
    Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
    // Without a ready ad the purchase fails right away, since no callback would ever end the wait
    // below.
    if (ads == nullptr || !ads->IsRewardedAdReady()) {
        result->State = State::Failed;
        result->Message = "Rewarded Ad Not Ready";
        co_return;
    }
    std::weak_ptr<PurchaseResult> weak = result;
    ads->ShowRewardedAd(
        "Shop_Item_" + item->name(),
        [weak, item, countAds] {
            std::shared_ptr<PurchaseResult> r = weak.lock();
            if (r == nullptr || r->State != State::Pending) return;
            // Without counting, one completed ad pays for the whole item and its stored progress
            // is left alone.
            if (!countAds) return Succeed(*r, true);
            // Held at the top: a saved count there pays out instead of wrapping below 0.
            item->SetAmountPaid(Core::Utilities::LongExtensions::SaturatingAdd(item->AmountPaid(), 1));
            bool payout = false;
            // With a price of 3 the first two ads leave the count at 1 and 2 and pay nothing. The
            // third reaches 3, sets the count back to 0 for the next round and pays out.
            if (item->AmountPaid() >= item->Price()) {
                item->SetAmountPaid(0);
                payout = true;
            }
            Succeed(*r, payout);
        },
        {},
        [weak] {
            std::shared_ptr<PurchaseResult> r = weak.lock();
            if (r == nullptr || r->State != State::Pending) return;
            r->State = State::Failed;
            r->Message = "Ad Not Completed";
        },
        // A refused or failed show ends the purchase too, instead of leaving it waiting.
        [weak] {
            std::shared_ptr<PurchaseResult> r = weak.lock();
            if (r == nullptr || r->State != State::Pending) return;
            r->State = State::Failed;
            r->Message = "Rewarded Ad Not Ready";
        });
    // Named first: a capturing lambda written inside co_await is destroyed twice by GCC 12.
    const auto answered = [result] { return result->State != State::Pending; };
    co_await tasks::WaitUntil(answered, tasks::ePlayerLoopTiming::Update, token);
}

void ShopManager::FailPurchase(const ResultPtr& result, const std::string& message, const std::string& reason) {
    result->State = State::Failed;
    result->Message = message;
    // Without a separate reason the message serves as both, so the reason handed to
    // OnPurchaseFailed is not blank when the message has text.
    result->FailureReason = reason.empty() ? message : reason;
}

tasks::Task<> ShopManager::HandlePurchaseResult(DB_ShopItem* item, ResultPtr result,
                                                engine::Ref<engine::GameObject> sender, Callback onSuccess,
                                                Callback onFail, std::string source, tasks::CancellationToken token,
                                                eShopTransactionPresentation presentation, bool alreadyGranted) {
    const bool external = presentation == eShopTransactionPresentation::AsyncExternal;
    switch (result->State) {
        case State::Success:
            // An ad was watched but more are needed: the loading message goes away and the
            // purchase ends without a grant or a callback.
            if (!result->IsPayoutCompleted) {
                if (external) HidePurchaseLoadingMessage();
                co_return;
            }
            // The store callback has already granted the item and called onSuccess; going further
            // would grant it twice.
            if (alreadyGranted) {
                if (external) co_await ShowPurchaseSuccessOverlay(token);
                co_return;
            }
            {
                // The free phase is read before the overlay waits and before the grant, as both
                // can change it. A gear chest goes by the channel it was bought through, other
                // items by their current phase.
                bool freePhase = false;
                DB_GearChest* chest = nullptr;
                if (pendingGearChestPurchaseChannel && GearChestShopItemResolver::TryGetGearChest(item, chest))
                    freePhase = *pendingGearChestPurchaseChannel == eGearChestPurchaseChannel::Free;
                else freePhase = ShopPurchasePhaseHelper::IsInFreePurchasePhase(item);
                if (external) co_await ShowPurchaseSuccessOverlay(token);
                if (AnalyticManager* analytics = AnalyticManager::Instance())
                    analytics->BuyShopItem(item, freePhase, source);
                OnPurchaseSuccess(item, sender.get(), onSuccess);
            }
            co_return;
        case State::Failed: {
            // The player sees the message, while the failure handler gets the shorter reason where
            // there is one, for example "PurchaseLimitReached" for "Purchase limit reached".
            if (external) co_await ShowPurchaseFailOverlay(result->Message, token);
            else LogSystem::LogWarning(LOG_KEY, "Purchase failed: " + result->Message);
            OnPurchaseFailed(item, result->FailureReason.empty() ? result->Message : result->FailureReason, onFail);
            co_return;
        }
        case State::Pending: co_return;
    }
}

// The grant.

bool ShopManager::OnPurchaseSuccess(DB_ShopItem* item, engine::GameObject* sender, const Callback& onSuccess,
                                    const std::optional<StoreOrder>& order) {
    DB_ViewReward* reward = item->Item();
    DB_GearChest* chest = nullptr;
    // Read before SaveProductToDB raises the purchased amount; afterwards an item limited to one
    // purchase would look used up and its reward would be withheld.
    const bool giveRewards = ShouldGiveRewards(item);
    bool refused = false;
    // The rewards, the purchase log and the order record reach the file in one save: a save in
    // between would hold a paid grant whose order is still unconfirmed, granted again next start.
    SaveHold hold;
    // The first match wins, so the special activations are tried before the bundle and the plain
    // reward. The two LiveOps calls both test and activate: they return true once they have opened
    // the premium lane, so they cannot be used as a mere check.
    if (ShopActivations::IsPremiumCard(reward)) {
        refused = !ShopActivations::ActivatePremiumCard(reward);
    } else if (ShopActivations::IsVIPOfferShopItem(item)) {
        refused = !ShopActivations::ActivateVIPOffer(item);
    } else if (Game::LiveOps::LiveOpsHooks::GrantEventPassPremium(item)) {
        // The event pass opened its premium lane for the running slot.
        LogSystem::Log(LOG_KEY, "Event Pass premium activated");
    } else if (ShopActivations::IsFundShopItem(item)) {
        refused = !ShopActivations::ActivateFundPremium(item);
        if (!refused) LogSystem::Log(LOG_KEY, "Fund premium activated");
    } else if (Game::LiveOps::LiveOpsHooks::GrantSeasonPassPremium(item)) {
        // The season pass opened its premium lane for the season.
        LogSystem::Log(LOG_KEY, "Tarvex Pass premium activated");
    } else if (ShopActivations::IsPet(reward)) {
        if (giveRewards) refused = !ShopActivations::ActivatePet(reward);
    } else if (GearChestShopItemResolver::TryGetGearChest(item, chest)) {
        // A pending amount above 0 replaces the item's own, so 10 pending opens 10 chests even
        // when the item says 1. It is cleared at once so that it serves one opening.
        const std::int64_t amount = pendingChestOpenAmount > 0 ? pendingChestOpenAmount : item->Amount();
        pendingChestOpenAmount = 0;
        auto rewards = Game::Managers::GearManager::GetOrCreate()->OpenChest(chest, amount, "Shop", "Shop", sender);
        Screens::ShowChestRewards(rewards, chest);
        LogSystem::Log(LOG_KEY, fmt::format("Gear chest opened: {0}, amount: {1}", chest->name(), amount));
        // The claim is recorded for the channel used. ResetPending clears that channel, so it must
        // stay below this point.
        if (pendingGearChestPurchaseChannel == eGearChestPurchaseChannel::RewardedAd)
            GearChestShopPhaseHelper::RecordRewardedAdClaim(item);
        else if (pendingGearChestPurchaseChannel == eGearChestPurchaseChannel::Free)
            GearChestShopPhaseHelper::RecordFreeClaim(chest);
    } else if (auto* bundle = dynamic_cast<DB_ShopBundle*>(reward)) {
        if (giveRewards) {
            LogSystem::Log(LOG_KEY, "Shop Bundle: " + bundle->name());
            GiveBundleRewards(bundle, sender);
        }
    } else if (giveRewards) {
        GiveRewards(reward, item->Amount(), sender);
    }
    if (refused) {
        // Nothing was activated: the purchase is not logged, so it can be had again.
        pendingShouldSaveShopPurchase = false;
    }
    // Logging comes after the rewards, which were decided on the old count, and before the save,
    // so both land in the same file.
    if (pendingShouldSaveShopPurchase) SaveProductToDB(item);
    // An order without a transaction id gets no row, as there would be nothing to recognize it by
    // later.
    if (order && !order->TransactionId.empty()) AddStoreOrderRow(item, *order);
    ResetPending();
    // The hold has to end before SaveToFile, which is the one save that writes the rewards, the
    // log and the order together.
    hold.Release();
    const bool saved = Core::Data::PlayerDataSo::SaveToFile();
    // Keeps the order from passing as saved: IsStoreOrderSaved answers false for it until a later
    // save is written.
    if (!saved && order && !order->TransactionId.empty()) NoteUnsavedOrder(*order);
    // Listeners and the caller's callback run last, when the pending fields are clean again, so a
    // purchase they start does not inherit values from this one.
    ActionShopItemPurchased().Invoke(item);
    if (onSuccess) onSuccess();
    return saved;
}

void ShopManager::ResetPending() {
    // Zero means no amount was asked for, an empty channel means none was chosen, and purchases
    // are logged unless a grant turns that off.
    pendingChestOpenAmount = 0;
    pendingGearChestPurchaseChannel.reset();
    pendingShouldSaveShopPurchase = true;
}

bool ShopManager::ShouldGiveRewards(const DB_ShopItem* item) {
    // The second half covers items that can be bought again: once DOCheckRepurchaseTime has set
    // the amount back to 0, the reward is given whatever the limit check says.
    return !item->PurchaseLimitReached() || (item->RePurchaseTimeLimit() > 0.f && item->PurchasedAmount() == 0);
}

void ShopManager::SaveProductToDB(DB_ShopItem* item) {
    DB_ShopPurchasedItems* row = ShopPurchasedItemsLookup::FindByItem(item);
    if (row != nullptr) {
        // At the limit both count and time stay as they are. Moving the time would push back the
        // moment at which the item can be bought again.
        if (!item->PurchaseLimitReached()) {
            // An item without a limit stays at the largest count: a wrapped one is refused at load.
            row->SetPurchasedAmount(Core::Utilities::IntExtensions::NextSaturated(row->PurchasedAmount()));
            row->SetPurchasedTime(engine::DateTime::Now());
        }
    } else {
        row = DB_ShopPurchasedItems::NewEntity();
        row->SetItem(item);
        row->SetPurchasedTime(engine::DateTime::Now());
        row->SetPurchasedAmount(1);
    }
    // The page is refreshed after the row has changed, so the cards are redrawn from the new
    // count.
    Screens::RefreshShopPage(Screens::PageRefresh::UpdateItems);
}

void ShopManager::GiveBundleRewards(DB_ShopBundle* bundle, engine::GameObject* sender) {
    for (DB_ShopBundleItem* line : bundle->ShopBundleItem()) {
        if (line == nullptr) continue;
        // The twin is a shop item that sells the same reward as a one-time store product. The
        // search runs through all items, so with several matches the last one is used.
        DB_ShopItem* twin = nullptr;
        DB_ShopItem::ForEachEntity([&](DB_ShopItem* candidate) {
            LogSystem::Log(LOG_KEY, "Y : " + candidate->name());
            const DB_InAppPurchaseCatalog* product = candidate->IAPProduct();
            if (product != nullptr && product->ProductType() == eStoreProductType::NonConsumable &&
                SameReward(candidate->Item(), line->ShopItem()))
                twin = candidate;
        });
        if (twin == nullptr) {
            GiveBundleLineRewards(line, sender);
            continue;
        }
        // A reward the player already owns through its twin is not given again. The twin is logged
        // either way, so after the bundle it counts as bought on its own card too.
        if (!twin->PurchaseLimitReached()) GiveBundleLineRewards(line, sender);
        SaveProductToDB(twin);
    }
}

void ShopManager::GiveBundleLineRewards(DB_ShopBundleItem* line, engine::GameObject* sender) {
    if (line == nullptr || line->ShopItem() == nullptr) return;
    // The amount comes from the bundle line alone; the amount on the shop item that sells the
    // bundle plays no part.
    DB_ViewReward* q = ShopActivations::BundleLineReward(line);
    const std::int64_t n = line->Amount();
    if (ShopActivations::IsPet(q)) {
        ShopActivations::ActivatePet(q);
        LogSystem::Log(LOG_KEY, "Bundle pet activated: " + q->name());
    } else if (dynamic_cast<DB_Currency*>(q) != nullptr) {
        GiveRewards(q, n, sender);
        LogSystem::Log(LOG_KEY, "Bundle currency reward: " + q->name());
    } else if (auto* chest = dynamic_cast<DB_GearChest*>(q)) {
        auto rewards = Game::Managers::GearManager::GetOrCreate()->OpenChest(chest, n, "Shop", "Shop", sender);
        Screens::ShowChestRewards(rewards, chest);
        LogSystem::Log(LOG_KEY, fmt::format("Bundle gear chest opened: {0}, amount: {1}", chest->name(), n));
    } else {
        // Whatever is not a pet, currency or gear chest goes to the RewardManager as the line's
        // own reward.
        GiveRewards(line->ShopItem(), n, sender);
        LogSystem::Log(LOG_KEY, "Bundle reward (fallback): " + line->ShopItem()->name());
    }
}

void ShopManager::GiveRewards(DB_ViewReward* reward, std::int64_t amount, engine::GameObject* sender) {
    if (Game::Managers::RewardManager* rewards = Game::Managers::RewardManager::Instance())
        rewards->GrantReward(reward, amount, "Shop", "Shop", sender);
    else LogSystem::LogError(LOG_KEY, "RewardManager is missing; the reward of this purchase could not be granted.");
}

void ShopManager::OnPurchaseFailed(DB_ShopItem* item, const std::string& text, const Callback& onFail) {
    // Clears the chest amount and channel before onFail runs, so a retry started from the callback
    // begins with defaults.
    ResetPending();
    if (!IsCurrency(item, DB_Currency::E_RealMoney()))
        if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->IAPPurchaseFailed(item, text);
    if (onFail) onFail();
}

// Store orders outside a purchase.

DB_ShopItem* ShopManager::ItemForProduct(const std::string& _productId) {
    // Gives the first item whose catalog product has this id, or null when no item sells it.
    return DB_ShopItem::FindEntity([&](DB_ShopItem* row) {
        const DB_InAppPurchaseCatalog* product = row->IAPProduct();
        return product != nullptr && product->DRDProductID() == _productId;
    });
}

bool ShopManager::IsOrderRefused(DB_ShopItem* _item, const std::string& _order, std::string_view _outcome) {
    // The reason is filled in by IsRefused; the caller supplies the wording for the order and for
    // what happens to it, and both go into one log line.
    std::string refusal;
    if (!ShopActivations::IsRefused(_item, refusal)) return false;
    LogSystem::LogError(LOG_KEY, _order + " of " + _item->name() + ": " + refusal + "; " + std::string(_outcome) + ".");
    return true;
}

bool ShopManager::OnRestoreSuccess(const std::string& _productDefinitionId) {
    LogSystem::Log(LOG_KEY, "Product Definition ID: " + _productDefinitionId);
    DB_ShopItem* item = ItemForProduct(_productDefinitionId);
    // A product that no shop item sells leaves nothing to grant, and the answer is still true.
    // False is kept for an item that cannot be activated now.
    if (item == nullptr) return true;
    if (IsOrderRefused(item, "Restored product '" + _productDefinitionId + "'", "it is not restored")) return false;
    // A chest amount or channel chosen on screen must not leak into a grant that did not come from
    // that screen.
    ResetPending();
    OnPurchaseSuccess(item, nullptr, {});
    return true;
}

std::string ShopManager::StoreOrderKey(const std::string& _transactionId, std::int64_t _purchaseTime) {
    // The time tells apart orders that share a transaction id: "T1" at time 1700 becomes
    // "T1@1700", and with time 0 the key is just "T1".
    return _purchaseTime == 0 ? _transactionId : _transactionId + "@" + std::to_string(_purchaseTime);
}

DB_ShopStoreOrder* ShopManager::FindStoreOrder(const StoreOrder& _order) {
    if (_order.TransactionId.empty()) return nullptr;
    return DB_ShopStoreOrder::FindEntity([&](DB_ShopStoreOrder* row) {
        // Id and time must both match. The product id is compared only when both sides have one,
        // so an order or a row without it is still recognized.
        return row->TransactionId() == _order.TransactionId && row->PurchaseTime() == _order.PurchaseTime &&
               (row->ProductId().empty() || _order.ProductId.empty() || row->ProductId() == _order.ProductId);
    });
}

DB_ShopStoreOrder* ShopManager::FindStoreOrderByKey(const std::string& _key) {
    if (_key.empty()) return nullptr;
    return DB_ShopStoreOrder::FindEntity(
        [&](DB_ShopStoreOrder* row) { return StoreOrderKey(row->TransactionId(), row->PurchaseTime()) == _key; });
}

bool ShopManager::IsStoreOrderGranted(const StoreOrder& _order) { return FindStoreOrder(_order) != nullptr; }

bool ShopManager::IsStoreOrderSaved(const StoreOrder& _order) {
    auto& unsaved = UnsavedOrders();
    // An order that was never noted counts as saved; only failed saves are listed here.
    const auto it = unsaved.find(StoreOrderKey(_order.TransactionId, _order.PurchaseTime));
    if (it == unsaved.end()) return true;
    // If the count was 7 when the save failed, the order stays unsaved at 7 and counts as saved
    // from 8 on, because that later file holds its row too. The entry is then dropped.
    if (Core::Data::PlayerDataSo::SavesWritten() <= it->second) return false;
    unsaved.erase(it);
    return true;
}

bool ShopManager::RecordStoreOrder(DB_ShopItem* _item, const StoreOrder& _order) {
    const bool named = !_order.TransactionId.empty();
    // Records the order without granting anything. An order that already has a row gets no second
    // one, so calling this again just retries the save.
    if (named && !IsStoreOrderGranted(_order)) AddStoreOrderRow(_item, _order);
    if (Core::Data::PlayerDataSo::SaveToFile()) return true;
    if (named) NoteUnsavedOrder(_order);
    return false;
}

bool ShopManager::GrantStoreOrder(const StoreOrder& _order) {
    // The store may send an order again until it is confirmed. The recorded row makes the repeat
    // harmless: it reports true without a second grant.
    if (IsStoreOrderGranted(_order)) {
        LogSystem::Log(LOG_KEY, "Store order '" + _order.TransactionId + "' was already granted.");
        return true;
    }
    DB_ShopItem* item = ItemForProduct(_order.ProductId);
    // False leaves the order unconfirmed, so it is not lost when the product has no shop item in
    // the tables.
    if (item == nullptr) {
        LogSystem::LogError(LOG_KEY, "Store order '" + _order.TransactionId + "' is for product '" + _order.ProductId +
                                         "', which no shop item sells; it stays with the store.");
        return false;
    }
    // A paid order whose grant cannot be held now is left with the store, which sends it again.
    if (IsOrderRefused(item, "Store order '" + _order.TransactionId + "'", "it stays with the store")) return false;
    LogSystem::Log(LOG_KEY, "Granting the store order '" + _order.TransactionId + "' of " + item->name() + ".");
    ResetPending();
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->BuyShopItem(item, false, "store_order");
    OnPurchaseSuccess(item, nullptr, {}, _order);
    // True means granted in memory. Whether it also reached the disk is told by IsStoreOrderSaved,
    // since a failed save was noted during the grant.
    return true;
}

void ShopManager::ResetItemPurchases(DB_ShopItem*) {
    LogSystem::Log(LOG_KEY, "Reset Item Purchases");
    // The rows are collected first, so none is deleted while the table is being walked.
    const auto rows = DB_ShopPurchasedItems::FindEntities();
    for (DB_ShopPurchasedItems* row : rows) {
        const DB_ShopItem* item = row->Item();
        const DB_InAppPurchaseCatalog* product = item != nullptr ? item->IAPProduct() : nullptr;
        // No-ads items and one-time store products keep their rows. Consumables go, and so do rows
        // whose item no longer exists.
        const bool entitlement =
            item != nullptr && (dynamic_cast<const DB_ShopNoAds*>(item->Item()) != nullptr ||
                                (product != nullptr && product->ProductType() == eStoreProductType::NonConsumable));
        if (entitlement) continue;  // paid for once, owned for good
        DB_ShopPurchasedItems::MetaDefault()->DeleteRow(row);
    }
}

// Repurchase cycles.

tasks::Task<> ShopManager::DOCheckRepurchaseTime(tasks::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            // The wait comes first in each round, so the early continue below cannot turn this
            // into a busy loop. Cancelling the token ends the wait with an exception, caught at
            // the end.
            co_await tasks::Delay(1000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
            if (DB_ShopPurchasedItems::CountEntities() == 0) continue;
            const engine::DateTime now = engine::DateTime::Now();
            DB_ShopPurchasedItems::ForEachEntity([&](DB_ShopPurchasedItems* row) {
                DB_ShopItem* item = row->Item();
                // Skips rows without an item, items with no repurchase time and rows that were
                // already set back to 0.
                if (item == nullptr || item->RePurchaseTimeLimit() <= 0.f || row->PurchasedAmount() <= 0) return;
                const engine::DateTime last = WholeSeconds(LastPurchasedTimeOf(item));
                // An item bought at 10:00:00 with a limit of 0.5 hours is reopened by the first
                // check at or after 10:30:00.
                if (last.AddHours(item->RePurchaseTimeLimit()) > now) return;
                // The row stays with an amount of 0, which ShouldGiveRewards reads as free to buy
                // again. Ads counted toward the last round are dropped as well, so the next one
                // starts from zero.
                row->SetPurchasedAmount(0);
                item->SetAmountPaid(0);
            });
        }
    } catch (const tasks::OperationCanceled&) {}
}

// Overlay.

void ShopManager::ShowPurchaseLoadingMessage() {
    // A missing overlay is only logged; the purchase goes on without it.
    if (!Overlay::Run(Overlay::Step::ShowLoading))
        LogSystem::LogWarning(LOG_KEY, "UIScreenInAppMessages is null. Loading message skipped.");
}

void ShopManager::HidePurchaseLoadingMessage() { Overlay::Run(Overlay::Step::HideLoading); }

tasks::Task<> ShopManager::ShowPurchaseSuccessOverlay(tasks::CancellationToken token) {
    // Without an overlay there is nothing to wait for and the caller continues at once. Otherwise
    // it resumes after 1.5 seconds: one second of message and half a second after hiding it.
    if (!Overlay::Run(Overlay::Step::ShowSuccess)) co_return;
    co_await tasks::Delay(1000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
    Overlay::Run(Overlay::Step::HideSuccess);
    co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
}

tasks::Task<> ShopManager::ShowPurchaseFailOverlay(std::string message, tasks::CancellationToken token) {
    // When the overlay cannot be shown the message goes to the log instead, and onFail follows
    // without the 1.5 second wait.
    if (!Overlay::Run(Overlay::Step::ShowFail, message)) {
        LogSystem::LogWarning(LOG_KEY, "Purchase failed: " + message);
        co_return;
    }
    co_await tasks::Delay(1500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
    Overlay::Run(Overlay::Step::HideFail);
}

}  // namespace Vexa::Game::Components::Shop
