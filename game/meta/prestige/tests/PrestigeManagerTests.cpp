// The prestige rules on the shipped tables: unlocking, performing, tiers, the batched save of
// pending currency, and the stats reaching the code that reads them.
#include <gtest/gtest.h>

#include "game/testing/PremiumCardRows.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_PrestigeTier.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerEquipmentBarController.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/combat/WeaponController.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/inventory/IncrementalCalculators.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::PrestigeManager;
using Vexa::Game::Managers::WalletManager;

// Each test gets its own engine harness, shipped tables and log capture, built in that order
// before the constructor body and destroyed in reverse after the destructor body. The two manager
// pointers are plain pointers to components held by their game objects, so a test that destroys
// such an object must not use the pointer afterwards.
class PrestigeRules : public ::testing::Test {
protected:
    // Playing mode and the calculators are set up before any component is added. The wallet comes
    // before the prestige manager, and the subscriptions come last because they need the finished
    // manager.
    PrestigeRules() {
        engine::Application::SetIsPlaying(true);
        Vexa::Game::Components::Player::Progress::RegisterProgressCalculators();
        Vexa::Game::RegisterInventoryCalculators();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        prestige = engine::GameObject::Create("PrestigeManager")->AddComponent<PrestigeManager>();
        // Both handlers capture the fixture and record what was raised, so a test can check the
        // order and number of events as well as the values left in the rows.
        prestige->ActionTierUp.Subscribe([this](DB_PrestigeTier* row) { tierUps.push_back(row->TierIndex()); });
        prestige->ActionPendingCurrencyChanged.Subscribe([this](std::int64_t) { ++pendingRaises; });
    }
    ~PrestigeRules() override { engine::Application::SetIsPlaying(false); }

    static DB_PlayerProgress* Progress() { return DB_PlayerProgress::E_Default(); }
    // Era index 1 is the second era. With index 0, the value a test starts with, a prestige is
    // refused and pending currency is blocked.
    static void Unlock() { Progress()->SetCurrentEraIndex(1); }
    // Writes the wallet balance directly and leaves the pending amount alone. Buying stats draws
    // on this balance, while columns pay into the pending one.
    void SetPrestigeCurrency(std::int64_t amount) { wallet->SetBalance(DB_Currency::E_Prestige(), amount); }
    // Dereferences the wallet row without a check, so the Prestige row must be findable whenever a
    // test calls this.
    std::int64_t PrestigeCurrency() const { return wallet->GetBalance(DB_Currency::E_Prestige())->Amount(); }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    engine::testing::LogCapture log;
    WalletManager* wallet = nullptr;
    PrestigeManager* prestige = nullptr;
    std::vector<int> tierUps;
    int pendingRaises = 0;
};

TEST_F(PrestigeRules, APrestigeNeedsTheUnlockAndTheLevelIntervalAndResetsTheCounter) {
    EXPECT_FALSE(prestige->IsPrestigeUnlocked());
    // 40 is far beyond the interval of 6, so the refusal below can come only from the era lock and
    // not from missing levels.
    Progress()->SetPrestigeLevelProgress(40);
    EXPECT_FALSE(prestige->PerformPrestige()) << "locked in the first era";
    EXPECT_TRUE(log.HasLine("[PrestigeManager] Cannot perform prestige - conditions not met."));

    prestige->IncrementPrestigeLevelProgress();
    EXPECT_EQ(Progress()->PrestigeLevelProgress(), 40) << "first-era levels do not count";

    Unlock();
    // The shipped interval is 6: at 5 one level is missing, and the single increment below brings
    // the counter to 6, which is just enough.
    Progress()->SetPrestigeLevelProgress(5);
    EXPECT_EQ(prestige->GetLevelsUntilNextPrestige(), 1);
    EXPECT_FALSE(prestige->CanPerformPrestige());
    prestige->IncrementPrestigeLevelProgress();
    EXPECT_TRUE(prestige->CanPerformPrestige());
    // An amount is left pending so that the check after the prestige can tell a kept amount from a
    // cleared one.
    Progress()->SetPendingPrestigeCurrency(33);

    ASSERT_TRUE(prestige->PerformPrestige());
    EXPECT_EQ(Progress()->PrestigeLevel(), 1);
    EXPECT_EQ(Progress()->PrestigeLevelProgress(), 0);
    EXPECT_TRUE(Progress()->PrestigeUpgraded());
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 33) << "claimed only after the reload";
    EXPECT_TRUE(log.HasLine("[PrestigeManager] Prestige performed! New level: 1"));
    EXPECT_FALSE(prestige->PerformPrestige()) << "the counter starts again";
}

// The prestige counters of the progress row stop at the largest int instead of wrapping below 0,
// as the level counters do.
TEST_F(PrestigeRules, ProgressCountersStopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // A case names a counter by its setter and getter and gives the action that would add 1 to it,
    // so one loop can start each counter at the limit.
    struct Case {
        const char* what;
        void (DB_PlayerProgress::*set)(std::int32_t);
        std::int32_t (DB_PlayerProgress::*get)() const;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a level finished", &DB_PlayerProgress::SetPrestigeLevelProgress, &DB_PlayerProgress::PrestigeLevelProgress,
         [&] { prestige->IncrementPrestigeLevelProgress(); }},
        {"a stat bought at the top tier", &DB_PlayerProgress::SetTotalPrestigeUpgradeCount,
         &DB_PlayerProgress::TotalPrestigeUpgradeCount,
         [&] {
             // Tier 3 has no next tier. On a lower tier a count this large would meet the
             // requirement, and the tier-up would set it back to 0 instead of holding it at the
             // limit.
             Progress()->SetCurrentTier(3);
             prestige->UpgradeLevel(DB_StatPrestige::E_Damage());
         }},
        {"a prestige performed", &DB_PlayerProgress::SetPrestigeLevel, &DB_PlayerProgress::PrestigeLevel,
         [&] {
             // A prestige needs the level interval met, and 1000 is well over 6. The ASSERT below
             // leaves just this lambda, so the check at the end of the loop still runs if the
             // prestige is refused.
             Progress()->SetPrestigeLevelProgress(1000);
             ASSERT_TRUE(prestige->PerformPrestige());
         }},
    };
    Unlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (Progress()->*c.set)(kMax);
        c.act();
        EXPECT_EQ((Progress()->*c.get)(), kMax);
    }
}

TEST_F(PrestigeRules, TierUpComparesTheCountWithTheCurrentTiersRequirement) {
    // countBefore is the count before the one purchase each case makes, so the comparison sees
    // countBefore + 1. raised lists the tier indexes the event must report, in order.
    struct Case {
        const char* name;
        int tier, countBefore;
        std::vector<std::pair<int, int>> requirements;  // (tier index, required) overrides
        int tierAfter, countAfter;
        std::vector<int> raised;
    };
    // The loop gives tier 0 a requirement of 5, tier 1 10 and tier 2 15. From 4 a purchase makes
    // 5, so tier 1 is reached and the count restarts at 0; from 3 it makes 4 and nothing moves.
    // With tiers 1 and 2 requiring 0, the restarted count of 0 meets both at once, so one purchase
    // climbs to tier 3 and raises three events. In the last case adding 1 to the tier would
    // overflow, so it must stay put while the count still grows.
    const std::vector<Case> cases{
        {"exactly met", 0, 4, {}, 1, 0, {1}},
        {"one short", 0, 3, {}, 0, 4, {}},
        {"several tiers at once", 0, 4, {{1, 0}, {2, 0}}, 3, 0, {1, 2, 3}},
        {"top tier keeps counting", 3, 7, {}, 3, 8, {}},
        {"a saved tier at the top of the range",
         std::numeric_limits<int>::max(),
         7,
         {},
         std::numeric_limits<int>::max(),
         8,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requirements are written anew for each case, since the zero overrides of one case
        // would otherwise stay in the rows and change the following ones.
        DB_PrestigeTier::ForEachEntity(
            [](DB_PrestigeTier* row) { row->SetRequiredUpgradeCount(5 * (row->TierIndex() + 1)); });
        for (auto [index, required] : c.requirements)
            DB_PrestigeTier::FindEntity([index](DB_PrestigeTier* r) {
                return r->TierIndex() == index;
            })->SetRequiredUpgradeCount(required);
        Progress()->SetCurrentTier(c.tier);
        Progress()->SetTotalPrestigeUpgradeCount(c.countBefore);
        // The level goes back to 0 so that each case buys the same first level, whatever the cases
        // before it bought.
        DB_StatPrestige::E_Damage()->SetCurrentLevel(0);
        tierUps.clear();

        prestige->UpgradeLevel(DB_StatPrestige::E_Damage());
        EXPECT_EQ(Progress()->CurrentTier(), c.tierAfter);
        EXPECT_EQ(Progress()->TotalPrestigeUpgradeCount(), c.countAfter);
        EXPECT_EQ(tierUps, c.raised);
    }
}

TEST_F(PrestigeRules, BuyingAStatPaysItsLevelAndRefusesWhatTheRowsDoNotAllow) {
    DB_StatPrestige* damage = DB_StatPrestige::E_Damage();
    // With an empty wallet the purchase must fail before anything changes: neither the level nor
    // the balance may move.
    SetPrestigeCurrency(0);
    EXPECT_FALSE(prestige->TryUpgradeStat(damage, "Prestige_Upgrade_Damage", "Prestige_Upgrade", nullptr));
    EXPECT_EQ(damage->CurrentLevel(), 0);
    EXPECT_EQ(PrestigeCurrency(), 0);

    // The first two levels cost 1 each, so 3 becomes 2 and later 1. The value at level 1 is 100
    // and the next one is 250.
    SetPrestigeCurrency(3);
    ASSERT_TRUE(prestige->TryUpgradeStat(damage, "Prestige_Upgrade_Damage", "Prestige_Upgrade", nullptr));
    EXPECT_EQ(damage->CurrentLevel(), 1);
    EXPECT_EQ(PrestigeCurrency(), 2);
    EXPECT_FLOAT_EQ(prestige->GetCurrentValue(damage), 100.f);
    EXPECT_FLOAT_EQ(prestige->GetNextValue(damage), 250.f);

    // The second level asks for one prestige first.
    EXPECT_FALSE(prestige->TryUpgradeStat(damage, "Prestige_Upgrade_Damage", "Prestige_Upgrade", nullptr));
    EXPECT_EQ(damage->CurrentLevel(), 1);
    EXPECT_EQ(PrestigeCurrency(), 2) << "a refused purchase spends nothing";
    // One prestige is all that was missing: the same call that was just refused with 2 in the
    // wallet now succeeds.
    Progress()->SetPrestigeLevel(1);
    ASSERT_TRUE(prestige->TryUpgradeStat(damage, "Prestige_Upgrade_Damage", "Prestige_Upgrade", nullptr));
    EXPECT_EQ(damage->CurrentLevel(), 2);
    EXPECT_EQ(PrestigeCurrency(), 1);

    // Weakened Obstacles needs tier 1.
    DB_StatPrestige* weakened = DB_StatPrestige::E_WeakenedObstacles();
    // 100 is plenty, so the refusal comes from the tier and not from the price.
    SetPrestigeCurrency(100);
    EXPECT_FALSE(prestige->IsPropertyUnlocked(weakened));
    EXPECT_FALSE(prestige->TryUpgradeStat(weakened, "s", "t", nullptr));
    EXPECT_EQ(PrestigeCurrency(), 100);
}

// A stat level saved at the largest int reads as maxed at its top value: nothing is sold past it
// and the level does not wrap.
TEST_F(PrestigeRules, EveryStatSavedAtTheLargestLevelIsMaxed) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // High tier and prestige levels and a full wallet remove the other reasons to refuse a
    // purchase, which leaves being maxed as the one under test.
    Progress()->SetCurrentTier(1000);
    Progress()->SetPrestigeLevel(1000);
    SetPrestigeCurrency(1'000'000);
    int walked = 0;
    DB_StatPrestige::ForEachEntity([&](DB_StatPrestige* stat) {
        SCOPED_TRACE(stat->name());
        ++walked;
        float top = 0.f;
        // The top row is found by comparing levels, so the test does not depend on the order of
        // the cost table. Starting at the smallest int lets the first row win whatever its level
        // is.
        int topLevel = std::numeric_limits<int>::min();
        for (DB_CostTable* row : stat->CostTable())
            if (row->Level() > topLevel) {
                topLevel = row->Level();
                top = row->Value();
            }
        stat->SetCurrentLevel(kMax);
        EXPECT_TRUE(prestige->IsPropertyMaxed(stat));
        EXPECT_FALSE(prestige->CanUpgrade(stat));
        // -1 means there is no next level to buy, which keeps it apart from a real price.
        EXPECT_EQ(prestige->GetNextCost(stat), -1);
        EXPECT_FLOAT_EQ(prestige->GetCurrentValue(stat), top);
        EXPECT_FALSE(prestige->TryUpgradeStat(stat, "s", "t", nullptr));
        EXPECT_EQ(stat->CurrentLevel(), kMax);
    });
    // The number of stats visited is checked because a loop over an empty table would pass without
    // testing anything. It has to change when a stat is added or removed.
    EXPECT_EQ(walked, 9);
    EXPECT_EQ(PrestigeCurrency(), 1'000'000) << "nothing was bought";
}

// The whole save file is written at most once per 2 s window however many columns pay.
TEST_F(PrestigeRules, FiftyPendingAddsMakeOneSaveAfterTheBatchDelay) {
    // Before the unlock an add is dropped, not stored for later. It raises no event either, which
    // the exact count of 50 further down confirms.
    prestige->AddPendingPrestigeCurrency(5, "LevelEndColumn");
    EXPECT_TRUE(
        log.HasLine("[PrestigeManager] Prestige currency gain blocked - prestige not unlocked yet. Timeline: 0, "
                    "Current era: 0"));
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 0);

    Unlock();
    h.Step();
    // The count is read after a step, so the checks compare against it and are not disturbed by
    // writes made before the batch.
    const int before = PlayerDataSo::SavesWritten();
    for (int i = 0; i < 50; ++i) prestige->AddPrestigeCurrency(1, "LevelEndColumn", nullptr);
    // Zero and negative amounts are ignored: they change neither the pending sum nor the number of
    // events, so both stay at 50.
    prestige->AddPendingPrestigeCurrency(0, "ignored");
    prestige->AddPendingPrestigeCurrency(-3, "ignored");
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 50);
    EXPECT_EQ(pendingRaises, 50);

    // The window runs from the first add. 1.9 s is just inside it, and the 0.2 s after the late
    // add brings the time to 2.1 s, just past it. Had the late add restarted the timer, the write
    // would come at 3.9 s and the check at 2.1 s would fail.
    h.StepSeconds(1.9f);
    EXPECT_EQ(PlayerDataSo::SavesWritten(), before) << "nothing written inside the window";
    prestige->AddPendingPrestigeCurrency(1, "LevelEndPlatform");  // joins the same write
    h.StepSeconds(0.2f);
    EXPECT_EQ(PlayerDataSo::SavesWritten(), before + 1);
    h.StepSeconds(3.f);
    EXPECT_EQ(PlayerDataSo::SavesWritten(), before + 1) << "the late add did not prolong the window";
}

// Columns paying into a pending amount at the 64-bit limit leave it there, not negative.
TEST_F(PrestigeRules, PendingCurrencyHoldsAtTheLimit) {
    Unlock();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Room is left for 2, so adding 5 would overflow by 3 and must stop at the limit. The next add
    // starts from the limit itself.
    Progress()->SetPendingPrestigeCurrency(kMax - 2);
    prestige->AddPrestigeCurrency(5, "LevelEndColumn", nullptr);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), kMax);
    prestige->AddPrestigeCurrency(1, "LevelEndColumn", nullptr);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), kMax);
}

TEST_F(PrestigeRules, AWaitingBatchIsWrittenWhenTheManagerGoes) {
    Unlock();
    prestige->AddPendingPrestigeCurrency(4, "LevelEndColumn");
    // Nothing is stepped between the add and this line, so the batch is still waiting and the
    // write counted below comes from destroying the manager.
    const int before = PlayerDataSo::SavesWritten();
    engine::DestroyImmediate(prestige->gameObject());
    EXPECT_EQ(PlayerDataSo::SavesWritten(), before + 1);
    // 3 s is longer than the batch window, so a delayed write that outlived the manager would show
    // up here as a second one.
    h.StepSeconds(3.f);
    EXPECT_EQ(PlayerDataSo::SavesWritten(), before + 1);
}

// Each stat's level shows in the code that reads it, not only in the manager's getter.
TEST_F(PrestigeRules, TheStatsReachTheValuesTheyName) {
    using Vexa::Game::Components::PlayerEquipmentBarController;
    using Vexa::Game::Components::LevelEnd::ObstacleHealthMultiplier;
    using Vexa::Game::Components::Weapons::WeaponController;
    using Vexa::Game::Helpers::RunnerDamageCalculator;
    auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<WeaponController>();
    // The calculator returns its bonus in separate parts. Reading just the prestige part keeps
    // upgrades and skills from hiding an error in it.
    const auto damagePercent = [] {
        float upgrade = 0, skill = 0, fromPrestige = 0;
        RunnerDamageCalculator::GetNonGearDamageBonusPercents(false, upgrade, skill, fromPrestige);
        return fromPrestige;
    };
    // The weapon has a critical multiplier without any prestige level, so the case below checks
    // the gain over this starting value: level 1 adds 0.75 of the weapon's base.
    const float critBefore = weapon->GetCriticalMultiplier();
    EXPECT_FLOAT_EQ(damagePercent(), 0.f);
    EXPECT_FLOAT_EQ(ObstacleHealthMultiplier(), 1.f);

    struct Case {
        DB_StatPrestige* stat;
        int level;
        std::function<float()> read;
        float expected;
    };
    // The readers use different units. Damage is in percent, so 100 doubles it, while the
    // capacities, rewards and obstacle health are factors: 1.1 is a tenth more and 0.95 a
    // twentieth less.
    const std::vector<Case> cases{
        {DB_StatPrestige::E_Damage(), 1, damagePercent, 100.f},
        {DB_StatPrestige::E_Damage(), 2, [] { return PlayerEquipmentBarController::CurrentPrestigeDamageValue(); },
         250.f},
        {DB_StatPrestige::E_CritDamage(), 1, [&] { return weapon->GetCriticalMultiplier() - critBefore; },
         weapon->CriticalDamageMultiplierBase * 0.75f},
        {DB_StatPrestige::E_WeakenedObstacles(), 1, [] { return ObstacleHealthMultiplier(); }, 0.95f},
        {DB_StatPrestige::E_MoneyStackCapacity(), 1, [&] { return prestige->GetMoneyStackCapacityMultiplier(); }, 1.1f},
        {DB_StatPrestige::E_MoneyBreakReward(), 1, [&] { return prestige->GetMoneyBreakRewardMultiplier(); }, 1.1f},
        {DB_StatPrestige::E_DiamondBreakReward(), 1, [&] { return prestige->GetDiamondBreakRewardMultiplier(); }, 1.1f},
        {DB_StatPrestige::E_DiamondOreCapacity(), 1, [&] { return prestige->GetDiamondOreCapacityMultiplier(); }, 1.1f},
        {DB_StatPrestige::E_x2MoneyChance(), 1, [&] { return prestige->GetDoubleMoneyChance(); }, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat->name() + " at " + std::to_string(c.level));
        c.stat->SetCurrentLevel(c.level);
        EXPECT_NEAR(c.read(), c.expected, 1e-4f);
        // Back to level 0, so that one stat's bonus cannot leak into the value the next case
        // reads.
        c.stat->SetCurrentLevel(0);
    }
}

TEST_F(PrestigeRules, TheDebugSetUpGrantsWhatTheNextPrestigeNeeds) {
    // The set-up starts from a locked save, so this one call has to provide the era, the 6 levels
    // and the currency together.
    prestige->SetupForPrestigeTest();
    EXPECT_TRUE(prestige->IsPrestigeUnlocked());
    EXPECT_TRUE(prestige->CanPerformPrestige());
    EXPECT_EQ(PrestigeCurrency(), 10000);
    EXPECT_TRUE(log.HasLine("[PrestigeManager] [Test] Set PrestigeLevelProgress = 6. CanPerformPrestige = True"));
}

// The count-up after a prestige pays what it read and leaves what the level end added meanwhile.
class PrestigeCountUp : public PrestigeRules {
protected:
    // Builds on the unlocked rules fixture and starts from an empty wallet, so the balance after a
    // count-up is exactly what it paid.
    PrestigeCountUp() {
        engine::GameObject* object = engine::GameObject::Create("PrestigePresentation");
        helper = object->AddComponent<PrestigeAnimationHelper>();
        // The presentation is kept from starting on a level load, so the count-ups in these tests
        // are the ones they start themselves.
        helper->playPresentationOnLoad = false;
        helper->txtPendingPrestigeCurrency =
            engine::GameObject::Create("Pending", object->transform())->AddComponent<engine::Text>();
        Unlock();
        SetPrestigeCurrency(0);
    }
    PrestigeAnimationHelper* helper = nullptr;
};

TEST_F(PrestigeCountUp, CurrencyAddedDuringTheCountUpStaysPending) {
    Progress()->SetPendingPrestigeCurrency(10);
    helper->AnimatePendingCurrency();
    h.StepSeconds(0.2f);
    EXPECT_EQ(PrestigeCurrency(), 0) << "paid at the end of the 0.5 s";
    // This arrives 0.2 s into the count-up, when 10 has already been read. The payout must take
    // those 10 from the 14 now pending, since setting the amount to 0 would lose the 4.
    prestige->AddPendingPrestigeCurrency(4, "LevelEndColumn");
    h.StepSeconds(0.5f);
    EXPECT_FALSE(helper->IsCountingUp());
    EXPECT_EQ(PrestigeCurrency(), 10);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 4) << "the 4 added during the count-up are kept";
    EXPECT_EQ(helper->txtPendingPrestigeCurrency->text(), "10");
}

// A pending amount at the 64-bit limit counts up to the limit and is paid, not lost to a negative
// payout.
TEST_F(PrestigeCountUp, APendingAmountAtTheLimitIsPaid) {
    // This number has no exact float or double form. The nearest one is 2^63, one above the limit,
    // so a count-up that converts it back without a bound would leave the 64-bit range.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    Progress()->SetPendingPrestigeCurrency(kMax);
    helper->AnimatePendingCurrency();
    h.StepSeconds(1.f);
    EXPECT_FALSE(helper->IsCountingUp());
    EXPECT_EQ(PrestigeCurrency(), kMax);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 0);
}

// Without the Prestige wallet row the count-up pays nothing, logs why and keeps the amount
// pending; the next count-up, with the row back, pays it once.
TEST_F(PrestigeCountUp, WithoutTheWalletRowTheCountedAmountStaysPending) {
    Progress()->SetPendingPrestigeCurrency(10);
    // The row is fetched while it can still be found by its currency, because the pointer is
    // needed to link it again.
    DB_CurrencyBalance* row = wallet->GetBalance(DB_Currency::E_Prestige());
    ASSERT_NE(row, nullptr);
    row->SetCurrency(nullptr);
    helper->AnimatePendingCurrency();
    h.StepSeconds(1.f);
    // The link is restored before the balance is read, since PrestigeCurrency() dereferences the
    // row it looks up.
    row->SetCurrency(DB_Currency::E_Prestige());
    EXPECT_TRUE(log.ErrorMentions("No wallet row for Prestige"));
    EXPECT_EQ(PrestigeCurrency(), 0);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 10) << "the unpaid amount was dropped";

    helper->AnimatePendingCurrency();
    h.StepSeconds(1.f);
    EXPECT_EQ(PrestigeCurrency(), 10);
    EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 0);
}

TEST_F(PrestigeCountUp, ASecondCountUpReplacesTheFirstAndPaysOnce) {
    struct Case {
        std::int64_t pending;
        std::int64_t paid;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 7}, Case{1000000, 1000000}}) {
        SCOPED_TRACE(c.pending);
        SetPrestigeCurrency(0);
        Progress()->SetPendingPrestigeCurrency(c.pending);
        helper->AnimatePendingCurrency();
        h.StepSeconds(0.1f);
        // The second call comes at 0.1 s, while the first count-up is still running. If both
        // finished, 7 pending would be paid as 14.
        helper->AnimatePendingCurrency();
        h.StepSeconds(1.f);
        EXPECT_EQ(PrestigeCurrency(), c.paid);
        EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 0);
    }
}

// The Prestige Card's +20 % on the payout: the pending amount times 1.2 in single precision,
// cut to a whole number; without the card the amount as it is.
TEST_F(PrestigeCountUp, ThePrestigeCardRaisesThePayoutCutToAWholeNumber) {
    Vexa::Testing::PremiumCardRows cards;
    cards.Make();
    struct Case {
        bool card;
        std::int64_t pending, paid;
    };
    // 40 becomes 48 exactly, 7 becomes 8.4 and is cut to 8, and 1 becomes 1.2 and stays 1, so the
    // card adds nothing there. 5 must give 6: a product slightly under 6 would be cut to 5.
    for (const Case c : {Case{false, 40, 40}, Case{true, 40, 48}, Case{true, 7, 8}, Case{true, 1, 1}, Case{true, 5, 6},
                         Case{true, 0, 0}, Case{true, 1000000, 1200000}}) {
        SCOPED_TRACE(std::to_string(c.pending) + (c.card ? " with the card" : ""));
        cards.RunCards(false, c.card);
        SetPrestigeCurrency(0);
        Progress()->SetPendingPrestigeCurrency(c.pending);
        helper->AnimatePendingCurrency();
        h.StepSeconds(1.f);
        EXPECT_EQ(PrestigeCurrency(), c.paid);
        // The pending amount falls by what was counted, not by the raised payout: 40 pending pays
        // 48 and leaves 0, not -8.
        EXPECT_EQ(Progress()->PendingPrestigeCurrency(), 0);
    }
}

TEST_F(PrestigeCountUp, TheFirstLoadAfterAPrestigeFillsTheLabelsAndClearsTheFlag) {
    helper->txtCurrentPrestigeLevel = engine::GameObject::Create("Current")->AddComponent<engine::Text>();
    helper->OnLevelLoad(nullptr);
    EXPECT_FALSE(PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad()) << "no prestige before this load";
    // 15 is above the interval of 6, and the fixture has already unlocked the era, so the prestige
    // goes through.
    Progress()->SetPrestigeLevelProgress(15);
    ASSERT_TRUE(prestige->PerformPrestige());
    helper->OnLevelLoad(nullptr);
    EXPECT_TRUE(PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad());
    // The load uses up the saved flag, so a later load is not taken for the first one after a
    // prestige.
    EXPECT_FALSE(Progress()->PrestigeUpgraded());
    EXPECT_EQ(helper->txtCurrentPrestigeLevel->text(), "Level 1");
    h.Step();
    EXPECT_FALSE(PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad()) << "only for the rest of that frame";
}

}  // namespace
