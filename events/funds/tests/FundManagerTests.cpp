// Fund rules on the shipped rows: a claim pays each currency in one credit and stores its lane's
// mask, the metric follows prestige and raid wins only while funds are on, and a premium lane
// pays its instant rewards once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundProgress.h"
#include "data/events/DB_FundSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "game/testing/ShippedDatabase.h"
#include "events/funds/FundManager.h"
#include "data/world/DB_Era.h"
#include "events/ui/UIPopUpFunds.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace {

using Vexa::Game::Managers::WalletManager;
using Vexa::Game::Managers::Funds::FundManager;

// The harness, the shipped database and the log capture are members, so they are built in that
// order before the constructor body creates the managers, and they outlive the destructor body. A
// new member the managers depend on has to follow the same rule.
class Funds : public ::testing::Test {
protected:
    Funds() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        wallet = engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        funds = engine::GameObject::Create("FundManager")->AddComponent<FundManager>();
        // Notes the currency name of each credit the wallet announces, so a test can check how
        // many payments were made and in which order, not just the final balances.
        wallet->ActionBalanceAdd.Subscribe([this](DB_CurrencyBalance* balance, engine::GameObject*, int, bool) {
            credits.push_back(balance->Currency()->name());
        });
    }
    ~Funds() override { engine::Application::SetIsPlaying(false); }

    static DB_FundProgress* Prestige() { return FundManager::GetProgress(eFundType::Prestige); }
    std::int64_t Balance(DB_Currency* currency) const { return wallet->GetBalance(currency)->Amount(); }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    engine::testing::LogCapture log;
    WalletManager* wallet = nullptr;
    FundManager* funds = nullptr;
    std::vector<std::string> credits;
};

TEST_F(Funds, ClaimAllPaysEachCurrencyInOneCreditAndStoresOnlyItsLane) {
    DB_FundProgress* progress = Prestige();
    // Metric 4 reaches the first four tiers. The premium mask "1" marks the 0-based tier 1 as
    // already taken, so a claim of that lane has to skip it and pay the other three.
    progress->SetMetricProgress(4);
    progress->SetIsPremiumActive(true);
    progress->SetClaimedPremiumMask("1");
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    const std::int64_t stones = Balance(DB_Currency::E_GearStone());
    int claimed = 0, changed = 0;
    funds->OnRewardsClaimed.Subscribe([&] { ++claimed; });
    funds->OnProgressChanged.Subscribe([&] { ++changed; });

    // Tiers 1, 3 and 4 (0-based 0, 2, 3): Diamond 60 + 180 + 240, GearStone 40 from tier 4.
    EXPECT_EQ(funds->ClaimAllClaimable(eFundType::Prestige, true), 3);
    // Diamonds come from three tiers yet show up once, because amounts are summed per currency
    // before anything is paid.
    EXPECT_EQ(credits, (std::vector<std::string>{"Diamond", "GearStone"})) << "one credit per currency, in order met";
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 480);
    EXPECT_EQ(Balance(DB_Currency::E_GearStone()), stones + 40);
    // The mask lists 0-based tier indexes joined by commas. The earlier 1 is kept and the new
    // indexes are merged in ascending order.
    EXPECT_EQ(progress->ClaimedPremiumMask(), "0,1,2,3");
    EXPECT_EQ(progress->ClaimedFreeMask(), "") << "the free lane is not written";
    // Each event is raised once for the whole claim, not once per tier.
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(changed, 1);

    // Nothing left in that lane: nothing paid, nothing raised.
    EXPECT_EQ(funds->ClaimAllClaimable(eFundType::Prestige, true), 0);
    EXPECT_EQ(credits.size(), 2u);
    EXPECT_EQ(claimed, 1);

    // The free lane of the same tiers pays its own rewards once.
    EXPECT_EQ(funds->ClaimAllClaimable(eFundType::Prestige, false), 4);
    // The free lane adds 20 + 40 + 60 + 80 = 200 Diamonds to the 480 of the premium lane. Tier 1
    // is included here, since its premium claim says nothing about the free lane.
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 480 + 20 + 40 + 60 + 80);
    EXPECT_EQ(progress->ClaimedFreeMask(), "0,1,2,3");
}

// Takes the conditions one at a time: the feature switch, the era of the raid fund, then the sign
// of the amount. Each refused call must leave the metric at 0.
TEST_F(Funds, RaidWinsCountOnlyWhileFundsAreOnAndTheRaidEraIsReached) {
    funds->AddRaidProgress(1);
    EXPECT_EQ(FundManager::GetMetric(eFundType::Raid), 0) << "switch off";
    funds->EnableFeature();
    EXPECT_TRUE(log.Contains("[Fund] Funds feature enabled"));
    EXPECT_TRUE(DB_FundSettings::GetEntity(std::string_view("Default"))->Enabled());
    funds->AddRaidProgress(1);
    EXPECT_EQ(FundManager::GetMetric(eFundType::Raid), 0) << "the raid fund's era is not reached";
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    // A negative amount is ignored once the fund is open, so wins cannot be taken back through
    // this call.
    funds->AddRaidProgress(-5);
    EXPECT_EQ(FundManager::GetMetric(eFundType::Raid), 0);
    funds->AddRaidProgress(2);
    // Exactly 2: the wins refused earlier were dropped, not kept for later.
    EXPECT_EQ(FundManager::GetMetric(eFundType::Raid), 2);
}

TEST_F(Funds, ADisabledFundItemStillCountsButOpensNothing) {
    DB_FundDefinition* prestige = FundManager::GetDefinition(eFundType::Prestige);
    DB_ShopItem* item = prestige->PremiumShopItem();
    // An assertion that stops the test, since the later checks mean nothing if the item does not
    // belong to a fund.
    ASSERT_TRUE(FundManager::IsFundShopItem(item));
    prestige->SetIsEnabled(false);
    // Belonging to a fund and being able to open it are separate questions: switching the fund off
    // changes only the second answer.
    EXPECT_TRUE(FundManager::IsFundShopItem(item));
    std::string reason;
    EXPECT_FALSE(FundManager::CanActivateFromShopItem(item, reason));
    EXPECT_EQ(reason, "The Prestige fund is not available");
    EXPECT_FALSE(funds->ActivatePremiumFromShopItem(item));
    // Reads the progress row by its name to show that the refused activation left the stored state
    // alone.
    EXPECT_FALSE(DB_FundProgress::GetEntity(std::string_view("Prestige"))->IsPremiumActive());
    EXPECT_TRUE(credits.empty());
}

TEST_F(Funds, InstantRewardsArePaidOnceHoweverOftenThePremiumIsActivated) {
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    funds->ActivatePremium(eFundType::Raid, true);
    EXPECT_TRUE(FundManager::IsPremiumActive(eFundType::Raid));
    EXPECT_TRUE(FundManager::GetProgress(eFundType::Raid)->InstantRewardsGranted());
    // The order matters as well as the content: the ticket is credited before the Diamonds.
    EXPECT_EQ(credits, (std::vector<std::string>{"GiantHuntTicket", "Diamond"}));
    funds->ActivatePremium(eFundType::Raid, true);
    EXPECT_EQ(credits.size(), 2u);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 200);
    // The second activation runs and logs again; only the payment is held back, by the
    // InstantRewardsGranted mark.
    EXPECT_EQ(log.Occurrences("[Fund] Premium activated: Raid"), 2);
}

// Without the Diamond's wallet row the instant rewards wait, unpaid and not marked, with an
// error; the next activation with the row back pays them all.
TEST_F(Funds, InstantRewardsWaitWholeWhileOneOfTheirCurrenciesHasNoWalletRow) {
    // Fetched before its currency is cleared, because the wallet could not find the row by
    // currency afterwards. The same pointer later puts the currency back.
    DB_CurrencyBalance* diamonds = wallet->GetBalance(DB_Currency::E_Diamond());
    const std::int64_t before = diamonds->Amount();
    diamonds->SetCurrency(nullptr);
    funds->ActivatePremium(eFundType::Raid, true);
    EXPECT_TRUE(FundManager::IsPremiumActive(eFundType::Raid)) << "the lane opens all the same";
    EXPECT_FALSE(FundManager::GetProgress(eFundType::Raid)->InstantRewardsGranted());
    // The ticket comes first in the payment order and does have a row, so an empty list shows that
    // the whole set is checked before the first credit.
    EXPECT_TRUE(credits.empty()) << "the ticket is not paid without the Diamonds";
    EXPECT_TRUE(log.ErrorMentions("[Fund] No wallet row for Diamond"));

    diamonds->SetCurrency(DB_Currency::E_Diamond());
    funds->ActivatePremium(eFundType::Raid, true);
    EXPECT_TRUE(FundManager::GetProgress(eFundType::Raid)->InstantRewardsGranted());
    EXPECT_EQ(credits, (std::vector<std::string>{"GiantHuntTicket", "Diamond"}));
    // Exactly one payment of 200 in total: the failed attempt neither paid a part nor caused a
    // double payment later.
    EXPECT_EQ(diamonds->Amount(), before + 200);
}

TEST_F(Funds, TheRaidLockNamesTheTimelineAndEraOfItsUnlock) {
    using Vexa::Game::UI::Funds::UIPopUpFunds;
    // The two eras lie in different timelines, so the text must take both numbers from the era
    // row: the third era of timeline 2 and the second of timeline 1.
    const std::pair<const char*, const char*> cases[] = {{"Era 3 Orbital", "Unlock At Timeline 2 Era 3"},
                                                         {"Era 2 Bronze", "Unlock At Timeline 1 Era 2"}};
    for (const auto& [era, text] : cases)
        EXPECT_EQ(UIPopUpFunds::FormatRaidUnlockText(DB_Era::GetEntity(std::string_view(era))), text) << era;
    // Without an era there is no lock to describe, and the text is empty rather than half filled.
    EXPECT_EQ(UIPopUpFunds::FormatRaidUnlockText(nullptr), "");
}

}  // namespace
