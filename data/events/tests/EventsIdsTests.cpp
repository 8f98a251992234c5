// The live-ops tables carry the ids the game's content fixes: every reference holder and binder
// names its table's fixed id, the field objects carry their fixed ids, and the season pass
// tables have no binders.
#include <gtest/gtest.h>

#include <string>

#include "data/events/DB_GameEvent.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardPrestigeConfig.h"
#include "data/events/DB_PremiumCardDiamondConfig.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "data/events/DB_PremiumCardRaidConfig.h"
#include "data/events/DB_PremiumCardRaidIncomeBonus.h"
#include "data/events/DB_PremiumCardEventOverride.h"
#include "data/events/DB_EventPassSettings.h"
#include "data/events/DB_EventPassDefinition.h"
#include "data/events/DB_EventPassTier.h"
#include "data/events/DB_EventPassProgress.h"
#include "data/events/DB_FundSettings.h"
#include "data/events/DB_FundDefinition.h"
#include "data/events/DB_FundTier.h"
#include "data/events/DB_FundInstantReward.h"
#include "data/events/DB_FundProgress.h"
#include "data/events/DB_FundPremiumReward.h"
#include "data/events/DB_TarvexPassSettings.h"
#include "data/events/DB_TarvexPassDefinition.h"
#include "data/events/DB_TarvexPassTier.h"
#include "data/events/DB_TarvexPassPremiumReward.h"
#include "data/events/DB_TarvexPassProgress.h"
#include "data/events/MB_GameEvent.h"
#include "data/events/MB_EventProperty.h"
#include "data/events/MB_EventReward.h"
#include "data/events/MB_PremiumCard.h"
#include "data/events/MB_PremiumCardPrestigeConfig.h"
#include "data/events/MB_PremiumCardDiamondConfig.h"
#include "data/events/MB_PremiumCardEnergyConfig.h"
#include "data/events/MB_PremiumCardRaidConfig.h"
#include "data/events/MB_PremiumCardRaidIncomeBonus.h"
#include "data/events/MB_PremiumCardEventOverride.h"
#include "data/events/MB_EventPassSettings.h"
#include "data/events/MB_EventPassDefinition.h"
#include "data/events/MB_EventPassTier.h"
#include "data/events/MB_EventPassProgress.h"
#include "data/events/MB_FundSettings.h"
#include "data/events/MB_FundDefinition.h"
#include "data/events/MB_FundTier.h"
#include "data/events/MB_FundInstantReward.h"
#include "data/events/MB_FundProgress.h"
#include "data/events/MB_FundPremiumReward.h"
#include "data/events/MB_TarvexPassSettings.h"
#include "data/events/MB_TarvexPassDefinition.h"
#include "data/events/MB_TarvexPassTier.h"
#include "data/events/MB_TarvexPassPremiumReward.h"
#include "data/events/MB_TarvexPassProgress.h"
#include "data/shop/tests/TableIdsCheck.h"
#include "game/testing/TableTestKit.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Fields.h"
#include "platform/tabledb/RowId.h"

// Declared in the global namespace because the binder test names them as ::MB_ types, and those
// names must exist even where a header declares no class. Should a header start to define one of
// them, the repeated declaration stays legal and that test fails, as it should.
class MB_TarvexPassSettings;
class MB_TarvexPassDefinition;
class MB_TarvexPassTier;
class MB_TarvexPassPremiumReward;
class MB_TarvexPassProgress;

namespace Vexa::Data {
namespace {

// The generator still writes a header per table; for a table without a binder it declares no class,
// so the names below stay incomplete.
template <typename T>
constexpr bool kDefined = requires {
    sizeof(T);
};

// Turns the written form of an id into a RowId. GoogleTest allows ASSERT only in functions that
// return void, so a malformed string is reported with EXPECT and the function still returns. The
// failure message shows the text that did not parse.
tabledb::RowId Id(const char* hex) {
    tabledb::RowId id;
    EXPECT_TRUE(tabledb::RowId::TryParse(hex, id)) << hex;
    return id;
}

// The expected ids are written out instead of being read from the table classes, because a
// comparison with the class's own value would still pass after both had changed. If a line fails
// after the tables are generated again, the table has lost its fixed id, and changing the text
// here would only hide that.
TEST(EventsIds, ReferenceHoldersNameTheFixedTableIds) {
    // Built before the first check and alive until the test ends. The tests that look at tables or
    // fields start this way, while the one about missing binders asks only about types and needs
    // no tables.
    Testing::Shipped shipped(false);
    VEXA_EXPECT_TABLE_IDS(GameEvent, Id("4bbc0582c2f262173ad87274a015b390"));
    VEXA_EXPECT_TABLE_IDS(EventProperty, Id("4811af9d7c728fafa23baaf1b8efe2af"));
    VEXA_EXPECT_TABLE_IDS(EventReward, Id("434a9bc79d6abd1879ec77e0cd8a17a3"));
    VEXA_EXPECT_TABLE_IDS(PremiumCard, Id("40ab5a655a97be16043957de7b4e8cb2"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardPrestigeConfig, Id("45ae54c3cdc26b4f6759bce9a6b782a4"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardDiamondConfig, Id("47d463a21e90c5e72d16f25664edba94"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardEnergyConfig, Id("4900be70e77cdecef975250e38e5d6ba"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardRaidConfig, Id("449dd08694480b8c80164b2ea58ba0b7"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardRaidIncomeBonus, Id("47855a8df44baee29b0aaeb07758e9b8"));
    VEXA_EXPECT_TABLE_IDS(PremiumCardEventOverride, Id("40afa4bcd1873039ebe9e8fb0af0fe89"));
    VEXA_EXPECT_TABLE_IDS(EventPassSettings, Id("4968d212e5d72bd56440b7a35855168d"));
    VEXA_EXPECT_TABLE_IDS(EventPassDefinition, Id("43871bae73b8411d5264c9b28c0367b9"));
    VEXA_EXPECT_TABLE_IDS(EventPassTier, Id("438d7a58c5b5719bee060028ba94dc92"));
    VEXA_EXPECT_TABLE_IDS(EventPassProgress, Id("4bac6be68fbef958167fed23a37814b6"));
    VEXA_EXPECT_TABLE_IDS(FundSettings, Id("497c6a64a98b7b28aae74aaf152df0b6"));
    VEXA_EXPECT_TABLE_IDS(FundDefinition, Id("4e7fd7b7465ad6876fae6ac677478d84"));
    VEXA_EXPECT_TABLE_IDS(FundTier, Id("4da7a16fc438218589911260e23a8595"));
    VEXA_EXPECT_TABLE_IDS(FundInstantReward, Id("44b0df1a1e4a33056c401061bd5540a1"));
    VEXA_EXPECT_TABLE_IDS(FundProgress, Id("4a498ee008a8770e4c70ae8db4ede7a5"));
    VEXA_EXPECT_TABLE_IDS(FundPremiumReward, Id("43badd59953688df0c5718d7edb1ffa0"));
    // The season pass tables have fixed ids like the others, although they are left out of the
    // binder test below.
    VEXA_EXPECT_TABLE_IDS(TarvexPassSettings, Id("440b0f5f436d5d94abf1ba1d8fb76586"));
    VEXA_EXPECT_TABLE_IDS(TarvexPassDefinition, Id("4f5d4c8442d62cb5fe641acfb888499f"));
    VEXA_EXPECT_TABLE_IDS(TarvexPassTier, Id("4e1ba189050bb2982d94e92123140e9e"));
    VEXA_EXPECT_TABLE_IDS(TarvexPassPremiumReward, Id("49861feb6f378f2d8bbc95f2c94866af"));
    VEXA_EXPECT_TABLE_IDS(TarvexPassProgress, Id("40c8ebc57676bf2c9f1568c896f1e0a0"));
}

// Covers the twenty tables that have a binder class. The five season pass tables are missing on
// purpose, and the next test checks that they have none. A table that gains a binder has to be
// added here, and a season pass table must then also leave the next test.
TEST(EventsIds, BindersAcceptOnlyTheirTable) {
    Testing::Shipped shipped(false);
    VEXA_EXPECT_BINDER(GameEvent);
    VEXA_EXPECT_BINDER(EventProperty);
    VEXA_EXPECT_BINDER(EventReward);
    VEXA_EXPECT_BINDER(PremiumCard);
    VEXA_EXPECT_BINDER(PremiumCardPrestigeConfig);
    VEXA_EXPECT_BINDER(PremiumCardDiamondConfig);
    VEXA_EXPECT_BINDER(PremiumCardEnergyConfig);
    VEXA_EXPECT_BINDER(PremiumCardRaidConfig);
    VEXA_EXPECT_BINDER(PremiumCardRaidIncomeBonus);
    VEXA_EXPECT_BINDER(PremiumCardEventOverride);
    VEXA_EXPECT_BINDER(EventPassSettings);
    VEXA_EXPECT_BINDER(EventPassDefinition);
    VEXA_EXPECT_BINDER(EventPassTier);
    VEXA_EXPECT_BINDER(EventPassProgress);
    VEXA_EXPECT_BINDER(FundSettings);
    VEXA_EXPECT_BINDER(FundDefinition);
    VEXA_EXPECT_BINDER(FundTier);
    VEXA_EXPECT_BINDER(FundInstantReward);
    VEXA_EXPECT_BINDER(FundProgress);
    VEXA_EXPECT_BINDER(FundPremiumReward);
}

TEST(EventsIds, SeasonPassTablesHaveNoBinder) {
    // sizeof is invalid for a type that is declared but not defined, and inside the requires
    // expression that gives false instead of a compile error. The answer means something only
    // because the MB_ headers are included above: without them a binder that does exist would look
    // undefined too, and the check would pass for nothing.
    EXPECT_FALSE(kDefined<::MB_TarvexPassSettings>);
    EXPECT_FALSE(kDefined<::MB_TarvexPassDefinition>);
    EXPECT_FALSE(kDefined<::MB_TarvexPassTier>);
    EXPECT_FALSE(kDefined<::MB_TarvexPassPremiumReward>);
    EXPECT_FALSE(kDefined<::MB_TarvexPassProgress>);
    // The control: MB_FundTier has a real class, so this line fails if kDefined were false for
    // every type.
    EXPECT_TRUE(kDefined<::MB_FundTier>);
}

// Checks a sample of fields, not all of them, with at least one from the settings, definition,
// tier and progress tables of the event pass, the funds and the season pass. It mixes plain values
// such as _Amount with links to other rows, such as _EventPassTier and _FundDefinition. The fields
// of the game event and premium card tables are not in it.
TEST(EventsIds, FieldObjectsCarryTheFixedFieldIds) {
    Testing::Shipped shipped(false);
    // The field accessors are called while this array is being filled, which is why shipped is
    // created first.
    const struct {
        tabledb::Field* field;
        // Kept as text and parsed only in the loop, so it can be printed even when the field
        // pointer is null.
        const char* id;
    } cases[] = {
        {DB_EventPassSettings::_name(), "4577f7cdfc5e532e4e3d4982493750b3"},
        {DB_EventPassDefinition::_TrackerType(), "4b7e5065de8fad67480aaa56edaa76bc"},
        {DB_EventPassDefinition::_PremiumShopItem(), "45b2dbc95dd72251b7b57aa3751d7692"},
        {DB_EventPassDefinition::_EventPassTier(), "42ed0bc30f730d6fe1c701896540baa5"},
        {DB_EventPassTier::_ThresholdIcon(), "44a194439fec807607be2cf2610b0c9c"},
        {DB_EventPassProgress::_ClaimedPremiumMask(), "469afba69978f046710f615b1857d586"},
        {DB_FundSettings::_Enabled(), "49806a197430536d73c04c8460c4dcbc"},
        {DB_FundDefinition::_FundInstantReward(), "476b5e6dcf6581b5edf88be13f9c3e88"},
        {DB_FundTier::_FundDefinition(), "4ab4fb8608ad72341749d46e999917a0"},
        {DB_FundPremiumReward::_Amount(), "4cfdff881e5170a8db899fc6d0487bb2"},
        {DB_FundProgress::_InstantRewardsGranted(), "4e3fc6d87d2f0b19cab6f9cb7e53b590"},
        {DB_TarvexPassSettings::_DurationHours(), "4e28cc4a83d550025c574b0045135392"},
        {DB_TarvexPassDefinition::_UnlockEra(), "4e6c510a518e362d7f5de78340938ba1"},
        {DB_TarvexPassTier::_FreeClaimGoldCost(), "4fb0456b8d045679e8dfa33b1e7e94ad"},
        {DB_TarvexPassPremiumReward::_Tier(), "4ef5dcb4af54e82e50d4463cd8677fae"},
        {DB_TarvexPassProgress::_Xp(), "487faf6c245c033573a62d1e8d4b2a8b"},
    };
    for (const auto& c : cases) {
        // Has to stop the test, because the next check reads through the pointer both for the id
        // and for its message.
        ASSERT_NE(c.field, nullptr) << c.id;
        // Table and field names go into the message because the two ids alone would not tell a
        // reader which of the sixteen rows failed.
        EXPECT_EQ(c.field->Id(), Id(c.id)) << c.field->OwnerTable()->Name() << "." << c.field->Name();
    }
}

}  // namespace
}  // namespace Vexa::Data
