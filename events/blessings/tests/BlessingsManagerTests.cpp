// Blessing rules on the shipped rows: experience through the level table, the card's discount
// with its rounding, the countdown, and a free claim that ends in one answer however the ad ends.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_PremiumCard.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "events/blessings/BlessingsManager.h"
#include "data/skills/DB_BlessingLevelTable.h"
#include "ui/flow/blessings/UIBlessingCard.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace {

using Vexa::Game::Managers::WalletManager;
using Vexa::Game::Managers::Blessings::BlessingsManager;

// Each test drives the real manager over rows that it edits directly, then reads the result back
// from the rows, the wallet or the log. Members are constructed before the constructor body runs,
// so the harness and the database exist by the time the body creates managers and touches rows.
// gtest builds a new fixture for every test, so these members are constructed again each time.
class Blessings : public ::testing::Test {
protected:
    Blessings() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        // The event manager is created first, so it already exists when the wallet and blessings
        // managers are added.
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        manager = engine::GameObject::Create("BlessingsManager")->AddComponent<BlessingsManager>();
        // The player sits exactly on the unlock level, not above it, so every successful
        // activation below also shows that this boundary counts as unlocked.
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(BlessingsManager::Settings()->UnlockActualLevel());
        WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), 100000);
    }
    // The body runs before the members are destroyed, so play mode is already off while the log,
    // the database and the harness go away.
    ~Blessings() override { engine::Application::SetIsPlaying(false); }

    static DB_Blessings* Power() { return DB_Blessings::GetEntity(std::string_view("Blessing of Power")); }
    // Writes the end time straight to the settings row, without a purchase or ActivateCard. Three
    // days outlast the 24 hours that the free window test moves the clock.
    static void CardOn() { BlessingsManager::CardSettings()->SetEndTime(engine::DateTime::Now().AddDays(3)); }
    // Paid claims at once: no free claims per window.
    static void PaidOnly() { BlessingsManager::Settings()->SetFreeRewardCount(0); }
    // The countdown is global: each step lowers every active blessing, not only the one under
    // test.
    static void RunOut(int levels) {
        for (int i = 0; i < levels; ++i) BlessingsManager::NotifyLevelProgressed();
    }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    engine::testing::LogCapture log;
    // Not owned here: the component belongs to the game object created in the constructor.
    BlessingsManager* manager = nullptr;
};

TEST_F(Blessings, EachActivationAddsItsExperienceAndClimbsTheLevelTable) {
    PaidOnly();
    DB_Blessings* power = Power();
    ASSERT_EQ(BlessingsManager::GetXpGain(), 5);
    // Power's thresholds: 10, 20, 35, 55, then level 5 with threshold 0 (no further level).
    struct Case {
        int activations, level, xp;
    };
    // Activation counts are running totals. At 5 XP each, level 2 takes 2 activations (10), level
    // 3 takes 4 more (20), level 4 takes 7 more (35) and level 5 takes 11 more (55), 24 in all.
    // Reaching a threshold exactly climbs and leaves 0 XP, because the threshold is subtracted
    // from the total.
    const Case cases[] = {{1, 1, 5}, {2, 2, 0}, {5, 2, 15}, {6, 3, 0}, {13, 4, 0}, {24, 5, 0}, {26, 5, 10}};
    // Kept outside the loop over the cases, so each case continues from the previous one and
    // performs only the difference.
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.activations; ++done) {
            ASSERT_TRUE(manager->TryActivatePaid(power)) << "activation " << done + 1;
            // The refused attempt must add no experience either, or the totals in the table would
            // come out too high.
            EXPECT_FALSE(manager->TryActivatePaid(power)) << "an active blessing cannot be activated again";
            // The blessing has to run out before the next paid claim can succeed.
            RunOut(BlessingsManager::Settings()->ActiveDurationLevels());
            ASSERT_FALSE(power->IsActive());
        }
        EXPECT_EQ(power->CurrentLevel(), c.level) << c.activations << " activations";
        EXPECT_EQ(power->CurrentXP(), c.xp) << c.activations << " activations";
    }
    // The logged XP and level are the values after the gain, matching the last case.
    EXPECT_TRUE(log.Contains("[BlessingsManager] Activated Blessing of Power for 3 levels. XP=10 L=5"));

    // One big gain climbs several levels at once, and a top level with a threshold caps the XP.
    DB_Blessings* legion = DB_Blessings::GetEntity(std::string_view("Blessing of Legion"));
    // 40 pays for the first two levels (10 + 20) and leaves 10, short of the 35 that level 3 asks
    // for.
    BlessingsManager::AddXp(legion, 40);
    EXPECT_EQ(legion->CurrentLevel(), 3);
    EXPECT_EQ(legion->CurrentXP(), 10);

    // A saved level at the top of its range reads as the top level, with no next one to climb to.
    legion->SetCurrentLevel(INT_MAX);
    // Adding one to INT_MAX would overflow a signed int, so this also covers how the next level is
    // worked out.
    EXPECT_EQ(BlessingsManager::GetNextLevelRow(legion), nullptr);
    ASSERT_TRUE(manager->TryActivatePaid(legion));
    EXPECT_EQ(legion->CurrentLevel(), INT_MAX);
    EXPECT_EQ(legion->CurrentXP(), 15);  // level 5, the top, is never left: its XP gathers
}

TEST_F(Blessings, TheCardDiscountRoundsHalvesToEvenAndIsChargedOnce) {
    PaidOnly();
    DB_Blessings* power = Power();
    DB_BlessingsCardSettings* card = BlessingsManager::CardSettings();
    struct Case {
        int price;
        float percent;
        int expected;
    };
    constexpr int most = std::numeric_limits<int>::max();
    // The largest price rounds up past the int range in single precision: it stays the largest.
    const Case cases[] = {{100, 25.f, 75}, {5, 50.f, 2},      {7, 50.f, 4},  {3, 50.f, 2},   {9, 50.f, 4},
                          {100, 150.f, 0}, {100, -10.f, 100}, {-3, 25.f, 0}, {30, 25.f, 22}, {most, 0.f, most}};
    for (const Case& c : cases) {
        power->SetPrice(c.price);
        card->SetDiscountPercent(c.percent);
        // With the card off the percentage has no effect; only the floor at 0 applies.
        EXPECT_EQ(BlessingsManager::GetDiscountedPrice(power), std::max(c.price, 0)) << "card off, price " << c.price;
    }
    CardOn();
    for (const Case& c : cases) {
        power->SetPrice(c.price);
        card->SetDiscountPercent(c.percent);
        EXPECT_EQ(BlessingsManager::GetDiscountedPrice(power), c.expected) << c.price << " at " << c.percent << "%";
    }
    // The card also adds its experience bonus; the charge is the discounted price.
    power->SetPrice(100);
    card->SetDiscountPercent(25.f);
    EXPECT_EQ(BlessingsManager::GetXpGain(), 10);
    const std::int64_t before = WalletManager::Instance()->GetBalance(DB_Currency::E_Diamond())->Amount();
    ASSERT_TRUE(manager->TryActivatePaid(power));
    // 100 less 25% is 75. Applying the discount a second time at the charge would take about 56
    // instead.
    EXPECT_EQ(WalletManager::Instance()->GetBalance(DB_Currency::E_Diamond())->Amount(), before - 75);
    // The 10 XP gained with the card meet the first threshold in a single activation.
    EXPECT_EQ(power->CurrentLevel(), 2);
    EXPECT_EQ(power->CurrentXP(), 0);
}

TEST_F(Blessings, AShortBalanceOrALockedFeatureActivatesNothing) {
    PaidOnly();
    DB_Blessings* power = Power();
    // One short of the price, with the card off so that no discount closes the gap. The refusal
    // must leave both the blessing and the balance as they were.
    WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), power->Price() - 1);
    EXPECT_FALSE(manager->TryActivatePaid(power));
    EXPECT_FALSE(power->IsActive());
    EXPECT_EQ(WalletManager::Instance()->GetBalance(DB_Currency::E_Diamond())->Amount(), power->Price() - 1);

    WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), 1000);
    ASSERT_TRUE(manager->TryActivatePaid(power));
    EXPECT_GT(BlessingsManager::GetActiveDamageBonusFraction(), 0.f);
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(0);
    // The blessing is still marked active in its row; the lock is checked when the bonus is read.
    EXPECT_EQ(BlessingsManager::GetActiveDamageBonusFraction(), 0.f) << "a locked feature gives nothing";
    EXPECT_FALSE(BlessingsManager::CanClaimPaid(power));
}

TEST_F(Blessings, TheFreeWindowOpensOnTheFirstClaimAndClosesAtTheNextQueryAfterItsEnd) {
    CardOn();  // free claims without an ad
    DB_Blessings* power = Power();
    int answers = 0;
    ASSERT_TRUE(BlessingsManager::CanClaimFree(power));
    manager->TryActivateFree(power, [&] { ++answers; });
    // With the card running the callback has already run when the call returns, so the count can
    // be checked at once.
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(power->IsActive());
    // Ends the blessing first, so the refusal below comes from the used free claim and not from a
    // blessing that is still active.
    RunOut(3);
    EXPECT_FALSE(BlessingsManager::CanClaimFree(power)) << "one free claim per window";
    EXPECT_TRUE(BlessingsManager::CanClaimPaid(power));
    // Slightly under 24 hours, to allow for time that passes during the test.
    EXPECT_GT(BlessingsManager::GetRefreshRemaining(power).TotalHours(), 23.9);
    engine::Clock::Advance(engine::TimeSpan::FromHours(24));
    EXPECT_TRUE(BlessingsManager::CanClaimFree(power));
    // Read after CanClaimFree on purpose: that query notices the window has ended and resets the
    // count.
    EXPECT_EQ(power->FreeAdsUsed(), 0);
}

TEST_F(Blessings, TheCountdownEndsABlessingOnItsLastLevelAndSaysSo) {
    PaidOnly();
    DB_Blessings* power = Power();
    ASSERT_TRUE(manager->TryActivatePaid(power));
    int changes = 0;
    // Subscribed after the activation, so only countdown changes are counted: one for each of the
    // three levels.
    manager->OnBlessingsChanged.Subscribe([&] { ++changes; });
    RunOut(2);
    EXPECT_TRUE(power->IsActive());
    EXPECT_EQ(power->RemainingLevels(), 1);
    RunOut(1);
    EXPECT_FALSE(power->IsActive());
    EXPECT_EQ(power->RemainingLevels(), 0);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(log.Contains("[BlessingsManager] Progress \u2192 Blessing of Power remaining=0 active=False"));
    RunOut(1);
    EXPECT_EQ(changes, 3) << "nothing active, nothing raised";
    EXPECT_TRUE(log.Contains("[BlessingsManager] NotifyLevelProgressed: no active blessings (count=3)"));

    // An active blessing saved with a count at the bottom of the range ends at the next level.
    power->SetIsActive(true);
    // Subtracting one from INT_MIN would overflow, so the countdown must cope with a count that is
    // already below zero.
    power->SetRemainingLevels(INT_MIN);
    RunOut(1);
    EXPECT_FALSE(power->IsActive());
    EXPECT_EQ(power->RemainingLevels(), 0);
}

TEST_F(Blessings, TroopsAndShownValuesRoundHalvesToEven) {
    PaidOnly();
    using Vexa::Game::UI::Popups::Blessings::UIBlessingCard;
    DB_Blessings* legion = DB_Blessings::GetEntity(std::string_view("Blessing of Legion"));
    ASSERT_TRUE(manager->TryActivatePaid(legion));
    // Fetched after activating, since the gain could change the level. The bonus is read from this
    // row on each call, so editing it below changes the running blessing without a new activation.
    DB_BlessingLevelTable* level = BlessingsManager::GetCurrentLevelRow(legion);
    ASSERT_NE(level, nullptr);
    // Past the int range a value holds at its limit instead of wrapping to the other sign.
    const std::pair<float, int> troops[] = {{2.5f, 2},
                                            {3.5f, 4},
                                            {1.f, 1},
                                            {-1.f, -1},
                                            {1e10f, std::numeric_limits<int>::max()},
                                            {-1e10f, std::numeric_limits<int>::min()}};
    for (const auto& [value, expected] : troops) {
        level->SetValue(value);
        EXPECT_EQ(BlessingsManager::GetActiveTroopBonus(), expected) << value;
    }
    level->SetValue(2.5f);
    EXPECT_EQ(UIBlessingCard::FormatValue(legion, 2.5f), "+2");
    // Power's values are fractions shown as percentages: 0.125 becomes 12.5 and rounds to the even
    // 12. Legion's value above is shown as a plain count.
    EXPECT_EQ(UIBlessingCard::FormatValue(Power(), 0.125f), "+12%");
    EXPECT_EQ(UIBlessingCard::FormatValue(Power(), 0.15f), "+15%");
}

TEST(BlessingsPopup, DurationsShowDaysOnlyWhenThereIsOne) {
    using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
    // 26 hours split into 1 day and 2 hours, so the hours field holds only what is left after
    // whole days.
    EXPECT_EQ(UIPopUpBlessings::FormatHms(engine::TimeSpan::FromSeconds(26 * 3600 + 3 * 60 + 4)), "1d 02:03:04");
    EXPECT_EQ(UIPopUpBlessings::FormatHms(engine::TimeSpan::FromSeconds(5 * 3600 + 6 * 60 + 7)), "05:06:07");
    EXPECT_EQ(UIPopUpBlessings::FormatHms(engine::TimeSpan::Zero), "00:00:00");
}

}  // namespace
