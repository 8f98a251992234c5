/*
 * Checks when a stat upgrade is bought and when it is refused. The manager looks for the stat's
 * track under the player's current era, takes price and prestige level from the row of the next
 * level, and pays from the Cash balance. A bought step changes three things together: the balance
 * falls, the track's level rises and ActionStatUpgraded is raised. The tests check that a refused
 * step leaves them as they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/world/DB_Era.h"
#include "game/boot/WalletManager.h"
#include "game/combat/UpgradeManager.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"

using Vexa::Game::Components::Upgrade::UpgradeManager;

namespace {

// The player in the first era of one timeline, with Cash in the wallet and an upgrade manager.
class Upgrades : public CombatFixture {
protected:
    Upgrades() {
        Vexa::Core::Data::RegisterCoreCalculators();
        // The current-era calculator keeps static state that outlives a test, so it is reset
        // before this test's era and progress rows are made.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* r) { r->Setname("Timeline 1"); });
        era = DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname("Era 1");
            r->SetTimeline(timeline);
        });
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });
        cash = DB_Currency::NewEntity([](DB_Currency* r) { r->Setname("Cash"); });
        balance = DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) {
            r->Setname("Cash");
            r->SetCurrency(cash);
        });
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        manager = engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
        // Called for the Damage stat row that the next line looks up by name; the upgrade value
        // itself is 0.
        Upgrade("Damage", 0.f);
        damage = DB_StatsPlayerBase::GetEntity("Damage");
        // Keeps each raised step in order, so tests can check that a purchase reports once and a
        // refusal not at all.
        manager->ActionStatUpgraded.Subscribe(
            [this](DB_StatsPlayerBase* s, int level) { raised.emplace_back(s, level); });
    }
    // A track whose steps cost (cost, prestige level) in Cash.
    DB_Upgrade* Track(DB_StatsPlayerBase* stat, int level, std::vector<std::pair<long, int>> steps) {
        DB_Upgrade* track = DB_Upgrade::NewEntity(era, [&](DB_Upgrade* r) {
            r->SetUpgradeProperty(stat);
            r->SetCurrentLevel(level);
        });
        // Rows are added in level order, and a row's place is the level it leads to. At level 0
        // the next step is the second entry; the first stands for the starting level and is not
        // paid.
        for (auto [cost, prestige] : steps)
            DB_UpgradeCostvalue::NewEntity(track, [&](DB_UpgradeCostvalue* r) {
                r->SetCurrency(cash);
                r->SetCost(cost);
                r->SetRequiredPrestigeLevel(prestige);
            });
        return track;
    }

    DB_Era* era = nullptr;
    DB_Currency* cash = nullptr;
    DB_CurrencyBalance* balance = nullptr;
    DB_StatsPlayerBase* damage = nullptr;
    UpgradeManager* manager = nullptr;
    std::vector<std::pair<DB_StatsPlayerBase*, int>> raised;
};

}  // namespace

TEST_F(Upgrades, ExactBalancePaysOneStepAndTheNextNeedsPrestige) {
    DB_Upgrade* track = Track(damage, 0, {{0, 0}, {50, 0}, {80, 2}});
    // Exactly the price of level 1: an equal balance is enough and leaves 0.
    balance->SetAmount(50);
    EXPECT_TRUE(manager->IsBalanceEnough(damage));
    EXPECT_TRUE(manager->TryUpgradeStat(damage, "Era_Property_Upgrade_Damage", "Era_Property_Upgrade", nullptr));
    EXPECT_EQ(balance->Amount(), 0);
    EXPECT_EQ(track->CurrentLevel(), 1);
    // The event carries the level reached, 1, not the one left behind.
    EXPECT_EQ(raised, (std::vector<std::pair<DB_StatsPlayerBase*, int>>{{damage, 1}}));

    // 500 covers the price of 80, so what blocks level 2 is the prestige level alone.
    // IsBalanceEnough stays true, which shows that it looks at money only and that callers need
    // both checks.
    balance->SetAmount(500);
    EXPECT_EQ(manager->GetNextRequiredPrestigeLevel(damage), 2);
    EXPECT_FALSE(manager->HasRequiredPrestigeLevel(damage));
    EXPECT_TRUE(manager->IsBalanceEnough(damage));
    EXPECT_FALSE(manager->TryUpgradeStat(damage, "s", "t", nullptr));
    EXPECT_EQ(balance->Amount(), 500);
    EXPECT_EQ(track->CurrentLevel(), 1);
}

TEST_F(Upgrades, LastLevelAndShortBalanceRefuseWithoutSpending) {
    // With two rows, level 1 is the last. At level 0 the balance of 99 is one short of 100.
    // INT_MAX must count as maxed without overflowing when the next level is worked out.
    struct Case {
        int level;
        long amount;
        bool maxed;
    } cases[] = {{1, 1000, true}, {0, 99, false}, {INT_MAX, 1000, true}};
    for (const Case& c : cases) {
        DB_Upgrade* track = Track(damage, c.level, {{0, 0}, {100, 0}});
        balance->SetAmount(c.amount);
        EXPECT_EQ(manager->IsPropertyMaxed(damage), c.maxed);
        // Both rows ask for prestige level 0, and a maxed track also answers 0, so the refusal
        // below is due to the level or the money.
        EXPECT_EQ(manager->GetNextRequiredPrestigeLevel(damage), 0);
        EXPECT_TRUE(manager->HasRequiredPrestigeLevel(damage));
        EXPECT_FALSE(manager->TryUpgradeStat(damage, "s", "t", nullptr));
        EXPECT_EQ(balance->Amount(), c.amount);
        EXPECT_EQ(track->CurrentLevel(), c.level);
        track->SetUpgradeProperty(nullptr);  // the next case gets its own track
    }
    // The list is not cleared between cases, so this covers all three.
    EXPECT_TRUE(raised.empty());
}

TEST_F(Upgrades, MissingTrackOrEraIsAnErrorAndNoStep) {
    engine::testing::LogCapture log;
    // No track was made in this test. A missing track reads as not maxed, with an error in the
    // log, so false here does not mean that a step can be bought.
    EXPECT_FALSE(manager->IsPropertyMaxed(damage));
    EXPECT_TRUE(log.HasLine("[UpgradeManager] Upgrade table for stat Damage not found."));
    EXPECT_FALSE(manager->HasRequiredPrestigeLevel(nullptr));
    // The timeline holds a single era, so index 5 finds none and the lookup ends before any track
    // is searched.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(5);
    EXPECT_EQ(manager->GetUpgradeTable(damage), nullptr);
    EXPECT_TRUE(log.HasLine("[UpgradeManager] Current era is null, cannot get upgrade table."));
    // Plenty of money, so the refusal cannot come from the balance.
    balance->SetAmount(1000);
    EXPECT_FALSE(manager->TryUpgradeStat(damage, "s", "t", nullptr));
    EXPECT_EQ(balance->Amount(), 1000);
}
