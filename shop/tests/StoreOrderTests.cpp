// A store purchase is granted exactly once per order: also when the app is killed between the
// payment and the grant (a child process is), and when the store sends the same order again.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data/core/DB_CloudSaveSettings.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "platform/sdk/Store.h"
#include "shop/tests/ShopFixture.h"

namespace shoptest {
namespace {

constexpr int kKilledAtPayment = 42;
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
