/*
 * Drives PlayerController on a real PlayerMovement and PlayerCameraController and reads the
 * outcome from their speeds, movement flag and camera type. The Player fixture supplies the
 * database, settings row, event manager and wired player that its tests share. Tests call the
 * zone, platform and level handlers directly, in the order a level would, then step the harness
 * where a turn or wait needs time. The last test needs no player, because camera selection is a
 * static function over a plain set of objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_RunnerSettings.h"
#include "data/world/DB_WaterJets.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/camera/CameraBrain.h"
#include "platform/tabledb/Database.h"

using namespace Vexa::Game::Components::Player;
using Vexa::Game::Components::SpeedBoost::SpeedBoostPlatform;
using Camera = PlayerCameraController::eCameraType;

namespace {

// A player root with its container, movement and camera controller; runner settings 10 / 3,
// cleaning 4 / 1.
class Player : public ::testing::Test {
protected:
    // Order matters: the tables are registered and the database made current before a row is
    // created, and the event manager exists before the player's components. The references between
    // components are then assigned by hand.
    Player() {
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        DB_RunnerSettings::NewEntity([](DB_RunnerSettings* row) {
            row->Setname("Default");
            row->SetMoveSpeed(10.f);
            row->SetSlideSpeed(3.f);
            row->SetMoveSpeedOnCleaning(4.f);
            row->SetSlideSpeedOnCleaning(1.f);
        });
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject* root = engine::GameObject::Create("Player");
        movement = root->AddComponent<PlayerMovement>();
        camera = root->AddComponent<PlayerCameraController>();
        player = root->AddComponent<PlayerController>();
        player->container = engine::GameObject::Create("Container", root->transform())->transform();
        player->playerMovement = movement;
        player->cameraController = camera;
    }
    // Members die in reverse order, so db goes before the harness. Clearing the current database
    // first keeps the global pointer from dangling while the harness is torn down.
    ~Player() override { tabledb::Database::SetCurrent(nullptr); }

    // Adding the component to an inactive object holds back its wake-up until the multiplier is
    // set. On an active object it would wake with its default value instead of the one under test.
    SpeedBoostPlatform* Platform(float multiplier) {
        engine::GameObject* go = engine::GameObject::Create("Boost");
        go->SetActive(false);
        auto* platform = go->AddComponent<SpeedBoostPlatform>();
        platform->speedMultiplier = multiplier;
        go->SetActive(true);
        return platform;
    }

    // Declared first so that it is built before and destroyed after everything else in the
    // fixture.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    tabledb::Database db;
    // These pointers own nothing; the components belong to the player's game object.
    PlayerMovement* movement = nullptr;
    PlayerCameraController* camera = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace

// Init places the root at z 1 with the container facing -z and movement locked. The level start
// unlocks movement and changes the camera at once, while the turn to +z plays over time.
TEST_F(Player, TheSquadWaitsBackwardsAndTurnsToRunAtLevelStart) {
    player->Init();
    EXPECT_EQ(player->transform()->position(), glm::vec3(0.f, 0.f, 1.f));
    EXPECT_NEAR(player->container->forward().z, -1.f, 1e-4f);
    EXPECT_FALSE(movement->CanMove());
    EXPECT_EQ(camera->CurrentCameraType(), Camera::LevelStart);

    player->OnLevelStart(nullptr);
    EXPECT_TRUE(movement->CanMove());
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f);
    EXPECT_EQ(camera->CurrentCameraType(), Camera::Runner);
    h.StepSeconds(0.35f);
    EXPECT_NEAR(player->container->forward().z, 1.f, 1e-4f);

    // A zero turn still takes one frame.
    player->Init();
    // The Init before this turns the squad backwards again. Without it the container would already
    // face +z and the check would pass with no turn made.
    player->levelStartRotationDuration = 0.f;
    player->OnLevelStart(nullptr);
    h.Step(2);
    EXPECT_NEAR(player->container->forward().z, 1.f, 1e-4f);
}

// The run speed is the settings' 10 times the largest registered factor: 10 x 1.5 = 15, then 10 x
// 2 = 20. Factors are not multiplied together, which would give 30.
TEST_F(Player, BoostPlatformsTakeTheLargestFactorOnlyOnTheRun) {
    player->OnLevelStart(nullptr);
    SpeedBoostPlatform* slow = Platform(1.5f);
    SpeedBoostPlatform* fast = Platform(2.f);
    player->RegisterActiveSpeedBoostPlatform(slow);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 15.f);
    player->RegisterActiveSpeedBoostPlatform(fast);
    // A platform registered twice counts once, so the single unregister below is enough to fall
    // back to 15.
    player->RegisterActiveSpeedBoostPlatform(fast);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 20.f);  // not 30
    player->UnregisterActiveSpeedBoostPlatform(fast);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 15.f);

    player->EnterCleaningZone();
    // In the cleaning zone the platform is remembered but not applied, so the speed stays at the
    // zone's 4.
    player->RegisterActiveSpeedBoostPlatform(fast);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 4.f);
    player->ExitCleaningZone();
    // The selector area overrides both speeds with 0.5, whatever platforms are active.
    player->SetWaterJetSelectorAreaActive(true);
    player->UnregisterActiveSpeedBoostPlatform(slow);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(movement->SlideSpeed(), 0.5f);
    player->SetWaterJetSelectorAreaActive(false);
    // Only the fast platform is left, registered inside the cleaning zone, so 10 x 2 = 20 shows
    // that the registration outlived both zones.
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 20.f);
}

// A factor of -2 would turn the run backwards, so it is replaced by 1. The helper adds no collider
// either, hence the second message.
TEST_F(Player, ABadPlatformMultiplierIsLoggedAndCountsAsOne) {
    SpeedBoostPlatform* platform = Platform(-2.f);
    EXPECT_FLOAT_EQ(platform->SpeedMultiplier(), 1.f);
    EXPECT_TRUE(log.HasLine("SpeedBoostPlatform: speedMultiplier must be > 0 on Boost. Using 1."));
    EXPECT_TRUE(log.HasLine("SpeedBoostPlatform: No BoxCollider assigned or found on this object."));
}

TEST_F(Player, ZonesSetTheirSpeedsCamerasAndActions) {
    int enteredCleaning = 0, exitedCleaning = 0, enteredRail = 0, exitedRail = 0;
    auto a = PlayerController::OnEnterCleaningZone.Subscribe([&] { ++enteredCleaning; });
    auto b = PlayerController::OnExitCleaningZone.Subscribe([&] { ++exitedCleaning; });
    auto c = PlayerController::OnEnterRailSlideZone.Subscribe([&] { ++enteredRail; });
    auto d = PlayerController::OnExitRailSlideZone.Subscribe([&] { ++exitedRail; });

    // No current era: speeds and camera change, the action is withheld with an error.
    player->EnterCleaningZone();
    EXPECT_TRUE(player->isInCleaningZone);
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 4.f);
    EXPECT_EQ(camera->CurrentCameraType(), Camera::Cleaning);
    EXPECT_EQ(enteredCleaning, 0);
    EXPECT_TRUE(log.HasLine("[PlayerController] PlayerController: Current era is null. Cannot enter cleaning zone."));

    // The exit action is raised even though the enter action was withheld, so listeners can get an
    // exit with no matching enter. The VIP boost stays blocked after the zone until the
    // suppression is cleared explicitly.
    player->ExitCleaningZone();
    EXPECT_FALSE(player->isInCleaningZone);
    EXPECT_TRUE(player->suppressRunnerVIPMovementUntilShootingResumes);
    EXPECT_FALSE(player->IsVipRunnerBoostAllowedForCombat());
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f);
    EXPECT_EQ(exitedCleaning, 1);
    player->ClearRunnerVIPMovementSuppressionAfterCleaning();
    EXPECT_TRUE(player->IsVipRunnerBoostAllowedForCombat());

    // The rail zone uses the cleaning slide speed of 1, not the run's 3. Leaving it brings the run
    // speed back and raises the exit action.
    player->EnterRailSlideZone(false);
    EXPECT_FLOAT_EQ(movement->SlideSpeed(), 1.f);
    EXPECT_EQ(enteredRail, 0);
    player->ExitRailSlideZone();
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f);
    EXPECT_EQ(exitedRail, 1);

    // The actions are static and outlive this test, while the handlers capture local counters by
    // reference. Left subscribed, they would write to dead stack memory when a later test changes
    // zones.
    PlayerController::OnEnterCleaningZone.Unsubscribe(a);
    PlayerController::OnExitCleaningZone.Unsubscribe(b);
    PlayerController::OnEnterRailSlideZone.Unsubscribe(c);
    PlayerController::OnExitRailSlideZone.Unsubscribe(d);
}

// Finishing normally switches to the runner camera, but a level end progress camera already
// showing is left alone. LevelEnd is the contrast case that does get replaced.
TEST_F(Player, TheFinishCameraStaysOnLevelEndProgress) {
    camera->ChangeCamera(Camera::LevelEndProgress);
    player->OnLevelFinish(nullptr);
    EXPECT_EQ(camera->CurrentCameraType(), Camera::LevelEndProgress);
    camera->ChangeCamera(Camera::LevelEnd);
    player->OnLevelFinish(nullptr);
    EXPECT_EQ(camera->CurrentCameraType(), Camera::Runner);
    EXPECT_FALSE(movement->CanMove());
}

TEST_F(Player, TheFirstColumnContactStopsTheSquadAndTellsTheLevelEndOnce) {
    player->OnLevelStart(nullptr);
    player->OnColumnInteraction();
    EXPECT_TRUE(player->isWaitingForFinishAnimation);
    EXPECT_FALSE(movement->CanMove());
    h.StepSeconds(0.3f);
    // The wait lasts longer than 0.3 s and less than 0.6 s. If this second contact restarted it,
    // the flag would still be set at the check 0.3 s later.
    player->OnColumnInteraction();  // ignored while waiting
    h.StepSeconds(0.3f);
    EXPECT_FALSE(player->isWaitingForFinishAnimation);
}

// With 30 the jet costing 40 is out of reach and the two at 20 tie. With 40 the price equals the
// balance, which still counts as affordable. With 4 even the cheapest, at 5, is too much, so the
// result is null and the era's name is logged.
TEST_F(Player, TheAffordableWaterJetWithTheHighestCostIsChosen) {
    DB_Era* era = DB_Era::NewEntity([](DB_Era* row) { row->Setname("Era 1"); });
    const std::int64_t costs[] = {5, 20, 20, 40};
    // Kept in creation order, so an index here matches the same index in costs.
    std::vector<DB_WaterJets*> jets;
    for (std::int64_t cost : costs)
        jets.push_back(DB_WaterJets::NewEntity(era, [&](DB_WaterJets* row) { row->SetWaterCost(cost); }));
    EXPECT_EQ(PlayerController::FindWaterJetByEraAndWaterCurrency(era, 30), jets[1]);  // first of equal costs
    EXPECT_EQ(PlayerController::FindWaterJetByEraAndWaterCurrency(era, 40), jets[3]);
    EXPECT_EQ(PlayerController::FindWaterJetByEraAndWaterCurrency(era, 4), nullptr);
    EXPECT_TRUE(log.HasLine(
        "[PlayerController] PlayerController: No affordable WaterJets found for era Era 1 with water currency 4."));
    EXPECT_EQ(PlayerController::FindWaterJetByEraAndWaterCurrency(nullptr, 4), nullptr);
    EXPECT_TRUE(log.HasLine("[PlayerController] PlayerController: Era is null."));
}

// No pieces leaves height and field of view unboosted while z still sits at -1.5. A count of -1
// gives the same result as 0.
TEST_F(Player, SlidingBoostsFollowThePiecesPickedUp) {
    struct Case {
        int pieces;
        float z, y, fov;
    };
    const Case cases[] = {{5, -1.f, 0.5f, 1.4f}, {0, -1.5f, 0.f, 0.f}, {-1, -1.5f, 0.f, 0.f}};
    for (const Case& c : cases) {
        const auto boosts = camera->BoostsFor(c.pieces);
        EXPECT_NEAR(boosts.followZ, c.z, 1e-5f) << c.pieces;
        EXPECT_NEAR(boosts.followY, c.y, 1e-5f) << c.pieces;
        EXPECT_NEAR(boosts.fov, c.fov, 1e-5f) << c.pieces;
    }
    // Five pieces at 0.2 make 1, and z is still -1 although the field is negative.
    camera->slidingFollowZNudgePerStickPiece = -0.2f;  // still pulls back
    EXPECT_NEAR(camera->BoostsFor(5).followZ, -1.f, 1e-5f);
}

TEST_F(Player, TheFallBlendOverrideRestoresTheSavedBlend) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // The controller is never handed this brain and has to find it through the scene's main
    // camera, so the tag and the Camera component are both set up.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
    engine::CameraBlendDefinition saved;
    saved.style = engine::CameraBlendDefinition::Style::Linear;
    saved.time = 0.7f;
    brain->SetDefaultBlend(saved);

    camera->ApplyStickGrowthEntryMainBrainDefaultBlend();
    // Applying twice must not save the override as if it were the original. If it did, the restore
    // below would give 2 s instead of 0.7 s. Only the time changes; the style stays Linear.
    camera->ApplyStickGrowthEntryMainBrainDefaultBlend();
    EXPECT_FLOAT_EQ(brain->defaultBlend().time, 2.f);
    EXPECT_EQ(brain->defaultBlend().style, engine::CameraBlendDefinition::Style::Linear);
    camera->RestoreStickGrowthMainBrainDefaultBlendIfOverridden();
    EXPECT_FLOAT_EQ(brain->defaultBlend().time, 0.7f);
    // Nothing is overridden any more, so a second restore leaves the blend as it is.
    camera->RestoreStickGrowthMainBrainDefaultBlendIfOverridden();
    EXPECT_FLOAT_EQ(brain->defaultBlend().time, 0.7f);
}

TEST(CameraSelection, EachTypeSwitchesOnItsCamera) {
    engine::testing::Harness h;
    PlayerCameraController::LevelCameras cams{
        engine::GameObject::Create("Runner"),  engine::GameObject::Create("Cleaning"),
        engine::GameObject::Create("Sliding"), engine::GameObject::Create("Start"),
        engine::GameObject::Create("End"),     engine::GameObject::Create("EndProgress")};
    // One digit per camera in the order listed, 1 for active. It dereferences every pointer, so it
    // cannot be used once the sliding camera is null.
    auto on = [&] {
        std::string s;
        for (engine::GameObject* go :
             {cams.runner, cams.cleaning, cams.sliding, cams.levelStart, cams.levelEnd, cams.levelEndProgress})
            s += go->activeSelf() ? '1' : '0';
        return s;
    };
    struct Case {
        Camera type;
        const char* expected;
    };
    const Case cases[] = {{Camera::Runner, "100000"},   {Camera::Cleaning, "010000"},
                          {Camera::Sliding, "001000"},  {Camera::LevelStart, "000100"},
                          {Camera::LevelEnd, "000010"}, {Camera::LevelEndProgress, "000001"}};
    // The cases share one set of objects, so each selection must also switch off the camera left
    // on by the one before.
    for (const Case& c : cases) {
        PlayerCameraController::ApplyCameraSelection(cams, c.type);
        EXPECT_EQ(on(), c.expected);
    }
    // Without a sliding camera the runner camera stays live.
    cams.sliding = nullptr;
    // The last case left only the end progress camera on, so the runner camera has to be switched
    // on here as the stand-by for the sliding one.
    PlayerCameraController::ApplyCameraSelection(cams, Camera::Sliding);
    EXPECT_TRUE(cams.runner->activeSelf());
}
