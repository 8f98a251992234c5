// The level scene as the game boots it: the player root with its squad and the scene managers,
// a run started through the level manager and steered through the scripted input driver.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/layouts/LevelLayouts.h"
#include "content/prefabs/PlayerParts.h"
#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_Weapons.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/combat/BulletController.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/combat/PlayerBarrierController.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/sdk/DebugPanel.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "data/skills/DB_PetSettings.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/PoolManager.h"
#include "game/combat/UpgradeManager.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponInteraction.h"
#include "game/finish/SkillManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/PendingTapPlayBonusIndicator.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/level/LevelManager.h"
#include "game/level/RunnerPathController.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/FXManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailSlideController.h"
#include "platform/engine/App.h"
#include "platform/render/animator/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tabledb/Fields.h"

namespace {

using namespace Vexa::Game::Components;
using Vexa::Game::Managers::GameManager;
using LevelManager = RunnerLevel::LevelManager;

class PlayedLevel : public ::testing::Test {
protected:
    PlayedLevel() { Vexa::Testing::InstallShippedGame(); }
    ~PlayedLevel() override { engine::Application::SetIsPlaying(false); }

    // Boots the shipped game to the main menu.
    void Boot() { ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, Vexa::Testing::GameInitialized, 900)); }

    static int ArmedTroops() {
        int armed = 0;
        for (const auto& point : Player::PlayerController::Instance()->GetPlayerWeaponSpawner()->WeaponPoints())
            if (point && point->weaponController && point->characterManager) ++armed;
        return armed;
    }

    // The armed troops whose animator "Speed" is not their weapon's fire rate, with both values.
    static std::vector<std::string> TroopsOffTheirWeaponsBeat(Player::PlayerWeaponSpawner* squad) {
        std::vector<std::string> wrong;
        for (const auto& point : squad->WeaponPoints()) {
            Characters::CharacterManager* troop = point ? point->characterManager.get() : nullptr;
            if (troop == nullptr || !point->weaponController || troop->animator == nullptr) continue;
            const float rate = point->weaponController->GetFireRate();
            if (troop->animator->GetFloat("Speed") != rate)
                wrong.push_back(troop->name() + ": " + std::to_string(troop->animator->GetFloat("Speed")) + " for " +
                                std::to_string(rate));
        }
        return wrong;
    }

    static int ActiveBullets() {
        int active = 0;
        for (auto* bullet : engine::SceneManager::FindObjectsByType<Bullets::BulletController>(false))
            if (bullet->gameObject()->activeInHierarchy()) ++active;
        return active;
    }

    engine::testing::Harness h;
};

TEST_F(PlayedLevel, TheLevelSceneHoldsThePlayerRootAndEveryManagerOnce) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(engine::SceneManager::FindObjectsByType<Player::PlayerController>(true).size(), 1u);
    EXPECT_NE(player->GetPlayerMovement(), nullptr);
    EXPECT_NE(player->CameraController(), nullptr);
    EXPECT_NE(player->GetComponent<Player::PlayerRailSlideController>(), nullptr);
    EXPECT_EQ(player->GetPlayerWeaponSpawner(), player->GetComponent<Player::PlayerWeaponSpawner>());
    EXPECT_EQ(player->GetPlayerShooting(), player->GetComponent<Player::PlayerShooting>());
    EXPECT_NE(engine::Camera::main(), nullptr);

    EXPECT_NE(Pooling::PoolManager::Instance(), nullptr);
    EXPECT_NE(Pooling::BulletPoolManager::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::SkillManager::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::MergeManager::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::WeaponSlotManager::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::WeaponOperationManager::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::WeaponIconAnimator::Instance(), nullptr);
    EXPECT_NE(Vexa::Game::Managers::FXManager::Instance(), nullptr);
    EXPECT_NE(Anvil::AnvilManager::Instance(), nullptr);
    EXPECT_NE(Upgrade::UpgradeManager::Instance(), nullptr);
    EXPECT_NE(StatsIncremental::IncrementalManager::Instance(), nullptr);

    // The built level reset the squad: troops with their weapons, facing back until the start.
    EXPECT_GE(ArmedTroops(), 1);
    for (const auto& point : player->GetPlayerWeaponSpawner()->WeaponPoints())
        if (point && point->characterManager) {
            EXPECT_NE(point->characterManager->rightHandTransform.get(), nullptr);
            EXPECT_NE(point->characterManager->bulletSpawnPoint.get(), nullptr);
        }
    EXPECT_FALSE(player->GetPlayerMovement()->CanMove());
    EXPECT_EQ(player->CameraController()->CurrentCameraType(), Player::PlayerCameraController::eCameraType::LevelStart);
}

TEST_F(PlayedLevel, TheSquadRunsSteersAndShootsUntilTheLevelFinishes) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(ArmedTroops(), 1);
    int shots = 0;
    const engine::Subscription fired = Player::PlayerShooting::OnPlayerFiredFromAnimation().Subscribe([&] { ++shots; });
    int finishes = 0;
    Vexa::Core::EventListener onFinish([&](const Vexa::Core::EventPayload*) { ++finishes; });
    Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onFinish);

    const float startZ = player->transform()->position().z;
    LevelManager::Instance()->StartLevel();
    h.Step(60);
    EXPECT_TRUE(player->GetPlayerMovement()->CanMove());
    EXPECT_TRUE(player->GetPlayerShooting()->IsShooting());
    EXPECT_EQ(player->CameraController()->CurrentCameraType(), Player::PlayerCameraController::eCameraType::Runner);

    // A drag to the right moves the squad right of the centre line.
    engine::Input::scripted().Drag({540, 400}, {760, 400}, 20);
    h.Step(30);
    EXPECT_GT(player->transform()->position().x, 0.1f);

    h.Step(180);
    EXPECT_GT(player->transform()->position().z, startZ + 5.f);
    EXPECT_GT(shots, 0);
    EXPECT_GT(ActiveBullets(), 0);  // taken from the bullet pool, in flight

    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    h.Step();
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(player->GetPlayerMovement()->CanMove());
    EXPECT_FALSE(player->GetPlayerShooting()->IsShooting());
    const float stoppedZ = player->transform()->position().z;
    const int shotsAtFinish = shots;
    h.Step(60);
    EXPECT_FLOAT_EQ(player->transform()->position().z, stoppedZ);
    EXPECT_EQ(shots, shotsAtFinish);

    Vexa::Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onFinish);
    Player::PlayerShooting::OnPlayerFiredFromAnimation().Unsubscribe(fired);
}

// A shipped layout with a rail-slide zone builds the zone with its generator, and a copy of the
// level generates its rails, the checkpoint before the first one and the ground after them.
TEST_F(PlayedLevel, AShippedRailSlideZoneGeneratesItsRails) {
    Boot();
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>("Layouts/iron_01");
    ASSERT_NE(templ, nullptr);
    auto zones = templ->GetComponentsInChildren<RailSlideZones::RailSlideController>(true);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_FLOAT_EQ(zones[0]->StartZ(), 495.f);
    EXPECT_FLOAT_EQ(zones[0]->EndZ(), 560.f);

    engine::GameObject* level = engine::Instantiate(templ, nullptr);
    ASSERT_NE(level, nullptr);
    auto* zone = level->GetComponentInChildren<RailSlideZones::RailSlideController>(true);
    ASSERT_NE(zone, nullptr);
    RailSlideZones::RailGenerator* generator = zone->GetRailGenerator();
    ASSERT_NE(generator, nullptr);
    EXPECT_GT(generator->BuiltRailCount(), 0);
    for (int i = 0; i < generator->BuiltRailCount(); ++i) EXPECT_NE(generator->GetRailTransform(i), nullptr) << i;
    EXPECT_NE(generator->CheckpointBeforeFirstRail(), nullptr);
    EXPECT_GT(zone->EndZ(), zone->StartZ());
}

// The zone's entry trigger reports the squad's contact through its detector, once.
TEST_F(PlayedLevel, TheSquadEntersARailSlideZoneThroughItsEntryTrigger) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    engine::GameObject* zoneObject =
        engine::Instantiate(engine::Resources::Load<engine::GameObject>(content::RailSlideZoneTemplate), nullptr);
    ASSERT_NE(zoneObject, nullptr);
    zoneObject->transform()->SetPosition({0.f, 0.f, player->transform()->position().z + 12.f});
    auto* zone = zoneObject->GetComponent<RailSlideZones::RailSlideController>();
    ASSERT_NE(zone->entryDetector.get(), nullptr);
    int contacts = 0;
    zone->entryDetector->ActionOnInteraction.Subscribe([&](Weapons::WeaponInteraction*) { ++contacts; });

    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(h.StepUntil([&] { return contacts > 0; }, 60 * 20));
    EXPECT_FALSE(zone->entryDetector->IsActive());
    auto* path = RunnerPath::RunnerPathController::Instance();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->lastEnteredRailSlideCutPlaneSource.get(), zoneObject->transform());
    h.Step(60);
    EXPECT_EQ(contacts, 1);
}

// A boost platform on the road speeds the squad up while a troop's trigger is on it.
TEST_F(PlayedLevel, ABoostPlatformSpeedsTheSquadWhileItStandsOnIt) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    engine::GameObject* platform =
        engine::Instantiate(engine::Resources::Load<engine::GameObject>(content::SpeedBoostPlatformTemplate), nullptr);
    ASSERT_NE(platform, nullptr);
    const float platformZ = player->transform()->position().z + 15.f;
    platform->transform()->SetPosition({0.f, 0.f, platformZ});

    LevelManager::Instance()->StartLevel();
    h.Step(30);
    const float runSpeed = player->GetPlayerMovement()->MoveSpeed();
    ASSERT_GT(runSpeed, 0.f);
    ASSERT_TRUE(h.StepUntil([&] { return player->GetPlayerMovement()->MoveSpeed() > runSpeed; }, 60 * 20));
    EXPECT_FLOAT_EQ(player->GetPlayerMovement()->MoveSpeed(), runSpeed * 1.5f);
    ASSERT_TRUE(h.StepUntil([&] { return player->GetPlayerMovement()->MoveSpeed() == runSpeed; }, 60 * 20));
    EXPECT_GT(player->transform()->position().z, platformZ);
}

// Skills that act on the squad reach it through the player controller.
TEST_F(PlayedLevel, TroopSkillsGrowTheSquadAndTheClearTakesTheExtrasAway) {
    Boot();
    auto* skills = Vexa::Game::Managers::SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    LevelManager::Instance()->StartLevel();
    h.Step(30);
    const int before = ArmedTroops();
    ASSERT_GE(before, 1);

    DB_SkillsActive* addTwo = DB_SkillsActive::GetEntity(std::string_view("Add Troop 2"));
    ASSERT_NE(addTwo, nullptr);
    skills->ApplyActiveSkill(addTwo);
    h.Step();
    EXPECT_EQ(ArmedTroops(), before + 2);
    EXPECT_EQ(Player::PlayerController::Instance()->GetPlayerWeaponSpawner()->TemporaryTroopCount(), 2);

    DB_SkillsActive* clone = DB_SkillsActive::GetEntity(std::string_view("Clone Troops"));
    ASSERT_NE(clone, nullptr);
    skills->ApplyActiveSkill(clone);
    h.Step();
    EXPECT_EQ(ArmedTroops(), 2 * (before + 2));

    skills->ClearAllSkills();
    h.Step();
    EXPECT_EQ(ArmedTroops(), before);
}

}  // namespace

namespace {

// The Dragon set worn and chosen: four of its pieces equipped, its bonus on.

void WearTheSet(std::initializer_list<const char*> pieces, eGearSet set) {
    for (const char* name : pieces) {
        DB_PlayerGearInventory* row = DB_PlayerGearInventory::NewEntity();
        row->SetGear(DB_Gear::GetEntity(std::string_view(name)));
        row->SetDuplicateCount(1);
        row->SetIsEquipped(true);
    }
    ASSERT_TRUE(Vexa::Game::Managers::GearManager::GetOrCreate()->TryActivateSetBonus(set));
}

void WearTheDragonSet() {
    WearTheSet({"Dragon Blade", "Dragon Gauntlets", "Dragon Boots", "Dragon Armor"}, eGearSet::Dragon);
}

int TroopsWithABarrier() {
    int shown = 0;
    for (const auto& point : Player::PlayerController::Instance()->GetPlayerWeaponSpawner()->WeaponPoints())
        if (engine::GameObject* troop = point ? point->character.get() : nullptr)
            if (auto* barrier = troop->GetComponent<Player::PlayerBarrierController>();
                barrier && barrier->BarrierSpawned())
                ++shown;
    return shown;
}

// The squad set down just before the first level-end column, not shooting, running into it.
void SetDownBeforeTheFirstColumn(Player::PlayerController* player) {
    auto* levelEnd = engine::SceneManager::FindFirstObjectByType<LevelEnd::LevelEndController>();
    ASSERT_NE(levelEnd, nullptr);
    ASSERT_FALSE(levelEnd->GetPlatformControllers().empty());
    engine::Transform* column = levelEnd->GetPlatformControllers().front()->GetSpawnedColumns().front()->transform();
    player->GetPlayerShooting()->StopShooting();
    glm::vec3 at = player->transform()->position();
    at.z = column->position().z - 2.f;
    player->transform()->SetPosition(at);
}

}  // namespace

// Every troop carries the barrier; with the Dragon set's bonus each shows it, and the squad's
// first run into a level-end column is absorbed: the barriers go, the squad is pushed back and
// runs on, and its next column ends the run.
TEST_F(PlayedLevel, TheDragonSetsBarrierAbsorbsTheSquadsFirstColumnHit) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    for (const auto& point : player->GetPlayerWeaponSpawner()->WeaponPoints()) {
        if (engine::GameObject* troop = point ? point->character.get() : nullptr) {
            EXPECT_NE(troop->GetComponent<Player::PlayerBarrierController>(), nullptr);
        }
    }
    EXPECT_EQ(TroopsWithABarrier(), 0) << "no set bonus, no barrier";

    WearTheDragonSet();
    int finishes = 0;
    Vexa::Core::EventListener onFinish([&](const Vexa::Core::EventPayload*) { ++finishes; });
    Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onFinish);
    LevelManager::Instance()->StartLevel();
    h.Step(30);
    const int troops = ArmedTroops();
    ASSERT_GE(troops, 1);
    EXPECT_EQ(TroopsWithABarrier(), troops);

    ASSERT_NO_FATAL_FAILURE(SetDownBeforeTheFirstColumn(player));
    ASSERT_TRUE(h.StepUntil([] { return Player::PlayerBarrierController::SquadBarrierConsumed(); }, 600))
        << "the squad never reached the column";
    EXPECT_EQ(TroopsWithABarrier(), 0);
    EXPECT_EQ(finishes, 0) << "the run goes on";
    const float hitZ = player->transform()->position().z;
    h.StepSeconds(0.4f);
    EXPECT_LT(player->transform()->position().z, hitZ - 2.f) << "pushed back";
    EXPECT_TRUE(h.StepUntil([&] { return finishes > 0; }, 60 * 20)) << "the next column hit ends the run";
    Vexa::Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onFinish);
}

// A level that ends (lost or won, through the debug panel's buttons) while the Dragon barrier's
// push runs keeps the squad standing behind the result: the push's end does not run it on.
TEST_F(PlayedLevel, ALevelEndingDuringTheBarriersPushLeavesTheSquadStill) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    WearTheDragonSet();
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        LevelManager::Instance()->ReloadLevel();
        h.StepSeconds(2.f);
        LevelManager::Instance()->StartLevel();
        h.Step(30);
        ASSERT_GE(TroopsWithABarrier(), 1) << "the barrier is not up";
        ASSERT_NO_FATAL_FAILURE(SetDownBeforeTheFirstColumn(player));
        ASSERT_TRUE(h.StepUntil([] { return Player::PlayerBarrierController::SquadBarrierConsumed(); }, 600))
            << "the squad never reached the column";
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        h.StepSeconds(0.5f);  // the push is over
        const float z = player->transform()->position().z;
        h.StepSeconds(2.f);
        EXPECT_FALSE(player->GetPlayerMovement()->CanMove());
        EXPECT_NEAR(player->transform()->position().z, z, 0.01f) << "the squad ran on after its level ended";
    }
}

// With the Dragon set's bonus, a troop the squad adopts from a fallen giant shows the barrier
// like every troop it already had.
TEST_F(PlayedLevel, TroopsAdoptedFromAGiantCarryTheDragonBarrier) {
    Boot();
    WearTheDragonSet();
    LevelManager::Instance()->StartLevel();
    h.Step(30);
    const int troops = ArmedTroops();
    ASSERT_GE(troops, 1);
    ASSERT_EQ(TroopsWithABarrier(), troops);
    // The squad shoots the level's first giant down and runs over the troops it drops.
    ASSERT_TRUE(h.StepUntil([&] { return ArmedTroops() > troops; }, 60 * 60)) << "no giant troop was adopted";
    h.Step(5);
    EXPECT_EQ(TroopsWithABarrier(), ArmedTroops());
}

// The troops fire on their animation's beat, so each troop's animator "Speed" follows its weapon's
// fire rate through every change of a run: a merge in the run's slots that evolves the squad, a
// fire-rate skill, and the skills' clearing at the level's end.
TEST_F(PlayedLevel, TheTroopsFireAnimationsFollowTheirWeaponsRateThroughTheRun) {
    using Vexa::Game::Components::Anvil::AnvilManager;
    using Vexa::Game::Managers::SkillManager;
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    Player::PlayerWeaponSpawner* squad = player->GetPlayerWeaponSpawner();
    LevelManager::Instance()->StartLevel();
    h.Step(30);
    const auto mismatched = [&] { return TroopsOffTheirWeaponsBeat(squad); };
    ASSERT_GE(ArmedTroops(), 1);
    EXPECT_EQ(mismatched(), std::vector<std::string>{}) << "at the start";

    // Two more of the lead weapon crafted in the run merge with it: the squad evolves.
    DB_Weapons* lead = squad->LeadTroopWeaponEntity();
    ASSERT_NE(lead, nullptr);
    AnvilManager* anvil = AnvilManager::TryGetInstance();
    ASSERT_NE(anvil, nullptr);
    anvil->CraftItems({lead, lead}, true, true);
    ASSERT_TRUE(h.StepUntil([&] { return squad->LeadTroopWeaponEntity() != lead; }, 60 * 5)) << "no evolve";
    h.Step(2);
    EXPECT_EQ(mismatched(), std::vector<std::string>{}) << "after the squad evolved";

    // A fire-rate skill, then the level's end, which clears it.
    DB_SkillsPassive* faster = DB_SkillsPassive::FindEntity(
        [](DB_SkillsPassive* r) { return r->Stat() != nullptr && r->Stat()->name() == "FireRate"; });
    ASSERT_NE(faster, nullptr);
    std::vector<float> before;
    for (const auto& point : squad->WeaponPoints())
        if (point && point->weaponController) before.push_back(point->weaponController->GetFireRate());
    SkillManager::Instance()->ApplyPassiveSkill(faster);
    h.Step(2);
    EXPECT_EQ(mismatched(), std::vector<std::string>{}) << "with the skill";
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    h.Step(2);
    EXPECT_EQ(mismatched(), std::vector<std::string>{}) << "after the skills were cleared";
    std::vector<float> after;
    for (const auto& point : squad->WeaponPoints())
        if (point && point->weaponController) after.push_back(point->weaponController->GetFireRate());
    EXPECT_EQ(after, before) << "the clear takes the skill's rate away";
}

// Each weapon's rate can grow with the troop count (the "Fire Rate Per Troop" card, the King set's
// giant troop), so every troop's fire animation follows each way a troop joins the run: an
// add-troop card, a washed weapon put on a free point and a giant's troop the squad adopts.
class RateByTroopCount : public PlayedLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(RateByTroopCount, EveryTroopsBeatFollowsTheTroopCount) {
    using Vexa::Game::Managers::SkillManager;
    const bool king = GetParam();
    Boot();
    if (king) {
        ASSERT_NO_FATAL_FAILURE(
            WearTheSet({"King Blade", "King Gauntlets", "King Boots", "King Armor"}, eGearSet::King));
    }
    Player::PlayerWeaponSpawner* squad = Player::PlayerController::Instance()->GetPlayerWeaponSpawner();
    LevelManager::Instance()->StartLevel();
    h.Step(30);
    SkillManager* skills = SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    ASSERT_GE(ArmedTroops(), 1);
    EXPECT_EQ(TroopsOffTheirWeaponsBeat(squad), std::vector<std::string>{}) << "at the start";
    DB_SkillsActive* addTroops = DB_SkillsActive::GetEntity(std::string("Add Troop 2"));
    ASSERT_NE(addTroops, nullptr);
    Weapons::WeaponController* first = squad->WeaponPoints().front()->weaponController.get();
    ASSERT_NE(first, nullptr);
    float rate = first->GetFireRate();
    if (!king) {
        DB_SkillsActive* perTroop = DB_SkillsActive::GetEntity(std::string("Fire Rate Per Troop"));
        ASSERT_NE(perTroop, nullptr);
        skills->ApplyActiveSkill(perTroop);
        h.Step(2);
        EXPECT_GT(first->GetFireRate(), rate);
        EXPECT_EQ(TroopsOffTheirWeaponsBeat(squad), std::vector<std::string>{}) << "with the card";
        rate = first->GetFireRate();
    }

    int troops = ArmedTroops();
    skills->ApplyActiveSkill(addTroops);
    h.Step(2);
    EXPECT_GT(ArmedTroops(), troops);
    EXPECT_GT(first->GetFireRate(), rate);
    EXPECT_EQ(TroopsOffTheirWeaponsBeat(squad), std::vector<std::string>{}) << "after an add-troop card";

    // A washed weapon lands on the first free point.
    const auto point = squad->GetFreeWeaponPoint();
    ASSERT_NE(point, nullptr);
    DB_Weapons* lead = squad->LeadTroopWeaponEntity();
    ASSERT_NE(lead, nullptr);
    auto* washed = engine::Instantiate(lead->Prefab())->GetComponent<Weapons::WeaponController>();
    ASSERT_NE(washed, nullptr);
    washed->SetEntity(lead);
    point->weaponController = washed;
    squad->TransferWeapon(point, washed);
    h.Step(2);
    EXPECT_EQ(TroopsOffTheirWeaponsBeat(squad), std::vector<std::string>{}) << "after a washed weapon joined";

    // The squad shoots the level's first giant down and runs over the troops it drops.
    troops = ArmedTroops();
    ASSERT_TRUE(h.StepUntil([&] { return ArmedTroops() > troops; }, 60 * 60)) << "no giant troop was adopted";
    h.Step(2);
    EXPECT_EQ(TroopsOffTheirWeaponsBeat(squad), std::vector<std::string>{}) << "after a giant's troop joined";
}

INSTANTIATE_TEST_SUITE_P(PlayedLevel, RateByTroopCount, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "KingSet" : "PerTroopCard");
                         });

struct StackingCase {
    float extraPercent;  // the VIP manager's bonus while the buff is also on
};

// With the VIP offer and the game-speed buff both on, every runner speed and fire rate takes the
// VIP factor times its stacking bonus and leaves the buff's own factor out: the troops'
// animators (their fire cadence), the squad's move speed and the pet's fire rate.
TEST_F(PlayedLevel, WithTheVipOfferAndTheBuffBothOnTheStackingBonusStandsInForTheBuffsFactor) {
    using Vexa::Game::Managers::GameSpeedBonusModel;
    using Vexa::Game::Managers::VIPOfferManager;
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    VIPOfferManager* vip = VIPOfferManager::Instance();
    ASSERT_NE(vip, nullptr);
    const DB_VIPOfferSettings* vipRow = VIPOfferManager::VIPData();
    DB_GameSpeedBonusSettings* buffRow = GameSpeedBonusModel::TryGetDefaultSettings();
    ASSERT_TRUE(vipRow && buffRow);
    ASSERT_NE(buffRow->FireRateMultiplier(), 1.f) << "the buff's own factor must show when applied";
    LevelManager::Instance()->StartLevel();
    h.Step(30);

    std::vector<std::pair<Characters::CharacterManager*, float>> troops;
    for (const auto& point : player->GetPlayerWeaponSpawner()->WeaponPoints())
        if (point && point->weaponController && point->characterManager && point->characterManager->animator)
            troops.emplace_back(point->characterManager.get(), point->weaponController->GetFireRate());
    ASSERT_FALSE(troops.empty());
    const float baseMove = player->GetPlayerMovement()->MoveSpeed();
    auto* pet = engine::GameObject::Create("Pet")->AddComponent<Pet::PetShootController>();
    pet->Initialize(DB_PetSettings::GetEntity(0));
    const float basePet = pet->GetFireRate();
    ASSERT_GT(basePet, 0.f);

    vip->ActivateOffer(3);
    GameSpeedBonusModel::ApplyBuffAfterSuccessfulClaimCore(buffRow);
    const StackingCase cases[] = {{0.f}, {20.f}};
    for (const StackingCase& c : cases) {
        SCOPED_TRACE(c.extraPercent);
        vip->vipExtraBonusPercentWhenGameSpeedBuffAlsoActive = c.extraPercent;
        GameSpeedBonusModel::NotifyRunnerBoostChanged();
        h.Step();
        const float stacking = 1.f + c.extraPercent / 100.f;
        for (const auto& [character, base] : troops)
            EXPECT_FLOAT_EQ(character->animator->GetFloat("Speed"), base * vipRow->FireRateMultiplier() * stacking);
        EXPECT_FLOAT_EQ(player->GetPlayerMovement()->MoveSpeed(), baseMove * vipRow->MoveSpeedMultiplier() * stacking);
        EXPECT_FLOAT_EQ(pet->GetFireRate(), basePet * stacking);
    }
}

// The slot bar's badge of pending bonus weapons: shown between runs by the pending total (the
// VIP offer's weapons and the claimed ones), hidden when Play is pressed and during the run, and
// back after it with the VIP weapons that every level brings.
TEST_F(PlayedLevel, TheSlotBarsBadgeShowsThePendingBonusWeaponsBetweenRuns) {
    using Vexa::Game::Managers::MergeManager;
    using Vexa::Game::Managers::TapPlayBonusGrantHelper;
    using Vexa::Game::UI::Components::WeaponSlots::PendingTapPlayBonusIndicator;
    ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, Vexa::Testing::InMainMenu, 900));
    const auto badges = engine::SceneManager::FindObjectsByType<PendingTapPlayBonusIndicator>(true);
    ASSERT_EQ(badges.size(), 1u);
    PendingTapPlayBonusIndicator* badge = badges.front();
    EXPECT_EQ(PendingTapPlayBonusIndicator::ActiveInstance(), badge);
    const auto shown = [&] { return badge->root->activeInHierarchy(); };
    const auto small = [&] { return badge->bonusPlus5Image->activeSelf(); };
    const auto large = [&] { return badge->bonusPlus10Image->activeSelf(); };
    EXPECT_FALSE(shown()) << "nothing pending";

    Vexa::Game::Managers::VIPOfferManager::Instance()->ActivateOffer(3);
    const int vipWeapons = TapPlayBonusGrantHelper::GetVipBonusCount();
    ASSERT_GT(vipWeapons, 0);
    ASSERT_LT(vipWeapons, TapPlayBonusGrantHelper::Plus10BonusThreshold);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(small());
    EXPECT_FALSE(large());

    MergeManager::Instance()->AddRewardedTapPlayBonusCount(TapPlayBonusGrantHelper::Plus10BonusThreshold - vipWeapons);
    TapPlayBonusGrantHelper::NotifyPendingChanged();
    EXPECT_TRUE(shown());
    EXPECT_FALSE(small());
    EXPECT_TRUE(large()) << "ten pending weapons";

    engine::Transform* play = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance()->transform()->Find(
        "Container/Pagination/UIPageStages/Container/ButtonPlay");
    ASSERT_NE(play, nullptr);
    engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(play));
    h.Step(3);
    EXPECT_FALSE(shown()) << "hidden at once when Play is pressed";
    ASSERT_TRUE(h.StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }, 600));
    h.Step(30);
    EXPECT_FALSE(shown()) << "hidden during the run";
    EXPECT_EQ(MergeManager::Instance()->RewardedTapPlayBonusCount(), 0) << "the claimed weapons joined the run";

    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    h.Step(3);
    EXPECT_TRUE(shown()) << "the VIP offer's weapons wait for the next run";
    EXPECT_TRUE(small());
    EXPECT_FALSE(large());
}
