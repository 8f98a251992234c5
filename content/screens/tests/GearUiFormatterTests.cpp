// The gear screens' texts on the shipped gear tables.
#include <gtest/gtest.h>

#include "data/gear/DB_GearSet.h"
#include "game/testing/GearFixture.h"
#include "ui/pages/gear/GearUiFormatter.h"

namespace {

using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::GearUiFormatter;

// Runs the gear screens' text formatter against the gear tables and compares its strings and boost
// values with literal expectations. One test is a table of single calls, the other grants and
// equips real items through the fixture's manager first, because stat lines and top boosts depend
// on player inventory.
class GearUiFormatterTest : public GearFixture {};

TEST_F(GearUiFormatterTest, NumbersSetTitlesAndHintsReadAsTheScreensShowThem) {
    struct Case {
        std::string got, want;
    };
    // Must come before the table below: the formatter calls run while cases is being initialised,
    // so a later edit of the row would not reach them.
    Vexa::Game::Components::Gear::GearSetConfig::GetSetRow(eGearSet::Titan)->SetDisplayName("");
    // Halves round up: 2.25 reads 2.3% and 12.5 reads +13%, where printf's usual half-to-even
    // rounding would give 2.2 and 12.
    const Case cases[] = {
        {GearUiFormatter::FormatPercent(3.f), "3%"},
        {GearUiFormatter::FormatPercent(2.25f), "2.3%"},
        {GearUiFormatter::FormatBoostPercent(12.5f), "+13%"},
        {GearUiFormatter::FormatBoostPercent(0.f), "+0%"},
        {GearUiFormatter::FormatTroopCount(0.f), ""},
        {GearUiFormatter::FormatTroopCount(2.f), "+2"},
        {GearUiFormatter::FormatRarity(eGearRarity::Legendary), "Legendary"},
        {GearUiFormatter::FormatSetDetailTitle(eGearSet::King), "KING SET: 3 PIECES"},
        {GearUiFormatter::FormatSetDetailTitle(eGearSet::Titan), "TITAN: 6 PIECES"},
        {GearUiFormatter::FormatSetProgress(eGearSet::Dragon, 2), "2/4"},
        {GearUiFormatter::FormatLockedSetBonusText(eGearSet::King), "SET BONUS: Wear 3 of the same set to unlock."},
        {GearUiFormatter::FormatGearName(Gear("King Blade")), "King Blade"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(GearUiFormatterTest, StatLinesAddTheLevelBonusToTheDefaultStatOnlyAndTopBoostsPadWithZeros) {
    const DB_PlayerGearInventory* legendary = Manager()->GrantGear(Gear("King Blade"), eGearRarity::Legendary, 1);
    EXPECT_EQ(GearUiFormatter::BuildStatLines(legendary), (std::vector<std::string>{"Damage: 7%", "Troop Count: +1"}));
    EXPECT_TRUE(GearUiFormatter::BuildStatLines(nullptr).empty());

    // Only the gauntlets are equipped; the blade above was merely granted.
    Manager()->Equip(Manager()->GrantGear(Gear("King Gauntlets"), eGearRarity::Rare, 1));
    const std::vector<float> two = GearUiFormatter::BuildTopBoostValues(2);
    const std::vector<float> five = GearUiFormatter::BuildTopBoostValues(5);
    ASSERT_EQ(two.size(), 2u);
    // Sizes are asserted first so that the indexing below stays in range.
    ASSERT_EQ(five.size(), 5u);
    EXPECT_GT(five[1], 0.f) << "worn gloves raise the fire rate";
    EXPECT_EQ(two[1], five[1]);
    EXPECT_EQ(five[3], 0.f);
    EXPECT_EQ(five[4], 0.f);
    EXPECT_EQ(GearUiFormatter::BuildTopBoostLabels(4).back(), "+0%");
}

}  // namespace
