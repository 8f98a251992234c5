// The double-reward gate over the shipped settings row: free doubles, the paid phase once the
// window's quota is used, and the reset when the window ends; every change is saved.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/meta/rewards/LevelEndDoubleRewardGate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Gate = Vexa::Game::Managers::LevelEndDoubleRewardGate;
using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::WalletManager;

// Gives each test its own harness, shipped tables and wallet, and puts the settings row into a
// known state: 3 ad-paid doubles per window, 24 hours, a price of 50 and 500 Diamonds in hand.
class DoubleRewardGate : public ::testing::Test {
public:
    // The harness and the shipped tables are members, so they are already built when this body
    // runs; the row and currency lookups depend on that.
    DoubleRewardGate() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        row = DB_DoubleRewardSettings::E_Default();
        row->SetEnabled(true);
        row->SetFreeAdsBeforeCooldown(3);
        row->SetCooldownHours(24.f);
        row->SetPriceCurrency(DB_Currency::E_Diamond());
        row->SetPrice(50);
        row->SetFreeAdsUsed(0);
        // MinValue stands for "no window open"; with the counter at 0 the next ad counts as the
        // first of a window.
        row->SetCoolDownEndTime(engine::DateTime::MinValue);
        SetDiamonds(500);
    }
    ~DoubleRewardGate() override { engine::Application::SetIsPlaying(false); }

    void SetDiamonds(std::int64_t amount) { wallet->SetBalance(DB_Currency::E_Diamond(), amount); }
    std::int64_t Diamonds() const { return wallet->GetBalance(DB_Currency::E_Diamond())->Amount(); }
    // Passes false for usedPaidPath, so each round counts as an ad-paid double.
    static void Watch(int ads) {
        for (int i = 0; i < ads; ++i) Gate::OnSuccessfulRewardedWatch(false);
    }

    // Declaration order matters here: the harness comes first and is destroyed last, after the
    // shipped tables.
    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    WalletManager* wallet = nullptr;
    DB_DoubleRewardSettings* row = nullptr;
};

// Free → paid → the window ends → free again, as the complete screen asks the gate.
TEST_F(DoubleRewardGate, PhasesRunFromFreeToPaidAndBackWhenTheWindowEnds) {
    // One step of a single running story: act changes the state, and the remaining fields are what
    // the gate must answer afterwards.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool adRequired, paidPhase, display, interact;
        int used;
        const char* hint;
    };
    // The steps build on each other and must stay in this order. The window opens in the second
    // step, and the clock moves one second after each act, so the three paid steps see 24 hours
    // less 2, 3 and 4 seconds. All three print as 23h 59m.
    const Step steps[] = {
        {"fresh", [] {}, true, false, true, true, 0, ""},
        {"first ad opens the window", [] { Watch(1); }, true, false, true, true, 1, ""},
        {"quota used up", [] { Watch(2); }, false, true, true, true, 3, "Free in 23h 59m \u2014 50 Diamond"},
        {"a paid double counts nothing",
         [] {
             // Inside a lambda a failed ASSERT leaves just the lambda, so the checks of this step
             // would still run. The charge takes the balance from 500 to 450, and the report with
             // true must leave the counter at 3.
             ASSERT_TRUE(Gate::TrySpendForPaidWatch());
             Gate::OnSuccessfulRewardedWatch(true);
         },
         false, true, true, true, 3, "Free in 23h 59m \u2014 50 Diamond"},
        {"short of the price", [this] { SetDiamonds(49); }, false, true, true, false, 3,
         "Free in 23h 59m \u2014 50 Diamond"},
        {"window ends", [] { engine::Clock::Advance(engine::TimeSpan::FromHours(24)); }, true, false, true, true, 0,
         ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // Moves off the exact moment of the act: a window just opened would otherwise have a full
        // 24 hours left, and the hint would not read 23h 59m.
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
        EXPECT_EQ(Gate::NextDoubleRewardWatchRequiresRewardedAd(), s.adRequired);
        EXPECT_EQ(Gate::IsDoubleRewardInPaidCooldownPhase(), s.paidPhase);
        EXPECT_EQ(Gate::ShouldDisplayDoubleRewardWatchButton(), s.display);
        EXPECT_EQ(Gate::CanInteractDoubleRewardWatchButton(), s.interact);
        EXPECT_EQ(row->FreeAdsUsed(), s.used);
        EXPECT_EQ(Gate::BuildWatchAdHintText(), s.hint);
    }
    // The test makes no explicit refresh, so the queries of the last step must themselves have
    // cleared the ended window.
    EXPECT_EQ(row->CoolDownEndTime(), engine::DateTime::MinValue);
    EXPECT_EQ(Diamonds(), 49) << "one paid double of 50 from 500, then set to 49";
}

// Counts saves as a running total from the start of the test, so one save too many or too few at
// an early step also breaks the later sums.
TEST_F(DoubleRewardGate, TheFirstAdOpensTheWindowForItsHoursAndEveryChangeIsSaved) {
    const engine::DateTime before = engine::DateTime::Now();
    const int saves = PlayerDataSo::SavesWritten();
    Watch(1);
    // Exact equality works because the simulated clock stands still between reading before and the
    // call.
    EXPECT_EQ(row->CoolDownEndTime(), before.AddHours(24));
    EXPECT_EQ(PlayerDataSo::SavesWritten(), saves + 1);
    Watch(2);
    EXPECT_EQ(row->CoolDownEndTime(), before.AddHours(24)) << "later ads keep the window";
    ASSERT_TRUE(Gate::TrySpendForPaidWatch());
    // One save for the first ad, two for the next two ads and one for the charge make 4.
    EXPECT_EQ(PlayerDataSo::SavesWritten(), saves + 4);
    // 25 hours is past the 24-hour window, so the refresh has something to reset and adds the
    // fifth save.
    engine::Clock::Advance(engine::TimeSpan::FromHours(25));
    Gate::RefreshCooldownIfExpired();
    EXPECT_EQ(PlayerDataSo::SavesWritten(), saves + 5);
    EXPECT_EQ(row->FreeAdsUsed(), 0);
}

// The settings that reset or switch the gate off, each from a fresh row.
TEST_F(DoubleRewardGate, ResetsAndSwitchesFollowTheSettings) {
    // setUp brings the shared row into the state under test; the other fields are the expected
    // answers, with usedAfterQuery read after the queries have run.
    struct Case {
        const char* what;
        std::function<void(DB_DoubleRewardSettings*)> setUp;
        bool gating, adRequired;
        int usedAfterQuery;
    };
    const Case cases[] = {
        {"two ads then the window ends: the counter goes back to 0",
         [](DB_DoubleRewardSettings*) {
             // Two ads stay below the quota of 3, so the counter would still read 2 if the ended
             // window were not cleared.
             Watch(2);
             engine::Clock::Advance(engine::TimeSpan::FromHours(24));
         },
         true, true, 0},
        {"no cooldown: the paid phase never comes",
         [](DB_DoubleRewardSettings* r) {
             // Three ads would use up the quota under a 24-hour window. With zero hours the
             // counter must be back at 0 and an ad is still asked for.
             r->SetCooldownHours(0.f);
             Watch(1);
             Watch(1);
             Watch(1);
         },
         true, true, 0},
        {"a negative cooldown counts as none",
         [](DB_DoubleRewardSettings* r) {
             r->SetCooldownHours(-5.f);
             Watch(3);
         },
         true, true, 0},
        {"switched off with an ended window stored: cleared",
         [](DB_DoubleRewardSettings* r) {
             // The ended window is written straight into the row, because ads count nothing while
             // the gate is off. The stale 2 must be cleared even so.
             r->SetEnabled(false);
             r->SetFreeAdsUsed(2);
             r->SetCoolDownEndTime(engine::DateTime::Now().AddHours(-1));
         },
         false, true, 0},
        {"switched off: ads count nothing",
         [](DB_DoubleRewardSettings* r) {
             // Five ads exceed the quota of 3, so any counting while switched off would show.
             r->SetEnabled(false);
             Watch(5);
         },
         false, true, 0},
        {"no free ads: gating off",
         [](DB_DoubleRewardSettings* r) {
             // A quota of 0 turns gating off; it does not mean that every double has to be paid
             // with currency.
             r->SetFreeAdsBeforeCooldown(0);
             Watch(2);
         },
         false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one row and some of them switch it off or change its limits, so every
        // setting they touch is restored first.
        row->SetEnabled(true);
        row->SetFreeAdsBeforeCooldown(3);
        row->SetCooldownHours(24.f);
        row->SetFreeAdsUsed(0);
        row->SetCoolDownEndTime(engine::DateTime::MinValue);
        c.setUp(row);
        EXPECT_EQ(Gate::IsGatingActive(), c.gating);
        EXPECT_EQ(Gate::NextDoubleRewardWatchRequiresRewardedAd(), c.adRequired);
        EXPECT_FALSE(Gate::IsDoubleRewardInPaidCooldownPhase());
        EXPECT_TRUE(Gate::ShouldDisplayDoubleRewardWatchButton());
        // Read after the queries on purpose: an ended window is cleared by them, not by the clock
        // moving.
        EXPECT_EQ(row->FreeAdsUsed(), c.usedAfterQuery);
    }
}

// The paid checks in their order; the first failing one names the reason, and a charge
// happens only when all pass.
TEST_F(DoubleRewardGate, PaidChecksNameTheFirstFailureAndChargeOnlyWhenAllPass) {
    // reason also carries the expected outcome: an empty text means that the check passes and the
    // charge goes through.
    struct Case {
        const char* reason;
        std::function<void(DoubleRewardGate&, DB_DoubleRewardSettings*)> setUp;
        std::int64_t diamondsAfter;
    };
    // The first case fills the counter directly and opens no window, so a used-up quota alone is
    // not enough to pay. The second opens a window but uses 2 of 3. The last two stand on either
    // side of the price: 49 is refused and stays 49, while exactly 50 is accepted and leaves 0.
    const Case cases[] = {
        {"not_in_cooldown", [](DoubleRewardGate&, DB_DoubleRewardSettings* r) { r->SetFreeAdsUsed(3); }, 500},
        {"still_has_free_quota", [](DoubleRewardGate&, DB_DoubleRewardSettings*) { Watch(2); }, 500},
        {"paid_not_configured",
         [](DoubleRewardGate&, DB_DoubleRewardSettings* r) {
             // The ads come first, so that the window is open and the quota is used up, and the
             // missing price is the one check left to fail.
             Watch(3);
             r->SetPrice(0);
         },
         500},
        {"paid_not_configured",
         [](DoubleRewardGate&, DB_DoubleRewardSettings* r) {
             Watch(3);
             r->SetPriceCurrency(nullptr);
         },
         500},
        {"not_enough_currency",
         [](DoubleRewardGate& f, DB_DoubleRewardSettings*) {
             Watch(3);
             f.SetDiamonds(49);
         },
         49},
        {"",
         [](DoubleRewardGate& f, DB_DoubleRewardSettings*) {
             Watch(3);
             f.SetDiamonds(50);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        row->SetPrice(50);
        row->SetPriceCurrency(DB_Currency::E_Diamond());
        row->SetFreeAdsUsed(0);
        row->SetCoolDownEndTime(engine::DateTime::MinValue);
        SetDiamonds(500);
        c.setUp(*this, row);
        // Starts with old text, so the passing case proves that success clears the reason instead
        // of leaving it untouched.
        std::string reason = "stale";
        EXPECT_EQ(Gate::CanWatchWithPaid(reason), *c.reason == '\0');
        EXPECT_EQ(reason, c.reason);
        // Runs after the plain check on the same state. In the passing case the balance is exactly
        // one price, so the charge would fail here if the check had already spent it.
        EXPECT_EQ(Gate::TrySpendForPaidWatch(), *c.reason == '\0');
        EXPECT_EQ(Diamonds(), c.diamondsAfter);
    }
    std::string reason;
    // Passing the null row directly reaches the overload that takes a row, without deleting the
    // settings.
    EXPECT_FALSE(Gate::CanWatchWithPaid(nullptr, reason));
    EXPECT_EQ(reason, "settings_null");
    row->SetEnabled(false);
    // reason still holds "settings_null" from the call before, so an empty text afterwards shows
    // that it was cleared.
    EXPECT_FALSE(Gate::CanWatchWithPaid(reason));
    EXPECT_EQ(reason, "") << "gating off gives no reason";
}

// Without the settings row every query answers as if gating were off, and nothing is counted.
TEST_F(DoubleRewardGate, WithoutTheRowEveryDoubleCostsAnAd) {
    // The fixture's row pointer must not be used after this; the checks below go through the gate
    // and the wallet.
    DB_DoubleRewardSettings::MetaDefault()->DeleteRow(row);
    // Stops the test if a default row can still be found, since the answers below would then come
    // from live settings.
    ASSERT_EQ(DB_DoubleRewardSettings::E_Default(), nullptr);
    Gate::RefreshCooldownIfExpired();
    Gate::OnSuccessfulRewardedWatch(false);
    EXPECT_FALSE(Gate::IsGatingActive());
    EXPECT_TRUE(Gate::ShouldDisplayDoubleRewardWatchButton());
    EXPECT_TRUE(Gate::NextDoubleRewardWatchRequiresRewardedAd());
    EXPECT_TRUE(Gate::CanInteractDoubleRewardWatchButton());
    EXPECT_FALSE(Gate::IsDoubleRewardInPaidCooldownPhase());
    EXPECT_FALSE(Gate::TrySpendForPaidWatch());
    EXPECT_FALSE(Gate::GetRemainingCooldown().has_value());
    EXPECT_EQ(Gate::BuildWatchAdHintText(), "");
    EXPECT_EQ(Diamonds(), 500);
}

// Needs no fixture, as formatting reads neither the row nor the clock.
TEST(DoubleRewardGateFormat, DurationsShowTheirTwoLargestUnits) {
    struct Case {
        engine::TimeSpan span;
        const char* text;
    };
    using engine::TimeSpan;
    // The smaller unit is padded to two digits, so 61 seconds become "1m 01s", while a lone unit
    // is not: "3s". Hours are the largest unit and do not roll over into days, so 25 and a half
    // hours stay "25h 30m".
    const Case cases[] = {
        {TimeSpan::FromHours(2) + TimeSpan::FromMinutes(5), "2h 05m"},
        {TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(59), "59m 59s"},
        {TimeSpan::FromSeconds(61), "1m 01s"},
        {TimeSpan::FromSeconds(3), "3s"},
        {TimeSpan::FromHours(25) + TimeSpan::FromMinutes(30), "25h 30m"},
        {TimeSpan::FromMinutes(4) + TimeSpan::FromSeconds(7), "4m 07s"},
        {TimeSpan::Zero, "0s"},
    };
    for (const Case& c : cases) EXPECT_EQ(Gate::FormatTimeSpan(c.span), c.text);
}

}  // namespace
