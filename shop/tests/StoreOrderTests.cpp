// A store purchase is granted exactly once per order: also when the app is killed between the
// payment and the grant or in the middle of the grant (a child process is), when the store sends
// the same order again, and after a reinstall that took the cloud copy.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/core/DB_CloudSaveSettings.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/sdk/CloudSave.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "platform/sdk/Store.h"
#include "game/testing/ShopFixture.h"

namespace shoptest {
namespace {

constexpr int kKilledAtPayment = 42;
constexpr int kKilledAtSave = 43;
constexpr std::int64_t kPackDiamonds = 80;  // "Diamond Handful"

std::filesystem::path NewFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vexa-store-orders-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The child: boots the game, buys the pack from the shop page, and dies the moment the store has
// taken the payment, before the game sees the order.
class KilledBuyer : public ShopFixture {
public:
    explicit KilledBuyer(std::filesystem::path folder) : ShopFixture(std::move(folder)) {}
    void TestBody() override {}
    [[noreturn]] void Run() {
        // Subscribed before the store manager, so it hears the paid order first.
        sdk::Store::PurchasePending().Subscribe([](const sdk::StoreOrder*) { std::_Exit(kKilledAtPayment); });
        Boot();
        OpenShopPage();
        TapCard("Diamond Handful");
        h.StepSeconds(5.f);
        std::_Exit(1);  // the store never answered
    }
};

// The child: buys the Starter Bundle and dies right after the first save that holds its cash,
// writing the cash it had then to "cash-at-kill".
class KilledInTheGrant : public ShopFixture {
public:
    explicit KilledInTheGrant(std::filesystem::path dataFolder) : ShopFixture(dataFolder), folder(std::move(dataFolder)) {}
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
    explicit StoreOrders(std::filesystem::path dataFolder = NewFolder()) : ShopFixture(dataFolder), folder(dataFolder) {}
    ~StoreOrders() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

TEST_F(StoreOrders, APurchaseKilledBetweenPaymentAndGrantIsGrantedOnceOnTheNextStartAndNotAgainWhenResent) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Debug::SetEchoToStderr(false);
        h.KeepDataFolder();
        ::testing::GTEST_FLAG(throw_on_failure) = false;
        std::filesystem::path childFolder = folder;
        KilledBuyer buyer(childFolder);
        buyer.Run();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kKilledAtPayment) << "the child did not reach the payment";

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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Debug::SetEchoToStderr(false);
        h.KeepDataFolder();
        ::testing::GTEST_FLAG(throw_on_failure) = false;
        KilledInTheGrant buyer(folder);
        buyer.Run();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kKilledAtSave) << "the child never saved the bundle's cash";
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
// store whose answer repeats a granted order id ends the purchase with a failure instead of
// leaving "Purchasing..." up for good.
TEST_F(StoreOrders, APurchaseAfterAReinstallFromTheCloudIsGrantedOrEndsItsOverlay) {
    struct Case {
        const char* what;
        bool sameAccount;
        std::int64_t diamondsGranted;
        int orders;
    };
    const Case cases[] = {{"the same store account", true, kPackDiamonds, 2},
                          {"a store that repeats an order id", false, 0, 1}};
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
        TapCard("Diamond Handful");
        auto* overlay = Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages::Instance();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->IsVisible());
        h.StepSeconds(5.f);
        EXPECT_FALSE(overlay->IsVisible()) << "the purchase overlay stayed up";
        EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase());
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + c.diamondsGranted);
        EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), c.orders);
    }
}

TEST_F(StoreOrders, AStorePurchaseFromTheShopPageGrantsOnceAndRecordsItsOrder) {
    Boot();
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);  // a player who has not turned cloud save on
    OpenShopPage();
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    TapCard("Diamond Handful");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + kPackDiamonds);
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
