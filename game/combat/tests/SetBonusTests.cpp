/*
 * Builds a small squad by hand and checks two visuals on it: the giant look of the lead troop and
 * the barrier of a single troop. The fixture puts the spawner and the king controller on one
 * Player object, and tests fill weapon points from index 0 through Troop. The giant look scales
 * the first troop and hides the others until RestoreVisuals. The barrier is spawned and consumed
 * on its own component, while the level-end hit is asked of the squad through static calls.
 */
#include <gtest/gtest.h>

#include "game/combat/KingSetGiantTroopController.h"
#include "game/combat/PlayerBarrierController.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

using Vexa::Game::Components::Player::KingSetGiantTroopController;
using Vexa::Game::Components::Player::PlayerBarrierController;
using Vexa::Game::Components::Player::PlayerWeaponSpawner;
using Vexa::Game::Components::Weapons::WeaponController;

namespace {

// A squad whose first troops are filled by hand: a character object and a live weapon per point.
class SetBonus : public CombatFixture {
protected:
    SetBonus() {
        engine::GameObject* root = engine::GameObject::Create("Player");
        squad = root->AddComponent<PlayerWeaponSpawner>();
        // Troop writes into the points made here, so they have to exist before a test calls it.
        squad->GeneratePoints();
        king = root->AddComponent<KingSetGiantTroopController>();
    }
    engine::GameObject* Troop(int index) {
        auto& point = squad->WeaponPoints()[index];
        engine::GameObject* character = engine::GameObject::Create("Troop" + std::to_string(index));
        point->character = character;
        // The weapon hangs under the character, which is why the barrier test counts two children
        // on the troop.
        point->weaponController =
            engine::GameObject::Create("Weapon", character->transform())->AddComponent<WeaponController>();
        return character;
    }

    PlayerWeaponSpawner* squad = nullptr;
    KingSetGiantTroopController* king = nullptr;
};

}  // namespace

TEST_F(SetBonus, LeadScaleTakesTheLargestReachedTroopCount) {
    // Counts between or past the steps keep the last step reached: 12 troops still get the 1.55 of
    // 6.
    struct Case {
        int troops;
        float scale;
    } cases[] = {{0, 1.f}, {1, 1.f}, {2, 1.15f}, {4, 1.35f}, {6, 1.55f}, {12, 1.55f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(king->ResolveLeadScaleMultiplier(c.troops), c.scale) << c.troops;
    king->scaleByTroopCount = {{3, 2.f}, {3, 0.f}, {0, 9.f}};  // a later equal count wins; raised to 0.01
    EXPECT_FLOAT_EQ(king->ResolveLeadScaleMultiplier(5), 0.01f);
    // Two troops reach just the entry for zero troops, and its 9 is not used: the result stays 1.
    EXPECT_FLOAT_EQ(king->ResolveLeadScaleMultiplier(2), 1.f);
}

TEST_F(SetBonus, GiantLookScalesTheLeadHidesTheRestAndRestores) {
    std::vector<engine::GameObject*> troops;
    for (int i = 0; i < 4; ++i) troops.push_back(Troop(i));
    // A start scale other than 1 shows that the factor multiplies the troop's own scale and that
    // the restore returns to 2, not to 1.
    troops[0]->transform()->SetLocalScale(glm::vec3(2.f));
    king->ApplyGiantTroopVisual();
    king->ApplyGiantTroopVisual();  // the saved scale is taken once
    // 2 * 1.35 = 2.7. Had the second call taken the scaled value as its base, this would be 3.645.
    EXPECT_EQ(troops[0]->transform()->localScale(), glm::vec3(2.f * 1.35f));
    EXPECT_TRUE(troops[0]->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(troops[i]->activeSelf());
    EXPECT_EQ(squad->GetActiveTroopCount(), 4);  // hidden troops still count

    // One hidden troop is gone before the restore, which then has to pass over it and still bring
    // back the others.
    engine::Destroy(troops[3]);
    h.Step();
    king->RestoreVisuals();
    EXPECT_EQ(troops[0]->transform()->localScale(), glm::vec3(2.f));
    // Stops at 3 because troops[3] points to the destroyed object.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(troops[i]->activeSelf());
}

TEST_F(SetBonus, BarrierSpawnsOnceUnderItsAnchorAndIsConsumedOnce) {
    engine::GameObject* troop = Troop(0);
    auto* barrier = troop->AddComponent<PlayerBarrierController>();
    engine::GameObject* look = engine::GameObject::Create("BarrierLook");
    look->SetActive(false);
    barrier->barrierPrefab = look;
    barrier->TrySpawnBarrier();
    barrier->TrySpawnBarrier();
    EXPECT_TRUE(barrier->BarrierSpawned());
    EXPECT_EQ(troop->transform()->childCount(), 2);  // the weapon and one barrier
    EXPECT_TRUE(barrier->TryConsumeBarrierVisual());
    EXPECT_FALSE(barrier->TryConsumeBarrierVisual());
    // Without the Dragon bonus a column hit is never absorbed.
    barrier->TrySpawnBarrier();
    // The barrier was put back just before, so the false comes from the missing bonus and not from
    // a missing barrier. The refusal must leave the barrier standing and the squad's consumed
    // state unset.
    EXPECT_FALSE(PlayerBarrierController::TryHandleSquadLevelEndObstacleHit());
    EXPECT_TRUE(barrier->BarrierSpawned());
    EXPECT_FALSE(PlayerBarrierController::SquadBarrierConsumed());
}
