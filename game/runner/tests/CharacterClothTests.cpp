/*
 * Checks how CharacterClothManager chooses the outfit a troop wears. The fixture builds a small
 * in-memory database and a troop with three outfits, and counts the change events. The tests then
 * drive the manager by weapon, by merge and by inventory rows, and read back which outfits are
 * active and which index is current. Anvil rows and outfits are created in the same order, so
 * weapon i belongs to outfit i.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/runner/CharacterClothManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"

using Vexa::Game::Components::Characters::CharacterClothManager;

namespace {

// One timeline of two eras; the current (second) era's anvil crafts three weapons, each with
// its outfit; a fourth weapon is not in the anvil list.
class Cloth : public ::testing::Test {
protected:
    Cloth() {
        // The tables have to be registered and the database made current before the NewEntity
        // calls below, which name no database themselves.
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        // The calculated era lives in statics that outlast a fixture; without the reset a value
        // from an earlier test could carry over into this one.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* row) { row->Setname("Timeline 1"); });
        for (const char* name : {"Era 1", "Era 2"})
            eras.push_back(DB_Era::NewEntity([&](DB_Era* row) {
                row->Setname(name);
                row->SetTimeline(timeline);
            }));
        for (const char* name : {"Pistol", "Rifle", "Cannon", "Bow"})
            weapons.push_back(DB_Weapons::NewEntity([&](DB_Weapons* row) { row->Setname(name); }));
        // Pistol, Rifle and Cannon become the anvil entries 0, 1 and 2 of the second era. Bow,
        // weapon 3, stays out and serves as the unknown weapon.
        for (int i = 0; i < 3; ++i)
            DB_Anvil::NewEntity(eras[1], [&](DB_Anvil* row) { row->SetWeapon(weapons[static_cast<size_t>(i)]); });
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* row) {
            row->Setname("Default");
            // The index counts from 0, so 1 selects "Era 2", the era that owns the anvil rows.
            row->SetCurrentEraIndex(1);
        });

        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject* character = engine::GameObject::Create("Troop");
        cloth = character->AddComponent<CharacterClothManager>();
        CharacterClothManager::TimelineClothList timelineList;
        // Era list 0 stays empty and the outfits go into list 1, to match the current era index. A
        // manager that read the wrong era would find no outfit at all.
        timelineList.eraClothLists.resize(2);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* outfit = engine::GameObject::Create("Outfit", character->transform());
            outfits.push_back(outfit);
            timelineList.eraClothLists[1].cloths.emplace_back(outfit);
        }
        cloth->timelineClothLists.push_back(timelineList);
        cloth->onClothChanged.Subscribe([this] { ++changes; });
    }
    // The database is a member and is destroyed after this body, so the global pointer is cleared
    // first and does not dangle between tests.
    ~Cloth() override { tabledb::Database::SetCurrent(nullptr); }

    std::vector<bool> Active() const {
        std::vector<bool> on;
        for (engine::GameObject* o : outfits) on.push_back(o->activeSelf());
        return on;
    }

    // Members are built in this order and destroyed in reverse, so the harness exists before the
    // database and the game objects of the constructor body and outlives the other members.
    engine::testing::Harness h;
    tabledb::Database db;
    std::vector<DB_Era*> eras;
    std::vector<DB_Weapons*> weapons;
    std::vector<engine::GameObject*> outfits;
    CharacterClothManager* cloth = nullptr;
    int changes = 0;
};

}  // namespace

TEST_F(Cloth, TheLeadWeaponPicksItsOutfitAndOnlyAChangeRaisesTheEvent) {
    cloth->SetClothForWeapon(weapons[1]);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, 0);  // the first outfit never raises
    // The same weapon again is no change, so the count stays at 0. The next call moves from outfit
    // 1 to 2 and raises the first event.
    cloth->SetClothForWeapon(weapons[1]);
    EXPECT_EQ(changes, 0);
    cloth->SetClothForWeapon(weapons[2]);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, 1);

    // A weapon outside the era's anvil list, or none, changes nothing.
    cloth->SetClothForWeapon(weapons[3]);
    cloth->SetClothForWeapon(nullptr);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(cloth->CurrentClothIndex(), 2);

    // After the reset the next outfit counts as a first one again: weapon 0 is put on below
    // without an event, and the count stays at 1.
    cloth->ResetForNewEra();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    cloth->SetClothForWeapon(weapons[0]);
    EXPECT_EQ(changes, 1);
}

// A copy of a live character holds the same outfit lists, pointing at its own outfits, and
// switches only those; the original's listeners stay with the original.
TEST_F(Cloth, ACopyOfTheCharacterSwitchesItsOwnOutfits) {
    cloth->SetClothForWeapon(weapons[1]);
    engine::GameObject* copyObject = engine::Instantiate(cloth->gameObject());
    // The comparison has to come before the copy changes outfits, since the switches below make
    // the two objects differ.
    EXPECT_EQ(engine::testing::CopyDifferences(cloth->gameObject(), copyObject), std::vector<std::string>{});
    auto* copy = copyObject->GetComponent<CharacterClothManager>();
    ASSERT_NE(copy, nullptr);
    std::vector<engine::GameObject*> copiedOutfits;
    for (const auto& outfit : copy->timelineClothLists.at(0).eraClothLists.at(1).cloths) {
        ASSERT_NE(outfit.get(), nullptr);
        // The parent check shows that the refs were moved to the copy's own children; refs still
        // pointing at the original's outfits would have the original troop as parent.
        EXPECT_EQ(outfit->transform()->parent(), copyObject->transform());
        copiedOutfits.push_back(outfit.get());
    }
    ASSERT_EQ(copiedOutfits.size(), 3u);

    // Two calls are made so that the second, from outfit 2 to 0, is certainly a change. If the
    // copy had kept the original's listener, the count would no longer be 0.
    copy->SetClothForWeapon(weapons[2]);
    copy->SetClothForWeapon(weapons[0]);
    EXPECT_TRUE(copiedOutfits[0]->activeSelf());
    EXPECT_FALSE(copiedOutfits[1]->activeSelf());
    EXPECT_FALSE(copiedOutfits[2]->activeSelf());
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, 0);
}

TEST_F(Cloth, MergesOfTheLeadSlotChangeTheOutfitAfterAShortWait) {
    DB_PlayerWeaponInventory* slots[3];
    // The rows are created in order, which makes slots[0] the first row and therefore the lead
    // slot.
    for (auto& slot : slots) slot = DB_PlayerWeaponInventory::NewEntity();
    cloth->SetClothForWeapon(weapons[0]);

    cloth->OnWeaponsMergedPermanent(weapons[0], weapons[1], 3, {slots[1], slots[2]});
    // Half a second is longer than the wait after a merge, so an outfit change would have shown by
    // now.
    h.StepSeconds(0.5f);
    EXPECT_EQ(cloth->CurrentClothIndex(), 0);  // the lead slot was not merged

    cloth->OnWeaponsMergedPermanent(weapons[0], weapons[1], 3, {slots[0], slots[1], slots[2]});
    // The change is still pending at 0.1 s and done at 0.3 s, so the checks leave the exact delay
    // open between these two times.
    h.StepSeconds(0.1f);
    EXPECT_EQ(cloth->CurrentClothIndex(), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(cloth->CurrentClothIndex(), 1);

    // A braced list is evaluated from left to right, so temp[0] is surely the first temporary row.
    DB_PlayerWeaponInventoryTemporary* temp[2] = {DB_PlayerWeaponInventoryTemporary::NewEntity(),
                                                  DB_PlayerWeaponInventoryTemporary::NewEntity()};
    cloth->OnWeaponsMergedTemporary(weapons[1], weapons[2], 3, {temp[1], temp[0]});  // first merged slot is not row 0
    h.StepSeconds(0.5f);
    EXPECT_EQ(cloth->CurrentClothIndex(), 1);
    // The same two rows as before in the other order: the position of the lead row in the list
    // decides, not merely its presence.
    cloth->OnWeaponsMergedTemporary(weapons[1], weapons[2], 3, {temp[0], temp[1]});
    h.StepSeconds(0.5f);
    EXPECT_EQ(cloth->CurrentClothIndex(), 2);
}

TEST_F(Cloth, TheOutfitFollowsTheEquippedWeaponWhenGearAllowsIt) {
    // Without inventories the era's first anvil weapon is worn.
    cloth->SyncClothWithGearLoadout();
    EXPECT_EQ(cloth->CurrentClothIndex(), 0);
    // One permanent row holding Cannon is enough to move the outfit from the default 0 to 2.
    DB_PlayerWeaponInventory::NewEntity([&](DB_PlayerWeaponInventory* row) { row->SetWeapon(weapons[2]); });
    cloth->SyncClothWithGearLoadout();
    EXPECT_EQ(cloth->CurrentClothIndex(), 2);
    // The permanent row still holds Cannon, yet the outfit becomes 1: a temporary row takes
    // precedence over a permanent one.
    DB_PlayerWeaponInventoryTemporary::NewEntity(
        [&](DB_PlayerWeaponInventoryTemporary* row) { row->SetWeapon(weapons[1]); });
    cloth->SyncClothWithGearLoadout();
    EXPECT_EQ(cloth->CurrentClothIndex(), 1);

    // Hiding the outfits keeps the current index at 1, so the index alone does not tell whether an
    // outfit is visible.
    cloth->DisableAllEraCloths();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(cloth->CurrentClothIndex(), 1);
}
