/*
 * Drives the SDK services through their public calls and checks the events they raise and the
 * files they leave behind. A test builds a Harness, whose data folder holds those files, then
 * subscribes, makes requests and steps the harness before it looks at the results. The store tests
 * mostly share one pattern: point the store at an account folder, buy, damage or move something on
 * disk, buy or fetch again, and compare transaction ids. They read account.json directly, so they
 * depend on its keys next, orders and owned as well as on the events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// A file that cannot be opened gives an empty list, so a log that was not written shows up as a
// wrong line count and not as an exception.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One harness serves all the cases, so a request that also wrote into the file of a later case
// would make that case count two lines.
TEST(ServiceStandIns, EveryRequestIsOneJsonLineInItsOwnFile) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    struct Case {
        const char* file;
        std::function<void()> request;
        const char* event;
    };
    const Case cases[] = {
        {"product_analytics.jsonl",
         [] {
             ProductAnalytics::LogEvent("level_start", {{"level_number", std::int64_t{1}}});
         },
         "log_event"},
        {"game_analytics.jsonl", [] { GameAnalytics::NewDesignEvent("Shop:Buy:Gems", 3.f); }, "design"},
        {"social.jsonl", [] { SocialSdk::LogAppEvent("AdImpression", 0.01f, nlohmann::json::object()); }, "app_event"},
        {"crash_reporter.jsonl", [] { CrashReporter::SetCustomKey("ad_status", "Loaded"); }, "set_custom_key"},
        {"ad_mediation.jsonl", [] { AdMediation::LoadRewardedAd("rew-unit"); }, "load_rewarded"},
        {"store.jsonl", [] { Store::PurchaseProduct("gems_small"); }, "purchase"},
    };
    for (const Case& c : cases) {
        // No Step lies between the request and the read: the line has to be on disk when the call
        // returns.
        c.request();
        const auto lines = ReadLines(h.dataFolder() / "sdk" / c.file);
        // Has to be an ASSERT, because lines[0] is read right after it.
        ASSERT_EQ(lines.size(), 1u) << c.file;
        const auto line = nlohmann::json::parse(lines[0]);
        EXPECT_EQ(line["event"], c.event) << c.file;
        EXPECT_TRUE(line.contains("utc")) << c.file;
    }
}

TEST(ServiceStandIns, StoreOrdersCarryAReceiptThatIsNeverWrittenOut) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    // The last value differs between the products of these tests: no_ads is added with 1 and is
    // expected among the owned products and on restore, gems_small is added with 0 and is not.
    Store::AddCatalogProduct({"no_ads", "€2.99", "EUR", 2.99, 1});
    std::vector<StoreOrder> pending, confirmed;
    // The order is copied before it is confirmed, so pending holds it as it was delivered.
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) {
        pending.push_back(*o);
        Store::ConfirmPurchase(*o);
    });
    Store::PurchaseConfirmed().Subscribe([&](const StoreOrder* o) { confirmed.push_back(*o); });
    Store::PurchaseProduct("no_ads");
    // These steps have to cover both events, since the purchase is confirmed only from inside the
    // pending handler.
    h.Step(3);
    ASSERT_EQ(pending.size(), 1u);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].TransactionId, pending[0].TransactionId);
    // The receipt is JSON inside JSON text: Payload is a string to parse again, and its json
    // member is one more, which holds purchaseToken. That makes three parses on the way to the
    // token.
    const auto receipt = nlohmann::json::parse(pending[0].Receipt);
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    EXPECT_FALSE(nlohmann::json::parse(payload["json"].get<std::string>())["purchaseToken"].get<std::string>().empty());
    // Searching for the key and not for the token's value finds a leaked receipt at whatever depth
    // of quoting, as the word holds no character that JSON escapes.
    for (const auto& line : ReadLines(h.dataFolder() / "sdk" / "store.jsonl"))
        EXPECT_EQ(line.find("purchaseToken"), std::string::npos) << line;
    // A bought non-consumable comes back on restore.
    pending.clear();
    // Starts false, so a callback that does not come fails the test just like one that reports
    // failure.
    bool restored = false;
    Store::RestoreTransactions([&](bool ok, const std::string&) { restored = ok; });
    h.Step(2);
    EXPECT_TRUE(restored);
    // A restored product arrives through the same PurchasePending event as a new purchase, which
    // is why pending was emptied first.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].ProductId, "no_ads");
}

// The store account lives in its own folder: transaction numbers go on there, and an account
// file that is not valid is kept aside with an error instead of failing the purchases; the
// numbers go on from its copy.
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
    // The account folder set above still applies; only the data folder changed. A counter kept in
    // the data folder would start over and give GPA.local-1 here.
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(ids.back(), "GPA.local-2");

    // The three texts are bad in different ways: no JSON, owned as an object, and owned with a
    // number in it. The last two have a readable next, so a usable counter alone must not make the
    // file count as valid.
    for (const char* bad : {"not json", R"({"next": 3, "owned": {}})", R"({"next": 4, "owned": [7]})"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the purchase reads the account.
        std::ofstream(account / "account.json", std::ios::trunc) << bad;
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        EXPECT_TRUE(log.Contains("Store: the account file " + (account / "account.json").string() +
                                 " is not valid; it was kept as"))
            << bad;
        // The purchase must have written a fresh account.json in place of the bad one, so this
        // parse, which throws on bad JSON, succeeds.
        const nlohmann::json now = nlohmann::json::parse(std::ifstream(account / "account.json"));
        EXPECT_TRUE(now["next"].is_number_integer()) << bad;
        // The copy still knows every number handed out.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ids.back()), 1) << bad;
    }
    // rfind with position 0 tests for a prefix. One copy per round is expected, so the copies need
    // names of their own: one that replaced the one before would leave fewer than three.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(account))
        if (entry.path().filename().string().rfind("account.json.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 3);
}

// The parse runs without exceptions: broken text, or a file that is not there, gives a discarded
// value for which is_object() is false.
nlohmann::json ReadAccountFile(const std::filesystem::path& folder) {
    std::ifstream in(folder / "account.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// An order without a confirmed key counts as confirmed here, so the list holds just the orders
// explicitly written as unconfirmed.
std::vector<std::string> UnconfirmedOn(const std::filesystem::path& folder) {
    std::vector<std::string> ids;
    // value() returns the list by value and the loop keeps that copy alive, although the parsed
    // document it came from is gone by the first round.
    for (const auto& o : ReadAccountFile(folder).value("orders", nlohmann::json::array()))
        if (!o.value("confirmed", true)) ids.push_back(o.value("transactionId", ""));
    return ids;
}

// A paid order and its number are kept in the one write of the account file, in the account
// folder: a fresh data folder on the same account gets the unconfirmed order again; once
// confirmed it comes with the store's confirmed orders instead.
TEST(ServiceStandIns, APaidOrderWaitsOnTheAccountUntilConfirmedWhateverTheDataFolder) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    const auto account = h.dataFolder() / "account";
    Store::SetAccountFolder(account.string());
    Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
    std::vector<StoreOrder> pending, fetched;
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) { pending.push_back(*o); });
    // Each event replaces the list, so fetched holds the answer of the last fetch and not a sum of
    // them.
    Store::PurchasesFetched().Subscribe([&](const std::vector<StoreOrder>& orders) { fetched = orders; });
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(pending.size(), 1u);
    const nlohmann::json written = ReadAccountFile(account);
    // next is the number the following purchase will get: one order took 1, so 2 is written.
    EXPECT_EQ(written["next"], 2);
    EXPECT_EQ(UnconfirmedOn(account), std::vector<std::string>{"GPA.local-1"});
    // The order must be in one place only; a second list in the data folder could deliver it
    // twice.
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() / "sdk" / "store_unconfirmed.json"));

    engine::Application::SetPersistentDataPath((h.dataFolder() / "reinstalled").string());
    pending.clear();
    // Fetching the products is what brings an unconfirmed order back through PurchasePending.
    Store::FetchProducts({{"gems_small", 0}});
    h.Step(2);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].TransactionId, "GPA.local-1");
    // With a new data folder, the receipt can only have come from the account.
    EXPECT_FALSE(pending[0].Receipt.empty());

    // pending[0] is used here, so the list must not be cleared before this call.
    Store::ConfirmPurchase(pending[0]);
    pending.clear();
    // Both fetches are made so that the two outcomes show together: the product fetch no longer
    // delivers the order, and the purchase fetch lists it as confirmed.
    Store::FetchProducts({{"gems_small", 0}});
    Store::FetchPurchases();
    h.Step(3);
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(UnconfirmedOn(account).empty());
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].Kind, StoreOrder::eKind::Confirmed);
    EXPECT_EQ(fetched[0].TransactionId, "GPA.local-1");
}

// The next number is above every number the account files name, whatever was done to them; an
// owned product survives a broken account file through its copy.
TEST(ServiceStandIns, AnOrderNumberIsNeverHandedOutTwice) {
    // plant damages the account folder between two purchases; ownedKept says whether no_ads must
    // still come back on restore afterwards.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> plant;
        bool ownedKept;
    };
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
    };
    const Case cases[] = {
        {"a broken account file", [&](const auto& f) { write(f / "account.json", "{\"next\": 3, \"own"); }, true},
        {"the counter edited back",
         [&](const auto& f) {
             nlohmann::json a = nlohmann::json::parse(std::ifstream(f / "account.json"));
             // The counter says 1 while the orders still name 1 to 3. Trusting it would hand out
             // GPA.local-1 again; the highest known number plus one gives 4.
             a["next"] = 1;
             write(f / "account.json", a.dump());
         },
         true},
        {"the account file removed", [](const auto& f) { std::filesystem::remove(f / "account.json"); }, true},
        {"both files broken",
         [&](const auto& f) {
             // Neither file can be parsed, but this text still names 2 and 3, so the next number
             // must again be 4. The list of owned products is lost with both files, hence the
             // false below.
             write(f / "account.json", "GPA.local-2 GPA.local-3");
             write(f / "account.copy.json", "not json");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew in each round, so each case starts from an empty account and the numbers
        // below hold for all of them.
        engine::testing::Harness h;
        engine::Debug::SetEchoToStderr(false);
        const auto account = h.dataFolder() / "account";
        Store::SetAccountFolder(account.string());
        Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
        Store::AddCatalogProduct({"no_ads", "€2.99", "EUR", 2.99, 1});
        std::vector<StoreOrder> pending;
        Store::PurchasePending().Subscribe([&](const StoreOrder* o) { pending.push_back(*o); });
        // no_ads takes number 1 and the two gems_small take 2 and 3, so the purchase after the
        // damage must get 4 in each case.
        Store::PurchaseProduct("no_ads");
        Store::PurchaseProduct("gems_small");
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        ASSERT_EQ(pending.size(), 3u);
        // With the three orders confirmed, the later steps should deliver just the new purchase,
        // which the size checks below rely on.
        for (const StoreOrder& o : pending) Store::ConfirmPurchase(o);
        h.Step(2);

        c.plant(account);
        pending.clear();
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].TransactionId, "GPA.local-4");

        pending.clear();
        // No callback is needed: what was restored is seen through PurchasePending.
        Store::RestoreTransactions(nullptr);
        h.Step(2);
        // The gems_small orders do not come back on restore, so a count of 1 stands for no_ads.
        EXPECT_EQ(pending.size(), c.ownedKept ? 1u : 0u);
    }
}

// Games on other data folders buying on one account at the same moments: each change of the
// account is made whole under its lock, so every payment is kept once with its own number and
// every confirmation stays.
TEST(ServiceStandIns, PurchasesOfSeveralProcessesOnOneAccountAreAllKeptOnce) {
    engine::testing::Harness parent;
    const auto account = parent.dataFolder() / "account";
    // 4 processes with 25 purchases each make 100 orders, and next must end at 101.
    constexpr int kProcesses = 4, kPurchases = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // The fork comes before the parent makes its first store call, so each child sets up the
        // store for itself.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // In the parent's folder: the child ends without its clean-up.
            engine::testing::Harness h(parent.dataFolder() / ("child-" + std::to_string(p)));
            engine::Debug::SetEchoToStderr(false);
            Store::SetAccountFolder(account.string());
            Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
            Store::AddCatalogProduct({"no_ads", "€2.99", "EUR", 2.99, 1});
            Store::PurchasePending().Subscribe([](const StoreOrder* o) { Store::ConfirmPurchase(*o); });
            for (int i = 0; i < kPurchases; ++i) {
                // Child p buys no_ads at turn p, so each child buys it once and at a different
                // moment: child 0 with its first purchase, child 3 with its fourth. Four orders
                // for it must still leave a single entry in owned.
                Store::PurchaseProduct(i == p ? "no_ads" : "gems_small");
                h.Step(3);
            }
            // _Exit runs no destructors and no exit handlers, and it keeps the child from going on
            // into the parent's half of the test. A child that crashes before this point is caught
            // by the status check below.
            std::_Exit(0);
        }
        children.push_back(child);
    }
    // The account is read only after each child has ended, so no write is still under way.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const nlohmann::json written = ReadAccountFile(account);
    ASSERT_TRUE(written.is_object());
    std::set<std::string> ids;
    int unconfirmed = 0;
    for (const auto& o : written["orders"]) {
        ids.insert(o.value("transactionId", ""));
        // Here a missing confirmed key counts as unconfirmed, the stricter reading: each order
        // must say that it was confirmed.
        if (!o.value("confirmed", false)) ++unconfirmed;
    }
    EXPECT_EQ(written["orders"].size(), static_cast<std::size_t>(kProcesses * kPurchases));
    // The set drops repeats, so its size equals the number of orders only if their ids all differ.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kProcesses * kPurchases)) << "one number for two payments";
    EXPECT_EQ(unconfirmed, 0);
    EXPECT_EQ(written["owned"].size(), 1u);
    EXPECT_EQ(written["next"], kProcesses * kPurchases + 1);
}

// An account folder that cannot keep the order (a full disk, a file in place of the folder)
// refuses the purchase before payment and loses nothing it held.
TEST(ServiceStandIns, APurchaseWhoseOrderCannotBeKeptFailsBeforePayment) {
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    engine::Debug::SetEchoToStderr(false);
    const auto account = h.dataFolder() / "account";
    Store::SetAccountFolder(account.string());
    Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
    std::vector<std::string> paid, failed;
    Store::PurchasePending().Subscribe([&](const StoreOrder* o) { paid.push_back(o->TransactionId); });
    Store::PurchaseFailed().Subscribe([&](const StoreOrder* o) { failed.push_back(o->FailureReason); });
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    ASSERT_EQ(paid, std::vector<std::string>{"GPA.local-1"});

    // The next write goes to a full device.
    std::filesystem::create_symlink("/dev/full", account / ("account.json.tmp-" + std::to_string(getpid())));
    // The link sits at the temporary name, built from the process id, through which the store is
    // expected to write account.json. Writes to /dev/full fail with a no-space error, so the new
    // content cannot be completed.
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(failed, std::vector<std::string>{"PurchasingUnavailable"});
    // A failed temporary file must not be renamed over the account: the link would then stand
    // where the orders were.
    EXPECT_FALSE(std::filesystem::is_symlink(account / "account.json"));
    EXPECT_EQ(UnconfirmedOn(account), std::vector<std::string>{"GPA.local-1"});
    // The refused purchase used up no number, which the last check of this test relies on too.
    EXPECT_EQ(ReadAccountFile(account)["next"], 2);
    EXPECT_TRUE(log.Contains("Store: the purchase of gems_small is refused before payment"));

    // A file where the account folder should be.
    const auto file = h.dataFolder() / "a-file";
    std::ofstream(file) << "x";
    // A path below a regular file cannot be created, so account.json has no place to go.
    Store::SetAccountFolder(file.string());
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(failed.size(), 2u);

    // Back on the good folder, the next order gets 2: neither refusal took a number or harmed the
    // account.
    Store::SetAccountFolder(account.string());
    Store::PurchaseProduct("gems_small");
    h.Step(2);
    EXPECT_EQ(paid, (std::vector<std::string>{"GPA.local-1", "GPA.local-2"}));
}

// The list of paid, unconfirmed orders that earlier builds kept in the data folder moves onto the
// account when the products are fetched; one that cannot be used is kept aside with a line and
// delivers nothing.
TEST(ServiceStandIns, TheDataFolderListOfEarlierBuildsMovesOntoTheAccount) {
    {
        engine::testing::Harness h;
        engine::Debug::SetEchoToStderr(false);
        const auto list = h.dataFolder() / "sdk" / "store_unconfirmed.json";
        // The service has written nothing yet, so its folder may not exist, and an ofstream does
        // not create folders.
        std::filesystem::create_directories(list.parent_path());
        // The order has number 5 and next is 6. Delivering 5 and then selling 6 shows that both
        // the orders and the counter were taken over.
        std::ofstream(list) << R"({"next": 6, "orders": [{"productId": "gems_small", "transactionId": "GPA.local-5",)"
                               R"( "receipt": "r"}]})";
        Store::AddCatalogProduct({"gems_small", "€0.99", "EUR", 0.99, 0});
        std::vector<std::string> pending;
        Store::PurchasePending().Subscribe([&](const StoreOrder* o) { pending.push_back(o->TransactionId); });
        Store::FetchProducts({{"gems_small", 0}});
        h.Step(2);
        EXPECT_EQ(pending, std::vector<std::string>{"GPA.local-5"});
        // Were the list left behind, a later fetch could take the same order over again.
        EXPECT_FALSE(std::filesystem::exists(list));
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        EXPECT_EQ(pending.back(), "GPA.local-6");
    }
    // Balanced brackets, 100,000 deep: the syntax is right, so the text has to be refused for its
    // depth or its shape without exhausting the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The others are cut off inside an order or are good JSON of a wrong shape, such as a number
    // as transactionId or text as next. A list with one bad part is refused whole.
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
        // Cut to 80 characters because the deep texts are 200,000 characters and more.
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
        const std::string line =
            "Store: the unconfirmed orders file " + list.string() + " is not valid; it was kept as ";
        // Exactly one line: the file is moved aside on first reading, so it must not be reported
        // again.
        EXPECT_EQ(std::count_if(log.Texts().begin(), log.Texts().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1);
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(list.parent_path()))
            if (entry.path().filename().string().rfind("store_unconfirmed.json.corrupt-", 0) == 0)
                kept.push_back(entry.path().string());
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream in(kept[0], std::ios::binary);
        // Written and read in binary, so the kept copy is compared byte for byte.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bad);
        Store::PurchaseProduct("gems_small");
        h.Step(2);
        ASSERT_EQ(pending.size(), 1u);
        // No account folder was set in this round, so the account is in store under the data
        // folder. One order there means that nothing from the bad list slipped in.
        EXPECT_EQ(UnconfirmedOn(h.dataFolder() / "store").size(), 1u);
    }
}

TEST(ServiceStandIns, MediationUnitsAnswerAsScripted) {
    engine::testing::Harness h;
    engine::Debug::SetEchoToStderr(false);
    // The script goes in before the load, whose Loaded event already reports this revenue.
    AdMediation::SetUnitScript("rew-skip", {.Revenue = 0.03, .GrantReward = false});
    std::vector<std::string> events;
    // The five handlers write into one list, so the check at the end covers the order across the
    // events and not just their counts.
    auto& r = AdMediation::Rewarded();
    r.Loaded.Subscribe(
        [&](const std::string&, const AdInfo& info) { events.push_back("loaded " + std::to_string(info.Revenue)); });
    r.Displayed.Subscribe([&](const std::string&, const AdInfo&) { events.push_back("displayed"); });
    r.ReceivedReward.Subscribe([&](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); });
    r.Hidden.Subscribe([&](const std::string&, const AdInfo&) { events.push_back("hidden"); });
    r.DisplayFailed.Subscribe([&](const std::string&, const AdError&, const AdInfo&) { events.push_back("failed"); });
    AdMediation::ShowRewardedAd("rew-skip");  // nothing loaded yet
    AdMediation::LoadRewardedAd("rew-skip");
    h.Step(2);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady("rew-skip"));
    AdMediation::ShowRewardedAd("rew-skip");
    // Checked before the next Step: the ad is used up by the call itself, not when it closes.
    EXPECT_FALSE(AdMediation::IsRewardedAdReady("rew-skip")) << "a show consumes the ad";
    h.Step(5);
    // The first show, made before the load, gives failed. reward is absent because of GrantReward
    // = false, and std::to_string prints six decimals, so 0.03 reads 0.030000.
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "loaded 0.030000", "displayed", "hidden"}));
}

}  // namespace
}  // namespace sdk
