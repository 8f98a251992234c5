// The settings popup's restore button: the purchase overlay shows the outcome, a restored order
// reports no revenue again, and the store account keeps owned products across a reinstall.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "platform/canvas/Text.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/Store.h"
#include "game/testing/ShopFixture.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace shoptest {
namespace {

using Vexa::Game::UI::Popups::Settings::UIPopupSettings;
using Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages;

std::filesystem::path NewFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vexa-restore-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

bool OwnsNoAds(const std::filesystem::path& account) {
    const nlohmann::json data = nlohmann::json::parse(ReadFile(account / "account.json"), nullptr, false);
    if (!data.is_object() || !data.contains("owned")) return false;
    for (const auto& o : data["owned"])
        if (o.value("productId", "") == "vexa.noads.remove_ads") return true;
    return false;
}

struct Revenue {
    std::size_t purchases, business, verifications;
    bool operator==(const Revenue&) const = default;
};

Revenue Reported() {
    return {sdk::ProductAnalytics::Events("purchase").size(), sdk::GameAnalytics::CallsOf("business").size(),
            static_cast<std::size_t>(sdk::Attribution::VerifyCount())};
}

class RestorePurchases : public ShopFixture {
protected:
    explicit RestorePurchases(std::filesystem::path dataFolder = NewFolder())
        : ShopFixture(dataFolder / "device"), folder(std::move(dataFolder)) {}
    ~RestorePurchases() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    void BootOn(const std::filesystem::path& data) {
        h.Restart();
        engine::Application::SetPersistentDataPath(data.string());
        sdk::Store::SetAccountFolder(account.string());
        if (!cloud.empty()) sdk::CloudSave::SetFolder(cloud.string());
        lines.reset();  // a restart ends every log listener
        lines = std::make_unique<engine::testing::LogCapture>();
        Boot();
    }
    void OpenStagesPage() {
        engine::Transform* screen = UIScreenMain::Instance()->transform();
        engine::Transform* button = screen->Find("Container/ButtonPageStages");
        if (button == nullptr) button = screen->Find("Container/TabStages");
        ASSERT_NE(button, nullptr);
        Tap(button->gameObject());
        h.Step(30);
    }
    // The restore button of the settings popup (opened when it is not up); the overlay's frame
    // that shows the outcome.
    engine::GameObject* PressRestore() {
        UIPopupSettings* popup = UIPopupSettings::Instance();
        if (popup == nullptr || !popup->IsVisible())
            TapPath(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonSettings");
        popup = UIPopupSettings::Instance();
        EXPECT_TRUE(popup != nullptr && popup->IsVisible());
        if (popup == nullptr) return nullptr;
        TapPath(popup, "Container/Panel/ButtonRestorePurchases");
        UIScreenInAppMessages* overlay = UIScreenInAppMessages::Instance();
        EXPECT_NE(overlay, nullptr);
        if (overlay == nullptr) return nullptr;
        EXPECT_TRUE(overlay->IsVisible());
        engine::GameObject* shown = nullptr;
        h.StepUntil(
            [&] {
                for (engine::GameObject* frame : {overlay->messageSuccess.get(), overlay->messageFail.get()})
                    if (frame != nullptr && frame->activeSelf()) shown = frame;
                return shown != nullptr;
            },
            60 * 5);
        return shown;
    }

    std::filesystem::path folder;
    std::filesystem::path account = folder / "account";
    std::filesystem::path cloud;  // the data folder's own unless set
    std::unique_ptr<engine::testing::LogCapture> lines;
};

TEST_F(RestorePurchases, ARestoredOrderIsShownAndReportsNoRevenueAndAReinstallRestoresFromTheAccount) {
    BootOn(folder / "device");
    OpenShopPage();
    TapCard("No Ads");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);
    const Revenue bought = Reported();
    ASSERT_EQ(bought.purchases, 1u);
    ASSERT_EQ(bought.business, 1u);

    OpenStagesPage();
    engine::GameObject* shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get());
    h.StepSeconds(2.f);
    EXPECT_FALSE(UIScreenInAppMessages::Instance()->IsVisible()) << "the restore message stayed up";
    EXPECT_TRUE(lines->Contains("[InAppPurchaseManager] Purchase Restored: vexa.noads.remove_ads"));
    EXPECT_TRUE(lines->Contains("[InAppPurchaseManager] Restored order confirmed: vexa.noads.remove_ads"));
    EXPECT_EQ(Reported(), bought) << "the restore reported the purchase's revenue again";

    // A second press asks the store again: restored, granted no second time, no revenue.
    h.StepSeconds(1.f);
    shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get());
    EXPECT_EQ(Item("No Ads")->PurchasedAmount(), 1);
    EXPECT_EQ(Reported(), bought);

    // A reinstall: a fresh data folder, no cloud copy, the same store account.
    BootOn(folder / "reinstalled");
    ASSERT_FALSE(DB_ShopNoAds::E_Default()->IsActive());
    shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get());
    EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive());
    EXPECT_FALSE(lines->Contains("No purchases to restore"));
}

// A restore whose grant cannot be saved says so instead of showing it done; once there is room
// again, a restore shows it done and the purchase is kept.
TEST_F(RestorePurchases, ARestoreThatCannotBeSavedIsNotShownAsDone) {
    BootOn(folder / "device");
    OpenShopPage();
    TapCard("No Ads");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);

    const std::filesystem::path reinstalled = folder / "reinstalled";
    BootOn(reinstalled);
    ASSERT_FALSE(DB_ShopNoAds::E_Default()->IsActive());
    // The save's temporary cannot be created: every save of this run fails.
    const std::filesystem::path blocker = reinstalled / ("SaveData.json.tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(blocker / "in-the-way");
    engine::GameObject* shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageFail.get()) << "an unsaved restore was shown as done";
    ASSERT_NE(UIScreenInAppMessages::Instance()->txtFailReason.get(), nullptr);
    EXPECT_EQ(UIScreenInAppMessages::Instance()->txtFailReason->text(),
              "Restored purchases could not be saved. Restore again later.");
    EXPECT_TRUE(lines->Contains("restored purchase(s) could not be saved"));
    h.StepSeconds(2.f);

    std::filesystem::remove_all(blocker);
    shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get()) << "room again, yet not restored";
    h.StepSeconds(2.f);
    BootOn(reinstalled);
    EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive());
}

// A restored product whose grant has a currency without a wallet row is refused with an error and
// the restore is shown as failed, with nothing granted; with the row back a restore grants it.
// Walked over every store item that grants a currency, sold as a non-consumable on an account of
// its own, once per granted currency with its row gone.
TEST_F(RestorePurchases, ARestoreWhoseGrantHasNoWalletRowIsNotShownAsDone) {
    BootOn(folder / "device");
    OpenStagesPage();
    UIScreenInAppMessages* overlay = UIScreenInAppMessages::Instance();
    const auto overlayGone = [&] { return h.StepUntil([overlay] { return !overlay->IsVisible(); }, 60 * 10); };
    int restores = 0;
    for (DB_ShopItem* item : DB_ShopItem::FindEntities()) {
        DB_InAppPurchaseCatalog* product = item->IAPProduct();
        const std::vector<DB_Currency*> currencies = WalletCurrenciesOf(item);
        if (product == nullptr || currencies.empty()) continue;
        const eStoreProductType type = product->ProductType();
        product->SetProductType(eStoreProductType::NonConsumable);
        account = folder / ("account-" + std::to_string(restores));
        sdk::Store::SetAccountFolder(account.string());
        sdk::Store::SetOwned(product->DRDProductID());
        for (DB_Currency* missing : currencies) {
            SCOPED_TRACE(item->name() + " without " + missing->name());
            ++restores;
            DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
            const auto before = Balances();
            const int bought = item->PurchasedAmount();
            lines->Clear();
            row->SetCurrency(nullptr);
            engine::GameObject* shown = PressRestore();
            row->SetCurrency(missing);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown, overlay->messageFail.get()) << "a refused restore was shown as done";
            EXPECT_TRUE(lines->ErrorMentions("No wallet row for " + missing->name()));
            EXPECT_EQ(Balances(), before);
            EXPECT_EQ(item->PurchasedAmount(), bought);
            ASSERT_TRUE(overlayGone());
        }
        engine::GameObject* shown = PressRestore();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, overlay->messageSuccess.get()) << item->name() << " with its rows back";
        EXPECT_EQ(item->PurchasedAmount(), 1) << item->name();
        ASSERT_TRUE(overlayGone());
        product->SetProductType(type);
        HideChestRewards();  // out of the way of the next restore
    }
    EXPECT_GT(restores, 5);
}

// The cloud copy a reinstall takes was saved after a restore but before No Ads was bought: the
// restore still asks the store, which owns No Ads, instead of saying it was done before.
TEST_F(RestorePurchases, AReinstallFromACloudCopyThatPredatesAPurchaseRestoresIt) {
    cloud = folder / "cloud";
    BootOn(folder / "device");
    const auto uploads = [&] {
        return std::count_if(lines->Texts().begin(), lines->Texts().end(), [](const std::string& line) {
            return line.find("[CloudSaveManager] Cloud upload committed") != std::string::npos;
        });
    };
    OpenStagesPage();
    h.StepSeconds(5.f);
    const auto before = uploads();
    ASSERT_NE(PressRestore(), nullptr);
    ASSERT_TRUE(DB_PlayerProgress::E_Default()->PurchasedRestored());
    // The cloud copy now says restored, without No Ads.
    ASSERT_TRUE(h.StepUntil([&] { return uploads() > before; }, 60 * 30));
    h.StepSeconds(2.f);
    std::filesystem::copy(cloud, folder / "cloud-then", std::filesystem::copy_options::recursive);

    TapPath(UIPopupSettings::Instance(), "Container/Panel/ButtonClose");
    h.StepSeconds(1.f);
    OpenShopPage();
    TapCard("No Ads");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopNoAds::E_Default()->IsActive(); }, 60 * 10));
    // The app is killed before the cloud has the purchase.
    h.Restart();
    std::filesystem::remove_all(cloud);
    std::filesystem::rename(folder / "cloud-then", cloud);
    BootOn(folder / "reinstalled");
    ASSERT_TRUE(DB_PlayerProgress::E_Default()->PurchasedRestored()) << "the cloud copy was not taken";
    ASSERT_FALSE(DB_ShopNoAds::E_Default()->IsActive());
    engine::GameObject* shown = PressRestore();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get());
    EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive());
    EXPECT_EQ(Item("No Ads")->PurchasedAmount(), 1);
    EXPECT_FALSE(lines->Contains("Purchases already restored"));
}

// Both account files spoiled while some copy still names No Ads (the paid order before a cut, or
// a copy moved aside at an earlier start): the account still owns it, and a reinstall without
// the cloud copy restores it.
TEST_F(RestorePurchases, NoAdsStaysOwnedWhileAnyCopyOfTheAccountNamesIt) {
    namespace fs = std::filesystem;
    const auto cutBeforeOwned = [](const fs::path& file, std::size_t past) {
        const std::string text = ReadFile(file);
        const std::size_t at = text.find("\"owned\"");
        ASSERT_NE(at, std::string::npos);
        WriteFile(file, text.substr(0, at + past));
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& account)> spoil;
        bool startBetween;  // a start reads the spoiled files (and moves them aside) before the last spoil
        std::function<void(const fs::path& account)> then;
    };
    const Case cases[] = {
        {"both cut before the owned list",
         [&](const fs::path& a) {
             cutBeforeOwned(a / "account.json", 0);
             cutBeforeOwned(a / "account.copy.json", 0);
         },
         false, nullptr},
        {"both cut inside the owned list",
         [&](const fs::path& a) {
             cutBeforeOwned(a / "account.json", 40);
             cutBeforeOwned(a / "account.copy.json", 60);
         },
         false, nullptr},
        {"the file cut, its copy garbage",
         [&](const fs::path& a) {
             cutBeforeOwned(a / "account.json", 0);
             WriteFile(a / "account.copy.json", "\x01 garbage");
         },
         false, nullptr},
        {"the file cut, its copy deleted",
         [&](const fs::path& a) {
             cutBeforeOwned(a / "account.json", 10);
             fs::remove(a / "account.copy.json");
         },
         false, nullptr},
        {"both cut inside the No Ads order's receipt",
         [](const fs::path& a) {
             for (const char* name : {"account.json", "account.copy.json"}) {
                 const std::string text = ReadFile(a / name);
                 const std::size_t order = text.find("vexa.noads.remove_ads");
                 ASSERT_NE(order, std::string::npos);
                 const std::size_t receipt = text.find("\"receipt\"", order);
                 ASSERT_NE(receipt, std::string::npos);
                 WriteFile(a / name, text.substr(0, receipt + 30));
             }
         },
         false, nullptr},
        {"both cut, a start, then both deleted",
         [&](const fs::path& a) {
             cutBeforeOwned(a / "account.json", 0);
             cutBeforeOwned(a / "account.copy.json", 0);
         },
         true,
         [](const fs::path& a) {
             fs::remove(a / "account.json");
             fs::remove(a / "account.copy.json");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account = folder / ("account-" + std::to_string(n));
        const fs::path device = folder / ("device-" + std::to_string(n));
        const fs::path reinstalled = folder / ("reinstalled-" + std::to_string(n++));
        BootOn(device);
        OpenShopPage();
        TapCard("Diamond Handful");
        ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() == 1; }, 60 * 10));
        h.StepSeconds(3.f);
        TapCard("No Ads");
        ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() == 2; }, 60 * 10));
        h.StepSeconds(3.f);
        ASSERT_TRUE(OwnsNoAds(account));

        c.spoil(account);
        if (c.startBetween) {
            BootOn(device);
            h.StepSeconds(3.f);
            c.then(account);
        }
        BootOn(device);
        h.StepSeconds(3.f);
        EXPECT_TRUE(OwnsNoAds(account)) << "No Ads dropped off the account";
        // A restore on the device grants no order again and reports nothing.
        const Revenue onDevice = Reported();
        ASSERT_NE(PressRestore(), nullptr);
        EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 2) << "the restore granted an order again";
        EXPECT_EQ(Reported(), onDevice) << "the restore on the device reported revenue";
        EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive());

        BootOn(reinstalled);
        ASSERT_FALSE(DB_ShopNoAds::E_Default()->IsActive());
        const Revenue before = Reported();
        engine::GameObject* shown = PressRestore();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, UIScreenInAppMessages::Instance()->messageSuccess.get());
        EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive()) << "the reinstall restored nothing";
        EXPECT_EQ(Reported(), before) << "the restore reported revenue";
    }
}

}  // namespace
}  // namespace shoptest
