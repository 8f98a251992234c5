// A shipped database with a timeline of its own holding one era whose ladder the test builds, the
// player moved onto it, every weapon inventory row emptied, the event bus and the inventory's
// calculators registered.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "game/testing/ShippedDatabase.h"
#include "data/world/DB_Era.h"
#include "game/inventory/IncrementalCalculators.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

class InventoryFixture : public ::testing::Test {
protected:
    InventoryFixture() {
        engine::Application::SetIsPlaying(true);
        Vexa::Game::Components::Player::Progress::RegisterProgressCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        Vexa::Game::RegisterInventoryCalculators();
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        timeline = DB_Timeline::NewEntity();
        era = DB_Era::NewEntity();
        era->Setname("Test Era");
        era->SetTimeline(timeline);
        progress = DB_PlayerProgress::E_Default();
        progress->SetCurrentTimelineIndex(timeline->RowIndex());
        progress->SetCurrentEraIndex(0);
        for (int i = 0; i < DB_PlayerWeaponInventory::CountEntities(); ++i)
            DB_PlayerWeaponInventory::GetEntity(i)->SetWeapon(nullptr);
        for (int i = 0; i < DB_PlayerWeaponInventoryTemporary::CountEntities(); ++i)
            DB_PlayerWeaponInventoryTemporary::GetEntity(i)->SetWeapon(nullptr);
    }
    ~InventoryFixture() override { engine::Application::SetIsPlaying(false); }

    DB_Weapons* Weapon(const std::string& name) {
        if (DB_Weapons* found = DB_Weapons::FindEntity([&](DB_Weapons* w) { return w->name() == "Test " + name; }))
            return found;
        DB_Weapons* weapon = DB_Weapons::NewEntity();
        weapon->Setname("Test " + name);
        return weapon;
    }

    // A rung of the era's ladder offering `crafts` crafts, `crafted` of them done.
    DB_Anvil* Rung(const std::string& weapon, int crafts, int crafted = 0) {
        DB_Anvil* rung = DB_Anvil::NewEntity(era);
        rung->SetWeapon(weapon.empty() ? nullptr : Weapon(weapon));
        for (int i = 0; i < crafts; ++i) DB_AnvilCraftCosts::NewEntity(rung)->SetCost(10 * (i + 1));
        rung->SetCraftedAmount(crafted);
        return rung;
    }

    // Both inventories hold at least `count` rows.
    template <class Row>
    void EnsureRows(int count) {
        while (Row::CountEntities() < count) Row::NewEntity();
    }

    // Slot i holds the named weapon ("" for an empty slot); later rows are emptied.
    template <class Row>
    void Fill(const std::vector<std::string>& slots) {
        EnsureRows<Row>(static_cast<int>(slots.size()));
        for (int i = 0; i < Row::CountEntities(); ++i) {
            const bool inList = i < static_cast<int>(slots.size()) && !slots[static_cast<size_t>(i)].empty();
            Row::GetEntity(i)->SetWeapon(inList ? Weapon(slots[static_cast<size_t>(i)]) : nullptr);
        }
    }

    // Weapon names by slot ("" for empty), the first `count` rows.
    template <class Row>
    std::vector<std::string> Slots(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count && i < Row::CountEntities(); ++i) {
            const DB_Weapons* w = Row::GetEntity(i)->Weapon();
            names.push_back(w == nullptr ? "" : w->name().substr(5));
        }
        return names;
    }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    DB_Timeline* timeline = nullptr;
    DB_Era* era = nullptr;
    DB_PlayerProgress* progress = nullptr;
};
