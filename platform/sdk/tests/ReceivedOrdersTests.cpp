// The revenue services take each store order once: a report sent again, in the same run or after
// a restart, is dropped with a line of its own; a record that is spoiled or cannot be written
// still drops a repeat its request log names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/testing/JsonLines.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/SocialSdk.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

using engine::testing::CountJsonLines;

// One revenue service: how the game reports an order to it, and how its request log shows it.
struct Service {
    // Used only in the trace and messages of a failing check.
    const char* name;
    // File names inside the sdk folder: the request log, then the record of orders already taken.
    const char* log;
    const char* record;
    // A log line whose field `key` equals `value` is an order that was taken. Repeats are logged
    // under "event": "repeat_dropped" instead, so the two can be counted apart.
    const char* key;
    const char* value;
    // Sends one purchase with the given order. Everything but the order is fixed, so two calls
    // with the same order are true repeats.
    std::function<void(const std::string& order)> report;
};

// Each service gets the order through a different field: an event parameter, a plain argument or a
// member of the event. A service added here runs through both tests below.
const Service kServices[] = {
    {"product analytics", "product_analytics.jsonl", "product_analytics_orders.json", "name", "purchase",
     [](const std::string& order) {
         ProductAnalytics::LogEvent("purchase", {{"value", 0.99}, {"transaction_id", order}});
     }},
    {"business", "game_analytics.jsonl", "game_analytics_orders.json", "call", "business",
     [](const std::string& order) {
         GameAnalytics::NewBusinessEventGooglePlay("USD", 99, "Diamonds", "Diamond Handful", "shop", order);
     }},
    {"social", "social.jsonl", "social_orders.json", "call", "purchase",
     [](const std::string& order) {
         SocialSdk::LogPurchase(0.99, "USD", {{"fb_order_id", order}});
     }},
    {"attribution", "attribution.jsonl", "attribution_orders.json", "event", "verify_and_track_purchase",
     [](const std::string& order) {
         AttributionEvent event;
         event.Token = "purchase";
         event.ProductId = "vexa.diamond.handful";
         event.DeduplicationId = order;
         int answers = 0;
         // The callback must run before this call returns, because `answers` is a local held by
         // reference and is checked on the next line.
         Attribution::VerifyAndTrackPlayStorePurchase(event, [&](const PurchaseVerificationResult*) { ++answers; });
         EXPECT_EQ(answers, 1) << "a repeat is answered too";
     }},
};

// What happens to the record file between the first run and the restart. Unwritable is set up
// before the first report, the others after it.
enum class eRecord { Kept, Deleted, Garbage, Unwritable };

// Runs each service against each fate of its record, with a fresh harness and so a fresh data
// folder for every pair. The expected log counts are the same in all of them; only the checks on
// the record itself differ.
TEST(ReceivedOrders, EveryServiceTakesAnOrderOnceAcrossRestartsWhateverBecameOfItsRecord) {
    struct Case {
        const char* what;
        eRecord record;
    };
    const Case cases[] = {{"the record kept", eRecord::Kept},
                          {"the record deleted", eRecord::Deleted},
                          {"the record garbage", eRecord::Garbage},
                          {"the record cannot be written", eRecord::Unwritable}};
    for (const Service& service : kServices) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(service.name) + ", " + c.what);
            engine::testing::Harness h;
            // Optional so that it can be replaced after the restart: the second emplace drops the
            // lines of the first run, and the later checks then see only what the new run logged.
            std::optional<engine::testing::LogCapture> lines;
            lines.emplace();
            const fs::path sdk = fs::path(engine::Application::persistentDataPath()) / "sdk";
            const fs::path log = sdk / service.log, record = sdk / service.record;
            // A folder with something in it stands at the record's path, so no file can be opened
            // there for writing or renamed over it.
            if (c.record == eRecord::Unwritable) fs::create_directories(record / "in-the-way");

            service.report("vexa.diamond.handful:GPA.local-1@7");
            service.report("vexa.diamond.handful:GPA.local-1@7");  // the same run
            EXPECT_TRUE(
                lines->Contains("of order 'vexa.diamond.handful:GPA.local-1@7' was received before; this "
                                "repeat is dropped."));
            if (c.record == eRecord::Deleted) fs::remove(record);
            // The leading control byte makes this invalid JSON. The same text is compared at the
            // end of the case, so the two literals must stay equal.
            if (c.record == eRecord::Garbage) std::ofstream(record) << "\x01 not what was written";
            h.Restart();
            Attribution::Reset();
            lines.emplace();
            service.report("vexa.diamond.handful:GPA.local-1@7");  // a later start
            service.report("vexa.diamond.handful:GPA.local-2@9");  // another order
            service.report("");                                    // no order named: always taken

            // The log lives through the restart, so this covers both runs: the first report of
            // local-1, then local-2 and the empty order make 3.
            EXPECT_EQ(CountJsonLines(log, service.key, service.value), 3);
            // One repeat in the first run and one after the restart.
            EXPECT_EQ(CountJsonLines(log, "event", "repeat_dropped"), 2);
            EXPECT_TRUE(
                lines->Contains("of order 'vexa.diamond.handful:GPA.local-1@7' was received before; this "
                                "repeat is dropped."));
            if (c.record == eRecord::Garbage) {
                // Refused once and kept aside as it was, not written over by the next report.
                const auto& texts = lines->Texts();
                // Three reports follow the restart, yet the complaint may appear only once.
                EXPECT_EQ(
                    std::count_if(texts.begin(), texts.end(),
                                  [](const std::string& t) { return t.find("is not valid") != std::string::npos; }),
                    1);
                EXPECT_TRUE(lines->Contains("it was kept as " + record.string() + ".corrupt-"));
                std::vector<fs::path> kept;
                // Finds the copies by the start of their name, as what follows ".corrupt-" is not
                // fixed here.
                for (const auto& entry : fs::directory_iterator(sdk))
                    if (entry.path().filename().string().rfind(record.filename().string() + ".corrupt-", 0) == 0)
                        kept.push_back(entry.path());
                // An ASSERT leaves the whole test, so a failure here also skips the remaining
                // services and cases.
                ASSERT_EQ(kept.size(), 1u);
                std::ifstream copy(kept[0], std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "\x01 not what was written");
            }
            if (c.record == eRecord::Unwritable) {
                EXPECT_TRUE(lines->Contains("could not be recorded in"));
            } else {
                // The record holds local-1 and local-2, and the empty order adds no key. After
                // Deleted and Garbage this also shows that local-1 came back into the record,
                // although its only report since then was dropped as a repeat.
                EXPECT_EQ(ReceivedOrders(service.record, "none", "test").Keys().size(), 2u);
            }
        }
    }
}

// A record outlives the request log's rotation: an order whose line went with a rotated-out file
// is still dropped.
TEST(ReceivedOrders, TheRecordAloneStillDropsARepeat) {
    for (const Service& service : kServices) {
        SCOPED_TRACE(service.name);
        engine::testing::Harness h;
        engine::Debug::SetEchoToStderr(false);
        const fs::path sdk = fs::path(engine::Application::persistentDataPath()) / "sdk";
        service.report("vexa.noads.remove_ads:GPA.local-3@11");
        h.Restart();
        Attribution::Reset();
        // Emptied after the restart, so neither memory nor the log can name the order any more and
        // only the record is left to recognise it.
        fs::resize_file(sdk / service.log, 0);  // its lines rotated out
        service.report("vexa.noads.remove_ads:GPA.local-3@11");
        // The line of the accepted order went with the cut, and the repeat must not add another.
        EXPECT_EQ(CountJsonLines(sdk / service.log, service.key, service.value), 0);
        EXPECT_EQ(CountJsonLines(sdk / service.log, "event", "repeat_dropped"), 1);
    }
}

}  // namespace
}  // namespace sdk
