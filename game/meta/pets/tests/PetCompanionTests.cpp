// The pet's follow with its sideways clamp, its fire-loop pace, and the anchor's reaction to
// cleaning zones and the rail landing, on a pet built as the level scene builds it.
#include <gtest/gtest.h>

#include "data/skills/DB_PetSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/meta/pets/PetManager.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Components::Pet::PetController;
using Vexa::Game::Components::Pet::PetMovement;
using Vexa::Game::Components::Pet::PetShootController;
using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::Managers::PetManager;

// Builds the pet with its manager, anchor and spawn point but without animation players or a
// squad. The harness is declared before the database and both come before the constructor's body,
// so they are ready when objects are created and go away last.
class PetCompanionTest : public ::testing::Test {
protected:
    PetCompanionTest() {
        engine::Debug::SetEchoToStderr(false);
        // Has to come before the pet is activated, because PetController::OnEnable subscribes to
        // nothing outside play mode.
        engine::Application::SetIsPlaying(true);
        manager = engine::GameObject::Create("PetManager")->AddComponent<PetManager>();
        for (const char* path : {"Prefabs/Pets/pet_drone", "Prefabs/Pets/pet_dragon"})
            engine::Resources::RegisterFactory<engine::GameObject>(path, [path] {
                // Stands in for a loaded prefab: an inactive object, so the template itself does
                // not act in the scene.
                engine::GameObject* model = engine::GameObject::Create(path);
                model->SetActive(false);
                // The pointer shares an empty owner, so it never deletes the model; the object's
                // lifetime is left to the engine.
                return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, model);
            });
        engine::GameObject* object = engine::GameObject::Create("Pet");
        // Kept inactive while it is put together, so that Awake finds the children and the sibling
        // components when the object is switched on at the end.
        object->SetActive(false);
        container = engine::GameObject::Create("Container", object->transform())->transform();
        engine::GameObject::Create("BulletSpawnPoint", object->transform());
        movement = object->AddComponent<PetMovement>();
        shooter = object->AddComponent<PetShootController>();
        pet = object->AddComponent<PetController>();
        object->SetActive(true);
    }
    // The pet leaves the squad's static notifications before the engine is reset.
    ~PetCompanionTest() override {
        // Destroyed at once and not at the end of a frame, since no further frame runs here.
        engine::DestroyImmediate(pet->gameObject());
        engine::Application::SetIsPlaying(false);
    }

    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    PetManager* manager = nullptr;
    engine::Transform* container = nullptr;
    PetMovement* movement = nullptr;
    PetShootController* shooter = nullptr;
    PetController* pet = nullptr;
};

// A fire rate in shots per second and the wait expected for it.
struct PaceCase {
    float rate, seconds;
};

TEST_F(PetCompanionTest, TheFireLoopWaitsTenSecondsBelowATenthAndFiresAtMostTenTimesASecond) {
    // Covers both sides of each limit: 0.1 is the slowest rate that is still followed, at 1 / 0.1
    // = 10 s, and 20 is held to 10 shots per second, so 0.1 s.
    const PaceCase cases[] = {{0.05f, 10.f}, {0.f, 10.f}, {0.1f, 10.f}, {4.f, 0.25f}, {20.f, 0.1f}, {10.f, 0.1f}};
    for (const PaceCase& c : cases) EXPECT_FLOAT_EQ(PetShootController::GetShotInterval(c.rate), c.seconds) << c.rate;
    shooter->Initialize(DB_PetSettings::GetEntity(std::string_view("5DayPet")));
    EXPECT_FLOAT_EQ(shooter->GetFireRate(), 2.f) << "no game-speed buff or skill: the row's rate";
}

// The squad's X and the height that the pet should gain there.
struct FollowCase {
    float targetX, wantShiftY;
};

// With the squad at 9 the pet would stand at 8, which is 3 past the edge, and 3 x 0.2 gives the
// expected 0.6. At -3 it stands at -4, still inside, so there is no lift.
TEST_F(PetCompanionTest, PastTheSideOfTheTrackThePetRisesInsteadOfLeavingTheRange) {
    // The default offset puts the pet 1 to the left, so the range is left at X = 6.
    const FollowCase cases[] = {{6.f, 0.f}, {7.f, 0.2f}, {9.f, 0.6f}, {-3.f, 0.f}};
    engine::Transform* target = engine::GameObject::Create("Squad")->transform();
    movement->SetFollowTarget(target);
    for (const FollowCase& c : cases) {
        target->SetPosition({c.targetX, 0.f, 10.f});
        // The immediate form sets the lift in full, so no frames have to pass before it is
        // checked.
        const glm::vec3 goal = movement->ComputeFollowGoalWorldPosition(true);
        EXPECT_FLOAT_EQ(movement->smoothExtraLocalY, c.wantShiftY) << c.targetX;
        EXPECT_FLOAT_EQ(goal.y, c.wantShiftY) << c.targetX;
        movement->SnapToFollowOffset();
        EXPECT_LE(movement->transform()->position().x, movement->maxX) << c.targetX;
    }
    // On the left side the excess is positive as well.
    EXPECT_FLOAT_EQ(PetMovement::ComputeWorldXExcess(-6.5f, -5.f, 5.f), 1.5f);
}

// No pet is activated here, so the handlers run with an empty anchor. The checks follow the
// notifications without a step between them, so hiding must not wait for an animation that is not
// there.
TEST_F(PetCompanionTest, TheAnchorHidesInACleaningZoneEvenWithoutAPetAndComesBackAfter) {
    PlayerController::OnEnterCleaningZone.Invoke();
    EXPECT_FALSE(container->gameObject()->activeSelf());
    PlayerController::OnExitCleaningZone.Invoke();
    EXPECT_TRUE(container->gameObject()->activeSelf());
    EXPECT_FALSE(shooter->CanShoot()) << "shooting waits for the squad";
}

TEST_F(PetCompanionTest, ThePetModelFollowsTheEntitlementAndTheAnchorRestoresOnlyAfterAScaleDown) {
    // Without a scale-down before it this call must be ignored; otherwise the anchor would end at
    // 2.
    pet->TweenPetContainerScaleAfterRailLanding(2.f, 0.f, tween::Ease::Linear);
    h.Step(2);
    EXPECT_EQ(container->localScale(), glm::vec3(1.f)) << "no scale-down came first";

    manager->ActivatePet(DB_PetSettings::GetEntity(std::string_view("5DayPet")));
    // Checked without a step in between: the activation notifies the controller, which spawns the
    // model during the call.
    ASSERT_NE(pet->SpawnedPetVisual(), nullptr);
    EXPECT_EQ(pet->SpawnedPetVisual()->transform()->parent(), container);
    EXPECT_EQ(shooter->ActivePetSettings(), DB_PetSettings::GetEntity(std::string_view("5DayPet")));

    manager->ActivatePet(DB_PetSettings::GetEntity(std::string_view("7DayPet")));
    EXPECT_EQ(shooter->ActivePetSettings(), DB_PetSettings::GetEntity(std::string_view("7DayPet")))
        << "the shots take the new row; the model stays";

    pet->TweenPetContainerStickGrowthScaleDown(0.1f, tween::Ease::Linear);
    // Gives the 0.1 s tween time to finish; the restore further down gets the same.
    h.Step(20);
    EXPECT_NEAR(container->localScale().x, 0.f, 1e-4f);
    // The anchor is at 0 by now, so reaching 1.5 shows that the restore multiplies the base scale
    // and not the present one.
    pet->TweenPetContainerScaleAfterRailLanding(1.5f, 0.1f, tween::Ease::Linear);
    h.Step(20);
    EXPECT_NEAR(container->localScale().x, 1.5f, 1e-4f);

    h.Step(1);
    // Moving the clock only makes the entitlement run out; the controller hears of it through the
    // check on the next line.
    engine::Clock::Advance(engine::TimeSpan::FromDays(8));
    manager->CheckAndDeactivateIfExpired();
    // Leaves frames for the destroy sequence to complete before the model is expected to be gone.
    h.Step(2);
    EXPECT_EQ(pet->SpawnedPetVisual(), nullptr) << "gone once the entitlement ended";
}

}  // namespace
