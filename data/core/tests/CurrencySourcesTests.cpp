// Every currency the shipped content asks as a price can be earned in play: some reward row a
// player reaches grants it, or the run itself pays it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/events/DB_EventPassTier.h"
#include "data/events/DB_EventReward.h"
#include "data/events/DB_FundInstantReward.h"
#include "data/events/DB_FundTier.h"
#include "data/events/DB_GameEvent.h"
#include "data/events/DB_TarvexPassTier.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearSlotLevelStep.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/world/DB_Era.h"
#include "game/testing/TableTestKit.h"

namespace Vexa::Data {
namespace {

using Names = std::set<std::string>;

void Add(Names& names, const DB_Currency* currency) {
    if (currency != nullptr) names.insert(currency->name());
}

// What the shipped rows charge, in currencies a player holds (real money and ads are not held).
Names PriceCurrencies() {
    Names prices;
    DB_AnvilCraftCosts::ForEachEntity([&](DB_AnvilCraftCosts* r) { Add(prices, r->Currency()); });
    DB_IncrementalCostValue::ForEachEntity([&](DB_IncrementalCostValue* r) { Add(prices, r->Currency()); });
    DB_UpgradeCostvalue::ForEachEntity([&](DB_UpgradeCostvalue* r) { Add(prices, r->Currency()); });
    DB_CostTable::ForEachEntity([&](DB_CostTable* r) { Add(prices, r->Currency()); });
    DB_ShopItem::ForEachEntity([&](DB_ShopItem* r) { Add(prices, r->PriceCurrency()); });
    DB_Blessings::ForEachEntity([&](DB_Blessings* r) { Add(prices, r->PriceCurrency()); });
    DB_DoubleRewardSettings::ForEachEntity([&](DB_DoubleRewardSettings* r) { Add(prices, r->PriceCurrency()); });
    DB_GameSpeedBonusSettings::ForEachEntity([&](DB_GameSpeedBonusSettings* r) { Add(prices, r->PriceCurrency()); });
    DB_WeaponBonusSettings::ForEachEntity([&](DB_WeaponBonusSettings* r) { Add(prices, r->PriceCurrency()); });
    DB_GearChest::ForEachEntity([&](DB_GearChest* r) {
        Add(prices, r->KeyCurrency());
        Add(prices, r->FallbackPriceCurrency());
    });
    DB_GearSlotLevelStep::ForEachEntity([&](DB_GearSlotLevelStep* r) { Add(prices, r->Currency()); });
    DB_GameEvent::ForEachEntity([&](DB_GameEvent* r) { Add(prices, r->TicketCurrency()); });
    // The heroes pay in their own currencies, named by the hero rules rather than by a field.
    DB_Hero::ForEachEntity([&](DB_Hero* r) {
        if (r->UnlockHeroCurrencyCost() > 0) Add(prices, DB_Currency::E_HeroUnlock());
        if (r->UnlockGoldCost() > 0) Add(prices, DB_Currency::E_Gold());
    });
    DB_HeroUpgradeNode::ForEachEntity([&](DB_HeroUpgradeNode* r) {
        if (r->CostUpgradeCurrency() > 0) Add(prices, DB_Currency::E_HeroUpgrade());
    });
    DB_HeroPermaSkill::ForEachEntity([&](DB_HeroPermaSkill* r) {
        if (r->CostUpgradeCurrency() > 0) Add(prices, DB_Currency::E_HeroUpgrade());
    });
    DB_TarvexPassTier::ForEachEntity([&](DB_TarvexPassTier* r) {
        if (r->FreeClaimGoldCost() > 0) Add(prices, DB_Currency::E_Gold());
    });
    prices.erase("RealMoney");
    prices.erase("AdWatch");
    return prices;
}

// What a player earns without paying: the free rows of the hunts, passes and funds, the shop's
// items not sold for money, the regenerating balances, and what a run pays on its own (the
// columns' Cash, Diamond and prestige currency, the rails' Gold and the eras' hero upgrade drop).
Names EarnedCurrencies() {
    Names earned;
    DB_EventReward::ForEachEntity([&](DB_EventReward* r) {
        if (r->Amount() > 0) Add(earned, r->Currency());
    });
    DB_EventPassTier::ForEachEntity([&](DB_EventPassTier* r) {
        if (r->FreeAmount() > 0) Add(earned, r->FreeCurrency());
    });
    DB_FundTier::ForEachEntity([&](DB_FundTier* r) {
        if (r->FreeAmount() > 0) Add(earned, r->FreeCurrency());
    });
    DB_FundInstantReward::ForEachEntity([&](DB_FundInstantReward* r) { Add(earned, r->Currency()); });
    DB_TarvexPassTier::ForEachEntity([&](DB_TarvexPassTier* r) {
        if (r->FreeAmount() > 0) Add(earned, r->FreeCurrency());
    });
    DB_ShopItem::ForEachEntity([&](DB_ShopItem* r) {
        if (r->PriceCurrency() != DB_Currency::E_RealMoney() && r->Amount() > 0)
            Add(earned, dynamic_cast<DB_Currency*>(r->Item()));
    });
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* r) {
        if (r->Balance() != nullptr && r->AmountPerCycle() > 0) Add(earned, r->Balance()->Currency());
    });
    for (DB_Currency* run :
         {DB_Currency::E_Cash(), DB_Currency::E_Diamond(), DB_Currency::E_Prestige(), DB_Currency::E_Gold()})
        Add(earned, run);
    DB_Era::ForEachEntity([&](DB_Era* r) {
        if (r->HeroUpgradeDropChance() > 0.f && r->HeroUpgradeDropAmount() > 0)
            Add(earned, DB_Currency::E_HeroUpgrade());
    });
    return earned;
}

TEST(CurrencySources, EveryPriceCurrencyIsEarnedInPlay) {
    Testing::Shipped shipped;
    const Names prices = PriceCurrencies();
    const Names earned = EarnedCurrencies();
    // The list is not empty by accident: the heroes and the chests ask their own currencies.
    for (const char* asked : {"HeroUnlock", "HeroUpgrade", "RareKey", "EpicKey", "Cash", "Diamond"})
        EXPECT_TRUE(prices.count(asked)) << asked << " is no longer asked as a price";
    for (const std::string& price : prices)
        EXPECT_TRUE(earned.count(price)) << price << " is asked as a price but never granted";
}

}  // namespace
}  // namespace Vexa::Data
