/*
 * Drives two combat contracts through their public calls and counts the events that come out. In
 * the first, a troop's Interact reaches a gate's detector, which takes one troop, switches itself
 * and its colliders off, and reports that troop again on completion. In the second, a shooting
 * switch passes its state to the weapons armed in a squad's points and raises started and stopped
 * events just when the state changes. Fired notifications are limited by frame, so that test has
 * to step the harness between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/ZelvoPlayer.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponInteraction.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/BoxCollider.h"

using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Player::PlayerShooting;
using Vexa::Game::Components::Player::PlayerWeaponSpawner;
using Vexa::Game::Components::Weapons::WeaponController;
using Vexa::Game::Components::Weapons::WeaponInteraction;

namespace {

class Contacts : public CombatFixture {
protected:
    // The collider is added before the interaction component, which hands it out through Col().
    WeaponInteraction* Troop(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::BoxCollider>();
        return object->AddComponent<WeaponInteraction>();
    }
};

}  // namespace

// Accepting a troop and switching off happen inside the same Interact call, so a second troop
// touching the gate in that frame finds the detector closed. The first completion passes the
// stored troop and clears it; the second still raises the event, but with null, which is why the
// subscriber tests its pointer.
TEST_F(Contacts, DetectorAcceptsOnlyTheFirstTroopAndForgetsItOnCompletion) {
    engine::GameObject* gate = engine::GameObject::Create("Gate");
    auto* collider = gate->AddComponent<engine::BoxCollider>();
    auto* detector = gate->AddComponent<PlayerInteractionDetector>();
    detector->colliders.push_back(collider);
    std::vector<std::string> contacts, completions;
    detector->ActionOnInteraction.Subscribe([&](WeaponInteraction* w) { contacts.push_back(w->gameObject()->name()); });
    detector->ActionOnInteractionComplete.Subscribe(
        [&](WeaponInteraction* w) { completions.push_back(w ? w->gameObject()->name() : "none"); });

    WeaponInteraction* first = Troop("First");
    WeaponInteraction* second = Troop("Second");
    first->Interact(detector);
    second->Interact(detector);  // same frame: the detector is already off
    EXPECT_EQ(contacts, (std::vector<std::string>{"First"}));
    EXPECT_FALSE(detector->IsActive());
    EXPECT_FALSE(collider->enabled());
    detector->OnInteractionComplete();
    detector->OnInteractionComplete();
    EXPECT_EQ(completions, (std::vector<std::string>{"First", "none"}));
}

// The troop's own switch is checked before the detector is involved: the detector stays active and
// can still accept another troop. With the switch off, a null detector is tolerated too.
TEST_F(Contacts, ASwitchedOffTroopReportsNothing) {
    engine::GameObject* gate = engine::GameObject::Create("Gate");
    auto* detector = gate->AddComponent<PlayerInteractionDetector>();
    int contacts = 0;
    detector->ActionOnInteraction.Subscribe([&](WeaponInteraction*) { ++contacts; });
    WeaponInteraction* troop = Troop("Troop");
    troop->ToggleInteraction(false);
    EXPECT_FALSE(troop->Col()->enabled());
    troop->Interact(detector);
    troop->Interact(nullptr);
    EXPECT_EQ(contacts, 0);
    EXPECT_TRUE(detector->IsActive());
}

namespace {

// A squad root with its formation and shooting switch, and armed points filled by hand.
class Shooting : public CombatFixture {
protected:
    Shooting() {
        engine::GameObject* root = engine::GameObject::Create("Player");
        squad = root->AddComponent<PlayerWeaponSpawner>();
        shooting = root->AddComponent<PlayerShooting>();
        // The points must exist before Arm can index them.
        squad->GeneratePoints();
        // These events are reached through the class, not through the shooting instance, so the
        // counters are hooked up once here for all the tests of this fixture.
        PlayerShooting::OnShootingStarted().Subscribe([this] { ++started; });
        PlayerShooting::OnShootingStopped().Subscribe([this] { ++stopped; });
        PlayerShooting::OnPlayerFiredFromAnimation().Subscribe([this] { ++fired; });
    }
    // Puts a weapon straight into a point, bypassing the spawner's own way of filling it. The
    // index must be within the generated points.
    WeaponController* Arm(int pointIndex) {
        engine::GameObject* object = engine::GameObject::Create("Weapon");
        auto* weapon = object->AddComponent<WeaponController>();
        squad->WeaponPoints()[pointIndex]->weaponController = weapon;
        return weapon;
    }

    PlayerWeaponSpawner* squad = nullptr;
    PlayerShooting* shooting = nullptr;
    int started = 0, stopped = 0, fired = 0;
};

}  // namespace

// Indices 0 and 2 leave point 1 without a weapon, so the switch has to skip gaps. Started and
// stopped count transitions: two starts give 1, a pause followed by a stop gives 1, and a resume
// brings started to 2. The stop before ResetAndStartShooting makes that call a real change again,
// which takes started to 3.
TEST_F(Shooting, OnlyChangesOfStateRaiseTheNotifications) {
    WeaponController* a = Arm(0);
    WeaponController* b = Arm(2);
    shooting->StartShooting();
    shooting->StartShooting();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(a->CanShoot() && b->CanShoot());

    shooting->PauseShooting();
    shooting->StopShooting();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(shooting->IsShooting());
    EXPECT_FALSE(a->CanShoot());

    shooting->ResumeShooting();
    EXPECT_EQ(started, 2);
    shooting->StopShooting();
    // The capture is opened right before the call whose log line is checked; that line counts the
    // two armed points, not all points.
    engine::testing::LogCapture log;
    shooting->ResetAndStartShooting();
    EXPECT_TRUE(log.HasLine("[PlayerShooting] ResetAndStartShooting called. 2 troops now shooting in sync."))
        << "one tag, the count of armed points";
    EXPECT_EQ(started, 3);
    EXPECT_TRUE(shooting->IsShooting());
    EXPECT_TRUE(b->CanShoot());
}

TEST_F(Shooting, TroopsFiringInOneFrameNotifyCompanionsOnce) {
    PlayerShooting::NotifyPlayerFiredFromAnimation();
    PlayerShooting::NotifyPlayerFiredFromAnimation();
    EXPECT_EQ(fired, 1);
    // Stepping moves to a new frame, which lets the next notification through.
    h.Step();
    PlayerShooting::NotifyPlayerFiredFromAnimation();
    EXPECT_EQ(fired, 2);
}

// With no points there is no weapon to switch, yet the state and the event must not depend on
// finding one.
TEST_F(Shooting, EmptySquadStillSetsTheFlag) {
    squad->WeaponPoints().clear();
    shooting->StartShooting();
    EXPECT_TRUE(shooting->IsShooting());
    EXPECT_EQ(started, 1);
}
