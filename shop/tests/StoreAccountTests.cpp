// What a player paid for survives the store account's files going wrong, a grant that cannot be
// saved, two games changing one account at once and stops around the revenue calls: every paid
// order is granted once, the account keeps it, and its revenue goes out once on every channel.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/testing/JsonLines.h"
#include "data/events/DB_PremiumCard.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "events/blessings/BlessingsManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/testing/ShopFixture.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/Store.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"

namespace shoptest {
namespace {

namespace fs = std::filesystem;
using Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBase;

constexpr std::int64_t kPackDiamonds = 80;  // "Diamond Handful"
constexpr const char* kNoAds = "vexa.noads.remove_ads";

fs::path NewAccountFolder() {
    const auto folder = fs::temp_directory_path() /
                        ("vexa-store-account-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(folder);
    return folder;
}

std::string ReadAccountFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAccountFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The account as its file holds it (null when it cannot be read).
nlohmann::json Account(const fs::path& account) {
    return nlohmann::json::parse(ReadAccountFile(account / "account.json"), nullptr, false);
}

std::multiset<std::string> OrderIds(const nlohmann::json& account) {
    std::multiset<std::string> ids;
    if (account.is_object() && account.contains("orders"))
        for (const auto& o : account["orders"]) ids.insert(o.value("transactionId", ""));
    return ids;
}

bool Owns(const nlohmann::json& account, const std::string& product) {
    if (!account.is_object() || !account.contains("owned")) return false;
    for (const auto& o : account["owned"])
        if (o.value("productId", "") == product) return true;
    return false;
}

// The revenue calls that reached the data folder's logs, over every start: product analytics'
// "purchase", the business event and attribution's verified purchase.
struct AccountRevenue {
    int product = 0, business = 0, attribution = 0;
    bool operator==(const AccountRevenue&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AccountRevenue& r) {
    return out << "{product " << r.product << ", business " << r.business << ", attribution " << r.attribution << "}";
}

using engine::testing::CountJsonLines;

AccountRevenue RevenueIn(const fs::path& data) {
    return {CountJsonLines(data / "sdk" / "product_analytics.jsonl", "name", "purchase"),
            CountJsonLines(data / "sdk" / "game_analytics.jsonl", "call", "business"),
            CountJsonLines(data / "sdk" / "attribution.jsonl", "event", "verify_and_track_purchase")};
}

class StoreAccount : public ShopFixture {
protected:
    explicit StoreAccount(fs::path root = NewAccountFolder()) : ShopFixture(root / "boot"), folder(std::move(root)) {}
    ~StoreAccount() override {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // A start of the game on the data folder, store account and cloud folder; `stopped` runs
    // between the end of the last run and the start.
    void StartOn(const fs::path& data, const fs::path& account, const fs::path& cloud = {},
                 const std::function<void()>& stopped = {}) {
        h.Restart();
        if (stopped) stopped();
        engine::Application::SetPersistentDataPath(data.string());
        sdk::Store::SetAccountFolder(account.string());
        if (!cloud.empty()) sdk::CloudSave::SetFolder(cloud.string());
        lines = std::make_unique<engine::testing::LogCapture>();
        Boot();
        h.StepSeconds(3.f);
    }
    // Buys the item from the shop page and steps until the store's answer is handled.
    void Buy(const char* item) {
        OpenShopPage();
        const int orders = DB_ShopStoreOrder::CountEntities();
        TapCard(item);
        h.StepUntil([&] { return DB_ShopStoreOrder::CountEntities() > orders; }, 60 * 10);
        h.StepSeconds(3.f);
    }
    // From the main menu, the blessings popup's press that buys its card.
    void TapBlessingsCardOffer() {
        using Vexa::Game::Managers::Blessings::BlessingsManager;
        using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
        BlessingsManager::Instance()->OnBlessingsChanged.Invoke();
        OpenStagesPage();
        TapPath(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonBlessings");
        h.StepSeconds(0.6f);
        ASSERT_TRUE(UIPopUpBlessings::Instance()->IsVisible());
        TapPath(UIPopUpBlessings::Instance(), "Container/Panel/CardOffer/ButtonPurchaseCard");
    }
    std::string LastOrderId() {
        const int n = DB_ShopStoreOrder::CountEntities();
        return n > 0 ? DB_ShopStoreOrder::GetEntity(n - 1)->TransactionId() : std::string();
    }
    fs::path folder;
    std::unique_ptr<engine::testing::LogCapture> lines;
};

// The account's files lost, broken or edited back in every way seen: the next purchase gets a
// number never handed out before and is granted, and what either file still holds stays on the
// account (No Ads owned included).
TEST_F(StoreAccount, ANumberIsNeverHandedOutTwiceWhateverHappensToTheAccountFiles) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& account, const std::string& afterFirst)> spoil;
        bool keepsEveryOrder;  // the orders of both purchases are still on the account
    };
    const auto setNext = [](const fs::path& account, const nlohmann::json& next) {
        for (const char* name : {"account.json", "account.copy.json"}) {
            nlohmann::json data = nlohmann::json::parse(ReadAccountFile(account / name));
            data["next"] = next;
            WriteAccountFile(account / name, data.dump());
        }
    };
    const Case cases[] = {
        {"\"next\" 2^63-1", [&](const fs::path& a, const std::string&) { setNext(a, INT64_MAX); }, true},
        {"\"next\" 2^64-1", [&](const fs::path& a, const std::string&) { setNext(a, UINT64_MAX); }, true},
        {"\"next\" \"abc\"", [&](const fs::path& a, const std::string&) { setNext(a, "abc"); }, true},
        {"both truncated",
         [](const fs::path& a, const std::string&) {
             for (const char* name : {"account.json", "account.copy.json"}) {
                 const std::string text = ReadAccountFile(a / name);
                 WriteAccountFile(a / name, text.substr(0, text.size() / 3));
             }
         },
         false},
        {"both garbage",
         [](const fs::path& a, const std::string&) {
             WriteAccountFile(a / "account.json", "\x01\x02 garbage");
             WriteAccountFile(a / "account.copy.json", "garbage");
         },
         false},
        {"both deleted",
         [](const fs::path& a, const std::string&) {
             fs::remove(a / "account.json");
             fs::remove(a / "account.copy.json");
         },
         false},
        {"the file deleted, its copy one order behind",
         [](const fs::path& a, const std::string& afterFirst) {
             fs::remove(a / "account.json");
             WriteAccountFile(a / "account.copy.json", afterFirst);
         },
         false},
        {"the file edited back one order, its copy current",
         [](const fs::path& a, const std::string& afterFirst) { WriteAccountFile(a / "account.json", afterFirst); },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / ("data-" + std::to_string(n));
        const fs::path account = folder / ("account-" + std::to_string(n++));
        StartOn(data, account);
        Buy("Diamond Handful");
        const std::string afterFirst = ReadAccountFile(account / "account.json");
        Buy("No Ads");
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 2);
        ASSERT_TRUE(Owns(Account(account), kNoAds));

        c.spoil(account, afterFirst);
        StartOn(data, account);
        const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
        Buy("Diamond Handful");
        EXPECT_FALSE(lines->Contains("DuplicateTransaction"));
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 3) << "the third purchase was not granted";
        EXPECT_EQ(LastOrderId(), "GPA.local-3");
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + kPackDiamonds);
        const nlohmann::json after = Account(account);
        ASSERT_TRUE(after.is_object());
        EXPECT_EQ(OrderIds(after).count("GPA.local-3"), 1u);
        for (const auto& o : after["orders"]) EXPECT_TRUE(o.value("confirmed", false)) << o.dump();
        if (c.keepsEveryOrder) {
            EXPECT_EQ(OrderIds(after), (std::multiset<std::string>{"GPA.local-1", "GPA.local-2", "GPA.local-3"}));
            EXPECT_TRUE(Owns(after, kNoAds)) << "No Ads dropped off the account";
        }
        EXPECT_EQ(ReadAccountFile(account / "account.copy.json"), ReadAccountFile(account / "account.json"));
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{3, 3, 3}));
    }
}

// The data folder cannot take the save that holds a grant, at every place the game sells a store
// product: the order is not confirmed (the shop's overlay says so), and the next start (with room
// again) grants it once, with its revenue once.
TEST_F(StoreAccount, AGrantWhoseSaveFailsIsNotConfirmedAndComesAgainAtTheNextStart) {
    using Vexa::Game::Managers::Blessings::BlessingsManager;
    using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
    // The whole days of Blessings Card left; 0 while it is off.
    const auto cardDays = [] {
        const engine::DateTime end = BlessingsManager::CardSettings()->EndTime();
        const double days = (end - engine::DateTime::Now()).TotalDays();
        return days > 0 ? static_cast<std::int64_t>(std::lround(days)) : std::int64_t{0};
    };
    struct Case {
        const char* what;
        std::function<void()> buy;           // from the main menu, until the store's answer is handled
        std::function<std::int64_t()> held;  // what the grant adds to
        std::int64_t grant;                  // what one grant adds
        const char* told;                    // the overlay's reason, when the place shows one
    };
    const Case cases[] = {
        {"the shop page's Diamond Handful",
         [&] {
             OpenShopPage();
             TapCard("Diamond Handful");
             UIScreenInAppMessages* overlay = UIScreenInAppMessages::Instance();
             ASSERT_NE(overlay, nullptr);
             ASSERT_TRUE(h.StepUntil(
                 [&] {
                     return (overlay->messageFail && overlay->messageFail->activeSelf()) ||
                            (overlay->messageSuccess && overlay->messageSuccess->activeSelf());
                 },
                 60 * 10));
         },
         [] { return Balance(DB_Currency::E_Diamond()); }, kPackDiamonds,
         "Purchase could not be saved. It will be delivered again at the next start."},
        {"the blessings popup's card",
         [&] {
             TapBlessingsCardOffer();
             ASSERT_TRUE(h.StepUntil([] { return BlessingsManager::IsCardActive(); }, 60 * 10));
         },
         cardDays, 30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / ("data-" + std::to_string(&c - cases));
        const fs::path account = folder / ("account-" + std::to_string(&c - cases));
        StartOn(data, account);
        const std::int64_t before = c.held();
        // The save's temporary cannot be created: every save of this run fails.
        const fs::path blocker = data / ("SaveData.json.tmp-" + std::to_string(::getpid()));
        fs::create_directories(blocker / "in-the-way");
        c.buy();
        if (c.told != nullptr) {
            UIScreenInAppMessages* overlay = UIScreenInAppMessages::Instance();
            EXPECT_TRUE(overlay->messageFail->activeSelf()) << "the overlay said the purchase succeeded";
            ASSERT_NE(overlay->txtFailReason.get(), nullptr);
            EXPECT_EQ(overlay->txtFailReason->text(), c.told);
        }
        h.StepSeconds(3.f);
        EXPECT_EQ(sdk::Store::CountCalls("confirm"), 0);
        EXPECT_TRUE(lines->Contains("could not be saved; the order is left unconfirmed"));
        ASSERT_EQ(OrderIds(Account(account)).size(), 1u);
        EXPECT_FALSE(Account(account)["orders"][0].value("confirmed", true));

        fs::remove_all(blocker);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            StartOn(data, account);
            ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
            EXPECT_EQ(c.held(), before + c.grant) << "granted once";
            EXPECT_TRUE(Account(account)["orders"][0].value("confirmed", false));
        }
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
    }
}

// A grant made outside the shop reaches the save with its order: a game stopped right after the
// save that holds the Blessings Card, before the store was told, has the next start confirm the
// order without granting the card again.
TEST_F(StoreAccount, AStopAfterTheBlessingsCardsSaveDoesNotGrantItAgain) {
    using Vexa::Game::Managers::Blessings::BlessingsManager;
    using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
    constexpr int kStopped = 7;
    const fs::path data = folder / "data", account = folder / "account";
    // The game that buys runs in the child alone, so no other game writes its folder.
    const int exit = ExitOfAChild([&] {
        StartOn(data, account);
        Vexa::Core::Data::PlayerDataSo::SaveCompleted().Subscribe([] {
            if (BlessingsManager::IsCardActive()) std::_Exit(kStopped);
        });
        TapBlessingsCardOffer();
        h.StepSeconds(10.f);
        std::_Exit(1);  // the card was never saved
    });
    ASSERT_EQ(exit, kStopped);
    ASSERT_EQ(OrderIds(Account(account)).size(), 1u);
    ASSERT_FALSE(Account(account)["orders"][0].value("confirmed", true)) << "the store was told before the stop";
    std::optional<engine::DateTime> end;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        StartOn(data, account);
        EXPECT_FALSE(lines->Contains("Granting the store order")) << "the card was granted again";
        EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
        ASSERT_TRUE(BlessingsManager::IsCardActive());
        if (!end) end = BlessingsManager::CardSettings()->EndTime();
        EXPECT_EQ(BlessingsManager::CardSettings()->EndTime(), *end);
        EXPECT_TRUE(Account(account)["orders"][0].value("confirmed", false));
    }
    EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
}

// A card bought again while it runs, whose grant could not be saved, is granted at the next start
// on top of the time it still had: every premium card on the shop page and the blessings popup's.
TEST_F(StoreAccount, ACardGrantedAgainAtTheNextStartExtendsTheTimeItStillHad) {
    using Vexa::Game::Managers::Blessings::BlessingsManager;
    struct Case {
        std::string what, card;
        std::function<void()> tap;  // from the main menu, the press that buys the card
    };
    std::vector<Case> cases;
    StartOn(folder / "scan", folder / "scan-account");
    // The cards the shop page offers a new player (the raid card waits for a later era), and the
    // blessings card once the blessings are there.
    for (const DB_PremiumCard* card : DB_PremiumCard::FindEntities()) {
        DB_ShopItem* item = Item(card->name().c_str());
        const bool blessings = UIButtonShopItemBase::IsBlessingsShopItem(item);
        if (card->Enabled() && (blessings || UIButtonShopItemBase::IsUnlockedForCurrentProgress(item)))
            cases.push_back({"the shop page's " + card->name(), card->name(), [this, blessings, name = card->name()] {
                                 if (blessings) ReachTheBlessings();
                                 OpenShopPage();
                                 // Premium cards sit on the Cards tab.
                                 TapPath(UIShopContentController::Find()->transform()->parent(), "ButtonTabCards");
                                 h.Step(2);
                                 TapCard(name);
                             }});
    }
    ASSERT_GE(cases.size(), 4u);
    cases.push_back({"the blessings popup's card", "Blessings Card", [this] { TapBlessingsCardOffer(); }});
    const auto buy = [this](const Case& c) {
        const int orders = DB_ShopStoreOrder::CountEntities();
        c.tap();
        ASSERT_TRUE(h.StepUntil([&] { return DB_ShopStoreOrder::CountEntities() > orders; }, 60 * 10));
        h.StepSeconds(3.f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / ("data-" + std::to_string(&c - cases.data()));
        const fs::path account = folder / ("account-" + std::to_string(&c - cases.data()));
        const auto card = [&] { return DB_PremiumCard::GetEntity(std::string_view(c.card)); };
        StartOn(data, account);
        buy(c);
        ASSERT_NE(card(), nullptr);
        const engine::DateTime first = card()->EndTime();
        ASSERT_GT(first, engine::DateTime::Now()) << "the first purchase did not start the card";
        const int days = card()->DurationDays();

        StartOn(data, account);
        ASSERT_EQ(card()->EndTime(), first);
        const fs::path blocker = data / ("SaveData.json.tmp-" + std::to_string(::getpid()));
        fs::create_directories(blocker / "in-the-way");
        buy(c);
        ASSERT_TRUE(lines->Contains("could not be saved; the order is left unconfirmed"));

        // The grant never reaches the disk, not even as the game stops.
        StartOn(data, account, {}, [&] { fs::remove_all(blocker); });
        EXPECT_TRUE(lines->Contains("Granting the store order"));
        EXPECT_EQ(card()->EndTime(), first.AddDays(days)) << "the grant did not add to the time left";
        if (c.card == "Blessings Card") {
            EXPECT_EQ(BlessingsManager::CardSettings()->EndTime(), card()->EndTime());
        }
    }
}

// The revenue goes out with the grant, whatever the services can keep: with their records in
// the way each still hears of the order once, and later starts report nothing again. A mark
// that names an order the save does not hold (planted, or left from another install) holds back
// no revenue.
TEST_F(StoreAccount, RevenueGoesOutOnceWhenTheRecordsCannotBeWrittenAndAStrangerMarkHoldsNothingBack) {
    {
        SCOPED_TRACE("the services' records cannot be written");
        const fs::path data = folder / "unrecorded", account = folder / "unrecorded-account";
        StartOn(data, account);
        const char* records[] = {"product_analytics_orders.json", "game_analytics_orders.json",
                                 "attribution_orders.json", "social_orders.json"};
        for (const char* record : records) fs::create_directories(data / "sdk" / record / "in-the-way");
        Buy("Diamond Handful");
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
        EXPECT_TRUE(lines->Contains("could not be recorded in"));
        for (int start = 0; start < 2; ++start) {
            StartOn(data, account);
            EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1})) << "start " << start;
        }
    }
    {
        SCOPED_TRACE("a planted mark");
        const fs::path data = folder / "planted", account = folder / "planted-account";
        fs::create_directories(data);
        WriteAccountFile(data / "StoreRevenue.json", R"({"reported": ["GPA.local-1", "GPA.local-2"]})");
        StartOn(data, account);
        Buy("Diamond Handful");
        ASSERT_EQ(LastOrderId(), "GPA.local-1");
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
        StartOn(data, account);
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
    }
}

// An order id out of range on the account (planted) is named in a line of its own and does not
// stop later purchases; temporaries that killed writes left in the data, account and cloud
// folders are gone after the next start.
TEST_F(StoreAccount, AnOutOfRangeOrderIdBlocksNothingAndKilledWritesLeaveNoTemporaries) {
    const fs::path data = folder / "data", account = folder / "account", cloud = folder / "cloud";
    fs::create_directories(account);
    const std::string planted =
        R"({"next": 2, "owned": [], "orders": [{"productId": "vexa.diamond.handful", "transactionId":
        "GPA.local-1000000000000000", "receipt": "", "confirmed": true}]})";
    WriteAccountFile(account / "account.json", planted);
    WriteAccountFile(account / "account.copy.json", planted);
    // A process that is gone, whose writes were cut short.
    const pid_t gone = ::fork();
    if (gone == 0) std::_Exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string tmp = ".tmp-" + std::to_string(gone);
    fs::create_directories(data / "sdk");
    fs::create_directories(cloud);
    const std::vector<fs::path> left = {account / ("account.json" + tmp),   account / ("account.copy.json" + tmp),
                                        data / ("StoreRevenue.json" + tmp), data / "sdk" / ("notifications.json" + tmp),
                                        cloud / ("variables.json" + tmp),   data / ("SaveData.json" + tmp)};
    for (const fs::path& p : left) WriteAccountFile(p, "{\"half\": ");

    StartOn(data, account, cloud);
    for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p << " was left";
    Buy("Diamond Handful");
    Buy("Diamond Handful");
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 2);
    EXPECT_TRUE(lines->Contains("the order id GPA.local-1000000000000000 in " + (account / "account.json").string() +
                                " is out of range"));
    EXPECT_FALSE(lines->Contains("could not keep its order"));
    EXPECT_EQ(OrderIds(Account(account)).count("GPA.local-3"), 1u);
}

// An account whose only order was cut short: its non-consumable is owned again with the order's
// id and time when what is left names its product and its order, and nothing is guessed.
TEST_F(StoreAccount, ACutOrderMakesItsNonConsumableOwnedOnlyWhenWhatIsLeftNamesTheOrder) {
    static constexpr std::int64_t kTime = 1798700000123;
    // The receipt the store gives: its payload as text, holding the order as text.
    const auto receipt = [](const std::string& product) {
        const nlohmann::json inner = {{"orderId", "GPA.local-7"},
                                      {"productId", product},
                                      {"purchaseTime", kTime},
                                      {"purchaseToken", "token-GPA.local-7"}};
        const nlohmann::json payload = {{"json", inner.dump()}, {"signature", ""}};
        return nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", "GPA.local-7"}, {"Payload", payload.dump()}}
            .dump();
    };
    // The order in the file's layout: its id before its receipt, or (as earlier builds wrote it)
    // after.
    const auto account = [&](const std::string& product, const std::string& receiptProduct, bool idFirst) {
        const std::string id = R"("transactionId": "GPA.local-7", )";
        return std::string(R"({"next": 8, "orders": [{"confirmed": true, "productId": ")") + product + "\", " +
               (idFirst ? id : "") + R"("purchaseTime": )" + std::to_string(kTime) + R"(, "receipt": )" +
               nlohmann::json(receipt(receiptProduct)).dump() + (idFirst ? "" : ", " + id.substr(0, id.size() - 2)) +
               "}], \"owned\": []}";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string after;  // the cut comes `extra` characters past this
        std::size_t extra;
        bool owned;
    };
    const Case cases[] = {
        {"No Ads cut inside its receipt", account(kNoAds, kNoAds, true), R"("receipt": ")", 10, true},
        {"No Ads of an earlier layout cut past the receipt's order id", account(kNoAds, kNoAds, false), "GPA.local-7",
         9, true},
        {"No Ads of an earlier layout cut before the receipt's order id", account(kNoAds, kNoAds, false),
         R"("receipt": ")", 10, false},
        {"a consumable cut inside its receipt", account("vexa.diamond.handful", "vexa.diamond.handful", true),
         R"("receipt": ")", 10, false},
        {"a product not in the catalogue", account("vexa.noads.gone", "vexa.noads.gone", true), R"("receipt": ")", 10,
         false},
        {"a receipt of another product", account(kNoAds, "vexa.diamond.handful", false), "vexa.diamond.handful", 9,
         false},
        {"cut inside the product id", account(kNoAds, kNoAds, true), R"("productId": "vexa.)", 3, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / ("data-" + std::to_string(n));
        const fs::path at = folder / ("account-" + std::to_string(n++));
        fs::create_directories(at);
        const std::size_t mark = c.text.find(c.after);
        ASSERT_NE(mark, std::string::npos);
        const std::string cut = c.text.substr(0, mark + c.after.size() + c.extra);
        ASSERT_FALSE(nlohmann::json::accept(cut));
        WriteAccountFile(at / "account.json", cut);
        WriteAccountFile(at / "account.copy.json", cut);

        StartOn(data, at);
        const nlohmann::json now = Account(at);
        ASSERT_TRUE(now.is_object());
        nlohmann::json owned;
        for (const auto& o : now["owned"]) owned = o;
        EXPECT_EQ(owned.is_object(), c.owned) << now.dump();
        EXPECT_EQ(lines->Contains("Store: the order GPA.local-7 of " + std::string(kNoAds) + " was cut short"),
                  c.owned);
        if (c.owned) {
            EXPECT_EQ(owned.value("productId", ""), kNoAds);
            EXPECT_EQ(owned.value("transactionId", ""), "GPA.local-7");
            EXPECT_EQ(owned.value("purchaseTime", std::int64_t{0}), kTime);
        }
        EXPECT_TRUE(now["orders"].empty()) << "a cut order came back as a paid order";
        // An id the cut file still names is never handed out again.
        Buy("Diamond Handful");
        EXPECT_EQ(LastOrderId(), cut.find("GPA.local-7") != std::string::npos ? "GPA.local-8" : "GPA.local-1");
    }
}

// Two installs on one cloud save within one second: the older, killed before its upload, finds
// the newer install's copy in the cloud at its next start and takes it (its own kept aside)
// instead of uploading over it, so the newer install's purchase stays on both.
TEST_F(StoreAccount, TheNewerOfTwoInstallsSavingWithinOneSecondKeepsItsPurchase) {
    const fs::path account = folder / "account", cloud = folder / "cloud";
    const fs::path newer = folder / "newer", older = folder / "older";
    const engine::DateTime moment = engine::Clock::DefaultStart().AddHours(1);
    StartOn(newer, account, cloud);
    Buy("Diamond Handful");
    engine::Application::NotifyQuitting();  // a clean quit: its copy is in the cloud

    // A reinstall takes that copy, then spends on energy and is killed (a child process is)
    // right after that save, before it uploads.
    const int reinstall = ExitOfAChild([&] {
        StartOn(older, account, cloud);
        if (DB_ShopStoreOrder::CountEntities() != 1) std::_Exit(2);  // the cloud copy was not taken
        OpenShopPage();
        const std::int64_t before = Balance(DB_Currency::E_Diamond());
        const int saves = Vexa::Core::Data::PlayerDataSo::SavesWritten();
        engine::Clock::Set(moment.AddMilliseconds(200));
        TapCard("Energy Small");
        const bool saved = h.StepUntil(
            [&] {
                return Balance(DB_Currency::E_Diamond()) < before &&
                       Vexa::Core::Data::PlayerDataSo::SavesWritten() > saves;
            },
            30);
        std::_Exit(saved ? 0 : 3);
    });
    ASSERT_EQ(reinstall, 0) << "the reinstall's energy purchase was not saved";

    // The first install buys again and quits cleanly later in the same second.
    StartOn(newer, account, cloud);
    OpenShopPage();
    TapCard("Diamond Handful");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() == 2; }, 60 * 10));
    h.Step(3);
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    engine::Clock::Set(moment.AddMilliseconds(700));
    engine::Application::NotifyQuitting();

    StartOn(older, account, cloud);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 2) << "the older install kept its own copy";
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds);
    engine::Application::NotifyQuitting();
    StartOn(newer, account, cloud);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 2);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds);
}

// A store that lost its whole folder (lock included) numbers from 1 again: the next purchase
// gets the id of an order granted before and is granted all the same, once, and confirmed,
// because an order is the save's only when its id, product and purchase time all match; a
// record of an earlier build (no purchase time) is no order the store stamps now.
TEST_F(StoreAccount, AnOrderReusingAGrantedIdAfterTheStoreLostItsFolderIsGrantedOnce) {
    struct Case {
        const char* what;
        const char* second;
        bool earlierBuildRecord;  // the first order's record has no purchase time
    };
    const Case cases[] = {
        {"the same product again", "Diamond Handful", false},
        {"another product", "No Ads", false},
        {"after a record of an earlier build", "Diamond Handful", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / ("data-" + std::to_string(n));
        const fs::path account = folder / ("account-" + std::to_string(n++));
        StartOn(data, account);
        Buy("Diamond Handful");
        ASSERT_EQ(LastOrderId(), "GPA.local-1");
        if (c.earlierBuildRecord) {
            DB_ShopStoreOrder::GetEntity(0)->SetPurchaseTime(0);
            ASSERT_TRUE(Vexa::Core::Data::PlayerDataSo::SaveToFile());
        }
        fs::remove_all(account);

        StartOn(data, account);
        const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
        Buy(c.second);
        EXPECT_FALSE(lines->Contains("DuplicateTransaction"));
        ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 2) << "the second payment was not granted";
        EXPECT_EQ(LastOrderId(), "GPA.local-1");
        if (std::string(c.second) == "Diamond Handful") {
            EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + kPackDiamonds);
        }
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            StartOn(data, account);
            EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 2);
            EXPECT_FALSE(lines->Contains("already delivered; confirming only"));
            const nlohmann::json after = Account(account);
            ASSERT_TRUE(after.is_object());
            ASSERT_EQ(after["orders"].size(), 1u);
            EXPECT_TRUE(after["orders"][0].value("confirmed", false));
        }
        EXPECT_EQ(RevenueIn(data), (AccountRevenue{2, 2, 2}));
    }
}

// An order of an earlier build (no purchase time on the account or in the save's record) that
// the store sends again is still that order: confirmed only, never granted twice.
TEST_F(StoreAccount, AnEarlierBuildsOrderSentAgainIsConfirmedOnly) {
    const fs::path data = folder / "data", account = folder / "account";
    StartOn(data, account);
    Buy("Diamond Handful");
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    DB_ShopStoreOrder::GetEntity(0)->SetPurchaseTime(0);
    ASSERT_TRUE(Vexa::Core::Data::PlayerDataSo::SaveToFile());
    // The account as the earlier build kept it, the order not confirmed yet.
    nlohmann::json earlier = Account(account);
    ASSERT_TRUE(earlier.is_object());
    for (auto& o : earlier["orders"]) {
        o.erase("purchaseTime");
        o["confirmed"] = false;
    }
    WriteAccountFile(account / "account.json", earlier.dump());
    WriteAccountFile(account / "account.copy.json", earlier.dump());

    StartOn(data, account);
    EXPECT_TRUE(lines->Contains("'GPA.local-1' was already delivered; confirming only"));
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds);
    EXPECT_TRUE(Account(account)["orders"][0].value("confirmed", false));
    EXPECT_EQ(RevenueIn(data), (AccountRevenue{1, 1, 1}));
}

// A game that starts while another live game holds an unconfirmed order (paid, its answer not
// handled yet) leaves that order to it; once that game is gone without granting it, the next
// start takes it and grants it once.
TEST_F(StoreAccount, AnUnconfirmedOrderOfAnotherLiveGameIsLeftToIt) {
    const fs::path account = folder / "account", first = folder / "first", second = folder / "second";
    int paid[2], finish[2];
    ASSERT_EQ(::pipe(paid), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Debug::SetEchoToStderr(false);
        ::testing::GTEST_FLAG(throw_on_failure) = false;
        h.Restart();
        engine::Application::SetPersistentDataPath(first.string());
        sdk::Store::SetAccountFolder(account.string());
        // Heard before the store manager: the game stops in the order's answer, alive, until told.
        sdk::Store::PurchasePending().Subscribe([&](const sdk::StoreOrder*) {
            char byte = 1;
            if (::write(paid[1], &byte, 1) != 1) std::_Exit(3);
            [[maybe_unused]] const ssize_t told = ::read(finish[0], &byte, 1);
            std::_Exit(0);
        });
        Boot();
        h.StepSeconds(3.f);
        OpenShopPage();
        TapCard("Diamond Handful");
        h.StepSeconds(10.f);
        std::_Exit(2);
    }
    struct Reaped {
        pid_t pid;
        ~Reaped() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaped{child};
    char byte = 0;
    ASSERT_EQ(::read(paid[0], &byte, 1), 1) << "the first game did not pay";

    StartOn(second, account);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 0) << "the second game took the first game's order";
    EXPECT_TRUE(lines->Contains("Store: the unconfirmed order GPA.local-1 is with another game; it is left to it."));
    EXPECT_EQ(sdk::Store::CountCalls("confirm"), 0);
    ASSERT_EQ(OrderIds(Account(account)).size(), 1u);
    EXPECT_FALSE(Account(account)["orders"][0].value("confirmed", true));

    // The first game ends without granting it: the next start is given the order.
    ASSERT_EQ(::write(finish[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reaped.pid = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    StartOn(second, account);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
    EXPECT_TRUE(Account(account)["orders"][0].value("confirmed", false));
    StartOn(second, account);
    EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
    EXPECT_EQ(RevenueIn(second), (AccountRevenue{1, 1, 1}));
    EXPECT_EQ(RevenueIn(first), (AccountRevenue{0, 0, 0}));
    EXPECT_FALSE(fs::exists(account / "leases") && !fs::is_empty(account / "leases")) << "a lease was left";
}

// Two games on one store account buy at the same moments, each on its own data folder: every
// payment is on the account once, with its own number, and granted once, on the game that paid.
TEST_F(StoreAccount, TwoGamesBuyingOnOneAccountAtOnceKeepEveryPaymentOnce) {
    const fs::path account = folder / "account";
    constexpr int kGames = 2, kPurchases = 3;
    std::vector<pid_t> children;
    for (int g = 0; g < kGames; ++g) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Debug::SetEchoToStderr(false);
            ::testing::GTEST_FLAG(throw_on_failure) = false;
            StartOn(folder / ("game-" + std::to_string(g)), account);
            for (int p = 0; p < kPurchases; ++p) Buy("Diamond Handful");
            std::ofstream(folder / ("granted-" + std::to_string(g))) << DB_ShopStoreOrder::CountEntities();
            for (int i = 0; i < DB_ShopStoreOrder::CountEntities(); ++i)
                std::ofstream(folder / ("granted-" + std::to_string(g)), std::ios::app)
                    << ' ' << DB_ShopStoreOrder::GetEntity(i)->TransactionId();
            std::_Exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::multiset<std::string> granted;
    for (int g = 0; g < kGames; ++g) {
        std::ifstream in(folder / ("granted-" + std::to_string(g)));
        int count = 0;
        in >> count;
        EXPECT_EQ(count, kPurchases) << "game " << g;
        for (std::string id; in >> id;) granted.insert(id);
    }
    const nlohmann::json after = Account(account);
    const std::multiset<std::string> paid = OrderIds(after);
    EXPECT_EQ(paid.size(), static_cast<std::size_t>(kGames * kPurchases));
    EXPECT_EQ(std::set<std::string>(paid.begin(), paid.end()).size(), paid.size()) << "one number for two payments";
    EXPECT_EQ(granted, paid);
    for (const auto& o : after["orders"]) EXPECT_TRUE(o.value("confirmed", false)) << o.dump();
}

}  // namespace
}  // namespace shoptest
