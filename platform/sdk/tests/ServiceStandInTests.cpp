#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/sdk/Store.h"
#include "platform/tasks/Task.h"

namespace sdk {
namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ServiceStandIns, EveryRequestIsOneJsonLineInItsOwnFile) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    struct Case {
        const char* file;
        std::function<void()> request;
        const char* event;
    };
    const Case cases[] = {
        {"product_analytics.jsonl", [] { ProductAnalytics::LogEvent("level_start", {{"level_number", std::int64_t{1}}}); },
         "log_event"},
        {"game_analytics.jsonl", [] { GameAnalytics::NewDesignEvent("Shop:Buy:Gems", 3.f); }, "design"},
        {"social.jsonl", [] { SocialSdk::LogAppEvent("AdImpression", 0.01f, nlohmann::json::object()); }, "app_event"},
        {"crash_reporter.jsonl", [] { CrashReporter::SetCustomKey("ad_status", "Loaded"); }, "set_custom_key"},
        {"ad_mediation.jsonl", [] { AdMediation::LoadRewardedAd("rew-unit"); }, "load_rewarded"},
        {"store.jsonl", [] { Store::PurchaseProduct("gems_small"); }, "purchase"},
    };
    for (const Case& c : cases) {
        c.request();
        const auto lines = ReadLines(h.dataFolder() / "sdk" / c.file);
        ASSERT_EQ(lines.size(), 1u) << c.file;
        const auto line = nlohmann::json::parse(lines[0]);
        EXPECT_EQ(line["event"], c.event) << c.file;
        EXPECT_TRUE(line.contains("utc")) << c.file;
    }
}

TEST(ServiceStandIns, StoreOrdersCarryAReceiptThatIsNeverWrittenOut) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    Store::AddCatalogProduct({"no_ads", "€2.99", "EUR", 2.99, 1});
    std::vector<StoreOrder> pending, confirmed;
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) {
        pending.push_back(*o);
        Store::ConfirmPurchase(*o);
    });
    Store::PurchaseConfirmed().Subscribe([&](const StoreOrder* o) { confirmed.push_back(*o); });
    Store::PurchaseProduct("no_ads");
    h.Step(3);
    ASSERT_EQ(pending.size(), 1u);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].TransactionId, pending[0].TransactionId);
    const auto receipt = nlohmann::json::parse(pending[0].Receipt);
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    EXPECT_FALSE(nlohmann::json::parse(payload["json"].get<std::string>())["purchaseToken"].get<std::string>().empty());
    for (const auto& line : ReadLines(h.dataFolder() / "sdk" / "store.jsonl"))
        EXPECT_EQ(line.find("purchaseToken"), std::string::npos) << line;
    // A bought non-consumable comes back on restore.
    pending.clear();
    bool restored = false;
    Store::RestoreTransactions([&](bool ok, const std::string&) { restored = ok; });
    h.Step(2);
    EXPECT_TRUE(restored);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].ProductId, "no_ads");
}

// The store account lives in its own folder: transaction numbers go on there, and an account
// file that is not valid is kept aside with an error instead of failing the purchases.
TEST(ServiceStandIns, StoreAccountKeepsTransactionNumbersAndKeepsABadFileAside) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    engine::testing::LogCapture log;
    const auto account = h.dataFolder() / "account";
    Store::SetAccountFolder(account.string());
    std::vector<std::string> ids;
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) { ids.push_back(o->TransactionId); });
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(ids, std::vector<std::string>{"GPA.local-1"});
    EXPECT_TRUE(std::filesystem::exists(account / "account.json"));
    // Another data folder on the same account does not hand out the same id again.
    engine::Application::SetPersistentDataPath((h.dataFolder() / "reinstalled").string());
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(ids.back(), "GPA.local-2");

    for (const char* bad : {"not json", R"({"next": "3", "owned": []})", R"({"next": 4, "owned": [7]})"}) {
        std::ofstream(account / "account.json", std::ios::trunc) << bad;
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        EXPECT_TRUE(log.Contains("Store: the account file " + (account / "account.json").string() + " is not valid; it was kept as"))
            << bad;
        const nlohmann::json now = nlohmann::json::parse(std::ifstream(account / "account.json"));
        EXPECT_TRUE(now["next"].is_number_integer()) << bad;
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(account))
        if (entry.path().filename().string().rfind("account.json.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 3);
}

// A write that fails (a full disk) leaves the list of paid, unconfirmed orders as it was.
TEST(ServiceStandIns, TheUnconfirmedOrdersSurviveAFailedWrite) {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    engine::Debug::SetEchoToStderr(false);
    Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
    std::vector<std::string> paid;
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) { paid.push_back(o->TransactionId); });
    const auto list = h.dataFolder() / "sdk" / "store_unconfirmed.json";
    const auto listed = [&] {
        std::ifstream in(list);
        std::vector<std::string> ids;
        for (const auto& o : nlohmann::json::parse(in, nullptr, false).value("orders", nlohmann::json::array()))
            ids.push_back(o.value("transactionId", ""));
        return ids;
    };
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(paid.size(), 1u);
    ASSERT_EQ(listed(), paid);

    // The next write goes to a full device.
    std::filesystem::create_symlink("/dev/full", list.string() + ".tmp");
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    EXPECT_FALSE(std::filesystem::is_symlink(list));
    const auto after = listed();
    EXPECT_NE(std::find(after.begin(), after.end(), paid[0]), after.end()) << "the first paid order is still listed";
    EXPECT_TRUE(log.Contains("could not be written; the paid, unconfirmed orders it lists are kept as they were"));
}

// An unconfirmed-orders list that cannot be used is kept aside with a line when the products are
// fetched, delivers nothing, and the next purchase starts a new list.
TEST(ServiceStandIns, AnUnreadableUnconfirmedOrdersListIsKeptAside) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        deep,
        R"({"next": 2, "orders": )" + deep + "}",
        R"({"next": 2, "orders": [{"productId": "gems_small", "transactionId": "GPA.local-1", "rec)",
        R"({"next": 2, "orders": {"productId": "gems_small"}})",
        R"({"next": 2, "orders": [7]})",
        R"({"next": 2, "orders": [{"productId": "gems_small", "transactionId": 1, "receipt": ""}]})",
        R"({"next": "2", "orders": []})",
        "",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 80));
        engine::testing::Harness h;
        engine::testing::LogCapture log;
        engine::Debug::SetEchoToStderr(false);
        Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
        const auto list = h.dataFolder() / "sdk" / "store_unconfirmed.json";
        std::filesystem::create_directories(list.parent_path());
        std::ofstream(list, std::ios::binary) << bad;
        std::vector<std::string> pending;
        Store::PurchasePending().Subscribe([&](const StoreOrder* o) { pending.push_back(o->TransactionId); });
        Store::FetchProducts({{"gems_small", 0}});
        h.Step(2);
        EXPECT_TRUE(pending.empty());
        const std::string line = "Store: the unconfirmed orders file " + list.string() + " is not valid; it was kept as ";
        EXPECT_EQ(std::count_if(log.Texts().begin(), log.Texts().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1);
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(list.parent_path()))
            if (entry.path().filename().string().rfind("store_unconfirmed.json.corrupt-", 0) == 0)
                kept.push_back(entry.path().string());
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream in(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bad);
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(list))["orders"].size(), 1u);
    }
}

TEST(ServiceStandIns, MediationUnitsAnswerAsScripted) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    AdMediation::SetUnitScript("rew-skip", {.Revenue = 0.03, .GrantReward = false});
    std::vector<std::string> events;
    auto& r = AdMediation::Rewarded();
    r.Loaded.Subscribe([&](const std::string&, const AdInfo& info) { events.push_back("loaded " + std::to_string(info.Revenue)); });
    r.Displayed.Subscribe([&](const std::string&, const AdInfo&) { events.push_back("displayed"); });
    r.ReceivedReward.Subscribe([&](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); });
    r.Hidden.Subscribe([&](const std::string&, const AdInfo&) { events.push_back("hidden"); });
    r.DisplayFailed.Subscribe([&](const std::string&, const AdError&, const AdInfo&) { events.push_back("failed"); });
    AdMediation::ShowRewardedAd("rew-skip");  // nothing loaded yet
    AdMediation::LoadRewardedAd("rew-skip");
    h.Step(2);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady("rew-skip"));
    AdMediation::ShowRewardedAd("rew-skip");
    EXPECT_FALSE(AdMediation::IsRewardedAdReady("rew-skip")) << "a show consumes the ad";
    h.Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "loaded 0.030000", "displayed", "hidden"}));
}

}  // namespace
}  // namespace sdk
