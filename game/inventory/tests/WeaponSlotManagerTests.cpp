/*
 * Checks the slot bar without queueing crafts: the damage label for the equipped weapon, and how
 * reservations and redraws affect the widgets. Each test fills the rows and refreshes the bar
 * before it looks at the widgets.
 */
#include <gtest/gtest.h>

#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponStats.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/inventory/tests/SlotBarFixture.h"

using Perm = DB_PlayerWeaponInventory;
using Vexa::Game::Helpers::RunnerDamageCalculator;

namespace {

struct SlotBar : SlotBarFixture {
    engine::Text* Label() { return bar->currentWeaponDamageText.get(); }

    // Adds a new damage stat row for the weapon; call it before the refresh that updates the
    // label.
    void SetDamage(const std::string& weapon, float value) {
        DB_WeaponStats* stat = DB_WeaponStats::NewEntity(Weapon(weapon));
        stat->SetStat(DB_StatParameters::E_Damage());
        stat->SetValue(value);
    }
};

TEST_F(SlotBar, DamageLabelShowsTheEquippedWeaponsDamage) {
    SetDamage("A", 12.f);
    SetDamage("B", 40.f);
    struct Case {
        std::vector<std::string> slots;
        bool hasWeapon;
    };
    // In the last case slot 1 holds A but the label shows 0, because only the first slot counts as
    // equipped.
    const Case cases[] = {{{"A"}, true}, {{"B", "A"}, true}, {{"", "A"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots.size());
        Fill<Perm>(c.slots);
        bar->RefreshAllSlots();
        const int damage = RunnerDamageCalculator::GetEquippedWeaponDamage(false);
        if (c.hasWeapon) {
            // The stat value is a lower bound only; the label must match the calculator's result
            // exactly.
            EXPECT_GE(damage, c.slots.front() == "A" ? 12 : 40);
            EXPECT_EQ(Label()->text(), std::to_string(damage));
        } else {
            EXPECT_EQ(Label()->text(), "0");
        }
    }
}

TEST_F(SlotBar, ReservedSlotIsTakenUntilTheBarIsRebound) {
    Fill<Perm>({"A", "", "B"});
    bar->RefreshAllSlots();
    EXPECT_EQ(bar->GetFirstEmptySlot(), Widget(1));
    Widget(1)->ReserveSlot();
    EXPECT_EQ(bar->GetFirstEmptySlot(), Widget(3));
    bar->RefreshAllSlots();
    EXPECT_EQ(bar->GetFirstEmptySlot(), Widget(1));
    // Redrawing an unchanged slot keeps its icon object.
    engine::GameObject* icon = IconIn(0);
    Widget(0)->RefreshDisplay();
    EXPECT_EQ(IconIn(0), icon);
}

}  // namespace
