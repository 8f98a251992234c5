/*
 * Runs the in-app purchase manager against a scripted store and checks its callbacks, store calls,
 * log lines and analytics events. A test sets the store's or the attribution SDK's answers, boots
 * the manager, starts a purchase or restore, then steps frames so that the answers can arrive.
 * Grant and confirm go together here: an order that can't be granted must not be confirmed,
 * because the store then keeps it. The store and SDK state is reached through static calls, so
 * counts and event lists grow during a test and include its earlier steps.
 */
#include "services/iap/InAppPurchaseManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/ProductAnalytics.h"
#include "services/analytics/AnalyticManager.h"
#include "services/attribution/AdjustManager.h"
#include "services/tests/ServicesFixture.h"

namespace Vexa::Core::Managers {
namespace {

using Services::Testing::ServicesFixture;

// Creates the manager but does not initialize it, so that a test can change the store's answers,
// or add further managers, before it calls Boot().
class InAppPurchaseManagerTest : public ServicesFixture {
protected:
    InAppPurchaseManagerTest() {
        sdk::Attribution::Reset();
        shop = DB_Shop::NewEntity([](DB_Shop* row) { row->Setname("Offers"); });
        // One product of each type: the restore test needs both, since a consumable such as
        // gems_small is skipped there while no_ads counts as restorable.
        gems = AddItem("Gems", "gems_small", eStoreProductType::Consumable, 0.99);
        noAds = AddItem("NoAds", "no_ads", eStoreProductType::NonConsumable, 2.99);
        analytics = Make<Game::Managers::AnalyticManager>("AnalyticManager");
        iap = Make<InAppPurchaseManager>("InAppPurchaseManager");
    }

    // Registers the same product id on both sides, as a catalog row the manager reads and as a
    // product the store can return. The price becomes text with two decimals, so 0.99 gives
    // "€0.99", which the boot test expects back.
    DB_ShopItem* AddItem(const std::string& name, const std::string& productId, eStoreProductType type, double price) {
        DB_InAppPurchaseCatalog* product = DB_InAppPurchaseCatalog::NewEntity([&](DB_InAppPurchaseCatalog* row) {
            row->Setname(productId);
            row->SetDRDProductID(productId);
            row->SetProductType(type);
        });
        sdk::Store::AddCatalogProduct({productId, fmt::format("€{:.2f}", price), "EUR", price, static_cast<int>(type)});
        return DB_ShopItem::NewEntity(shop, [&](DB_ShopItem* row) {
            row->Setname(name);
            row->SetIAPProduct(product);
        });
    }

    // The limit of 5000 has to leave room for the 45 second start timeout, since one test boots
    // with a store that answers too late. The assertion covers only that the routine ends, so a
    // failed start also passes here and tests check InitStatus() themselves.
    void Boot() { ASSERT_TRUE(RunToEnd(iap, iap->DOInitialization(), 5000)); }

    // Buys item, steps until the order is confirmed; the callbacks' outcome.
    struct Outcome {
        int successes = 0;
        std::vector<std::string> failures;
    };
    Outcome Buy(DB_ShopItem* item, const std::string& source = "shop_btn") {
        // Shared ownership, captured by value, because the manager may still hold the callbacks
        // after Buy has returned; a reference to a local would then dangle.
        auto outcome = std::make_shared<Outcome>();
        iap->PurchaseProduct(
            item, [outcome](DB_ShopItem*) { outcome->successes++; },
            [outcome](DB_ShopItem*, const std::string& reason, const std::string& title) {
                EXPECT_EQ(title, "Purchase Failed");
                outcome->failures.push_back(reason);
            },
            source);
        h.Step(5);
        // Returns a copy taken after five steps, so a callback that fires later does not show up
        // in the result.
        return *outcome;
    }

    DB_Shop* shop = nullptr;
    DB_ShopItem* gems = nullptr;
    DB_ShopItem* noAds = nullptr;
    Game::Managers::AnalyticManager* analytics = nullptr;
    InAppPurchaseManager* iap = nullptr;
};

TEST_F(InAppPurchaseManagerTest, StartsWhenProductsArriveAndRegistersOnlyRowsWithAnId) {
    // A third catalog row without a product id. The fetch below must still list two products, the
    // ones from the fixture.
    DB_InAppPurchaseCatalog::NewEntity([](DB_InAppPurchaseCatalog* row) { row->Setname("no id"); });
    Boot();
    EXPECT_EQ(iap->InitStatus(), InAppPurchaseManager::eInitStatus::Success);
    // Takes the third store call by position. A change in the calls made before the fetch moves
    // this index, and the assertion on the next line then stops the test.
    const auto fetch = sdk::Store::Calls()[2];
    ASSERT_EQ(fetch["call"], "fetch_products");
    EXPECT_EQ(fetch["products"].size(), 2u);
    EXPECT_EQ(iap->GetLocalizedPriceString(gems->IAPProduct()), "€0.99");
    EXPECT_EQ(iap->GetCurrencyCode(gems->IAPProduct()), "EUR");
}

TEST_F(InAppPurchaseManagerTest, NoStoreAnswerTimesOutAfterItsBudgetAndALateAnswerStillSucceeds) {
    // With 60 frames per second this delays the answer to 50 seconds, 5 seconds past the 45 second
    // budget.
    sdk::Store::SetFetchDelayFrames(60 * 50);
    Boot();
    EXPECT_EQ(iap->InitStatus(), InAppPurchaseManager::eInitStatus::Failed);
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 45.f);
    EXPECT_EQ(sdk::ProductAnalytics::Events("iap_initialized_failed").at(0)["error"],
              "IAP Start Failed: IAP initialization timeout (45s, no response from store).");
    // A restore asked for after the failed start is turned down with a message. No in-app message
    // screen exists in these tests, so the text is read from the log.
    iap->RestorePurchases();
    EXPECT_TRUE(
        log.HasLine("[InAppPurchaseManager] UIScreenInAppMessages is null. Restore message: Store not ready. Try "
                    "again later."));
    // 45 seconds have gone by, so 6 more pass the 50 second mark. The late answer must turn Failed
    // into Success without a second initialization.
    h.StepSeconds(6.f);
    EXPECT_EQ(iap->InitStatus(), InAppPurchaseManager::eInitStatus::Success);
}

TEST_F(InAppPurchaseManagerTest, StartFailuresAreReported) {
    struct Case {
        bool connectFails;
        std::optional<std::string> fetchFailure;
        // Holds the complete text after "IAP Start Failed: ", since the checks below compare for
        // equality and not just the beginning.
        std::string prefix;
    };
    // The second case turns the connect failure off again; otherwise the start would stop at the
    // connection and not reach the fetch.
    const Case cases[] = {{true, std::nullopt, "Store connect/fetch failed: Store service unavailable"},
                          {false, "NoProductsAvailable", "Products fetch failed: NoProductsAvailable"}};
    for (const Case& c : cases) {
        sdk::Store::SetConnectFailure(c.connectFails);
        sdk::Store::SetFetchFailure(c.fetchFailure);
        // Each case starts a manager of its own, because the outcome of a start stays with its
        // manager. The fixture's iap is not booted in this test.
        auto* manager = Make<InAppPurchaseManager>("InAppPurchaseManager");
        ASSERT_TRUE(RunToEnd(manager, manager->DOInitialization(), 100));
        EXPECT_EQ(manager->InitStatus(), InAppPurchaseManager::eInitStatus::Failed);
        EXPECT_TRUE(log.HasLine("[InAppPurchaseManager] IAP Start Failed: " + c.prefix)) << c.prefix;
        // Analytics receive the logged text as it stands.
        const auto reported = sdk::ProductAnalytics::Events("iap_initialized_failed");
        // Events of earlier cases remain in the list, so the newest is read with back(), which
        // needs a non-empty list.
        ASSERT_FALSE(reported.empty()) << c.prefix;
        EXPECT_EQ(reported.back()["error"], "IAP Start Failed: " + c.prefix);
        EXPECT_EQ(sdk::GameAnalytics::CallsOf("error").back()["message"],
                  "IAP_Initialize_Failed / Error : IAP Start Failed: " + c.prefix);
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(InAppPurchaseManagerTest, RefusedPurchasesCallTheFailureCallback) {
    // Has a product row but no product id, which the manager must tell apart from a null item and
    // refuse with a different reason.
    DB_ShopItem* noId = DB_ShopItem::NewEntity(shop, [](DB_ShopItem* row) {
        row->Setname("Broken");
        row->SetIAPProduct(DB_InAppPurchaseCatalog::NewEntity([](DB_InAppPurchaseCatalog* r) { r->Setname("empty"); }));
    });
    // Bought before Boot() on purpose: a valid item is refused while the store is not initialized.
    EXPECT_EQ(Buy(gems).failures, std::vector<std::string>{"Store not initialized!"});
    Boot();
    struct Case {
        DB_ShopItem* item;
        std::string reason;
        bool analytics;
    };
    sdk::Store::SetPurchaseFailure("gems_small", "UserCancelled");
    // The first two cases are refused for their data, the third passes those checks and fails in
    // the store, whose reason reaches the callback unchanged. Only the null item is expected to
    // send no analytics event.
    const Case cases[] = {{nullptr, "Shop item or IAPProduct is null.", false},
                          {noId, "Product id is empty for shop item.", true},
                          {gems, "UserCancelled", true}};
    for (const Case& c : cases) {
        // Compares the growth and not the total, since the purchase tried before Boot() and the
        // earlier cases may have added events already.
        const std::size_t before = sdk::ProductAnalytics::Events("iap_failed").size();
        const Outcome outcome = Buy(c.item);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.failures, std::vector<std::string>{c.reason});
        EXPECT_EQ(sdk::ProductAnalytics::Events("iap_failed").size(), before + (c.analytics ? 1 : 0)) << c.reason;
    }
}

TEST_F(InAppPurchaseManagerTest, DeliversOnThePendingOrderAndReportsVerifiedRevenue) {
    // With this manager present, revenue goes through verification first, hence the verify count
    // of 1 below.
    Make<Game::Managers::AdjustManager>("AdjustManager");
    Boot();
    // Differs from the default source of Buy(), so the event check proves that the caller's value
    // is passed on.
    const Outcome outcome = Buy(gems, "offer_popup");
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 1);
    EXPECT_EQ(sdk::Attribution::VerifyCount(), 1);
    const auto purchase = sdk::ProductAnalytics::Events("purchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0]["item_id"], "gems_small");
    EXPECT_EQ(purchase[0]["source"], "offer_popup");
    // The process can still be read after the purchase has finished.
    EXPECT_DOUBLE_EQ(iap->ActiveProcess()->Price, 0.99);
}

TEST_F(InAppPurchaseManagerTest, UnverifiedPurchaseStaysDeliveredWithoutRevenue) {
    Make<Game::Managers::AdjustManager>("AdjustManager");
    sdk::Attribution::SetVerificationStatus("not_verified");
    Boot();
    // Delivery does not depend on the verdict: the item is granted once, and only the purchase
    // event is held back.
    EXPECT_EQ(Buy(gems).successes, 1);
    EXPECT_TRUE(sdk::ProductAnalytics::Events("purchase").empty());
    EXPECT_TRUE(
        log.HasLine("[InAppPurchaseManager] Purchase NOT verified (fraud); analytics revenue skipped. "
                    "product=gems_small"));
}

TEST_F(InAppPurchaseManagerTest, WithoutAttributionRevenueIsSentAtOnce) {
    Boot();
    EXPECT_EQ(Buy(gems).successes, 1);
    EXPECT_EQ(sdk::ProductAnalytics::Events("purchase").size(), 1u);
    // The business event takes the amount in cents: 0.99 becomes 99.
    EXPECT_EQ(sdk::GameAnalytics::CallsOf("business").at(0)["amount"], 99);
}

// A paid order that arrives while another product is being bought is neither delivered nor
// confirmed; buying its product again delivers it without a second charge.
TEST_F(InAppPurchaseManagerTest, AnOrderForAnotherProductStaysPendingUntilThatProductIsBought) {
    Boot();
    int successes = 0;
    // No frame is stepped between the two purchases, so the gems order can only arrive once no-ads
    // is the active process.
    iap->PurchaseProduct(
        gems, [&](DB_ShopItem*) { ++successes; }, nullptr, "shop_btn");
    iap->PurchaseProduct(noAds, nullptr, nullptr, "shop_btn");  // replaces the active process
    h.Step(5);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 1) << "only the no-ads order";
    EXPECT_TRUE(
        log.HasLine("[InAppPurchaseManager] Pending order product 'gems_small' did not match active purchase "
                    "process; kept pending until delivered."));

    iap->PurchaseProduct(
        gems, [&](DB_ShopItem*) { ++successes; }, nullptr, "shop_btn");
    h.Step(5);
    EXPECT_EQ(successes, 1);
    // The two purchase calls are the first gems one and no-ads. The second gems request uses the
    // order already held, so only the confirm count rises, from 1 to 2.
    EXPECT_EQ(sdk::Store::CountCalls("purchase"), 2) << "no second charge";
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 2);
}

// The same order reported pending again (a re-delivery) grants once and reports its revenue once.
TEST_F(InAppPurchaseManagerTest, ARepeatedPendingOrderIsDeliveredOnce) {
    Boot();
    int successes = 0;
    sdk::StoreOrder again;
    sdk::Store::PurchasePending().Subscribe([&](const sdk::StoreOrder* order) {
        // Copies the order itself, because it is raised again after the event that passed the
        // pointer is over.
        if (order != nullptr) again = *order;
    });
    iap->PurchaseProduct(
        gems, [&](DB_ShopItem*) { ++successes; }, nullptr, "shop_btn");
    h.Step(5);
    ASSERT_EQ(successes, 1);
    // Had no order been captured, a blank one would be raised below and the counts would prove
    // nothing about repeats.
    ASSERT_FALSE(again.TransactionId.empty());
    sdk::Store::RaisePending(again);
    h.Step(4);
    EXPECT_EQ(successes, 1);
    // The repeat is confirmed a second time although it grants nothing, so the count is 2 while
    // successes stays at 1.
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 2);
    EXPECT_EQ(sdk::ProductAnalytics::Events("purchase").size(), 1u) << "its revenue went out again";
}

// A purchase answers once: a later paid order of its product is a store order for the shop to
// grant (none here, so it stays with the store), not a second call of the finished purchase.
TEST_F(InAppPurchaseManagerTest, AnOrderAfterThePurchaseEndedIsNotDeliveredToItAgain) {
    Boot();
    int successes = 0;
    iap->PurchaseProduct(
        gems, [&](DB_ShopItem*) { ++successes; }, nullptr, "shop_btn");
    h.Step(5);
    ASSERT_EQ(successes, 1);
    sdk::StoreOrder later;
    later.ProductId = "gems_small";
    // A transaction id of its own makes this a new order and not a repeat of the delivered one. It
    // must therefore stay unconfirmed, and the confirm count stays at 1.
    later.TransactionId = "GPA.later-order";
    sdk::Store::RaisePending(later);
    h.Step(4);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 1);
    EXPECT_TRUE(
        log.Contains("[InAppPurchaseManager] Pending order product 'gems_small' could not be granted; kept pending."));
}

// Restored products that nothing can grant yet leave the restore to be done again.
TEST_F(InAppPurchaseManagerTest, RestoreThatCannotGrantStaysPending) {
    Boot();
    sdk::Store::SetOwned("no_ads");
    sdk::Store::SetOwned("gems_small");
    iap->RestorePurchases();
    // The restore spans several frames: the flag is set as soon as the call returns and cleared
    // once the store's answer has been handled.
    EXPECT_TRUE(iap->IsRestoring());
    h.Step(5);
    EXPECT_FALSE(iap->IsRestoring());
    EXPECT_TRUE(log.HasLine("[InAppPurchaseManager] Purchase Restored: no_ads"));
    EXPECT_TRUE(
        log.HasLine("[InAppPurchaseManager] Restore skipped (not a non-consumable / not in catalog): gems_small"));
    // Counts no_ads alone; the skipped consumable is not a failed grant.
    EXPECT_TRUE(
        log.HasLine("[InAppPurchaseManager] 1 restored purchase(s) could not be granted; the restore stays "
                    "pending."));
    EXPECT_TRUE(log.HasLine("[InAppPurchaseManager] UIScreenInAppMessages is null. Restore message: Restore failed"));
    // The flag must stay false here, since setting it would mark the restore as done although
    // no_ads was not granted.
    EXPECT_FALSE(progress->PurchasedRestored());
    iap->RestorePurchases();
    h.Step(5);
    EXPECT_EQ(sdk::Store::CountCalls("restore"), 2) << "a later restore is not refused";
}

TEST_F(InAppPurchaseManagerTest, RestoreOutcomesWithoutDeliveries) {
    struct Case {
        bool success;
        std::string error, message;
        bool restored;
    };
    // A successful restore without products still counts as restored. On failure the store's error
    // text is shown, and an empty one falls back to "Restore failed".
    const Case cases[] = {{true, "", "No purchases to restore", true},
                          {false, "", "Restore failed", false},
                          {false, "Network error", "Network error", false}};
    Boot();
    for (const Case& c : cases) {
        // The first case sets the flag to true, which would otherwise carry over into the failing
        // cases.
        progress->SetPurchasedRestored(false);
        sdk::Store::SetRestoreResult(c.success, c.error);
        iap->RestorePurchases();
        h.Step(5);
        EXPECT_TRUE(log.HasLine("[InAppPurchaseManager] UIScreenInAppMessages is null. Restore message: " + c.message));
        EXPECT_EQ(progress->PurchasedRestored(), c.restored) << c.message;
    }
}

TEST_F(InAppPurchaseManagerTest, PriceOfAnUnknownProductIsEmpty) {
    Boot();
    // Has an id, but the store was given no such product, so there is no price to look up. The
    // text getters then return no value and the numeric one returns 0.0; a null product is
    // accepted too.
    DB_InAppPurchaseCatalog* unknown = DB_InAppPurchaseCatalog::NewEntity([](DB_InAppPurchaseCatalog* row) {
        row->Setname("unknown");
        row->SetDRDProductID("not_in_store");
    });
    EXPECT_FALSE(iap->GetLocalizedPriceString(unknown).has_value());
    EXPECT_EQ(iap->GetLocalizedPrice(unknown), 0.0);
    EXPECT_FALSE(iap->GetCurrencyCode(unknown).has_value());
    EXPECT_FALSE(iap->GetLocalizedPriceString(nullptr).has_value());
}

// Without a shop to grant it, a paid order is not confirmed: the store sends it again later.
TEST_F(InAppPurchaseManagerTest, AReDeliveredOrderWithoutAPurchaseOrShopStaysWithTheStore) {
    // Present so that a verification attempt would be counted; the expected 0 shows that an order
    // nobody could grant does not get that far.
    auto* adjust = Make<Game::Managers::AdjustManager>("AdjustManager");
    Boot();
    sdk::StoreOrder order;
    order.ProductId = "gems_small";
    order.TransactionId = "GPA.old-order";
    // No purchase was started in this test, so the order meets a manager without an active
    // process.
    sdk::Store::RaisePending(order);
    h.Step(4);
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 0);
    EXPECT_EQ(sdk::Attribution::VerifyCount(), 0);
    EXPECT_TRUE(
        log.Contains("[InAppPurchaseManager] Pending order product 'gems_small' could not be granted; kept pending."));
    EXPECT_TRUE(sdk::ProductAnalytics::Events("purchase").empty());
    EXPECT_FALSE(adjust->TrackingData().FirstPurchaseSent);
}

}  // namespace
}  // namespace Vexa::Core::Managers
