// The shipped live-ops rows load cleanly and give each manager the rows it looks up: the giant
// hunt with its tiers, one enabled card per type with its configuration, and the single rows
// and premium items of the passes and funds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassProgress.h"
#include "data/events/DB_EventPassSettings.h"
#include "data/events/DB_EventPassTier.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundProgress.h"
#include "data/events/DB_FundSettings.h"
#include "data/events/DB_FundTier.h"
#include "data/events/DB_GameEvent.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardDiamondConfig.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "data/events/DB_PremiumCardEventOverride.h"
#include "data/events/DB_PremiumCardPrestigeConfig.h"
#include "data/events/DB_PremiumCardRaidConfig.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/events/DB_TarvexPassProgress.h"
#include "data/events/DB_TarvexPassSettings.h"
#include "data/events/DB_TarvexPassTier.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/shop/DB_ShopItem.h"
#include "game/testing/TableTestKit.h"
#include "platform/tabledb/Field.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// GoogleTest builds a new fixture for each test, and with it a new Shipped, so no test relies on
// another having run first.
struct EventsContent : ::testing::Test {
    Testing::Shipped shipped;
};

TEST_F(EventsContent, LoadsWithoutProblems) {
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // problems themselves. Tables are picked by name, so a new one has to be added here. For some,
    // such as FundInstantReward and PremiumCardRaidIncomeBonus, this is the only check in these
    // tests.
    EXPECT_EQ(shipped.ProblemsIn({"GameEvent",
                                  "EventProperty",
                                  "EventReward",
                                  "PremiumCard",
                                  "PremiumCardPrestigeConfig",
                                  "PremiumCardDiamondConfig",
                                  "PremiumCardEnergyConfig",
                                  "PremiumCardRaidConfig",
                                  "PremiumCardRaidIncomeBonus",
                                  "PremiumCardEventOverride",
                                  "EventPassSettings",
                                  "EventPassDefinition",
                                  "EventPassTier",
                                  "EventPassProgress",
                                  "FundSettings",
                                  "FundDefinition",
                                  "FundTier",
                                  "FundInstantReward",
                                  "FundProgress",
                                  "FundPremiumReward",
                                  "TarvexPassSettings",
                                  "TarvexPassDefinition",
                                  "TarvexPassTier",
                                  "TarvexPassPremiumReward",
                                  "TarvexPassProgress"}),
              std::vector<std::string>{});
}

TEST_F(EventsContent, GiantHuntCanBeEnteredAndPays) {
    const DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(hunt->EventType(), eGameEventType::GiantHunt);
    EXPECT_TRUE(hunt->IsEnabled());
    ASSERT_NE(hunt->TicketCurrency(), nullptr);
    // The shipped row starts at level 0. ManagersWriteByFieldNameIntoTheTypedFields shows the same
    // field being overwritten at run time.
    EXPECT_EQ(hunt->EventLevelIndex(), 0);
    EXPECT_GT(hunt->TicketRewardedDailyLimit(), 0);
    // The ticket maximum comes from the regeneration of the ticket currency.
    EXPECT_NE(DB_CurrencyRegeneration::FindEntity([hunt](DB_CurrencyRegeneration* r) {
                  // A regeneration row may have no balance, so that is tested before its currency
                  // is read. Currencies are compared as row pointers, which means the ticket
                  // currency must be the very same row.
                  return r->Balance() != nullptr && r->Balance()->Currency() == hunt->TicketCurrency();
              }),
              nullptr);
    const auto tiers = hunt->EventProperty();
    // Two tiers are the least for which the comparison of neighbours below runs at all.
    ASSERT_GE(tiers.size(), 2u);
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // Every tier has to ship with -1 here. The next test writes a positive figure over it
        // through the field object.
        EXPECT_EQ(tiers[i]->CalculatedBaseHP(), -1) << tiers[i]->name();
        // A sum above zero means at least one of the three multipliers is positive, so a tier may
        // leave the others at zero.
        EXPECT_GT(tiers[i]->Giant1HPMultiplier() + tiers[i]->Giant2HPMultiplier() + tiers[i]->Giant3HPMultiplier(),
                  0.0f);
        EXPECT_FALSE(tiers[i]->EventReward().empty()) << tiers[i]->name();
        // The first tier has no predecessor. From the second on, the required damage may stay
        // equal but not drop: 100, 100, 250 would pass and 100, 90 would not.
        if (i > 0) {
            EXPECT_GE(tiers[i]->MinRequiredDamage(), tiers[i - 1]->MinRequiredDamage());
        }
    }
}

TEST_F(EventsContent, ManagersWriteByFieldNameIntoTheTypedFields) {
    DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
    DB_EventProperty* tier = hunt->EventProperty().front();
    // The value goes in through the field object found by name and is read back through the typed
    // getter, so both must work on the same storage. The names are plain strings, so the compiler
    // does not notice a renamed field.
    DB_GameEvent::MetaDefault()->FindFieldByName("EventLevelIndex")->SetValueRaw(*hunt, std::int32_t{4});
    DB_EventProperty::MetaDefault()->FindFieldByName("CalculatedBaseHP")->SetValueRaw(*tier, std::int32_t{1250});
    EXPECT_EQ(hunt->EventLevelIndex(), 4);
    EXPECT_EQ(tier->CalculatedBaseHP(), 1250);
}

TEST_F(EventsContent, EachCardTypeHasOneEnabledCardWithItsConfiguration) {
    for (ePremiumCardType type : {ePremiumCardType::Prestige, ePremiumCardType::Diamond, ePremiumCardType::Energy,
                                  ePremiumCardType::Raid, ePremiumCardType::Blessings}) {
        const auto cards =
            DB_PremiumCard::FindEntities([type](DB_PremiumCard* c) { return c->Enabled() && c->CardType() == type; });
        // Exactly one: a second enabled card of the same type fails just as a missing one does,
        // while disabled cards of that type are ignored. It is an ASSERT because front() needs a
        // card to return.
        ASSERT_EQ(cards.size(), 1u) << static_cast<int>(type);
        const DB_PremiumCard* card = cards.front();
        // MinValue is the earliest possible date, so the end time of a shipped card cannot lie in
        // the future.
        EXPECT_EQ(card->EndTime(), engine::DateTime::MinValue) << card->name();
        EXPECT_GT(card->DurationDays(), 0) << card->name();
        // A shop item can refer to rows of other kinds. The cast gives null for those, and since
        // the card is not null they never match.
        EXPECT_NE(DB_ShopItem::FindEntity(
                      [card](DB_ShopItem* i) { return dynamic_cast<const DB_PremiumCard*>(i->Item()) == card; }),
                  nullptr)
            << card->name() << " is sold nowhere";
    }
    // Takes the first card of a type whether or not it is enabled. The results are used below
    // without a null check, because the loop above has already stopped the test if a type had no
    // card.
    auto first = [](ePremiumCardType type) {
        return DB_PremiumCard::FindEntity([type](DB_PremiumCard* c) { return c->CardType() == type; });
    };
    EXPECT_FALSE(first(ePremiumCardType::Prestige)->PremiumCardPrestigeConfig().empty());
    EXPECT_FALSE(first(ePremiumCardType::Diamond)->PremiumCardDiamondConfig().empty());
    const auto energy = first(ePremiumCardType::Energy)->PremiumCardEnergyConfig();
    ASSERT_FALSE(energy.empty());
    // Zero passes as well as a negative number. Only a positive balance in the shipped row is an
    // error.
    EXPECT_LE(energy.front()->OriginalMaxBalance(), 0);
    const auto raid = first(ePremiumCardType::Raid)->PremiumCardRaidConfig();
    ASSERT_FALSE(raid.empty());
    // Both lists are checked before their first element is read, since front() on an empty list is
    // undefined.
    ASSERT_FALSE(raid.front()->PremiumCardEventOverride().empty());
    EXPECT_EQ(raid.front()->PremiumCardEventOverride().front()->GameEvent(),
              DB_GameEvent::GetEntity(std::string_view("GiantHunt")));
    // Looks for part of the name, so both "Blessing" and "Blessings" would do.
    EXPECT_NE(first(ePremiumCardType::Blessings)->name().find("Bless"), std::string::npos);
}

TEST_F(EventsContent, PassesAndFundsHaveTheirRowsAndPremiumItems) {
    ASSERT_NE(DB_EventPassSettings::E_Default(), nullptr);
    // The event pass ships switched off, yet its definitions and tiers below must still be
    // complete.
    EXPECT_FALSE(DB_EventPassSettings::E_Default()->Enabled());
    EXPECT_GT(DB_EventPassSettings::E_Default()->DurationHours(), 0.0f);
    EXPECT_NE(DB_EventPassProgress::E_Default(), nullptr);
    EXPECT_NE(DB_FundSettings::E_Default(), nullptr);
    EXPECT_NE(DB_TarvexPassSettings::GetEntity(std::string_view("Default")), nullptr);
    EXPECT_NE(DB_TarvexPassProgress::GetEntity(std::string_view("Default")), nullptr);

    Testing::ForEveryRow<DB_EventPassDefinition>([](DB_EventPassDefinition* pass) {
        EXPECT_NE(pass->PremiumShopItem(), nullptr) << pass->name();
        for (const DB_EventPassTier* tier : pass->EventPassTier()) {
            // Currency and amount are judged together for each track, since a currency with an
            // amount of 0 would give nothing. A failure names the tier but not which half was
            // wrong.
            EXPECT_TRUE(tier->FreeCurrency() != nullptr && tier->FreeAmount() > 0) << tier->name();
            EXPECT_TRUE(tier->PremiumCurrency() != nullptr && tier->PremiumAmount() > 0) << tier->name();
        }
    });
    // Each fund type needs an enabled fund with tiers, and a progress row whose name follows from
    // the type.
    for (eFundType type : {eFundType::Prestige, eFundType::Raid}) {
        const DB_FundDefinition* fund = DB_FundDefinition::FindEntity(
            [type](DB_FundDefinition* f) { return f->FundType() == type && f->IsEnabled(); });
        ASSERT_NE(fund, nullptr);
        EXPECT_NE(fund->PremiumShopItem(), nullptr) << fund->name();
        EXPECT_FALSE(fund->FundTier().empty()) << fund->name();
        const char* progressName = type == eFundType::Prestige ? "Prestige" : "Raid";
        const DB_FundProgress* progress = DB_FundProgress::GetEntity(std::string_view(progressName));
        ASSERT_NE(progress, nullptr) << progressName;
        // The progress row must refer to the enabled fund found above. A link to another fund of
        // the same type would fail.
        EXPECT_EQ(progress->Fund(), fund);
    }
    const DB_TarvexPassDefinition* season =
        DB_TarvexPassDefinition::FindEntity([](DB_TarvexPassDefinition* d) { return d->IsEnabled(); });
    ASSERT_NE(season, nullptr);
    EXPECT_NE(season->PremiumShopItem(), nullptr);
    // The season's tiers are gathered by scanning the tier table for rows that point back at it,
    // unlike the fund tiers above, which are read from the fund.
    const auto track =
        DB_TarvexPassTier::FindEntities([season](DB_TarvexPassTier* t) { return t->Definition() == season; });
    EXPECT_GE(track.size(), 10u);
    std::set<int> indices;
    // insert reports false in second when the index is already in the set, so indices 1, 2, 2 fail
    // at the third tier. Gaps and the order of the rows are not checked.
    for (const DB_TarvexPassTier* tier : track) EXPECT_TRUE(indices.insert(tier->TierIndex()).second) << tier->name();
}

}  // namespace
}  // namespace Vexa::Data
