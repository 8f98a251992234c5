/*
 * Checks how a rail layout turns a rail index into a tier, width, name and colour, and how the
 * passable calculator turns stick length and water into a number of rails. The fixture makes its
 * own database the current one, and each test adds rarity rows to it. The layout takes its tier
 * spans from those rows, or from its own entries when it has some. The calculator then measures
 * the stick against the widths the layout gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "data/skills/DB_SkillRarity.h"
#include "game/runner/RailLayout.h"
#include "game/runner/RailPassableCalculator.h"
#include "platform/tabledb/Database.h"

using Vexa::Game::Components::RailSlideZones::RailLayout;
using Vexa::Game::Components::RailSlideZones::RailPassableCalculator;
using Vexa::Game::Components::RailSlideZones::StickMeasure;

namespace {

const char* const kRarities[] = {"Base", "Common", "Rare", "Epic", "Legendary"};

// The five rarity rows, tier i coloured (i / 10, 0, 0, 1) and spanning railCounts[i] rails.
class RailRules : public ::testing::Test {
protected:
    RailRules() {
        data::RegisterTables(db);
        // Must come before any row is made: the row calls take no database, so they depend on the
        // current one.
        tabledb::Database::SetCurrent(&db);
    }
    // The body runs before the member db is destroyed, so the current pointer never outlives the
    // database it points to.
    ~RailRules() override { tabledb::Database::SetCurrent(nullptr); }

    // Takes at most five counts, since each index also picks a name from kRarities without a
    // bounds check. Call it once per test, as every call adds new rows.
    void AddRarities(std::vector<int> railCounts = {1, 1, 1, 1, 1}) {
        for (size_t i = 0; i < railCounts.size(); ++i) {
            DB_SkillRarity::NewEntity([&](DB_SkillRarity* row) {
                row->Setname(kRarities[i]);
                // The red channel tells the tiers apart, so a test can read a tier back from a
                // colour: 0.3 is tier 3.
                row->SetColor({static_cast<float>(i) / 10.f, 0.f, 0.f, 1.f});
                row->SetRailCount(railCounts[i]);
            });
        }
    }

    // Editor entries for the five tiers with the given spans and half widths.
    static std::vector<RailLayout::RarityHalfWidthData> Entries(std::vector<int> spans, std::vector<float> halfWidths) {
        std::vector<RailLayout::RarityHalfWidthData> entries;
        for (size_t i = 0; i < spans.size(); ++i) {
            RailLayout::RarityHalfWidthData entry;
            // The cast relies on the Skills values running from 0 in tier order. halfWidths needs
            // at least as many values as spans, because only the length of spans bounds the loop.
            entry.skillName = static_cast<RailLayout::Skills>(i);
            entry.railCount = spans[i];
            entry.halfWidth = halfWidths[i];
            entries.push_back(entry);
        }
        return entries;
    }

    tabledb::Database db;
};

}  // namespace

TEST_F(RailRules, WithoutEntriesEveryRarityRowSpansOneRailAndTheTiersRepeat) {
    AddRarities();
    RailLayout layout;
    EXPECT_EQ(layout.ComputeLoopSpawnRailBudget(), 5);
    // The five rows give a budget of 5, so the larger minimum decides and the layout gets 10
    // rails, two full cycles of the tiers.
    layout.railCount = std::max(layout.minimumRailCount, layout.ComputeLoopSpawnRailBudget());
    EXPECT_EQ(layout.RailCount(), 10);
    std::vector<int> tiers;
    for (int i = 0; i < 10; ++i) tiers.push_back(layout.GetTierForRailIndex(i));
    EXPECT_EQ(tiers, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    // Tiers past the last wrap: 7 mod 5 = 2, the third name.
    EXPECT_EQ(layout.GetTierNameForTier(7), "Rare");
    // A negative tier loses its sign and becomes 3. Wrapping it upwards would give 2 and a red of
    // 0.2.
    EXPECT_FLOAT_EQ(layout.GetColorForTier(-3).r, 0.3f);
    EXPECT_EQ(layout.GetGoldCountPerBarForTierIndex(1), 2);  // the default coin count
}

TEST_F(RailRules, EntriesSetTheSpansOfTheTiers) {
    AddRarities();
    RailLayout layout;
    layout.rarityHalfWidths = Entries({2, 2, 3, 3, 4}, {1.5f, 1.8f, 2.1f, 2.4f, 2.7f});
    // The rows still say one rail each, which would make 5; the entries win with 2 + 2 + 3 + 3 + 4
    // = 14.
    EXPECT_EQ(layout.ComputeLoopSpawnRailBudget(), 14);
    struct Case {
        int rail;
        int tier;
        bool endsTier;
    };
    // The tiers cover rails 0-1, 2-3, 4-6, 7-9 and 10-13. Rail 14 starts the next cycle at tier 0,
    // and a negative rail counts as tier 0 without ending it.
    const Case cases[] = {{0, 0, false}, {1, 0, true},   {2, 1, false}, {6, 2, true},
                          {13, 4, true}, {14, 0, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout.GetTierForRailIndex(c.rail), c.tier) << "rail " << c.rail;
        EXPECT_EQ(layout.IsTierEndRail(c.rail, 20), c.endsTier) << "rail " << c.rail;
    }
    EXPECT_TRUE(layout.IsTierEndRail(9, 10));  // the last built rail always ends its tier
    EXPECT_FALSE(layout.IsTierEndRail(10, 10));
}

TEST_F(RailRules, LinearModeOpensTheBarsEvenlyFromFirstToLastRail) {
    AddRarities();
    RailLayout layout;
    layout.rarityHalfWidths = Entries({1, 1, 1, 1, 1}, {1.5f, 1.8f, 2.1f, 2.4f, 2.7f});
    // The width depends on the built count, as the last rail index is the far end of the
    // interpolation.
    layout.railCount = 10;
    struct Case {
        int rail;
        float halfWidth;
    };
    // Each rail adds (2.7 - 1.5) / 9, so rail 3 has 1.5 + 0.4 = 1.9. Rails outside 0 to 9 take the
    // width of the nearest end.
    const Case cases[] = {{0, 1.5f}, {9, 2.7f}, {3, 1.9f}, {-4, 1.5f}, {25, 2.7f}};
    for (const Case& c : cases) EXPECT_NEAR(layout.GetHalfWidthForRailIndex(c.rail), c.halfWidth, 1e-5f) << c.rail;

    layout.linearFunnelAppliesFactorToMaxEndpoint = true;  // the end closes by 0.88
    EXPECT_NEAR(layout.GetHalfWidthForRailIndex(9), 2.7f * 0.88f, 1e-5f);
}

TEST_F(RailRules, TierBlockModeOpensWithinEachTierAndClosesAtTheLastTier) {
    AddRarities();
    RailLayout layout;
    // Linear mode is the default, so it has to be switched off to get widths per tier.
    layout.linearHalfWidthAlongFullSpawn = false;
    // With two rails a tier, the first has the tier's own width and the second the next tier's.
    // Neighbouring tiers therefore meet without a step: rails 1 and 2 are both 2 wide.
    layout.rarityHalfWidths = Entries({2, 2, 2, 2, 2}, {1.f, 2.f, 3.f, 4.f, 5.f});
    layout.railCount = 10;
    struct Case {
        int rail;
        float halfWidth;
    };
    // Rails 0 and 1: from tier 0's width to tier 1's; rails 8 and 9 close to 5 x 0.88.
    const Case cases[] = {{0, 1.f}, {1, 2.f}, {2, 2.f}, {3, 3.f}, {8, 5.f}, {9, 4.4f}};
    for (const Case& c : cases) EXPECT_NEAR(layout.GetHalfWidthForRailIndex(c.rail), c.halfWidth, 1e-5f) << c.rail;
}

TEST_F(RailRules, NamesAndColoursFallBackWithoutTheRarityTable) {
    AddRarities();
    RailLayout layout;
    // The rows exist here; the flag alone makes the layout ignore them for names and colours.
    layout.useSkillRarityTableColors = false;
    // The fallback name counts from one, so tier index 2 reads "Tier 3".
    EXPECT_EQ(layout.GetTierNameForTier(2), "Tier 3");
    EXPECT_FLOAT_EQ(layout.GetColorForTier(4).g, 0.35f);  // fallback palette, 4 mod 3 = 1
    // An empty palette is the last stage: with nothing to take a remainder by, the single default
    // colour is used.
    layout.railTierColors.clear();
    EXPECT_EQ(layout.GetColorForTier(0), layout.defaultRailColor);
}

TEST_F(RailRules, AngleDrivenSpansFollowTheOpeningAngle) {
    AddRarities();
    RailLayout layout;
    layout.useAngleDrivenRailLayout = true;
    layout.vFormFullOpeningAngleDegrees = 90.f;  // tan(45) = 1: one rail per unit of width
    layout.zSpacing = 0.5f;                      // no template: one rail advances 0.5
    // The spans of 1 have no say in this mode, or the budget would be 5. The first step shows the
    // rounding: 1.2 / 0.5 = 2.4, so 3 rails.
    layout.rarityHalfWidths = Entries({1, 1, 1, 1, 1}, {1.f, 2.2f, 2.5f, 3.7f, 3.7f});
    // Width steps 1.2, 0.3, 1.2, 0, then 3.7 -> 3.256: rails ceil(step / 0.5), at least 1.
    EXPECT_EQ(layout.ComputeLoopSpawnRailBudget(), 3 + 1 + 3 + 1 + 1);
}

TEST_F(RailRules, PassableRailsAreThoseTheStickSpans) {
    AddRarities();
    RailLayout layout;
    // The rail widths compared with the stick are twice these values: 3, 4, 5, 6 and 7.
    layout.rarityHalfWidths = Entries({1, 1, 1, 1, 1}, {1.5f, 2.f, 2.5f, 3.f, 3.5f});
    layout.railCount = 5;
    // Six held pieces of length 0.5 make 3 units. Water adds pieces and the threshold takes units
    // away: (6 + 10) x 0.5 - 2 = 6. The extra 0.0001 lets a rail of exactly that width pass.
    const StickMeasure stick{0.5f, 6};
    struct Case {
        int water;
        float threshold;
        int estimate;
        int guaranteed;
    };
    const Case cases[] = {
        {10, 2.f, 4, 4},  // usable 6.0001: widths 3, 4, 5, 6 fit, 7 does not
        {20, 0.f, 5, 5},  // every rail fits
        {0, 50.f, 0, 1},  // nothing fits; the Base tier is always passable
        {-5, 0.f, 1, 1},  // negative water adds nothing: 3 units span the first rail only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RailPassableCalculator::EstimateDynamicPassableRails(&layout, stick, c.water, c.threshold),
                  c.estimate)
            << c.water;
        EXPECT_EQ(RailPassableCalculator::ResolveGuaranteedPassableRails(&layout, stick, c.water, c.threshold),
                  c.guaranteed)
            << c.water;
    }
    // Without a piece manager: pieces of length 1 and none held.
    EXPECT_EQ(RailPassableCalculator::EstimateDynamicPassableRails(&layout, std::nullopt, 4, 0.f), 2);
    EXPECT_EQ(RailPassableCalculator::EstimateDynamicPassableRails(nullptr, stick, 10, 0.f), 0);
}

TEST_F(RailRules, BaseCountAndTableBudgetComeFromTheRarityRows) {
    // These two run before any row is added, so they pin the results for an empty table: one Base
    // rail, and no generated rails.
    EXPECT_EQ(RailPassableCalculator::GetBaseRarityRailCount(), 1);
    EXPECT_EQ(RailPassableCalculator::GetMaxGeneratedRailCountForLoop(nullptr), 0);

    AddRarities({3, 2, 3, 3, 4});
    EXPECT_EQ(RailPassableCalculator::GetBaseRarityRailCount(), 3);
    // The cycle is 3 + 2 + 3 + 3 + 4 = 15 and the extra is 3 + 2 = 5, so 20 rails in all.
    EXPECT_EQ(RailPassableCalculator::GetMaxGeneratedRailCountForLoop(), 15 + 5);  // a cycle, then Base and Common
}

TEST_F(RailRules, TheSlidePlansForAllRailsUntilTheZoneIsSized) {
    AddRarities({2, 1, 1, 1, 1});
    RailLayout layout;
    layout.railCount = 12;
    struct Case {
        int passable;
        int effective;
    };
    // -1 means the zone has no count yet, so all 12 rails are used. Other values are held between
    // the Base tier's 2 rails and the 12 built: 0 and 1 rise to 2, 30 drops to 12.
    const Case cases[] = {{-1, 12}, {0, 2}, {1, 2}, {7, 7}, {30, 12}};
    for (const Case& c : cases) {
        layout._passableRailCountForGroundSegment = c.passable;
        EXPECT_EQ(RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(&layout), c.effective) << c.passable;
    }
    EXPECT_EQ(RailPassableCalculator::ResolveEffectivePassableRailsForSpeed(nullptr), 0);
}
