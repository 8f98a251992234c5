/*
 * Drives AdjustManager against a recording attribution service and checks what comes out: the
 * event tokens sent, the JSON state file and the log. The fixture makes its table database current
 * and resets the service's static state before a test body runs. Make() adds the manager to a game
 * object, after which its tracking data can be read, while Boot() steps frames until the start-up
 * routine ends. Tests that prepare a state file write it before Make(), and those that loop over
 * managers destroy one before creating the next. The last two tests add AnalyticManager and follow
 * ids and attribution into its user properties.
 */
#include "services/attribution/AdjustManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/testing/LogCapture.h"
#include "data/Tables.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"
#include "services/adjustrules/AdjustRules.h"
#include "services/analytics/AnalyticManager.h"
#include "platform/sdk/ProductAnalytics.h"

namespace Vexa::Game::Managers {
namespace {

using AdjustRules::AdjustFunnelRules;
using AdjustRules::AdjustPurchaseRules;

// Compared byte for byte with the saved file, so the order of the members and the lack of spaces
// matter as much as the values. The migration flag is already true here, although no older levels
// had to be folded in.
constexpr const char* FreshFile =
    R"({"RewardedWatchCount":0,"InterstitialWatchCount":0,"FirstPurchaseSent":false,"MaxSentPlayTimeMinute":0,)"
    R"("MaxSentRw5Level":0,"MaxSentRw10Level":0,"SentRw5LevelMask":0,"SentRw10LevelMask":0,"RwLevelMaskMigrated":true})";

class AdjustManagerTest : public ::testing::Test {
protected:
    // The tables are registered before the database becomes current, and both steps come before
    // NewEntity, which is handed no database and relies on the current one. Reset drops whatever
    // an earlier test left in the static attribution service.
    AdjustManagerTest() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        sdk::Attribution::Reset();
        progress = DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) { row->Setname("Default"); });
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while db still exists and does not dangle into the next test.
    ~AdjustManagerTest() override { tabledb::Database::SetCurrent(nullptr); }

    // The tests read TrackingData() straight after this call, without stepping a frame, so the
    // state file has to be loaded and migrated by then.
    AdjustManager* Make() { return engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>(); }

    // Runs the start-up step to its end; the frames it took.
    int Boot(AdjustManager* m, int maxFrames = 2000) {
        bool finished = false;
        // The routine takes its inputs as parameters because a coroutine copies those into its own
        // frame. Captures of a lambda coroutine would live in the lambda object, which can be gone
        // before the routine resumes.
        struct Runner {
            static engine::Routine Run(AdjustManager* m, bool* finished) {
                co_yield m->DOInitialization();
                *finished = true;
            }
        };
        m->StartCoroutine(Runner::Run(m, &finished));
        int frames = 0;
        // The frame limit turns a start-up that hangs into a failed expectation instead of an
        // endless loop. At 60 frames a second the default of 2000 allows about 33 seconds.
        while (!finished && frames < maxFrames) {
            h.Step();
            ++frames;
        }
        EXPECT_TRUE(finished);
        return frames;
    }

    // The temporary stream replaces the old content and closes at the end of the statement, so the
    // text is on disk before a manager is made.
    void WriteState(const std::string& text) { std::ofstream(AdjustManager::TrackingFilePath()) << text; }
    // A missing file reads as an empty string, which makes a comparison fail rather than stop the
    // test.
    std::string ReadState() {
        std::ifstream in(AdjustManager::TrackingFilePath());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Tokens keep the order in which the service recorded them, and several tests depend on that
    // order, not just on which tokens are present.
    std::vector<std::string> Tokens() {
        std::vector<std::string> tokens;
        for (const auto& e : sdk::Attribution::TrackedEvents()) tokens.push_back(e.Token);
        return tokens;
    }

    // Members are built in this order and destroyed in reverse, so the harness is up before the
    // log capture and the database and outlives both.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    DB_PlayerProgress* progress = nullptr;
};

TEST_F(AdjustManagerTest, FreshInstallWritesTheStateFileAndCollectsIds) {
    // The ids are set before the boot because the start-up step is what collects them.
    sdk::Attribution::SetIds("ad-id", "adjust-id");
    AdjustManager* m = Make();
    Boot(m);
    EXPECT_EQ(ReadState(), FreshFile);
    EXPECT_EQ(m->UserAttributionData.GoogleAdvertisingId, "ad-id");
    EXPECT_EQ(m->UserAttributionData.AdjustDeviceId, "adjust-id");
    ASSERT_TRUE(m->UserAttributionData.AdjustAttribution.has_value());
    EXPECT_EQ(m->UserAttributionData.AdjustAttribution->Network, "Organic");
    EXPECT_TRUE(m->UserAttributionData.SystemDeviceId.has_value());
    EXPECT_TRUE(log.Problems().empty());
    // The captured log is searched for the app token as well as the ids, since neither may be
    // written out in full.
    for (const auto& line : log.Texts()) {
        EXPECT_EQ(line.find(AdjustFunnelRules::Tokens().AppToken), std::string::npos);
        // The boot's attribution entry says which ids are known, never the ids themselves.
        for (const std::string& id :
             {std::string("ad-id"), std::string("adjust-id"), *m->UserAttributionData.SystemDeviceId})
            EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
    // Both texts must stand in the same line, so the flag is built up line by line instead of
    // searching for each text separately.
    bool entry = false;
    for (const auto& line : log.Texts())
        entry = entry || (line.find("User Attribution Data: ") != std::string::npos &&
                          line.find("Adjust Device ID: (known)") != std::string::npos);
    EXPECT_TRUE(entry) << "no attribution entry naming the known ids";
}

TEST_F(AdjustManagerTest, SilentServiceDoesNotHoldTheBoot) {
    struct Case {
        const char* what;
        int idDelay, attributionDelay;
        float minSeconds, maxSeconds;
    };
    // A delay of -1 stands for a service that does not answer. With silent ids the two waits of 10
    // s and the attribution wait of 3 s follow one another: 10 + 10 + 3 = 23 s, hence the window
    // from 22.9 to 23.5.
    const Case cases[] = {
        {"no attribution answer: 3 s", 1, -1, 2.9f, 3.5f},
        {"no id answers: 10 s each plus 3 s", -1, -1, 22.9f, 23.5f},
    };
    for (const Case& c : cases) {
        sdk::Attribution::Reset();
        sdk::Attribution::SetIdDelayFrames(c.idDelay);
        sdk::Attribution::SetAttributionDelayFrames(c.attributionDelay);
        AdjustManager* m = Make();
        // Time is counted in frames, 60 to the second, so 3 s is 180 frames. The limit of 4000
        // frames leaves room well beyond the longest case.
        const float seconds = Boot(m, 4000) / 60.f;
        EXPECT_GE(seconds, c.minSeconds) << c.what;
        EXPECT_LE(seconds, c.maxSeconds) << c.what;
        // After the wait runs out the manager still holds an attribution record, but one with an
        // empty network. Readers therefore can't take the presence of a record as proof of an
        // answer.
        ASSERT_TRUE(m->UserAttributionData.AdjustAttribution.has_value()) << c.what;
        EXPECT_TRUE(m->UserAttributionData.AdjustAttribution->Network.empty()) << c.what;
        engine::DestroyImmediate(m->gameObject());
        h.Step();
    }
}

TEST_F(AdjustManagerTest, StateFileLoadMigrationAndBadFiles) {
    struct Case {
        const char* what;
        std::string file;
        int rw5Mask;
        bool warns;
    };
    // Bits 0, 1 and 2 belong to the levels 10, 20 and 30, so a highest level of 30 folds into 1 +
    // 2 + 4 = 7. With the flag already set, a mask of 1 stays 1 despite the same level. Unknown
    // members are ignored silently, and a bare null gives the defaults without a warning, unlike
    // broken text or a wrong type.
    const Case cases[] = {
        {"older form folds the highest level into the mask",
         R"({"RewardedWatchCount":7,"MaxSentRw5Level":30,"RwLevelMaskMigrated":false,"Unknown":1})", 7, false},
        {"migrated masks are left alone", R"({"MaxSentRw5Level":30,"SentRw5LevelMask":1,"RwLevelMaskMigrated":true})",
         1, false},
        {"not JSON", "{broken", 0, true},
        {"wrong member type", R"({"RewardedWatchCount":"many"})", 0, true},
        {"null", "null", 0, false},
    };
    for (const Case& c : cases) {
        WriteState(c.file);
        // Cleared for each case so that a warning from the previous file isn't counted against
        // this one.
        log.Clear();
        AdjustManager* m = Make();
        const AdjustTrackingData& d = m->TrackingData();
        EXPECT_EQ(d.SentRw5LevelMask, c.rw5Mask) << c.what;
        EXPECT_TRUE(d.RwLevelMaskMigrated) << c.what;
        EXPECT_EQ(!log.Problems().empty(), c.warns) << c.what;
        // Read back from disk, not from the manager: the migrated form is saved at load, even when
        // the old file could not be parsed.
        EXPECT_NE(ReadState().find(R"("RwLevelMaskMigrated":true)"), std::string::npos) << c.what;
        engine::DestroyImmediate(m->gameObject());
        h.Step();
    }
    // The older values survive the migration.
    WriteState(R"({"RewardedWatchCount":7,"MaxSentRw5Level":30})");
    AdjustManager* m = Make();
    EXPECT_EQ(m->TrackingData().MaxSentRw5Level, 30);
    EXPECT_EQ(m->TrackingData().RewardedWatchCount, 7);
}

// Every count, level and mask of the file takes a whole number from 0 to the largest int; any
// other keeps 0 with a logged error, the rest of the file is read and the file is kept aside.
TEST_F(AdjustManagerTest, AStateFileValueOutsideItsCountIsRefusedAndTheFileKeptAside) {
    const char* members[] = {"RewardedWatchCount", "InterstitialWatchCount", "MaxSentPlayTimeMinute", "MaxSentRw5Level",
                             "MaxSentRw10Level",   "SentRw5LevelMask",       "SentRw10LevelMask"};
    // The refused values cover different ways to go wrong: 2147483648 is one above the largest
    // int, 4294967301 is 2^32 + 5 and would wrap to a harmless looking 5, and 2.5 is not whole.
    // 3.0 is accepted because its value is whole even though it is written as a decimal.
    const struct Value {
        const char* text;
        bool used;
        int read;
    } values[] = {
        {"-1", false, 0},    {"-2147483648", false, 0}, {"2147483648", false, 0},         {"4294967301", false, 0},
        {"1e300", false, 0}, {"2.5", false, 0},         {"2147483647", true, 2147483647}, {"3.0", true, 3},
        {"0", true, 0}};
    // Goes through the JSON text so that a member can be picked by its name at run time.
    auto memberOf = [](const AdjustTrackingData& d, const std::string& name) {
        nlohmann::json j = nlohmann::json::parse(d.ToJsonText());
        return j[name].get<int>();
    };
    // Matches on the start of the file name, so whatever follows the prefix does not matter.
    auto keptCopies = [] {
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(engine::Application::persistentDataPath()))
            if (entry.path().filename().string().rfind("AdjustTracking.json.refused", 0) == 0)
                kept.push_back(entry.path().string());
        return kept;
    };
    for (const char* member : members) {
        for (const Value& v : values) {
            const std::string what = std::string(member) + " = " + v.text;
            // Copies from earlier values are removed first; otherwise the count of one below would
            // include them.
            for (const std::string& copy : keptCopies()) std::filesystem::remove(copy);
            // The migration flag is set so that folding can't change the masks under test, and
            // FirstPurchaseSent gives a second member whose survival can be checked.
            const std::string file = std::string(R"({"FirstPurchaseSent":true,"RwLevelMaskMigrated":true,")") + member +
                                     "\":" + v.text + "}";
            WriteState(file);
            log.Clear();
            AdjustManager* m = Make();
            const AdjustTrackingData& d = m->TrackingData();
            EXPECT_EQ(memberOf(d, member), v.read) << what;
            EXPECT_TRUE(d.FirstPurchaseSent) << what << ": the rest of the file is read";
            const std::vector<std::string> kept = keptCopies();
            if (v.used) {
                EXPECT_TRUE(log.Problems().empty()) << what;
                EXPECT_TRUE(kept.empty()) << what;
            } else {
                // The log entry has to name the refused member, and the copy kept aside must hold
                // the original text unchanged.
                EXPECT_TRUE(log.Contains(std::string("could not be used (") + member + " = ")) << what;
                ASSERT_EQ(kept.size(), 1u) << what;
                std::ifstream in(kept[0]);
                std::stringstream original;
                original << in.rdbuf();
                EXPECT_EQ(original.str(), file) << what;
            }
            engine::DestroyImmediate(m->gameObject());
            h.Step();
        }
    }
    // A watch count kept below 0 starts again from 0: the fifth watch sends its step.
    WriteState(R"({"RewardedWatchCount":-3,"RwLevelMaskMigrated":true})");
    AdjustManager* m = Make();
    // Had -3 been kept, five watches would give a count of 2 and no event would be sent.
    for (int i = 0; i < 5; ++i) m->TrackRewardedWatch();
    EXPECT_EQ(Tokens(), std::vector<std::string>{AdjustFunnelRules::Tokens().RewardedWatch[0]});
    EXPECT_EQ(m->TrackingData().RewardedWatchCount, 5);
}

TEST_F(AdjustManagerTest, PlayTimeSendsPassedStepsOnceAndSavesOnlyOnChange) {
    AdjustManager* m = Make();
    const auto& p = AdjustFunnelRules::Tokens().PlayTime;
    // 47 minutes passes three steps at once, and each is sent in order. The stored value is the
    // highest step reached, 45, and not the play time itself.
    m->TryTrackPlayTimeEvent(47);
    EXPECT_EQ(Tokens(), (std::vector<std::string>{p[0], p[1], p[2]}));
    EXPECT_EQ(m->TrackingData().MaxSentPlayTimeMinute, 45);
    // With the file deleted, any later save would show up as a new file. 50 minutes reaches no
    // further step, so nothing is sent and nothing is written.
    std::filesystem::remove(AdjustManager::TrackingFilePath());
    m->TryTrackPlayTimeEvent(50);
    EXPECT_EQ(Tokens().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(AdjustManager::TrackingFilePath()));
}

TEST_F(AdjustManagerTest, RewardedWatchesAndLevelsDriveTheCombo) {
    const auto& t = AdjustFunnelRules::Tokens();
    AdjustManager* m = Make();
    progress->SetActualLevelIndex(10);
    // The fifth watch sends its own step first and then the combo for level 10, which is read from
    // the player's progress.
    for (int i = 0; i < 5; ++i) m->TrackRewardedWatch();
    EXPECT_EQ(Tokens(), (std::vector<std::string>{t.RewardedWatch[0], t.Rw5Level[0]}));

    m->TrackRewardedWatch();
    m->TrackRewardedWatch();  // 7 watches
    // Seven watches is past 5 but short of 10, so level 20 sends the level event followed by the
    // combo of the five-watch series.
    m->TryTrackLevelEvent(20);
    EXPECT_EQ(Tokens().back(), t.Rw5Level[1]);
    EXPECT_EQ(Tokens()[Tokens().size() - 2], t.Level[3]);

    // The tenth watch falls in this loop while the progress row still says level 10, because
    // TryTrackLevelEvent was passed 20 without the row being changed. That sets bit 0 of the
    // ten-watch mask.
    for (int i = 0; i < 5; ++i) m->TrackRewardedWatch();  // 12 watches
    // Level 30 sets bit 2. Bit 1 stays clear because level 20 came when there were only seven
    // watches, which is why the mask ends as 1 | 4 = 5.
    m->TryTrackLevelEvent(30);
    EXPECT_EQ(Tokens().back(), t.Rw10Level[2]);
    const std::size_t sent = Tokens().size();
    m->TryTrackLevelEvent(30);  // the level event again, but no second combo
    EXPECT_EQ(Tokens().size(), sent + 1);
    EXPECT_EQ(Tokens().back(), t.Level[4]);

    // State survives a restart of the manager.
    engine::DestroyImmediate(m->gameObject());
    h.Step();
    AdjustManager* again = Make();
    EXPECT_EQ(again->TrackingData().RewardedWatchCount, 12);
    EXPECT_EQ(again->TrackingData().SentRw10LevelMask, 1 | 4);  // the 10th watch at level 10, then level 30
}

TEST_F(AdjustManagerTest, FirstPurchaseOnceEver) {
    AdjustManager* m = Make();
    m->TryTrackFirstPurchaseEvent();
    // The second call finds FirstPurchaseSent already set and sends nothing.
    m->TryTrackFirstPurchaseEvent();
    EXPECT_EQ(Tokens(), std::vector<std::string>{AdjustPurchaseRules::FirstPurchaseToken()});
    EXPECT_TRUE(m->TrackingData().FirstPurchaseSent);
}

TEST_F(AdjustManagerTest, VerificationDecidesAnalyticsAndTheProductToken) {
    DB_InAppPurchaseCatalog::NewEntity([](DB_InAppPurchaseCatalog* row) {
        row->Setname("gems");
        row->SetDRDProductID("com.vexa.gems");
        row->SetAdjustEventID("gem001");
    });
    // This row's own token equals the general purchase token, which is how the case of a token
    // that must not be sent twice comes about.
    DB_InAppPurchaseCatalog::NewEntity([](DB_InAppPurchaseCatalog* row) {
        row->Setname("generic");
        row->SetDRDProductID("com.vexa.generic");
        row->SetAdjustEventID(AdjustPurchaseRules::PurchaseToken());
    });
    struct Case {
        const char* what;
        std::optional<std::string> status;
        std::string product;
        bool track;
        std::vector<std::string> tokens;
    };
    const std::string buy = AdjustPurchaseRules::PurchaseToken();
    // The general purchase token is sent in all cases, even when verification fails. The product's
    // own token follows only if tracking is allowed, the product has a row and its token differs.
    const Case cases[] = {
        {"verified with its own token", "verified", "com.vexa.gems", true, {buy, "gem001"}},
        {"not verified: no extra token", "NOT_VERIFIED", "com.vexa.gems", false, {buy}},
        {"no result counts as verified", std::nullopt, "com.vexa.gems", true, {buy, "gem001"}},
        {"the generic token is not sent twice", "verified", "com.vexa.generic", true, {buy}},
        {"unknown product", "verified", "com.other", true, {buy}},
    };
    AdjustManager* m = Make();
    for (const Case& c : cases) {
        // Reset empties the recorded events, so index 0 below is this purchase; it has to come
        // before the status is set.
        sdk::Attribution::Reset();
        sdk::Attribution::SetVerificationStatus(c.status);
        // An optional tells a callback that was not called from one that was called with false. It
        // is checked right after the call, so the answer must arrive without a frame step.
        std::optional<bool> decision;
        m->VerifyAndTrackPurchase(c.product, "tx", "", 1.99, "EUR", [&](bool track) { decision = track; });
        EXPECT_EQ(decision, c.track) << c.what;
        EXPECT_EQ(Tokens(), c.tokens) << c.what;
        ASSERT_FALSE(sdk::Attribution::TrackedEvents().empty());
        EXPECT_EQ(sdk::Attribution::TrackedEvents()[0].Revenue, 1.99) << c.what;
        EXPECT_EQ(sdk::Attribution::TrackedEvents()[0].Currency, "EUR") << c.what;
    }
}

TEST_F(AdjustManagerTest, PurchaseTokenFromTheNestedReceipt) {
    // The token sits two levels deep as JSON text inside JSON text: the receipt's Payload is a
    // string holding an object, whose json member is again a string. Each level has to be dumped
    // before it is put into the next.
    const nlohmann::json inner = {{"purchaseToken", "tok-1"}};
    const nlohmann::json payload = {{"json", inner.dump()}};
    const std::string good = nlohmann::json{{"Payload", payload.dump()}}.dump();
    struct Case {
        const char* what;
        std::string receipt;
        std::optional<std::string> token;
        bool warns;
    };
    // A missing or empty token is an ordinary outcome and gives no value without a warning. Text
    // that isn't JSON gives no value too, but is logged.
    const Case cases[] = {
        {"nested", good, "tok-1", false},
        {"empty", "", std::nullopt, false},
        {"no payload", R"({"Store":"x"})", std::nullopt, false},
        {"empty token", nlohmann::json{{"Payload", nlohmann::json{{"json", R"({"purchaseToken":""})"}}.dump()}}.dump(),
         std::nullopt, false},
        {"not JSON", "receipt", std::nullopt, true},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(AdjustManager::ReadPurchaseToken(c.receipt), c.token) << c.what;
        EXPECT_EQ(!log.Problems().empty(), c.warns) << c.what;
    }
}

}  // namespace
}  // namespace Vexa::Game::Managers

namespace Vexa::Game::Managers {
namespace {

TEST_F(AdjustManagerTest, IdsAndAttributionChangesReachTheAnalyticsUserProperties) {
    // Made before the boot so that it is there to receive the ids and the attribution the boot
    // collects.
    engine::GameObject::Create("AnalyticManager")->AddComponent<AnalyticManager>();
    sdk::Attribution::SetIds("ad-id", "adjust-id");
    Boot(Make());
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("adjust_device_id"), "adjust-id");
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("ua_network"), "Organic");
    sdk::AttributionRecord paid{"PaidNet", "Spring", "", "", "tracker", "", "{}"};
    // The change is raised after the boot, and the properties are read with no frame between, so
    // the update must be passed on directly.
    sdk::Attribution::RaiseAttributionChanged(&paid);
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("ua_network"), "PaidNet");
    EXPECT_EQ(sdk::ProductAnalytics::UserProperty("ua_campaign"), "Spring");
}

// Attribution texts are names an advertiser typed, in any script. Each property is cut to its
// first 36 letters: whole letters of one, two, three and four bytes, and valid UTF-8 throughout.
TEST_F(AdjustManagerTest, AttributionPropertiesKeepTheirFirst36LettersInAnyScript) {
    engine::GameObject::Create("AnalyticManager")->AddComponent<AnalyticManager>();
    sdk::Attribution::SetIds("ad-id", "adjust-id");
    Boot(Make());
    const std::vector<std::string> letters = {"a", "\xC5\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    // Repeats the four letters beginning at a chosen one. 36 letters are nine rounds of 1 + 2 + 3
    // + 4 bytes, 90 bytes in all, so a limit counted in bytes would cut far too early.
    const auto text = [&](std::size_t from, std::size_t count) {
        std::string t;
        for (std::size_t i = 0; i < count; ++i) t += letters[(from + i) % letters.size()];
        return t;
    };
    // The different starting letters put a different width at the cut: the 36th letter has four
    // bytes in the first text, one in the second, two in the third and three in the fourth.
    // Lengths of 37, 36 and 3 test one above, exactly at and below the limit.
    sdk::AttributionRecord record{text(0, 40), text(1, 40), text(2, 40), text(3, 37), text(1, 36), text(2, 3), "{}"};
    sdk::Attribution::RaiseAttributionChanged(&record);
    const std::pair<const char*, std::string> expected[] = {
        {"ua_network", text(0, 36)},  {"ua_campaign", text(1, 36)}, {"ua_adgroup", text(2, 36)},
        {"ua_creative", text(3, 36)}, {"ua_tracker", text(1, 36)},  {"ua_click_label", text(2, 3)},
    };
    for (const auto& [property, value] : expected)
        EXPECT_EQ(sdk::ProductAnalytics::UserProperty(property), value) << property;
}

}  // namespace
}  // namespace Vexa::Game::Managers
