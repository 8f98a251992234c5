/*
 * Follows a gate from damage to payout. A hit enters through the damage detector, adds to the fill
 * bar's accumulated damage, and raises the health level and value only as the bar catches up over
 * stepped time; a player passing the gate then pays the value out as Water or weapons. The fixture
 * seeds the era's config, gate and curve rows, which must exist before a gate is initialized
 * because the thresholds are built from them. Other tests change the thresholds or value through
 * loop settings, squad power, evolver capacity and gear sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_GateConfig.h"
#include "data/world/DB_GateHealth.h"
#include "data/world/DB_Gates.h"
#include "game/combat/GateHealthCalculator.h"
#include "game/combat/DamageDetector.h"
#include "game/inventory/AnvilManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/track/GateController.h"
#include "game/track/GateGenerator.h"
#include "platform/tabledb/Fields.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/tabledb/Calculators.h"
#include "game/track/tests/TrackFixture.h"
#include "ui/framework/UISlider.h"

using Vexa::Game::Components::Anvil::AnvilManager;
using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Data::Local::DamageData;
using Vexa::Game::Helpers::GateHealthCalculator;

namespace {

class GateTest : public TrackFixture {
protected:
    GateTest() {
        DB_GateConfig::NewEntity([&](DB_GateConfig* r) {
            r->Setname("Era 1");
            r->SetEra(era);
            // Thresholds scale with the squad's power raised to this exponent. At power 1 the
            // factor is 1, so the curves' own running sums apply in most of these tests.
            r->SetExponent(0.5f);
        });
        for (const char* kind : {"WeaponGate", "WaterGate"}) {
            DB_Gates* gate = DB_Gates::NewEntity(era, [&](DB_Gates* r) {
                r->Setname(kind);
                r->SetGateType(LevelObject(kind));
            });
            DB_GateHealth::NewEntity(gate, [&](DB_GateHealth* r) {
                r->Setname(kind);
                // The two kinds have different default curves, so the same damage gives different
                // levels: 39 is level 9 on a water gate but only level 6 on a weapon gate.
                r->SetCurve(GateHealthCalculator::GetDefaultCurve(std::string(kind) == "WaterGate"));
            });
        }
    }

    // Builds the gate inactive, wires its parts, activates it and only then initializes it with
    // its kind and start value. Without the bar the slider field stays null, which sends damage
    // down the direct path. The threshold text is left unset; a test that needs it adds it
    // afterwards.
    GateController* MakeGate(const char* kind, float value, bool withBar = true) {
        engine::GameObject* root = engine::GameObject::Create(kind);
        root->SetActive(false);
        auto* gate = root->AddComponent<GateController>();
        if (withBar) {
            gate->fillBarSlider = engine::GameObject::Create<engine::RectTransform>("Bar", root->transform())
                                      ->AddComponent<Vexa::UI::Core::Components::UISlider>();
        }
        gate->txtValue =
            engine::GameObject::Create<engine::RectTransform>("Value", root->transform())->AddComponent<engine::Text>();
        gate->damageDetector = engine::GameObject::Create("Hit", root->transform())
                                   ->AddComponent<Vexa::Game::Components::Detectors::DamageDetector>();
        root->SetActive(true);
        gate->InitializeGate(LevelObject(kind), value);
        return gate;
    }

    // Goes through the detector instead of calling the gate, so the gate's subscription to it is
    // tested too.
    void Hit(GateController* gate, float damage) {
        DamageData data;
        data.Damage = damage;
        gate->damageDetector->ApplyDamage(data);
    }
};

}  // namespace

TEST_F(GateTest, BulletDamageRaisesTheValueAsTheBarCatchesUp) {
    struct Case {
        const char* kind;
        float damage;
        int level;
        float value;  // start 1, plus one increment per level (capacity level 1)
    };
    // A level is the zero-based index of the highest threshold reached. On the weapon curve 2
    // reaches index 0 and pays nothing, 4 reaches index 1, and 90 reaches index 9, the end of the
    // table. 500 and 49 lie past their tables, where levels go on in virtual segments.
    const std::vector<Case> cases = {
        {"WeaponGate", 2.f, 0, 1.f},     {"WeaponGate", 4.f, 1, 2.f},  {"WeaponGate", 90.f, 9, 10.f},
        {"WeaponGate", 500.f, 21, 22.f}, {"WaterGate", 39.f, 9, 10.f}, {"WaterGate", 49.f, 10, 11.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.damage));
        GateController* gate = MakeGate(c.kind, 1.f);
        Hit(gate, c.damage);
        EXPECT_EQ(gate->CurrentHealthLevel(), 0) << "nothing is paid at the moment of the hit";
        // Long enough for the bar to catch up with the largest hit in the table.
        h.StepSeconds(1.5f);
        EXPECT_EQ(gate->CurrentHealthLevel(), c.level);
        EXPECT_FLOAT_EQ(gate->CurrentValue(), c.value);
        engine::DestroyImmediate(gate->gameObject());
    }
}

// Hits spread over the run: between them the bar rests, and the slider shows each new fill.
TEST_F(GateTest, TheSliderFollowsEveryHitAfterTheBarRested) {
    struct Hit_ {
        float damage;
        int level;
        float min, max, value;
    };
    // Thresholds 2, 4, 7, 10, 16, 25, 37, 52, 70, 90.
    const std::vector<Hit_> hits = {{4.f, 1, 4.f, 7.f, 4.f}, {3.f, 2, 7.f, 10.f, 7.f}, {80.f, 8, 70.f, 90.f, 87.f}};
    GateController* gate = MakeGate("WeaponGate", 1.f);
    auto* slider = gate->fillBarSlider.get();
    for (const Hit_& hit : hits) {
        SCOPED_TRACE(hit.damage);
        Hit(gate, hit.damage);
        h.StepSeconds(3.f);
        // The bar must have come to rest here, otherwise the next hit would not test waking it
        // again.
        EXPECT_TRUE(gate->FillBar().Settled());
        EXPECT_EQ(gate->CurrentHealthLevel(), hit.level);
        EXPECT_FLOAT_EQ(gate->CurrentValue(), 1.f + static_cast<float>(hit.level));
        EXPECT_FLOAT_EQ(slider->minValue(), hit.min);
        EXPECT_FLOAT_EQ(slider->maxValue(), hit.max);
        EXPECT_FLOAT_EQ(slider->value(), hit.value);
    }
}

TEST_F(GateTest, LoopedLevelsRaiseEveryThreshold) {
    // Set before any gate is made, because initializing a gate already scales its thresholds.
    settings->SetIsLevelLooped(true);
    // P = 1: the running sums of the curves become ceil(t (100 + p) / 100); a whole result stays
    // whole (25 raised by 20 percent is 30, not 31).
    struct Case {
        int percent;
        std::vector<float> weapon;  // from 2, 4, 7, 10, 16, 25, 37, 52, 70, 90
        std::vector<float> water;   // from 1, 2, 4, 6, 9, 13, 18, 24, 31, 39
    };
    // At 8 percent, 2 x 1.08 = 2.16 rounds up to 3, while 25 x 1.08 is exactly 27 and stays there.
    const Case cases[] = {
        {8, {3, 5, 8, 11, 18, 27, 40, 57, 76, 98}, {2, 3, 5, 7, 10, 15, 20, 26, 34, 43}},
        {20, {3, 5, 9, 12, 20, 30, 45, 63, 84, 108}, {2, 3, 5, 8, 11, 16, 22, 29, 38, 47}},
        {600, {14, 28, 49, 70, 112, 175, 259, 364, 490, 630}, {7, 14, 28, 42, 63, 91, 126, 168, 217, 273}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        settings->SetLoopThresholdMultiplier(c.percent);
        for (const bool water : {false, true}) {
            GateController* looped = MakeGate(water ? "WaterGate" : "WeaponGate", 1.f);
            // The second check after the level start also shows that the raise starts again from
            // the plain curve; scaling the scaled values would turn 14 into 98 at 600 percent.
            EXPECT_EQ(looped->FillBar().Effective(), water ? c.water : c.weapon) << (water ? "water" : "weapon");
            // A level start rebuilds the thresholds and scales them the same way.
            Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
            EXPECT_EQ(looped->FillBar().Effective(), water ? c.water : c.weapon) << (water ? "water" : "weapon");
            engine::DestroyImmediate(looped->gameObject());
        }
    }
    settings->SetLoopThresholdMultiplier(50);
    GateController* gate = MakeGate("WeaponGate", 1.f);
    const std::vector<float> expected = {3, 6, 11, 15, 24, 38, 56, 78, 105, 135};
    EXPECT_EQ(gate->FillBar().Effective(), expected);
    // Total damage 5 would be level 1 on the plain curve (threshold 4), but the looped threshold
    // is 6. The next point of damage reaches it exactly, and reaching is enough.
    Hit(gate, 5.f);
    h.StepSeconds(1.5f);
    EXPECT_EQ(gate->CurrentHealthLevel(), 0);
    Hit(gate, 1.f);
    h.StepSeconds(1.5f);
    EXPECT_EQ(gate->CurrentHealthLevel(), 1);
}

TEST_F(GateTest, AWaterGateShowsOnlyItsLatestCapacityAfterTheDelayUnlessPassed) {
    // Sends the same event that a capacity rise in the run would, with the new level in the
    // payload.
    auto capacity = [](int level) {
        Vexa::Core::EventPayload payload;
        payload["capacity"] = level;
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnEvolverCapacityUpdate(), payload);
    };
    GateController* gate = MakeGate("WaterGate", 1.f);
    gate->txtThreshold =
        engine::GameObject::Create<engine::RectTransform>("Threshold", gate->transform())->AddComponent<engine::Text>();
    capacity(2);
    h.StepSeconds(0.3f);
    capacity(3);
    // The level itself changes at once; only the look waits.
    EXPECT_EQ(gate->CurrentCapacityLevel(), 3);
    // 0.5 s after the second rise is 0.8 s after the first. A wait still counted from the first
    // rise would have ended by now and shown the new text, so this proves that each rise restarts
    // the delay.
    h.StepSeconds(0.5f);
    EXPECT_NE(gate->txtThreshold->text(), "+3") << "shown 0.7 s after the latest rise";
    EXPECT_TRUE(gate->HasPendingWaterGateVisualRefresh());
    // 0.8 s after the latest rise, past the 0.7 s delay.
    h.StepSeconds(0.3f);
    EXPECT_EQ(gate->txtThreshold->text(), "+3");
    EXPECT_FALSE(gate->HasPendingWaterGateVisualRefresh());

    capacity(4);
    h.StepSeconds(0.3f);
    // Passed 0.3 s into the wait. The following second goes well beyond the delay, so an update
    // that was still pending would show.
    gate->OnPlayerInteraction();
    h.StepSeconds(1.f);
    EXPECT_EQ(gate->txtThreshold->text(), "+3") << "a gate passed during the wait keeps its look";
}

TEST_F(GateTest, WaterGatePaysTheTruncatedValueOnce) {
    struct Case {
        float value;
        std::int64_t water;
    };
    for (const Case& c : std::vector<Case>{{7.9f, 7}, {0.6f, 0}, {12.f, 12}}) {
        SCOPED_TRACE(c.value);
        // The balance is cleared for each case, so the expected amount is this gate's payment
        // alone.
        DB_CurrencyBalance::GetEntity("Water")->SetAmount(0);
        // -1 means that no balance change was announced. A value of 0.6 truncates to 0, and then
        // the wallet must stay silent instead of announcing a zero payment.
        int particles = -1;
        auto sub = wallet->ActionBalanceAdd.Subscribe([&](auto*, auto*, int n, bool) { particles = n; });
        GateController* gate = MakeGate("WaterGate", c.value);
        gate->OnPlayerInteraction();
        gate->OnPlayerInteraction();  // a second troop changes nothing
        EXPECT_EQ(Balance("Water"), c.water);
        // The particle count does not follow the amount: 7 and 12 Water both show 5.
        EXPECT_EQ(particles, c.water > 0 ? 5 : -1);
        EXPECT_TRUE(gate->IsPlayerPassed());
        // The handler refers to a local variable of this loop pass, so it has to be removed before
        // the pass ends.
        wallet->ActionBalanceAdd.Unsubscribe(sub);
        engine::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(GateTest, WeaponGateGrantsTheValueRoundedHalfToEven) {
    // Registered by name for this test and removed at its end, so that other tests do not pick it
    // up.
    tabledb::Calculators::Register("Vexa.Game.Components.Anvil.CalculatedCurrentAnvilLevel",
                                   &Vexa::Game::Components::Anvil::CalculatedCurrentAnvilLevel::Get);
    DB_Weapons* pistol = DB_Weapons::NewEntity([](DB_Weapons* r) { r->Setname("Pistol"); });
    // The anvil row ties the era to a weapon, which gives the gate something to craft.
    DB_Anvil::NewEntity(era, [&](DB_Anvil* r) {
        r->Setname("Pistol");
        r->SetWeapon(pistol);
    });
    auto* anvil = engine::GameObject::Create("Anvil")->AddComponent<AnvilManager>();
    int granted = -1;
    anvil->ActionItemsCrafted.Subscribe([&](bool temporary, const std::vector<DB_Weapons*>& weapons) {
        EXPECT_TRUE(temporary);
        granted = static_cast<int>(weapons.size());
    });
    struct Case {
        float value;
        int weapons;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give
    // 3 for the first. 0.4 rounds to 0, and then no crafting is announced, so the count stays at
    // -1.
    for (const Case& c : std::vector<Case>{{2.5f, 2}, {3.5f, 4}, {0.4f, -1}}) {
        SCOPED_TRACE(c.value);
        granted = -1;
        GateController* gate = MakeGate("WeaponGate", c.value);
        gate->OnPlayerInteraction();
        EXPECT_EQ(granted, c.weapons);
        engine::DestroyImmediate(gate->gameObject());
    }
    tabledb::Calculators::Unregister("Vexa.Game.Components.Anvil.CalculatedCurrentAnvilLevel");
}

TEST_F(GateTest, APassedGateStillCountsDamageButRaisesNothing) {
    GateController* gate = MakeGate("WeaponGate", 1.f);
    gate->OnPlayerInteraction();
    // 90 would be level 9 on an open gate. Here the bar still takes the damage in, but the value
    // was settled when the player passed.
    Hit(gate, 90.f);
    h.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(gate->FillBar().Accumulated(), 90.f);
    EXPECT_EQ(gate->CurrentHealthLevel(), 0);
    EXPECT_FLOAT_EQ(gate->CurrentValue(), 1.f);
}

TEST_F(GateTest, WithoutThresholdsDamageGoesStraightIntoTheValue) {
    GateController* noBar = MakeGate("WeaponGate", 1.f, false);
    // With no bar to catch up, 1 + 3 = 4 is there at once, without stepping any time.
    Hit(noBar, 3.f);
    EXPECT_FLOAT_EQ(noBar->CurrentValue(), 4.f);

    // The progress row is looked up by name, so renaming it hides it.
    progress->Setname("Gone");  // no progress row: no era, nothing set up
    GateController* noEra = MakeGate("WaterGate", 1.f);
    // Without an era the kind is not worked out either, even though the level object is that of a
    // water gate.
    EXPECT_FALSE(noEra->IsWaterGate());
    Hit(noEra, 2.f);
    h.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(noEra->CurrentValue(), 3.f);
}

TEST_F(GateTest, AStartedRunRebuildsTheThresholdsFromTheSquadPower) {
    GateController* gate = MakeGate("WeaponGate", 1.f);
    // The listed thresholds must come through the rebuild unchanged, since the increment affects
    // only the segments after them.
    const std::vector<float> before = gate->FillBar().Modified();
    // A settings change takes effect only with a rebuild, which a level start forces.
    settings->SetGateVirtualSegmentIncrement(5);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
    EXPECT_EQ(gate->FillBar().Modified(), before);
    // Index 9 holds the last listed threshold, 90. The first virtual segment repeats the last
    // step, 90 - 70 = 20, and adds the increment of 5, which gives 115.
    EXPECT_FLOAT_EQ(gate->FillBar().T(10), 90.f + 20.f + 5.f);
}

// The squad's power is the weapon's damage times the capacity level; a strong weapon at a high
// level must not wrap round to a power of 1 and make the gate trivial.
TEST_F(GateTest, AStrongWeaponAtAHighCapacityKeepsItsPower) {
    DB_StatParameters* damage = DB_StatParameters::E_Damage();
    // The stat row is looked up first, so that an existing one is used and not doubled.
    if (!damage) damage = DB_StatParameters::NewEntity([](DB_StatParameters* r) { r->Setname("Damage"); });
    DB_Weapons* weapon = DB_Weapons::NewEntity([](DB_Weapons* r) { r->Setname("Strong"); });
    DB_WeaponStats::NewEntity(weapon, [&](DB_WeaponStats* r) {
        r->SetStat(damage);
        r->SetValue(1e9f);
    });
    // Puts the weapon in the player's inventory, from where its damage enters the squad's power.
    DB_PlayerWeaponInventory::NewEntity([&](DB_PlayerWeaponInventory* r) { r->SetWeapon(weapon); });
    GateController* gate = MakeGate("WaterGate", 1.f);
    // 3 x 1e9 is above the 32-bit signed limit of 2147483647, and 5 x 1e9 is above the unsigned
    // limit of 4294967296, so these levels show any narrowing on the way.
    for (const int level : {1, 2, 3, 5}) {
        SCOPED_TRACE(level);
        Vexa::Core::EventPayload payload;
        payload["capacity"] = level;
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnEvolverCapacityUpdate(), payload);
        const float power = 1e9f * static_cast<float>(level);
        // Stops the test before front() is called on an empty list, which would be undefined
        // behaviour.
        ASSERT_FALSE(gate->FillBar().Modified().empty());
        // The first water threshold is 1, so the modified one is the power factor itself, rounded
        // up: at level 1 the root of 1e9 is about 31622.8, giving 31623.
        EXPECT_FLOAT_EQ(gate->FillBar().Modified().front(), std::ceil(std::pow(power, 0.5f)));
    }
}

TEST_F(GateTest, AGeneratorPlacesTheErasGateOfItsKind) {
    engine::GameObject* templ = engine::GameObject::Create("WeaponGateTemplate");
    // The template stays inactive, so its own controller does not run as a gate in the scene.
    templ->SetActive(false);
    templ->AddComponent<GateController>();
    DB_Gates* weaponRow = DB_Gates::GetEntity(std::string("WeaponGate"));
    DB_Gates::_Prefab()->SetPath(weaponRow->RowIndex(), "Test/WeaponGate");
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [templ](std::string_view path) -> void* {
        return path == "Test/WeaponGate" ? templ : nullptr;
    });

    struct Case {
        const char* kind;
        bool placed;
    };
    // Each failing case lacks something different: the water gate has a row but no prefab path,
    // and the last kind has no gate row at all. Both must leave the generator without a
    // controller.
    for (const Case& c : std::vector<Case>{{"WeaponGate", true}, {"WaterGate", false}, {"Elsewhere", false}}) {
        SCOPED_TRACE(c.kind);
        engine::GameObject* root = engine::GameObject::Create("Generator");
        root->SetActive(false);
        auto* generator = root->AddComponent<Vexa::Game::Components::Gates::GateGenerator>();
        generator->container = engine::GameObject::Create("Container", root->transform())->transform();
        engine::GameObject::Create("Leftover", generator->container.get());
        generator->levelObjectPrefab = LevelObject(c.kind);
        generator->currentValue = 3.f;
        root->SetActive(true);
        h.Step();  // the generator runs on its first frame
        if (c.placed) {
            ASSERT_NE(generator->SpawnedController(), nullptr);
            // The generator must place a copy; handing out the template would let one gate's
            // changes reach the next.
            EXPECT_NE(generator->SpawnedController()->gameObject(), templ);
            EXPECT_FLOAT_EQ(generator->SpawnedController()->CurrentValue(), 3.f);
            EXPECT_EQ(generator->container->childCount(), 1) << "what was under the container is removed";
            // The step after this lets the old gate's removal finish before the children are
            // counted.
            generator->Init();  // a second run replaces the gate
            h.Step();
            EXPECT_EQ(generator->container->childCount(), 1);
        } else {
            EXPECT_EQ(generator->SpawnedController(), nullptr);
        }
        engine::DestroyImmediate(root);
    }
    // The loader is global and holds a pointer to this test's template, so it must not outlive the
    // test.
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr);
}

// A completed Robot set shows 3 more Water on a water gate, an Alien set 2 more weapons on a
// weapon gate, while the bonus is active and the gate not yet passed.
TEST_F(GateTest, TheActiveGearSetsExtraJoinsTheGateBeforeItIsPassed) {
    using Vexa::Game::Managers::GearManager;
    for (eGearSet set : {eGearSet::Robot, eGearSet::Alien}) {
        DB_GearSet::NewEntity([&](DB_GearSet* r) {
            r->Setname(set == eGearSet::Robot ? "Robot Set" : "Alien Set");
            r->SetGearSet(set);
            // One piece completes a set, so a single equip or unequip switches the bonus on or
            // off.
            r->SetRequiredEquippedCount(1);
        });
    }
    auto piece = [](const char* name, eGearSet set) {
        return DB_Gear::NewEntity([&](DB_Gear* r) {
            r->Setname(name);
            r->SetGearSet(set);
            // Both pieces use the same slot, so equipping the second pushes out the first and ends
            // its set.
            r->SetSlotType(eGearSlotType::Boots);
        });
    };
    DB_Gear* robot = piece("Robot Boots", eGearSet::Robot);
    DB_Gear* alien = piece("Alien Boots", eGearSet::Alien);
    GearManager* gear = GearManager::GetOrCreate();
    // Both gates exist before anything is equipped, so the changes below must reach gates that are
    // already placed.
    GateController* water = MakeGate("WaterGate", 10.f);
    GateController* weapons = MakeGate("WeaponGate", 4.f);

    gear->Equip(gear->GrantGear(robot, eGearRarity::Common, 1));
    EXPECT_FLOAT_EQ(water->CurrentValue(), 13.f);
    EXPECT_FLOAT_EQ(weapons->CurrentValue(), 4.f);
    gear->Equip(gear->GrantGear(alien, eGearRarity::Common, 1));  // the same slot: Alien takes the bonus
    // The Robot extra is taken back in full, 13 to 10, while the weapon gate goes from 4 to 6. The
    // extra is kept apart from the base value, so switching sets does not pile up.
    EXPECT_FLOAT_EQ(water->CurrentValue(), 10.f);
    EXPECT_FLOAT_EQ(weapons->CurrentValue(), 6.f);
    GateController* later = MakeGate("WeaponGate", 1.f);
    EXPECT_FLOAT_EQ(later->CurrentValue(), 3.f) << "a gate placed while the bonus is active carries it";

    // Passing comes before unequipping: the open gate then drops from 3 back to 1, but the passed
    // one must stay at 6.
    weapons->OnPlayerInteraction();
    gear->Unequip(eGearSlotType::Boots);
    EXPECT_FLOAT_EQ(weapons->CurrentValue(), 6.f) << "a passed gate keeps what it paid";
    EXPECT_FLOAT_EQ(later->CurrentValue(), 1.f);
}
