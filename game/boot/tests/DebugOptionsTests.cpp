// The debug options as the panel runs them: their checks, their effect on the tables and the
// wallet, and what they report.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/WalletManager.h"
#include "game/testing/ContentFixture.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/DebugPanel.h"

namespace Vexa::Game {
namespace {

using Managers::WalletManager;

// Adds a wallet and the registered options to the loaded content. The tests drive the options in
// two ways, by label and text through the panel or directly through the fields of `options`, then
// check the rows, the wallet, the values the panel shows and the log.
class DebugOptionsTest : public ContentFixture {
protected:
    // The base constructor has already loaded the tables and created the event manager. The log is
    // cleared last, so a test sees only the lines it causes itself.
    DebugOptionsTest() {
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        options = DebugOptions::Register();
        ClearLog();
    }
    std::int64_t Diamonds() const { return wallet->GetBalance(DB_Currency::E_Diamond())->Amount(); }

    WalletManager* wallet = nullptr;
    DebugOptions* options = nullptr;
};

TEST_F(DebugOptionsTest, GoToLevelTakesOneBasedLevelsAndRefusesZero) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetCurrentLevelIndex(4);
    options->level = 0;
    options->GoToLevel();
    EXPECT_EQ(progress->CurrentLevelIndex(), 4);
    EXPECT_TRUE(Logged("[DebugOptions] Level out of range"));

    // The panel counts levels from 1 and the row from 0, so "3" gives index 2. Going from index 4
    // to 2 is a move of -2, which takes the overall counter from 10 to 8.
    ASSERT_TRUE(sdk::DebugPanel::Set("Level", "3"));
    progress->SetActualLevelIndex(10);
    ASSERT_TRUE(sdk::DebugPanel::Run("GoToLevel"));
    EXPECT_EQ(progress->CurrentLevelIndex(), 2);
    EXPECT_EQ(progress->ActualLevelIndex(), 8);  // the overall counter moves with the jump

    // A jump back past the counter's start leaves it at 0.
    progress->SetActualLevelIndex(1);
    // From index 2 to 0 is a move of -2 again; 1 - 2 would be -1.
    options->level = 1;
    options->GoToLevel();
    EXPECT_EQ(progress->CurrentLevelIndex(), 0);
    EXPECT_EQ(progress->ActualLevelIndex(), 0);

    // The largest level holds the overall counter at the largest int, a later era's counter too.
    for (const int actual : {0, 40, 2147483647}) {
        // Each round has to start from index 4 again, because the jump before it left the index at
        // 2147483646.
        progress->SetCurrentLevelIndex(4);
        progress->SetActualLevelIndex(actual);
        ASSERT_TRUE(sdk::DebugPanel::Set("Level", "2147483647"));
        ASSERT_TRUE(sdk::DebugPanel::Run("GoToLevel"));
        EXPECT_EQ(progress->CurrentLevelIndex(), 2147483646) << actual;
        // The jump adds 2147483646 - 4 = 2147483642. From 0 that still fits; from 40 it would give
        // 2147483682, past the largest int, so the counter ends at 2147483647.
        EXPECT_EQ(progress->ActualLevelIndex(), actual == 0 ? 2147483642 : 2147483647) << actual;
    }
}

TEST_F(DebugOptionsTest, CurrencyButtonsCheckTheAmountThenChangeTheSelectedBalance) {
    struct Case {
        const char* button;
        int amount;
        std::int64_t start;
        std::int64_t expected;
        const char* error;  // null when accepted
    };
    // Zero is refused as an amount to add or spend but accepted as a balance to set, where only
    // negative values are refused.
    const Case cases[] = {
        {"Add Currency", 250, 10, 260, nullptr}, {"Add Currency", 0, 10, 10, "Amount must be greater than zero."},
        {"Spend Currency", 4, 10, 6, nullptr},   {"Spend Currency", 0, 10, 10, "Amount must be greater than zero."},
        {"Spend Currency", 50, 10, 0, nullptr},  // below zero ends at zero
        {"Set Balance", 0, 10, 0, nullptr},      {"Set Balance", -1, 10, 10, "Amount cannot be negative."},
    };
    ASSERT_TRUE(sdk::DebugPanel::Set("Currency", "Diamond"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.amount));
        // Each case sets its own start balance, so the rows do not depend on their order. This
        // comes before the change count is read, so it cannot be taken for a change made by the
        // button.
        wallet->SetBalance(DB_Currency::E_Diamond(), c.start);
        // Written to the field and not through the panel, so that 0 and -1 reach the button's own
        // check.
        options->currencyAmount = c.amount;
        ClearLog();
        const int changes = sdk::DebugPanel::ChangeCount("CurrentBalance");
        ASSERT_TRUE(sdk::DebugPanel::Run(c.button));
        EXPECT_EQ(Diamonds(), c.expected);
        EXPECT_EQ(sdk::DebugPanel::Find("Current Balance")->get(), std::to_string(c.expected));
        if (c.error) {
            EXPECT_TRUE(Logged(std::string("[DebugOptions] ") + c.error));
            // A refused amount must not announce a change. The count runs on across the cases, so
            // it is compared with the value read just before the button ran.
            EXPECT_EQ(sdk::DebugPanel::ChangeCount("CurrentBalance"), changes);
        } else {
            EXPECT_TRUE(log.Problems().empty());
            EXPECT_EQ(sdk::DebugPanel::ChangeCount("CurrentBalance"), changes + 1);
        }
    }
}

TEST_F(DebugOptionsTest, CurrencyOptionsWithoutAWalletLogAndChangeNothing) {
    engine::DestroyImmediate(wallet->gameObject());
    // The Energy balance row may be absent; then only the log and the shown balance are checked.
    const std::int64_t before = DB_CurrencyBalance::E_Energy() ? DB_CurrencyBalance::E_Energy()->Amount() : 0;
    ASSERT_TRUE(sdk::DebugPanel::Set("Currency", "Energy"));
    // Run returns true although the button could do nothing: it tells that the option ran, not
    // that it had an effect.
    ASSERT_TRUE(sdk::DebugPanel::Run("Add Currency"));
    EXPECT_TRUE(Logged("[DebugOptions] WalletManager instance not found!"));
    EXPECT_EQ(sdk::DebugPanel::Find("Current Balance")->get(), "0");
    if (DB_CurrencyBalance::E_Energy()) {
        EXPECT_EQ(DB_CurrencyBalance::E_Energy()->Amount(), before);
    }
}

TEST_F(DebugOptionsTest, EditsRefuseTextsThatDoNotFit) {
    for (const auto& [option, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Level", "three"}, {"Amount", "1.5"}, {"Currency", "Gems"}, {"Auto Bid System (Auction)", "yes"}}) {
        SCOPED_TRACE(option);
        std::string message;
        EXPECT_FALSE(sdk::DebugPanel::Set(option, text, &message));
        EXPECT_NE(message.find("does not take"), std::string::npos) << message;
    }
    std::string message;
    EXPECT_FALSE(sdk::DebugPanel::Set("GoToLevel", "1", &message));
    EXPECT_FALSE(sdk::DebugPanel::Run("No Such Option", &message));
    // The refused texts leave the starting values in place. A lenient parse of "1.5" as 1, for
    // example, would show here as an amount of 1 in place of 100.
    EXPECT_EQ(options->level, 1);
    EXPECT_EQ(options->currencyAmount, 100);
}

TEST_F(DebugOptionsTest, ClearLocalSyncStateKeepsTheUsersCloudSwitch) {
    // All four keys are set first, so that a key missing afterwards was removed by the button.
    for (const char* key : {"cloudsave.lastSyncedCloudVersion", "cloudsave.localDirty", "cloudsave.localVersion",
                            "cloudsave.userDisabled"})
        engine::PlayerPrefs::SetInt(key, 1);
    EXPECT_EQ(sdk::DebugPanel::Find("Local Dirty")->get(), "true");
    ASSERT_TRUE(sdk::DebugPanel::Run("Clear Local Sync State"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cloudsave.lastSyncedCloudVersion"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cloudsave.localDirty"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cloudsave.localVersion"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("cloudsave.userDisabled"));
    EXPECT_EQ(sdk::DebugPanel::Find("Local Dirty")->get(), "false");
    EXPECT_TRUE(Logged("[CloudSaveDebug] Local sync state cleared."));
}

// A snapshot of a small scene sits whole in the stream's buffer: a full disk shows only when the
// file is closed, and the option reports the failure as an error, not "OK".
TEST_F(DebugOptionsTest, AMemorySnapshotTheDiskRefusesAtItsCloseIsAFailure) {
    // The first snapshot succeeds and gives the path that the second one has to write to as well.
    const std::string path = DebugOptions::TakeMemorySnapshot();
    ASSERT_TRUE(Logged("[MemSnapshot] OK: " + path));
    // The file must go first, since a symlink cannot be created over an existing path. Writes
    // through the link then reach /dev/full, which answers them with "no space left".
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/full", path);
    ClearLog();
    ASSERT_TRUE(sdk::DebugPanel::Run("Take_Memory_Snapshot"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[MemSnapshot] FAILED: " + path))
        << ::testing::PrintToString(log.Problems());
    EXPECT_FALSE(Logged("[MemSnapshot] OK: "));
}

}  // namespace
}  // namespace Vexa::Game
