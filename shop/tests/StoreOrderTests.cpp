// A store purchase is granted exactly once per order: also when the app is killed between the
// payment and the grant or in the middle of the grant (a child process is), when the store sends
// the same order again, and after a reinstall that took the cloud copy.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "data/core/DB_CloudSaveSettings.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/sdk/CloudSave.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/Store.h"
#include "game/testing/ShopFixture.h"

namespace shoptest {
namespace {

constexpr int kKilledAtPayment = 42;
constexpr int kKilledAtSave = 43;
constexpr std::int64_t kOrderPackDiamonds = 80;  // "Diamond Handful"

std::filesystem::path NewOrderFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vexa-store-orders-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The child: boots the game, buys the pack from the shop page, and dies the moment the store has
// taken the payment, before the game sees the order (or, when said, right after the save that
// grants it, or when the store reports it confirmed).
class KilledBuyer : public ShopFixture {
public:
    enum class eMoment { Payment, GrantSaved, Confirmed };
    explicit KilledBuyer(std::filesystem::path folder, eMoment killedAt = eMoment::Payment,
                         std::string storeAccount = {})
        : ShopFixture(std::move(folder)), moment(killedAt), account(std::move(storeAccount)) {}
    void TestBody() override {}
    [[noreturn]] void Run() {
        if (!account.empty()) sdk::Store::SetAccountFolder(account);
        // Subscribed before the store manager, so it hears the order first.
        if (moment == eMoment::Payment)
            sdk::Store::PurchasePending().Subscribe([](const sdk::StoreOrder*) { std::_Exit(kKilledAtPayment); });
        if (moment == eMoment::Confirmed)
            sdk::Store::PurchaseConfirmed().Subscribe([](const sdk::StoreOrder*) { std::_Exit(kKilledAtPayment); });
        if (moment == eMoment::GrantSaved)
            Vexa::Core::Data::PlayerDataSo::SaveCompleted().Subscribe([] {
                if (DB_ShopStoreOrder::CountEntities() > 0) std::_Exit(kKilledAtPayment);
            });
        Boot();
        OpenShopPage();
        TapCard("Diamond Handful");
        h.StepSeconds(5.f);
        std::_Exit(1);  // the store never answered
    }
    eMoment moment;
    std::string account;
};

// The child: buys the Starter Bundle and dies right after the first save that holds its cash,
// writing the cash it had then to "cash-at-kill".
class KilledInTheGrant : public ShopFixture {
public:
    explicit KilledInTheGrant(std::filesystem::path dataFolder)
        : ShopFixture(dataFolder), folder(std::move(dataFolder)) {}
    void TestBody() override {}
    [[noreturn]] void Run() {
        Boot();
        OpenShopPage();
        const std::int64_t before = Balance(DB_Currency::E_Cash());
        Vexa::Core::Data::PlayerDataSo::SaveCompleted().Subscribe([this, before] {
            const std::int64_t cash = Balance(DB_Currency::E_Cash());
            if (cash <= before) return;
            std::ofstream(folder / "cash-at-kill") << before << ' ' << cash;
            std::_Exit(kKilledAtSave);
        });
        TapCard("Starter Bundle");
        h.StepSeconds(5.f);
        std::_Exit(1);  // the bundle was never granted
    }
    std::filesystem::path folder;
};

class StoreOrders : public ShopFixture {
protected:
    explicit StoreOrders(std::filesystem::path dataFolder = NewOrderFolder())
        : ShopFixture(dataFolder), folder(dataFolder) {}
    ~StoreOrders() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // Runs a buyer in a child process on `data` that is killed at the moment; false (with a
    // test failure) when it did not get there.
    bool KillABuyer(const std::filesystem::path& data, KilledBuyer::eMoment moment, const std::string& account = {}) {
        const int status = ExitOfAChild([&] {
            KilledBuyer buyer(data, moment, account);
            buyer.Run();
        });
        EXPECT_EQ(status, kKilledAtPayment) << "the child was not killed";
        return status == kKilledAtPayment;
    }
    // A new start of the game on the data folder and store account.
    void StartOn(const std::filesystem::path& data, const std::filesystem::path& account) {
        h.Restart();
        engine::Application::SetPersistentDataPath(data.string());
        sdk::Store::SetAccountFolder(account.string());
        Boot();
        h.StepSeconds(3.f);
    }
    static std::size_t RevenueReports() { return sdk::ProductAnalytics::Events("purchase").size(); }
    std::filesystem::path folder;
};

TEST_F(StoreOrders, APurchaseKilledBetweenPaymentAndGrantIsGrantedOnceOnTheNextStartAndNotAgainWhenResent) {
    ASSERT_EQ(ExitOfAChild([&] {
                  std::filesystem::path childFolder = folder;
                  KilledBuyer buyer(childFolder);
                  buyer.Run();
              }),
              kKilledAtPayment)
        << "the child did not reach the payment";

    // The next start: the store sends the paid order again and the shop grants it.
    int grants = 0;
    std::int64_t afterGrant = -1;
    ShopManager::ActionShopItemPurchased().Subscribe([&](DB_ShopItem*) {
        ++grants;
        afterGrant = Balance(DB_Currency::E_Diamond());
    });
    Boot();
    const bool arrived = h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10);
    ASSERT_TRUE(arrived);
    h.Step(5);
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(log.Contains("[ShopManager] Granting the store order 'GPA.local-1' of Diamond Handful."));
    ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
    const DB_ShopStoreOrder* granted = DB_ShopStoreOrder::GetEntity(0);
    EXPECT_EQ(granted->ProductId(), "vexa.diamond.handful");
    EXPECT_EQ(Item("Diamond Handful")->PurchasedAmount(), 1);
    EXPECT_GE(sdk::Store::CountCalls("confirm"), 1);

    // The store sends the same order once more: confirmed, not granted.
    sdk::StoreOrder again;
    again.ProductId = "vexa.diamond.handful";
    again.TransactionId = granted->TransactionId();
    again.PurchaseTime = granted->PurchaseTime();
    sdk::Store::RaisePending(again);
    h.Step(5);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), afterGrant);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);

    // And after another start the grant is still there, once.
    h.Restart();
    Boot();
    h.Step(30);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), afterGrant);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
}

// The bundle's cash, its chest and its order record are saved together: killed right after the
// first save that holds the cash, the next start finds the order granted and does not grant it again.
TEST_F(StoreOrders, APurchaseKilledInTheMiddleOfItsGrantIsNotGrantedAgain) {
    ASSERT_EQ(ExitOfAChild([&] {
                  KilledInTheGrant buyer(folder);
                  buyer.Run();
              }),
              kKilledAtSave)
        << "the child never saved the bundle's cash";
    std::int64_t before = 0, atKill = 0;
    std::ifstream(folder / "cash-at-kill") >> before >> atKill;
    ASSERT_EQ(atKill - before, 5000) << "the Starter Bundle's cash";

    Boot();
    h.StepSeconds(3.f);  // the store sends the unconfirmed order again
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), atKill);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
    EXPECT_EQ(Item("Starter Bundle")->PurchasedAmount(), 1);
    EXPECT_TRUE(log.Contains("was already delivered; confirming only."));
    EXPECT_GE(sdk::Store::CountCalls("confirm"), 1);
}

// A reinstall (a fresh data folder) on the same store account and cloud takes the cloud copy,
// which holds the first install's order; the store's next order has a new id and is granted. A
// store that lost its account and repeats a granted order id sells another order under it: that
// order is granted too, and the overlay ends either way.
TEST_F(StoreOrders, APurchaseAfterAReinstallFromTheCloudIsGrantedOrEndsItsOverlay) {
    struct Case {
        const char* what;
        bool sameAccount;
        std::int64_t diamondsGranted;
        int orders;
    };
    const Case cases[] = {{"the same store account", true, kOrderPackDiamonds, 2},
                          {"a store that repeats an order id", false, kOrderPackDiamonds, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path account = folder / (std::string("account-") + (c.sameAccount ? "same" : "repeat"));
        const std::filesystem::path cloud = folder / (std::string("cloud-") + (c.sameAccount ? "same" : "repeat"));
        const auto install = [&](const std::filesystem::path& data) {
            h.Restart();
            engine::Application::SetPersistentDataPath(data.string());
            sdk::Store::SetAccountFolder(account.string());
            sdk::CloudSave::SetFolder(cloud.string());
            Boot();
        };
        install(folder / (std::string("first-") + (c.sameAccount ? "same" : "repeat")));
        OpenShopPage();
        TapCard("Diamond Handful");
        ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
        h.StepSeconds(3.f);
        const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
        engine::Application::NotifyQuitting();  // a clean quit: the cloud copy is committed

        // The same account, or one whose transaction numbers start again.
        const std::filesystem::path second = folder / (std::string("second-") + (c.sameAccount ? "same" : "repeat"));
        if (!c.sameAccount) std::filesystem::remove_all(account);
        install(second);
        ASSERT_EQ(Balance(DB_Currency::E_Diamond()), diamonds) << "the cloud copy was not taken";
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
        OpenShopPage();
        const int verified = sdk::Attribution::VerifyCount();
        TapCard("Diamond Handful");
        auto* overlay = Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages::Instance();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->IsVisible());
        h.StepSeconds(5.f);
        EXPECT_FALSE(overlay->IsVisible()) << "the purchase overlay stayed up";
        EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase());
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + c.diamondsGranted);
        EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), c.orders);
        EXPECT_EQ(RevenueReports(), c.diamondsGranted > 0 ? 1u : 0u);
        EXPECT_EQ(sdk::Attribution::VerifyCount() - verified, c.diamondsGranted > 0 ? 1 : 0);
    }
}

// The store keeps a paid, unconfirmed order on its side: a reinstall (a fresh data folder) on
// the same store account is given it, once, with its revenue once.
TEST_F(StoreOrders, APaidOrderKilledBeforeItsGrantIsGrantedOnceOnAReinstall) {
    const std::filesystem::path account = folder / "account";
    ASSERT_TRUE(KillABuyer(folder / "first", KilledBuyer::eMoment::Payment, account.string()));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        StartOn(folder / "reinstalled", account);
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
        EXPECT_EQ(DB_ShopStoreOrder::GetEntity(0)->TransactionId(), "GPA.local-1");
        EXPECT_EQ(Item("Diamond Handful")->PurchasedAmount(), 1);
        EXPECT_EQ(RevenueReports(), start == 0 ? 1u : 0u);
    }
}

// A purchase stopped after its grant was saved, or after the store confirmed it, reports its
// revenue at the next start, and at no later one; one whose revenue went out just before the stop
// (its order listed in "StoreRevenue.json") is not reported again.
TEST_F(StoreOrders, TheRevenueOfAnOrderCompletedAtALaterStartIsReportedOnce) {
    struct Case {
        KilledBuyer::eMoment moment;
        bool sentBeforeTheStop;
    };
    const Case cases[] = {{KilledBuyer::eMoment::GrantSaved, false},
                          {KilledBuyer::eMoment::Confirmed, false},
                          {KilledBuyer::eMoment::Confirmed, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::filesystem::path data = folder / ("data-" + std::to_string(n++));
        ASSERT_TRUE(KillABuyer(data, c.moment));
        if (c.sentBeforeTheStop) {
            // The mark names the order by its id and the store's purchase time.
            std::ifstream in(data / "store" / "account.json");
            const nlohmann::json account = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(account.is_object());
            const std::string key = "GPA.local-1@" + std::to_string(account["orders"][0].value("purchaseTime", 0LL));
            std::ofstream(data / "StoreRevenue.json") << nlohmann::json{{"reported", {key}}}.dump();
        }
        for (int start = 0; start < 2; ++start) {
            StartOn(data, data / "store");
            ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
            EXPECT_FALSE(DB_ShopStoreOrder::GetEntity(0)->RevenuePending());
            EXPECT_EQ(Item("Diamond Handful")->PurchasedAmount(), 1);
            EXPECT_EQ(RevenueReports(), start == 0 && !c.sentBeforeTheStop ? 1u : 0u) << "start " << start;
        }
    }
}

// The store's account cannot keep an order (a file where its folder should be): the purchase is
// refused before payment and the overlay ends. Account files that break or go back do not make
// the store hand out a number again: the next purchase is granted, not refused as a duplicate.
TEST_F(StoreOrders, AStoreThatCannotKeepOrdersRefusesBeforePaymentAndNeverRepeatsANumber) {
    const std::filesystem::path notAFolder = folder / "not-a-folder";
    std::ofstream(notAFolder) << "x";
    StartOn(folder / "data", notAFolder);
    engine::testing::LogCapture lines;
    OpenShopPage();
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    TapCard("Diamond Handful");
    h.StepSeconds(5.f);
    EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase());
    EXPECT_FALSE(Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages::Instance()->IsVisible());
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 0);
    EXPECT_EQ(RevenueReports(), 0u);
    EXPECT_TRUE(lines.Contains("Store: the purchase of vexa.diamond.handful is refused before payment"));
    EXPECT_TRUE(lines.Contains("[InAppPurchaseManager] Purchase failed: PurchasingUnavailable"));

    const std::filesystem::path account = folder / "account";
    StartOn(folder / "data", account);
    engine::testing::LogCapture later;
    OpenShopPage();
    TapCard("Diamond Handful");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);
    // The account file unreadable, its copy's counter edited back.
    std::ofstream(account / "account.json", std::ios::trunc) << "not json";
    nlohmann::json copy = nlohmann::json::parse(std::ifstream(account / "account.copy.json"));
    copy["next"] = 1;
    std::ofstream(account / "account.copy.json", std::ios::trunc) << copy.dump();
    const std::int64_t before = Balance(DB_Currency::E_Diamond());
    TapCard("Diamond Handful");
    h.StepSeconds(5.f);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), before + kOrderPackDiamonds);
    ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 2);
    EXPECT_EQ(DB_ShopStoreOrder::GetEntity(1)->TransactionId(), "GPA.local-2");
    EXPECT_FALSE(later.Contains("DuplicateTransaction"));
    EXPECT_EQ(RevenueReports(), 2u);
}

TEST_F(StoreOrders, AStorePurchaseFromTheShopPageGrantsOnceAndRecordsItsOrder) {
    Boot();
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);  // a player who has not turned cloud save on
    OpenShopPage();
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    TapCard("Diamond Handful");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + kOrderPackDiamonds);
    EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase());
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 1);
    // The first real-money purchase invites the player to cloud save, once per save.
    auto* prompt = Vexa::Game::UI::Popups::CloudSave::UIPopupCloudSavePrompt::Instance();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsVisible());
    EXPECT_TRUE(DB_CloudSaveSettings::E_Default()->PromptShownOnPurchase());
}

}  // namespace
}  // namespace shoptest
