// A store purchase's revenue reaches every service exactly once: a buyer (a child process) is
// killed between any two steps of its reports, and the next two starts on the same folders
// report what is missing and nothing twice.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "data/shop/DB_ShopStoreOrder.h"
#include "game/testing/ShopFixture.h"
#include "platform/sdk/ReceivedOrders.h"
#include "platform/sdk/Store.h"

namespace shoptest {
namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 42;

fs::path NewRevenueFolder() {
    const auto folder = fs::temp_directory_path() /
                        ("vexa-revenue-once-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(folder);
    return folder;
}

// Where each service's report of a purchase shows in its request log.
struct Channel {
    const char* name;
    const char* log;
    const char* key;
    const char* value;
    const char* token;  // an attribution event's token, when the channel is one event of many
};
const Channel kChannels[] = {
    {"attribution verified purchase", "attribution.jsonl", "event", "verify_and_track_purchase", nullptr},
    {"attribution product event", "attribution.jsonl", "event", "track_event", "vx0005"},  // Diamond Handful's
    {"business event", "game_analytics.jsonl", "call", "business", nullptr},
    {"social purchase", "social.jsonl", "call", "purchase", nullptr},
    {"product analytics purchase", "product_analytics.jsonl", "name", "purchase", nullptr},
};

int Reports(const fs::path& data, const Channel& channel) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "sdk")) {
        if (entry.path().filename().string().rfind(channel.log, 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || j.value(channel.key, "") != channel.value) continue;
            if (channel.token != nullptr && j.value("token", "") != channel.token) continue;
            ++count;
        }
    }
    return count;
}

// The child: buys a Diamond Handful from the shop page and dies at the given step of the given
// report (counted over every service, in the order they hear of the order).
class KilledInTheReports : public ShopFixture {
public:
    KilledInTheReports(fs::path data, fs::path account, int report, sdk::ReceivedOrders::eStep step)
        : ShopFixture(std::move(data)), _account(std::move(account)), _report(report), _step(step) {}
    void TestBody() override {}
    [[noreturn]] void Run() {
        sdk::Store::SetAccountFolder(_account.string());
        int arrived = 0;
        sdk::ReceivedOrders::SetStepHook(
            [this, &arrived](std::string_view, std::string_view, sdk::ReceivedOrders::eStep step) {
                if (step == sdk::ReceivedOrders::eStep::Arrived) ++arrived;
                if (arrived == _report && step == _step) std::_Exit(kKilled);
            });
        Boot();
        OpenShopPage();
        TapCard("Diamond Handful");
        h.StepSeconds(5.f);
        std::_Exit(1);  // the purchase made fewer reports
    }

private:
    fs::path _account;
    int _report;
    sdk::ReceivedOrders::eStep _step;
};

class RevenueOnce : public ShopFixture {
protected:
    explicit RevenueOnce(fs::path root = NewRevenueFolder()) : ShopFixture(root / "boot"), folder(std::move(root)) {}
    ~RevenueOnce() override {
        sdk::ReceivedOrders::SetStepHook({});
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};

TEST_F(RevenueOnce, APurchaseKilledBetweenAnyTwoStepsOfItsReportsIsReportedOnceOnEveryChannel) {
    using eStep = sdk::ReceivedOrders::eStep;
    const std::map<eStep, const char*> stepNames = {
        {eStep::Arrived, "as it arrives"}, {eStep::Logged, "after its line"}, {eStep::Recorded, "after its record"}};
    int n = 0;
    for (int report = 1; report <= static_cast<int>(std::size(kChannels)); ++report) {
        for (const auto& [step, stepName] : stepNames) {
            SCOPED_TRACE(std::string("killed at report ") + std::to_string(report) + " (" + kChannels[report - 1].name +
                         ") " + stepName);
            const fs::path data = folder / ("data-" + std::to_string(n)),
                           account = folder / ("account-" + std::to_string(n));
            ++n;
            ASSERT_EQ(ExitOfAChild([&] {
                          KilledInTheReports buyer(data, account, report, step);
                          buyer.Run();
                      }),
                      kKilled)
                << "the buyer never got there";

            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start == 0 ? "the next start" : "the one after");
                h.Restart();
                engine::Application::SetPersistentDataPath(data.string());
                sdk::Store::SetAccountFolder(account.string());
                Boot();
                h.StepSeconds(3.f);
                ASSERT_EQ(DB_ShopStoreOrder::CountEntities(), 1);
                EXPECT_FALSE(DB_ShopStoreOrder::GetEntity(0)->RevenuePending());
                for (const Channel& channel : kChannels) EXPECT_EQ(Reports(data, channel), 1) << channel.name;
            }
        }
    }
}

}  // namespace
}  // namespace shoptest
