// The debug options run through the panel on the shipped scenes, as `vexa debug run` runs them:
// each option's effect on the managers, the tables, the cloud side and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/level/LevelManager.h"
#include "game/boot/CloudSaveCodec.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteConfigSo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/sdk/ProductAnalytics.h"
#include "services/ads/AdManager.h"

namespace content {
namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::DebugOptions;
using Vexa::Game::Managers::CloudSaveManager;
using Vexa::Game::Managers::GameManager;

// Boots the shipped scenes anew for each test, then presses debug panel options by name and checks
// what they left in the tables, the prefs, the cloud side, the managers and the log. The fixture's
// constructor does the whole boot and keeps the outcome in booted, so each test asserts it before
// touching any manager. Run and Value go through sdk::DebugPanel, as the panel's user would, while
// the other helpers read the game's own state to compare with. Tests that cover a missing cloud
// manager destroy it themselves after the boot.
class DebugOptionsOnScenes : public ::testing::Test {
protected:
    DebugOptionsOnScenes() {
        // Play mode, content and the option registration are set up before the scene load, because
        // the boot objects come to life in the frames stepped after it.
        engine::Application::SetIsPlaying(true);
        InstallGameContent(VEXA_CONTENT_DIR);
        DebugOptions::InstallRegistration();
        engine::SceneManager::LoadScene(SceneBoot, false);
        // Steps until the game manager reports Initialized, for at most 3000 frames. The instance
        // is null until the boot scene has made it, so the predicate checks that first.
        booted = h.StepUntil(
            [] {
                const GameManager* game = GameManager::TryGetInstance();
                return game != nullptr && game->InitState == GameManager::eInitState::Initialized;
            },
            3000);
        h.Step(60);  // the launch upload and the first level load settle
    }
    ~DebugOptionsOnScenes() override {
        // The destructor's body runs after the test's and before the members go, so HasFailure
        // covers the whole test and log can still be read. Layout lines are left out and the rest
        // cut to 300 characters to keep the dump readable.
        if (HasFailure())
            for (const auto& line : log.Texts())
                if (line.find("[LevelLayouts]") == std::string::npos)
                    std::cerr << "LOG " << line.substr(0, 300) << "\n";
        engine::Application::SetIsPlaying(false);
    }

    // An option that isn't registered and one without a getter both read "(missing)", so a wrong
    // name fails a comparison with clear text instead of calling through null.
    std::string Value(const std::string& name) {
        const sdk::DebugOption* option = sdk::DebugPanel::Find(name);
        return option != nullptr && option->get ? option->get() : std::string("(missing)");
    }
    // Reports the panel's own message when a press fails. It uses EXPECT because gtest's fatal
    // ASSERT macros need a void function; callers wrap the returned bool in ASSERT_TRUE to stop
    // the test.
    bool Run(const std::string& name) {
        std::string message;
        const bool ran = sdk::DebugPanel::Run(name, &message);
        EXPECT_TRUE(ran) << message;
        return ran;
    }
    // A cloud without a version key reads 0, which is also what the tests expect after a wipe.
    static int CloudVersion() { return static_cast<int>(sdk::CloudSave::GetInt(CloudSaveManager::KEY_VERSION, 0)); }
    static DB_PlayerProgress* Progress() { return DB_PlayerProgress::E_Default(); }
    bool Logged(const std::string& text) const { return log.Contains(text); }

    // Members are built in this order and destroyed in reverse, so the log capture starts after
    // the harness exists and ends before it goes.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    bool booted = false;
};

TEST_F(DebugOptionsOnScenes, CloudValuesShowTheManagersStateAndTheButtonsReachIt) {
    ASSERT_TRUE(booted);
    EXPECT_EQ(Value("Signed In"), "true");
    EXPECT_EQ(Value("Cloud Version"), std::to_string(CloudVersion()));
    EXPECT_NE(Value("Decision (live)"), "(no manager)");

    // A change goes up on "Force Upload" at once, without the upload delay.
    const int uploads = sdk::CloudSave::SaveCount();
    // Level 3 is the value the cloud must hold; the later local change to 7 is what the download
    // has to undo.
    Progress()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Run("Force Upload"));
    h.Step(3);
    // Exactly one more save within these three frames: a second upload following the forced one
    // would fail here too.
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 1);

    // "Force Download" brings the cloud copy back over a local change.
    Progress()->SetCurrentLevelIndex(7);
    ASSERT_TRUE(Run("Force Download"));
    // No frame is stepped after the press, so the download has to reach the table within the
    // button's own call.
    EXPECT_EQ(Progress()->CurrentLevelIndex(), 3);

    ASSERT_TRUE(Run("Force Sync Check"));
    // Only that a decision was made and logged is checked, not which one.
    EXPECT_TRUE(Logged("[CloudSaveManager] Manual sync check decision: "));
}

TEST_F(DebugOptionsOnScenes, SeedDivergentPutsAnAheadCopyInTheCloudAndKeepsTheLocalOne) {
    ASSERT_TRUE(booted);
    // Without the manager the button still seeds the cloud; its sync check warns (walked below).
    engine::DestroyImmediate(CloudSaveManager::Instance()->gameObject());
    ASSERT_EQ(CloudSaveManager::Instance(), nullptr);
    // Puts the last synced version ahead of the cloud's, so the seed must go above the larger of
    // the two. With a cloud version of 1, last synced is 5 and the seed must write 6; counting
    // from the cloud alone would give 2.
    engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, CloudVersion() + 4);
    // Cleared here so that the 1 read after the press can only come from the button.
    engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 0);
    const int expected = CloudVersion() + 5;
    const int level = Progress()->CurrentLevelIndex();
    const std::int64_t cash = DB_CurrencyBalance::E_Cash()->Amount();
    // The whole save is kept as bytes, so a change to any saved value would show, not just the
    // level or the cash.
    const std::string localBytes = PlayerDataSo::GetSaveBytes();
    ASSERT_TRUE(Run("Seed Divergent Cloud Save"));
    EXPECT_EQ(CloudVersion(), expected);
    EXPECT_EQ(PlayerDataSo::GetSaveBytes(), localBytes);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 0), 1);
    EXPECT_TRUE(
        Logged("[CloudSaveDebug] Seeded divergent cloud save. cloudVer=" + std::to_string(expected) + ", cloud='"));

    // The cloud copy is the player one level and 100000 of each currency ahead.
    const auto blob =
        Vexa::Game::Managers::CloudSaveCodec::DecodeBase64(sdk::CloudSave::GetString(CloudSaveManager::KEY_BLOB, ""));
    ASSERT_TRUE(blob);
    // This overwrites the local player with the cloud copy, so the level, the cash and the local
    // bytes had to be taken, and the unchanged local save checked, before it.
    PlayerDataSo::LoadFromBytes(*blob);
    EXPECT_EQ(Progress()->CurrentLevelIndex(), level + 1);
    EXPECT_EQ(DB_CurrencyBalance::E_Cash()->Amount(), cash + 100000);
    const auto meta =
        Vexa::Game::Managers::CloudMeta::TryParse(sdk::CloudSave::GetString(CloudSaveManager::KEY_META, ""));
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->deviceName, "Cloud Test (seeded)");

    // The buttons that need the manager say so and do nothing.
    ASSERT_TRUE(Run("Force Upload"));
    EXPECT_TRUE(Logged("[CloudSaveDebug] CloudSaveManager not available."));
    EXPECT_EQ(Value("Decision (live)"), "(no manager)");
    // Without the manager the value options still answer, with a fallback text, instead of
    // failing.
    EXPECT_EQ(Value("Signed In"), "false");
}

// At the largest level, balance and cloud version the seed and the conflict hold each at its top.
TEST_F(DebugOptionsOnScenes, SeedAndConflictAtTheLargestNumbersHoldThere) {
    ASSERT_TRUE(booted);
    engine::DestroyImmediate(CloudSaveManager::Instance()->gameObject());
    // One level more than this doesn't fit in an int, and signed overflow is undefined, so the
    // seed has to stop at the top.
    Progress()->SetCurrentLevelIndex(std::numeric_limits<int>::max());
    // Only 5 below the top: adding the seed's 100000 would overflow, so the cloud copy must hold
    // the maximum itself.
    DB_CurrencyBalance::E_Cash()->SetAmount(std::numeric_limits<std::int64_t>::max() - 5);
    for (const char* button : {"Seed Divergent Cloud Save", "Simulate Conflict"}) {
        SCOPED_TRACE(button);
        // Both versions are set again for each button, so the second starts from the top whatever
        // the first wrote.
        sdk::CloudSave::SetInt(CloudSaveManager::KEY_VERSION, std::numeric_limits<int>::max());
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, std::numeric_limits<int>::max());
        ASSERT_TRUE(Run(button));
        EXPECT_EQ(CloudVersion(), std::numeric_limits<int>::max());
    }
    const auto blob =
        Vexa::Game::Managers::CloudSaveCodec::DecodeBase64(sdk::CloudSave::GetString(CloudSaveManager::KEY_BLOB, ""));
    ASSERT_TRUE(blob);
    PlayerDataSo::LoadFromBytes(*blob);
    EXPECT_EQ(Progress()->CurrentLevelIndex(), std::numeric_limits<int>::max());
    // The local balance was set to the maximum less 5, so reading the maximum itself shows the
    // value came from the capped copy.
    EXPECT_EQ(DB_CurrencyBalance::E_Cash()->Amount(), std::numeric_limits<std::int64_t>::max());
}

// Every cloud button that needs the manager says so once when it is gone, the seed and the
// conflict included after their own work; clearing the sync state has a fallback of its own.
TEST_F(DebugOptionsOnScenes, EveryCloudButtonWarnsOnceWithoutTheManager) {
    ASSERT_TRUE(booted);
    engine::DestroyImmediate(CloudSaveManager::Instance()->gameObject());
    ASSERT_EQ(CloudSaveManager::Instance(), nullptr);
    const std::string warning = "[CloudSaveDebug] CloudSaveManager not available.";
    std::vector<std::string> walked;
    for (const sdk::DebugOption* option : sdk::DebugPanel::Options()) {
        if (option->category != "Cloud Save" || option->kind != sdk::DebugOptionKind::Button ||
            option->name == "Clear Local Sync State")
            continue;
        SCOPED_TRACE(option->name);
        walked.push_back(option->name);
        // Emptied before each press, so the count below belongs to this button alone.
        log.Clear();
        ASSERT_TRUE(Run(option->name));
        const auto& lines = log.Texts();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(warning) != std::string::npos; }),
                  1);
    }
    // The exact list, in panel order, keeps the walk from passing on nothing. A cloud button
    // added, renamed or moved has to be changed here as well.
    EXPECT_EQ(walked, (std::vector<std::string>{"Force Upload", "Force Download", "Force Sync Check",
                                                "Wipe Cloud Save (keep local)", "Wipe Cloud + Local (fresh install)",
                                                "Seed Divergent Cloud Save", "Simulate Conflict"}));
    // The walk also pressed "Wipe Cloud + Local (fresh install)"; the save file is still there
    // because that button does nothing locally without the manager.
    EXPECT_TRUE(PlayerDataSo::FileExists());
}

TEST_F(DebugOptionsOnScenes, SimulateConflictAndTheWipes) {
    ASSERT_TRUE(booted);
    engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 0);
    // Worked out before the press, which changes both inputs' relation: with the cloud at 3 and
    // the last synced at 5, the conflict must be written as 6.
    const int expected =
        std::max(CloudVersion(), engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED, 0)) + 1;
    ASSERT_TRUE(Run("Simulate Conflict"));
    EXPECT_TRUE(
        Logged("[CloudSaveDebug] Simulated conflict: localDirty=1, cloud SaveVersion=" + std::to_string(expected)));
    EXPECT_TRUE(Logged("[CloudSaveManager] Manual sync check decision: "));

    // The file has to exist first, or its absence after the wipe would prove nothing.
    ASSERT_TRUE(PlayerDataSo::FileExists());
    ASSERT_TRUE(Run("Wipe Cloud + Local (fresh install)"));
    EXPECT_EQ(CloudVersion(), 0);
    EXPECT_FALSE(PlayerDataSo::FileExists());
    // The quit is only requested, so the test goes on running and can check the rest.
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_TRUE(Logged("[CloudSaveDebug] Cloud + local save wiped. Relaunch to simulate a true first install."));
}

TEST_F(DebugOptionsOnScenes, RemoteConfigValuesAndForcedFetch) {
    ASSERT_TRUE(booted);
    EXPECT_EQ(Value("Last Fetch Status"), "Success");
    // regex_match takes the whole text, so anything before the year or after the closing Z fails.
    EXPECT_TRUE(std::regex_match(Value("Last Fetch Time"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ)")))
        << Value("Last Fetch Time");
    // rfind with position 0 looks at the start only, which makes this a prefix test; the lines
    // after the user id are free to vary.
    EXPECT_EQ(Value("Segment Snapshot").rfind("user=" + sdk::ProductAnalytics::UserId() + "\n", 0), 0u);
    EXPECT_EQ(Value("Adjust Attribution (ua_*)").rfind("network=", 0), 0u);

    // The boot has fetched once already, so its lines must go before the forced fetch is looked
    // for.
    log.Clear();
    ASSERT_TRUE(Run("Force Fetch Now"));
    EXPECT_TRUE(Vexa::Core::Data::SO::RemoteConfigSo::DebugFetch);
    EXPECT_TRUE(Logged("[RemoteConfigDebug] Forced a Remote Config re-fetch (debug interval, bypasses throttling)."));
    h.Step(120);
    EXPECT_TRUE(Logged("Remote Config applied. LastFetchStatus="));
}

TEST_F(DebugOptionsOnScenes, LevelButtonsFinishRebuildAndMoveOn) {
    ASSERT_TRUE(booted);
    // GoToLevel rebuilds the level: a level load follows.
    ASSERT_TRUE(sdk::DebugPanel::Set("Level", "3"));
    ASSERT_TRUE(Run("GoToLevel"));
    // Read before any frame is stepped: the button itself puts the game back to Initializing, and
    // the 120 frames below bring it to the main menu.
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::eGameState::Initializing);
    h.Step(120);
    // The panel counts levels from 1 and the table from 0, so level 3 is index 2.
    EXPECT_EQ(Progress()->CurrentLevelIndex(), 2);
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::eGameState::MainMenu);

    // The expected texts are compared exactly as the event carries them: success in lower case,
    // era_transition with a capital.
    struct Case {
        const char* button;
        const char* success;
        const char* eraTransition;
    };
    const Case cases[] = {
        {"CompleteLevel", "true", "False"}, {"FailLevel", "false", "False"}, {"NextEra", "true", "True"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A level finishes once per run: each button finishes a run of its own.
        Vexa::Game::Components::RunnerLevel::LevelManager::Instance()->StartLevelInternal(false);
        // Counted before the press, so events from earlier runs don't matter and exactly one new
        // one is required.
        const std::size_t before = sdk::ProductAnalytics::Events("level_end").size();
        ASSERT_TRUE(Run(c.button));
        const auto ends = sdk::ProductAnalytics::Events("level_end");
        ASSERT_EQ(ends.size(), before + 1);
        // A missing key reads as empty text, which matches neither expected value and so fails the
        // check.
        EXPECT_EQ(ends.back().value("success", ""), c.success);
        EXPECT_EQ(ends.back().value("era_transition", ""), c.eraTransition);
    }

    const int timeline = Progress()->CurrentTimelineIndex();
    ASSERT_TRUE(Run("Next Timeline"));
    EXPECT_EQ(Progress()->CurrentTimelineIndex(), timeline + 1);
    // A new timeline starts at its first era, whatever era the player had reached.
    EXPECT_EQ(Progress()->CurrentEraIndex(), 0);
}

TEST_F(DebugOptionsOnScenes, AdSettingsReachTheAdManagerAndTheTestScreenStaysForDebugUsers) {
    ASSERT_TRUE(booted);
    auto* ads = Vexa::Core::Managers::AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    // Pairs a panel option with the manager's getter, so one loop can compare what the panel shows
    // with what the manager holds.
    struct Case {
        const char* option;
        bool (Vexa::Core::Managers::AdManager::*get)() const;
    };
    const Case cases[] = {{"Enable Test Mode", &Vexa::Core::Managers::AdManager::IsTestModeEnabled},
                          {"Enable Interstitials", &Vexa::Core::Managers::AdManager::IsInterTestEnabled},
                          {"Enable Banners", &Vexa::Core::Managers::AdManager::IsBannerTestEnabled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Flips whatever the setting is now, so the test doesn't depend on the defaults.
        const bool was = (ads->*c.get)();
        ASSERT_TRUE(sdk::DebugPanel::Set(c.option, was ? "false" : "true"));
        EXPECT_EQ((ads->*c.get)(), !was);
        EXPECT_EQ(Value(c.option), was ? "false" : "true");
        // Text that is not a boolean must be refused by the panel.
        EXPECT_FALSE(sdk::DebugPanel::Set(c.option, "maybe"));
    }

    // The press itself succeeds; it is the screen that turns the user away, which only the log
    // shows.
    ASSERT_TRUE(Run("Open Ad Test Screen"));
    EXPECT_TRUE(Logged("[AdTestScreen] Access denied: not a debug user."));
    ASSERT_TRUE(Run("Dump Auction Snapshot"));
    // Compares just the first 20 characters, because the snapshot is built again here and its
    // later text may differ from the logged one.
    EXPECT_TRUE(Logged("[DebugOptions] " + ads->GetAuctionSnapshot().substr(0, 20)));
    // Nobody here is a debug user: the settings manager's mediation debugger is not offered.
    EXPECT_FALSE(sdk::DebugPanel::HasOptions("SettingsManager"));
}

TEST_F(DebugOptionsOnScenes, MemorySnapshotIsWrittenIntoTheDataFolder) {
    ASSERT_TRUE(booted);
    ASSERT_TRUE(Run("Take_Memory_Snapshot"));
    std::filesystem::path snapshot;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Application::persistentDataPath()))
        if (entry.path().filename().string().rfind("mem_", 0) == 0) snapshot = entry.path();
    ASSERT_FALSE(snapshot.empty());
    EXPECT_EQ(snapshot.extension(), ".snap");
    EXPECT_GT(std::filesystem::file_size(snapshot), 0u);
    EXPECT_TRUE(Logged("[MemSnapshot] OK: " + snapshot.string()));
    // It lists the scene's objects: as many as the scene holds, the boot objects among them.
    int inScene = 0;
    // The comma expression counts the object and then returns true, so the walk goes on to the
    // next.
    engine::SceneManager::ForEachObject(true, [&](engine::GameObject*) { return ++inScene, true; });
    std::ifstream in(snapshot);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(inScene, 0);
    // The newline is part of the search, so a count of 12 is not found inside "objects: 120".
    EXPECT_NE(text.find("objects: " + std::to_string(inScene) + "\n"), std::string::npos) << text.substr(0, 200);
}

// A button that pays into or takes from the wallet, pressed while its currency has no balance
// row, says so and changes nothing, instead of throwing out of the panel; a grant of two
// currencies grants neither when one of them cannot be paid.
TEST_F(DebugOptionsOnScenes, WalletButtonsWithoutTheBalanceRowLogAndChangeNothing) {
    ASSERT_TRUE(booted);
    struct Case {
        const char* currency;  // the currency whose balance row goes
        std::vector<const char*> buttons;
        const char* unpaid;  // a second currency the button must not pay either, or none
    };
    const Case cases[] = {
        {"Diamond", {"Add Currency", "Spend Currency", "Set Balance"}, nullptr},
        {"HeroUnlock", {"Add 5000 Unlock Currency"}, nullptr},
        {"HeroUpgrade", {"Add 5000 Upgrade Currency"}, nullptr},
        {"EpicKey", {"Grant Chest Keys"}, "RareKey"},
    };
    std::string message;
    // The three buttons of the first case act on the currency chosen here; the other cases'
    // buttons name their own.
    ASSERT_TRUE(sdk::DebugPanel::Set("Currency", "Diamond", &message)) << message;
    for (const Case& c : cases) {
        DB_Currency* currency = DB_Currency::GetEntity(std::string_view(c.currency));
        ASSERT_NE(currency, nullptr) << c.currency;
        DB_CurrencyBalance* row =
            DB_CurrencyBalance::FindEntity([&](DB_CurrencyBalance* b) { return b->Currency() == currency; });
        ASSERT_NE(row, nullptr) << c.currency;
        row->SetAmount(40);
        // Detaching the currency hides the row from a lookup by currency, yet the row itself
        // stays, so its 40 can still be checked and the link put back.
        row->SetCurrency(nullptr);
        DB_CurrencyBalance* other = c.unpaid ? DB_CurrencyBalance::GetEntity(std::string_view(c.unpaid)) : nullptr;
        const std::int64_t otherBefore = other ? other->Amount() : 0;
        for (const char* button : c.buttons) {
            SCOPED_TRACE(button);
            const int errors = log.Count(engine::LogType::Error);
            bool ran = false;
            // If the press throws, ran stays false and the next check fails as well, while the
            // remaining buttons are still tried.
            EXPECT_NO_THROW(ran = Run(button));
            EXPECT_TRUE(ran);
            EXPECT_EQ(log.Count(engine::LogType::Error), errors + 1);
            EXPECT_EQ(row->Amount(), 40);
            // RareKey still has its balance row and could be paid, so an unchanged amount shows
            // that the grant is all or nothing.
            if (other) {
                EXPECT_EQ(other->Amount(), otherBefore);
            }
        }
        // Put back before the next case, so just one currency lacks its row at a time.
        row->SetCurrency(currency);
    }
    // With the rows back the same buttons pay as before.
    ASSERT_TRUE(Run("Add Currency"));
    // The row still holds the 40 set above, since no failed press changed it, and the button adds
    // 100.
    EXPECT_EQ(DB_CurrencyBalance::E_Diamond()->Amount(), 140);
    ASSERT_TRUE(Run("Add 5000 Upgrade Currency"));
    // Again from 40: 40 + 5000 = 5040.
    EXPECT_EQ(DB_CurrencyBalance::GetEntity(std::string_view("HeroUpgrade"))->Amount(), 5040);
}

}  // namespace
}  // namespace content
