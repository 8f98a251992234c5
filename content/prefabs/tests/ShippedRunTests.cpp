// Shipped levels played headless from their start, steered through the scripted input driver:
// the water the squad holds at a stick growth area grows the stick it carries onto the rails, a
// giant's fallen troops join the squad and a cleaning zone washes a muddy weapon into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "content/prefabs/PlayerParts.h"
#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventPassDefinition.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/SoundType.h"
#include "core/shared/Qd_AudioPlayer.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/UpgradeManager.h"
#include "game/inventory/MergeManager.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/PlayerStickPickupHandler.h"
#include "game/combat/WeaponController.h"
#include "game/runner/CharacterManager.h"
#include "game/finish/RarityCard.h"
#include "game/finish/SkillManager.h"
#include "game/finish/UIRarityBar.h"
#include "game/runner/RailGold.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "events/passes/EventPassManager.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusFx.h"
#include "platform/render/ParticleSystem.h"
#include "game/track/CollectibleParticleController.h"
#include "game/inventory/IncrementalManager.h"
#include "game/track/GiantController.h"
#include "game/track/GiantDroppedTroopPickup.h"
#include "game/track/PlayerWaterCounter.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/WaterJetSelectorArea.h"
#include "game/track/StickPieceManager.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailSlideController.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"
#include "platform/engine/testing/LogCapture.h"
#include "game/track/WeaponCleaning.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Transform.h"
#include "platform/render/camera/VirtualCamera.h"
#include "platform/engine/testing/Harness.h"
#include "data/gear/DB_Gear.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/meta/gear/GearWeaponCompanion.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/meta/pets/PetManager.h"
#include "data/skills/DB_PetSettings.h"
#include "animation/ZelvoPlayer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"
#include "ui/flow/screens/UIScreenGame.h"

namespace {

using namespace Vexa::Game::Components;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::UI::Screens::Game::UIScreenGame;

class ShippedRun : public ::testing::Test {
protected:
    ShippedRun() { Vexa::Testing::InstallShippedGame(); }
    ~ShippedRun() override { engine::Application::SetIsPlaying(false); }

    void Boot() { ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, Vexa::Testing::GameInitialized, 900)); }

    struct Slide {
        int pieces = -1;           // stick pieces when the squad reached the rails
        int furthestRail = -1;     // furthest rail the squad slid on, -1 for none
        const char* stopped = "";  // the step a play could not get past
    };

    // Runs the built level; the squad holds `water` when it comes near the stick growth area.
    // onSlide runs once the squad is on the rails.
    Slide Play(std::int64_t water, const std::function<void()>& onSlide = {}) {
        Slide slide;
        Sticks::StickGrowthArea* area = nullptr;
        if (!RunUpToTheStick(water, area, slide)) return slide;
        Player::PlayerController* player = Player::PlayerController::Instance();
        auto* rails = player->GetComponent<Player::PlayerRailSlideController>();
        // Without a stick the squad may drop past the rails without sliding at all.
        const float pastZ = area->transform()->position().z + 150.f;
        if (!h.StepUntil([&] { return rails->IsRailSliding() || player->transform()->position().z > pastZ; }, 60 * 90))
            return slide.stopped = "rails", slide;
        slide.pieces = area->CollectedStickPieceCount();
        if (onSlide && rails->IsRailSliding()) onSlide();
        h.StepUntil(
            [&] {
                slide.furthestRail = std::max(slide.furthestRail, rails->CurrentRailIndex());
                return !rails->IsRailSliding() ||
                       rails->CurrentState() == Player::PlayerRailSlideController::State::ExitingToRoad;
            },
            60 * 60);
        return slide;
    }

    // Starts the built level and runs the squad up to 10 m before its stick growth area, where it
    // holds `water`; false (with the step in slide.stopped) when it could not get there.
    bool RunUpToTheStick(std::int64_t water, Sticks::StickGrowthArea*& area, Slide& slide) {
        auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
        Player::PlayerController* player = Player::PlayerController::Instance();
        if (!creator || !player || !creator->CurrentLevelRoot()) return slide.stopped = "level", false;
        area = creator->CurrentLevelRoot()->GetComponentInChildren<Sticks::StickGrowthArea>(true);
        auto* rails = player->GetComponent<Player::PlayerRailSlideController>();
        if (!area || !rails) return slide.stopped = "area", false;
        const float areaZ = area->transform()->position().z;

        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(30);
        // A swerve to the right and back to the middle of the road.
        engine::Input::scripted().Drag({540, 400}, {700, 400}, 15);
        h.Step(60);
        engine::Input::scripted().Drag({700, 400}, {540, 400}, 15);
        h.Step(30);
        // The stretch before the cleaning zone's end plays no part here: the squad is carried on
        // to just past the zone and runs the rest.
        const glm::vec3 at = player->transform()->position();
        if (at.z < areaZ - 60.f) player->transform()->SetPosition({at.x, at.y, areaZ - 60.f});
        if (!h.StepUntil([&] { return player->transform()->position().z >= areaZ - 10.f; }, 60 * 120))
            return slide.stopped = "run", false;
        auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
        DB_CurrencyBalance* balance = wallet ? wallet->GetBalance(DB_Currency::E_Water()) : nullptr;
        if (!balance) return slide.stopped = "water", false;
        balance->SetAmount(water);
        return true;
    }

    // Runs the built level up to its stick growth area with `water` and on until that growth has
    // completed; false (with the step in slide.stopped) when the squad did not get there.
    bool RunUntilTheStickHasGrown(std::int64_t water, Slide& slide) {
        bool grown = false;
        const engine::ScopedSubscription heard = Sticks::StickGrowthArea::OnAnyGrowthCompleted.SubscribeScoped(
            [&](Sticks::StickGrowthArea*) { grown = true; });
        Sticks::StickGrowthArea* area = nullptr;
        if (!RunUpToTheStick(water, area, slide)) return false;
        auto* rails = Player::PlayerController::Instance()->GetComponent<Player::PlayerRailSlideController>();
        if (!h.StepUntil([&] { return grown || rails->IsRailSliding(); }, 60 * 90) || !grown)
            return slide.stopped = "growth", false;
        return true;
    }

    // Starts the loaded level and puts the squad 30 m before its boost platform: the platform and
    // the squad's plain run speed there.
    void RunUpToTheBoost(SpeedBoost::SpeedBoostPlatform*& platform, float& runSpeed) {
        auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
        platform = creator->CurrentLevelRoot()->GetComponentInChildren<SpeedBoost::SpeedBoostPlatform>(true);
        ASSERT_NE(platform, nullptr);
        Player::PlayerController* player = Player::PlayerController::Instance();
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(30);
        const glm::vec3 at = player->transform()->position();
        player->transform()->SetPosition({at.x, at.y, platform->transform()->position().z - 30.f});
        h.Step(5);
        runSpeed = player->GetPlayerMovement()->MoveSpeed();
        ASSERT_GT(runSpeed, 0.f);
    }

    // Rebuilds the current level through the level manager and waits for the new copy.
    bool Reload() {
        auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
        if (!creator) return false;
        const engine::GameObject* before = creator->CurrentLevelRoot();
        RunnerLevel::LevelManager::Instance()->ReloadLevel();
        const bool rebuilt = h.StepUntil(
            [&] { return creator->CurrentLevelRoot() != nullptr && creator->CurrentLevelRoot() != before; }, 60 * 10);
        h.Step(30);
        return rebuilt;
    }

    // The first T of the current level, once its generator has placed it; nullptr after `frames`.
    template <class T>
    T* PlacedInTheLevel(int frames = 60 * 5) {
        auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
        T* found = nullptr;
        if (creator)
            h.StepUntil([&] { return (found = creator->CurrentLevelRoot()->GetComponentInChildren<T>()) != nullptr; },
                        frames);
        return found;
    }

    engine::testing::Harness h;
};

// The status and shot effects the hits show come from the shipped general pool: a status effect
// loops while its status lasts, the explosion, the gate's level-up and the hit flashes play once.
TEST_F(ShippedRun, TheGeneralPoolHoldsEveryStatusAndShotEffectTheHitsShow) {
    using Vexa::Game::Components::Pooling::PoolableParticleEffect;
    using Vexa::Game::Components::Pooling::PoolManager;
    using Ids = Vexa::Game::Components::Pooling::StatusFxPoolIds;
    Boot();
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    for (const auto& [id, loops] : std::vector<std::pair<const char*, bool>>{{Ids::Flame, true},
                                                                             {Ids::Electric, true},
                                                                             {Ids::Freeze, true},
                                                                             {Ids::Toxic, true},
                                                                             {Ids::Explosion, false},
                                                                             {Ids::GateLevelUp, false}}) {
        SCOPED_TRACE(id);
        PoolableParticleEffect* effect = nullptr;
        EXPECT_NO_THROW(effect = pools->Get<PoolableParticleEffect>(id, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f)));
        ASSERT_NE(effect, nullptr);
        const auto* system = effect->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->main().loop, loops);
    }
    // The hits' flash, with or without a status, plays once.
    for (const char* id : {"GateHitParticle", "CollectibleHitParticle", "BurnHitParticle", "ElectricHitParticle",
                           "FreezeHitParticle", "ToxicHitParticle"}) {
        SCOPED_TRACE(id);
        PoolableParticleEffect* effect = nullptr;
        EXPECT_NO_THROW(effect = pools->Get<PoolableParticleEffect>(id, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f)));
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->GetComponent<engine::ParticleSystem>()->main().loop);
    }
}

TEST_F(ShippedRun, AShippedLevelsStickGrowsFromWaterAndCarriesTheSquadFurtherOnTheRails) {
    Boot();
    // The fourth level is the first with a stick growth area and a rail-slide zone.
    ASSERT_NE(DB_PlayerProgress::E_Default(), nullptr);
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    EXPECT_EQ(creator->CurrentLevelRoot()->name(), "stone_04(Clone)");
    const Slide wet = Play(24);
    EXPECT_EQ(wet.pieces, 24) << wet.stopped;
    ASSERT_GE(wet.furthestRail, 0);

    // The same level again, reached without water.
    ASSERT_TRUE(Reload());
    const Slide dry = Play(0);
    EXPECT_EQ(dry.pieces, 0) << dry.stopped;
    EXPECT_GT(wet.furthestRail, dry.furthestRail);
}

// A zone with a stick growth area takes its rails from the water the squad holds when the level
// is built, before the squad comes near the area, and the zone's phases all complete at the load.
TEST_F(ShippedRun, AStickAreasZoneIsBuiltWithTheRailsOfTheWaterHeldAtTheLoad) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    DB_CurrencyBalance* water = Vexa::Game::Managers::WalletManager::Instance()->GetBalance(DB_Currency::E_Water());
    ASSERT_NE(water, nullptr);
    struct Built {
        int passableRails = -1;  // the rails the ground under the zone reaches
        int zonesApplied = -1;
        int zones = 0;
    };
    const auto buildWith = [&](std::int64_t amount) {
        Built built;
        water->SetAmount(amount);
        if (!Reload()) return built;
        h.Step(30);
        engine::GameObject* root = creator->CurrentLevelRoot();
        auto* area = root->GetComponentInChildren<Sticks::StickGrowthArea>(true);
        auto* zone = area ? area->GetComponentInParent<RailSlideZones::RailSlideController>() : nullptr;
        if (!zone || !zone->GetRailGenerator()) return built;
        EXPECT_FALSE(area->IsActive());  // the squad has not reached it
        EXPECT_FALSE(creator->IsRailSlideLoadPhasePending());
        built.passableRails = zone->GetRailGenerator()->GroundSegmentPassableRailCount();
        built.zonesApplied = creator->RailSlideForwardApplyNextIndex();
        built.zones = static_cast<int>(RunnerLevel::LevelCreation::LevelCreator::RailZonesInOrder(root).size());
        return built;
    };
    const Built dry = buildWith(0);
    const Built wet = buildWith(40);
    ASSERT_GE(dry.passableRails, 0);
    EXPECT_GT(wet.passableRails, dry.passableRails);
    for (const Built& built : {dry, wet}) EXPECT_EQ(built.zonesApplied, built.zones);
}

// The carried stick: the holder hangs below its anchor, its trails stream while the squad slides
// and go out when the squad falls off the rails with it.
TEST_F(ShippedRun, TheCarriedSticksTrailsGoOutWhenItIsDroppedInAFall) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    auto* area = creator->CurrentLevelRoot()->GetComponentInChildren<Sticks::StickGrowthArea>(true);
    ASSERT_NE(area, nullptr);
    auto* handler = Player::PlayerController::Instance()->GetComponent<Player::PlayerStickPickupHandler>();
    ASSERT_NE(handler, nullptr);
    engine::Ref<Sticks::StickGrowthController> stick;
    int trailsLit = -1;
    glm::vec3 anchorAboveHolder(0.f);
    const Slide slide = Play(6, [&] {
        stick = engine::Ref<Sticks::StickGrowthController>(area->GrowthController());
        if (!stick) return;
        trailsLit = static_cast<int>(std::count_if(stick->trailFxs.begin(), stick->trailFxs.end(),
                                                   [](const auto& fx) { return fx && fx->activeInHierarchy(); }));
        if (stick->stickObject && stick->transform()->parent())
            anchorAboveHolder = stick->stickObject->position() - stick->transform()->parent()->position();
    });
    ASSERT_TRUE(stick) << slide.stopped;
    ASSERT_GE(slide.furthestRail, 0) << slide.stopped;
    ASSERT_EQ(stick->trailFxs.size(), 2u);
    ASSERT_TRUE(stick->stickObject);
    EXPECT_EQ(trailsLit, 2);
    EXPECT_NEAR(anchorAboveHolder.y, -handler->stickPickupOffset.y, 0.05f);
    // Six pieces cannot span the later rails: the squad falls and the stick is let go, dark.
    EXPECT_FALSE(handler->HasAttachedStick());
    EXPECT_EQ(stick->transform()->parent(), nullptr);
    for (const auto& fx : stick->trailFxs) EXPECT_FALSE(fx->activeSelf());
}

// The gold on the rails of that level, as the rails carry it. The squad hangs under the rails
// with the stick across them at the coins' height: the stick sweeps up every coin within its
// ends on the rails it slides past, paying its gold into the wallet and counting for the event
// pass that counts gold; the coins ahead of where the stick got to are still there.
TEST_F(ShippedRun, TheCarriedStickCollectsRailGoldAndTheGoldPassCountsIt) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    using Vexa::Game::Managers::EventPass::EventPassManager;
    EventPassManager* pass = EventPassManager::Instance();
    ASSERT_NE(pass, nullptr);
    DB_EventPassDefinition::GetEntity(std::string_view("Gold Rush"))->SetOrderInRotation(-1);
    pass->ActivateFromIntro(true);
    ASSERT_NE(pass->ActiveDefinition(), nullptr);
    ASSERT_EQ(pass->ActiveDefinition()->name(), "Gold Rush");
    DB_CurrencyBalance* gold = Vexa::Game::Managers::WalletManager::Instance()->GetBalance(DB_Currency::E_Gold());
    ASSERT_NE(gold, nullptr);
    const std::int64_t goldBefore = gold->Amount();
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    auto* area = creator->CurrentLevelRoot()->GetComponentInChildren<Sticks::StickGrowthArea>(true);
    ASSERT_NE(area, nullptr);
    auto* rails = Player::PlayerController::Instance()->GetComponent<Player::PlayerRailSlideController>();
    const std::vector<RailSlideZones::RailGoldPickup*> coins =
        creator->CurrentLevelRoot()->GetComponentsInChildren<RailSlideZones::RailGoldPickup>(true);
    ASSERT_GE(coins.size(), 8u);  // the rails' coins

    // Where the stick went while the squad slid, and how far it reaches to each side.
    float stickX = 0.f, halfLength = 0.f, furthestZ = -1e9f;
    const Slide wet = Play(24, [&] {
        engine::Ref<Sticks::StickGrowthController> stick(area->GrowthController());
        const auto* pieces = stick ? stick->GetComponent<Sticks::StickPieceManager>() : nullptr;
        if (pieces == nullptr) return;
        halfLength = pieces->StickLength() / 2.f;
        h.StepUntil(
            [&] {
                if (!stick || rails->CurrentState() != Player::PlayerRailSlideController::State::SlidingOnRail)
                    return true;
                stickX = stick->transform()->position().x;
                furthestZ = std::max(furthestZ, stick->transform()->position().z);
                return false;
            },
            60 * 60);
    });
    ASSERT_GT(halfLength, 0.f) << wet.stopped;
    ASSERT_GE(wet.furthestRail, 2);

    std::int64_t collected = 0;
    int swept = 0;
    for (RailSlideZones::RailGoldPickup* coin : coins) {
        const glm::vec3 at = coin->transform()->position();
        const bool passed = at.z < furthestZ - 0.5f;
        const bool withinReach = std::fabs(at.x - stickX) < halfLength - 0.5f;
        if (passed && withinReach) {
            EXPECT_TRUE(coin->isCollected)
                << "a coin the stick slid past at (" << at.x << ", " << at.y << ", " << at.z << ")";
            ++swept;
        }
        if (at.z > furthestZ + 1.f) {
            EXPECT_FALSE(coin->isCollected) << "a coin ahead of the stick at z " << at.z;
        }
        if (coin->isCollected) {
            EXPECT_FALSE(coin->gameObject()->activeSelf());
            collected += coin->goldAmount;
        }
    }
    EXPECT_GE(swept, 8);
    EXPECT_EQ(gold->Amount() - goldBefore, collected);
    EXPECT_EQ(pass->MetricProgress(), collected);
}

// Only the carried stick takes rail gold: a coin in the way of the holding troop's own trigger,
// below the stick, stays where it is while the troop slides through it.
TEST_F(ShippedRun, ATroopSlidingThroughRailGoldLeavesIt) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    auto* rails = Player::PlayerController::Instance()->GetComponent<Player::PlayerRailSlideController>();
    RailSlideZones::RailGoldPickup* coin = nullptr;
    bool crossed = false;
    const Slide wet = Play(24, [&] {
        if (!h.StepUntil([&] { return rails->CurrentRailIndex() >= 2 || !rails->IsRailSliding(); }, 60 * 20)) return;
        Characters::CharacterManager* holder = nullptr;
        for (auto* c : engine::SceneManager::FindObjectsByType<Characters::CharacterManager>())
            if (c->IsMainCharacter()) holder = c;
        if (!rails->IsRailSliding() || holder == nullptr) return;
        // A coin of the shipped kind at the troop's middle, a little ahead of it.
        engine::GameObject* copy =
            engine::Instantiate(engine::Resources::Load<engine::GameObject>(content::RailGoldTemplate), nullptr);
        copy->transform()->SetPosition(holder->transform()->position() + glm::vec3(0.f, 0.6f, 1.f));
        engine::Physics::SyncTransforms();
        coin = copy->GetComponent<RailSlideZones::RailGoldPickup>();
        const float coinZ = copy->transform()->position().z;
        crossed =
            h.StepUntil([&] { return holder->transform()->position().z > coinZ + 1.f || !rails->IsRailSliding(); },
                        60 * 10) &&
            rails->IsRailSliding();
    });
    ASSERT_NE(coin, nullptr) << wet.stopped;
    ASSERT_TRUE(crossed);
    EXPECT_FALSE(coin->isCollected);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
}

// On a fresh save the first level's world tutorial flies its camera over the track for a while;
// a run that starts meanwhile ends it on the squad. When a flythrough ends while the squad is
// sliding (here the scene's hook plays it again on the fourth level's rails, and the run ends it
// at once), it puts the rails it showed out of sight again, but not the rails under the squad:
// they stay up, at full size, until the squad is off them.
TEST_F(ShippedRun, AFlythroughEndingMidSlideLeavesTheRailsUnderTheSquad) {
    Boot();
    Vexa::Game::UI::Tutorial::TutorialCondition_World* flythrough = nullptr;
    for (auto* step : engine::SceneManager::FindObjectsByType<Vexa::Game::UI::Tutorial::TutorialCondition_World>(true))
        if (step->tutorialName == "tutorial_steer") flythrough = step;
    ASSERT_NE(flythrough, nullptr);
    ASSERT_TRUE(flythrough->IsFlying());
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    auto* generator = creator->CurrentLevelRoot()->GetComponentInChildren<RailSlideZones::RailGenerator>(true);
    ASSERT_NE(generator, nullptr);
    auto* rails = Player::PlayerController::Instance()->GetComponent<Player::PlayerRailSlideController>();
    engine::testing::LogCapture log;

    bool endedMidSlide = false;
    int framesAfter = 0, railsDown = 0;
    const Slide wet = Play(24, [&] {
        EXPECT_FALSE(flythrough->IsFlying()) << "the run did not end the flythrough";
        flythrough->ManualPlayTutorialCameras();
        ASSERT_TRUE(flythrough->IsFlying());
        h.StepUntil([&] { return !flythrough->IsFlying() || !rails->IsRailSliding(); }, 60 * 30);
        endedMidSlide = !flythrough->IsFlying() && rails->IsRailSliding();
        h.StepUntil(
            [&] {
                if (rails->CurrentState() != Player::PlayerRailSlideController::State::SlidingOnRail) return true;
                ++framesAfter;
                const engine::Transform* under = generator->GetRailTransform(rails->CurrentRailIndex());
                if (!generator->container->gameObject()->activeInHierarchy() || under == nullptr ||
                    glm::length(under->localScale() - glm::vec3(1.f)) > 1e-3f)
                    ++railsDown;
                return false;
            },
            60 * 60);
    });
    ASSERT_TRUE(endedMidSlide) << wet.stopped;
    EXPECT_TRUE(log.HasLine("[TutorialCondition] Tutorial step 'tutorial_steer' completed."));
    EXPECT_GT(framesAfter, 30);
    EXPECT_EQ(railsDown, 0);
    EXPECT_GE(wet.furthestRail, 4);
}

// The first level's giant walks ahead of the squad, which shoots it from behind: each troop that
// falls from its hands lands on the road and joins the squad when a troop runs into it.
// The sixth level's boost platform speeds the squad up over its span, then the run speed is back.
// A level that ends while the squad is on its rails (lost or won, here through the debug panel's
// buttons) takes its zone with it; the squad is let go, and the next level's rails carry it again.
TEST_F(ShippedRun, ALevelEndingMidSlideLeavesTheNextLevelsRailsToSlide) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    auto* rails = Player::PlayerController::Instance()->GetComponent<Player::PlayerRailSlideController>();
    ASSERT_NE(rails, nullptr);
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
        ASSERT_TRUE(Reload());
        engine::Transform* root = Player::PlayerController::Instance()->transform();
        const glm::vec3 start = root->position();
        bool ended = false;
        const Slide cut = Play(24, [&] {
            ASSERT_TRUE(sdk::DebugPanel::Run(button));
            ended = true;
        });
        ASSERT_TRUE(ended) << "the squad never reached the rails: " << cut.stopped;
        ASSERT_TRUE(Reload());
        EXPECT_FALSE(rails->IsRailSliding()) << "still sliding on the ended level's zone";
        EXPECT_LT(glm::distance(root->position(), start), 0.01f) << "the squad does not stand at the level's start";
        engine::testing::LogCapture log;
        const Slide next = Play(24);
        EXPECT_STREQ(next.stopped, "");
        EXPECT_GE(next.furthestRail, 1) << "the next level's rails did not carry the squad";
        for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Already in rail slide"), std::string::npos);
    }
}

// A level that ends after its stick has grown and before the squad jumps onto the rails (lost or
// won through the debug panel) takes the troops that the growth had let go of. The next level's
// growth lets its own troops go again: they slide free of the player root and land back under it.
TEST_F(ShippedRun, ALevelEndingAsItsStickIsPickedUpLeavesTheNextSlidesTroopsFree) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    auto* rails = player->GetComponent<Player::PlayerRailSlideController>();
    ASSERT_NE(rails, nullptr);
    const auto troopsUnderRoot = [player] {
        int under = 0;
        for (const auto& point : player->GetPlayerWeaponSpawner()->WeaponPoints())
            if (point && point->characterManager &&
                point->characterManager->transform()->IsChildOf(player->transform()))
                ++under;
        return under;
    };
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
        ASSERT_TRUE(Reload());
        Slide cut;
        ASSERT_TRUE(RunUntilTheStickHasGrown(24, cut)) << cut.stopped;
        ASSERT_FALSE(rails->IsRailSliding()) << "the slide began with the growth";
        ASSERT_EQ(troopsUnderRoot(), 0) << "the growth kept the troops under the player root";
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        h.Step(10);
        ASSERT_TRUE(Reload());
        EXPECT_FALSE(rails->IsRailSliding());
        EXPECT_GT(troopsUnderRoot(), 0);
        int underOnRails = -1;
        const Slide next = Play(24, [&] { underOnRails = troopsUnderRoot(); });
        EXPECT_STREQ(next.stopped, "");
        EXPECT_GE(next.furthestRail, 1) << "the next level's rails did not carry the squad";
        EXPECT_EQ(underOnRails, 0) << "the next growth left the troops under the player root";
        ASSERT_TRUE(h.StepUntil([&] { return !rails->IsRailSliding(); }, 60 * 10));
        EXPECT_GT(troopsUnderRoot(), 0) << "the landing did not bring the troops back";
    }
}

// A level that ends (lost or won, through the debug panel's buttons) while a step of its squad
// still waits keeps the squad standing behind the result screen: the level-start turn does not
// begin the shooting, the stick pickup starts no slide, the landing after a slide (the level
// ended on the rails or in the landing's pause) does not run the squad on to the level's end,
// and the delay after the first column's contact does not start the level end's sequence.
TEST_F(ShippedRun, ALevelEndingBeforeADelayedStepOfItsSquadLeavesTheSquadStill) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    const Player::PlayerRailSlideController* rails = nullptr;
    // The squad neither runs nor shoots for the next seconds.
    const auto staysStill = [&](const char* start) {
        SCOPED_TRACE(start);
        const float z = player->transform()->position().z;
        h.StepSeconds(3.f);
        EXPECT_FALSE(player->GetPlayerMovement()->CanMove());
        EXPECT_FALSE(player->GetPlayerShooting()->IsShooting());
        EXPECT_FALSE(rails->IsRailSliding());
        EXPECT_NEAR(player->transform()->position().z, z, 0.01f) << "the squad ran on after its level ended";
        EXPECT_NE(player->CameraController()->CurrentCameraType(),
                  Player::PlayerCameraController::eCameraType::LevelEndProgress)
            << "the level end's sequence ran after the level ended";
    };
    rails = player->GetComponent<Player::PlayerRailSlideController>();
    ASSERT_NE(rails, nullptr);
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(2);
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        staysStill("the level-start turn");

        ASSERT_TRUE(Reload());
        Slide cut;
        ASSERT_TRUE(RunUntilTheStickHasGrown(24, cut)) << cut.stopped;
        ASSERT_FALSE(rails->IsRailSliding()) << "the slide began with the growth";
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        staysStill("the stick pickup");

        ASSERT_TRUE(Reload());
        bool ended = false;
        Play(24, [&] { ended = sdk::DebugPanel::Run(button); });
        ASSERT_TRUE(ended) << "the squad never reached the rails";
        ASSERT_TRUE(h.StepUntil([&] { return !rails->IsRailSliding(); }, 60 * 20));
        staysStill("the landing of a slide");

        ASSERT_TRUE(Reload());
        EXPECT_STREQ(Play(24).stopped, "");
        ASSERT_TRUE(h.StepUntil([&] { return !rails->IsRailSliding(); }, 60 * 20));
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        staysStill("the landing's pause");

        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(30);
        float lineZ = 0.f;
        ASSERT_TRUE(Player::PlayerController::TryGetRoadEndZ(lineZ));
        const glm::vec3 at = player->transform()->position();
        player->transform()->SetPosition({at.x, at.y, lineZ - 20.f});
        ASSERT_TRUE(h.StepUntil([&] { return player->isWaitingForFinishAnimation; }, 60 * 60))
            << "the squad never reached the level end's columns";
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        staysStill("the finish delay");
    }
}

// A level that ends while its stick growth area holds the VIP boost back for a skill claim
// starts the next level with the boost free.
TEST_F(ShippedRun, ALevelEndingAsItsStickGrowsStartsTheNextWithTheBoostFree) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    UIScreenGame* run = UIScreenGame::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->vipRunnerBoostButton, nullptr);
    const auto held = [run] { return run->vipRunnerBoostButton->SuppressedUntilSkillClaim(); };
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    Slide cut;
    Sticks::StickGrowthArea* area = nullptr;
    ASSERT_TRUE(RunUpToTheStick(24, area, cut)) << cut.stopped;
    ASSERT_TRUE(h.StepUntil(held, 60 * 30)) << "the growth holds the boost back";
    ASSERT_TRUE(sdk::DebugPanel::Run("CompleteLevel"));
    h.Step(10);
    ASSERT_TRUE(Reload());
    RunnerLevel::LevelManager::Instance()->StartLevel();
    h.Step(5);
    EXPECT_FALSE(held()) << "the next level starts with the boost still waiting for a claim";
}

// A level that ends (lost or won through the debug panel) while its stick still grows lets the
// growth finish behind the result screen, but the squad does not pick the stick up: no troop
// jumps to hang below it and the camera does not turn to the sliding view.
TEST_F(ShippedRun, ALevelEndingAsItsStickGrowsLiftsNoTroopToTheStick) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    UIScreenGame* run = UIScreenGame::Instance();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->vipRunnerBoostButton, nullptr);
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
        ASSERT_TRUE(Reload());
        bool grown = false;
        const engine::ScopedSubscription heard = Sticks::StickGrowthArea::OnAnyGrowthCompleted.SubscribeScoped(
            [&](Sticks::StickGrowthArea*) { grown = true; });
        Slide cut;
        Sticks::StickGrowthArea* area = nullptr;
        ASSERT_TRUE(RunUpToTheStick(24, area, cut)) << cut.stopped;
        ASSERT_TRUE(h.StepUntil([run] { return run->vipRunnerBoostButton->SuppressedUntilSkillClaim(); }, 60 * 30))
            << "the growth never began";
        ASSERT_FALSE(grown);
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        // The holder's jump moves its visual root.
        const auto looks = [player] {
            std::vector<glm::vec3> at;
            for (const auto& point : player->GetPlayerWeaponSpawner()->WeaponPoints())
                if (point && point->characterManager && point->characterManager->visualRoot)
                    at.push_back(point->characterManager->visualRoot->position());
            return at;
        };
        const std::vector<glm::vec3> before = looks();
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(h.StepUntil([&] { return grown; }, 60 * 30)) << "the growth did not finish after the level";
        h.StepSeconds(1.5f);
        EXPECT_NE(player->CameraController()->CurrentCameraType(),
                  Player::PlayerCameraController::eCameraType::Sliding);
        const std::vector<glm::vec3> after = looks();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_LT(glm::distance(after[i], before[i]), 0.01f) << "troop " << i << " jumped to the stick";
    }
}

// A level that ends while its stick still grows, and is played again at once, takes the stick's
// pieces still in the air along: none is left behind in the scene outside a stick.
TEST_F(ShippedRun, ALevelReloadedAsItsStickGrowsLeavesNoFlyingPieceBehind) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    Slide cut;
    Sticks::StickGrowthArea* area = nullptr;
    ASSERT_TRUE(RunUpToTheStick(400, area, cut)) << cut.stopped;
    ASSERT_NE(area->stickPieceManager.get(), nullptr);
    ASSERT_NE(area->stickPieceManager->stickPiecePrefab.get(), nullptr);
    const std::string pieceName = area->stickPieceManager->stickPiecePrefab->name();
    // Flying pieces have no parent until they land on their stick.
    const auto loosePieces = [&pieceName] {
        int n = 0;
        engine::SceneManager::ForEachObject(false, [&](engine::GameObject* o) {
            if (o->name().rfind(pieceName, 0) == 0 && o->transform()->parent() == nullptr) ++n;
            return true;
        });
        return n;
    };
    ASSERT_TRUE(h.StepUntil([&] { return loosePieces() > 0; }, 60 * 30)) << "no piece flew";
    ASSERT_TRUE(sdk::DebugPanel::Run("FailLevel"));
    h.Step(2);
    ASSERT_GT(loosePieces(), 0) << "the water stopped flowing with the level's end";
    ASSERT_TRUE(Reload());
    EXPECT_EQ(loosePieces(), 0);
}

// While playing, the debug keys add a temporary troop (T) and take one away (R); a release build
// never reads them.
TEST_F(ShippedRun, TheDebugKeysAddAndRemoveATemporaryTroop) {
    Boot();
    RunnerLevel::LevelManager::Instance()->StartLevel();
    h.Step(30);
    Player::PlayerWeaponSpawner* squad = Player::PlayerController::Instance()->GetPlayerWeaponSpawner();
    ASSERT_NE(squad, nullptr);
    const int temporary = squad->TemporaryTroopCount();
    const int active = squad->GetActiveTroopCount();
#ifdef NDEBUG
    const int added = 0;
#else
    const int added = 1;
#endif
    engine::Input::scripted().KeyDown(engine::KeyCode::T);
    h.Step(3);
    EXPECT_EQ(squad->TemporaryTroopCount(), temporary + added);
    EXPECT_EQ(squad->GetActiveTroopCount(), active + added);
    engine::Input::scripted().KeyDown(engine::KeyCode::R);
    h.Step(3);
    EXPECT_EQ(squad->TemporaryTroopCount(), temporary);
    EXPECT_EQ(squad->GetActiveTroopCount(), active);
}

// A troop count far past the formation fills every point and stops there with one refusal, instead
// of asking once per missing troop: a saved troop-count level (a hand-edited or cloud save) at the
// level build, and a start count on the event bus.
TEST_F(ShippedRun, ATroopCountPastTheFormationFillsItWithOneRefusal) {
    Boot();
    auto* upgrades = Upgrade::UpgradeManager::Instance();
    ASSERT_NE(upgrades, nullptr);
    DB_Upgrade* track = upgrades->GetUpgradeTable(DB_StatsPlayerBase::E_TroopCount());
    ASSERT_NE(track, nullptr);
    Player::PlayerWeaponSpawner* squad = Player::PlayerController::Instance()->GetPlayerWeaponSpawner();
    ASSERT_NE(squad, nullptr);
    struct Case {
        int savedLevel;
        float startCount;  // raised once the level is built; 0 for none
    } cases[] = {{1'000'000, 0.f}, {std::numeric_limits<int>::max(), 0.f}, {0, 1e6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.savedLevel << " " << c.startCount);
        track->SetCurrentLevel(c.savedLevel);
        engine::testing::LogCapture log;
        ASSERT_TRUE(Reload());
        if (c.startCount > 0.f) {
            ASSERT_NE(squad->GetFreeWeaponPoint(), nullptr);
            const Vexa::Core::EventPayload payload{{"count", c.startCount}};
            Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnWeaponStartCountUpdate(), payload);
        }
        EXPECT_EQ(squad->GetFreeWeaponPoint(), nullptr);
        EXPECT_EQ(squad->GetActiveTroopCount(), static_cast<int>(squad->WeaponPoints().size()));
        EXPECT_EQ(log.Occurrences("PlayerWeaponSpawner: No free weapon point available!"), 1);
    }
}

// The level load checks the permanent weapons against the anvil's crafted amounts, with every
// triple merged up the ladder. A saved amount far past the costs (a hand-edited or cloud save)
// fills every permanent row with the ladder's top weapon: counted without wrapping, and not listed
// weapon by weapon past the rows.
TEST_F(ShippedRun, ACraftedAmountFarPastTheCostsFillsThePermanentRowsWithTheTopWeapon) {
    Boot();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    ASSERT_NE(era, nullptr);
    const std::vector<DB_Anvil*> rungs = era->Anvil();
    ASSERT_FALSE(rungs.empty());
    ASSERT_GE(era->AnvilLevel(), 1);
    DB_Weapons* top = rungs.back()->Weapon();
    ASSERT_NE(top, nullptr);
    auto* merge = Vexa::Game::Managers::MergeManager::Instance();
    ASSERT_NE(merge, nullptr);
    for (const int crafted : {std::numeric_limits<int>::max(), 100'000'000}) {
        SCOPED_TRACE(crafted);
        rungs.front()->SetCraftedAmount(crafted);
        ASSERT_TRUE(Reload());
        const int rows = DB_PlayerWeaponInventory::CountEntities();
        ASSERT_GT(rows, 0);
        for (int i = 0; i < rows; ++i) EXPECT_EQ(DB_PlayerWeaponInventory::GetEntity(i)->Weapon(), top) << "row " << i;
        EXPECT_LE(merge->ExpectedWeapons().size(), static_cast<size_t>(rows) + 1);
    }
}

TEST_F(ShippedRun, AShippedLevelsBoostPlatformSpeedsTheSquadOverItsSpan) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(5);
    ASSERT_TRUE(Reload());
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    ASSERT_EQ(creator->CurrentLevelRoot()->name(), "stone_06(Clone)");
    SpeedBoost::SpeedBoostPlatform* platform = nullptr;
    float runSpeed = 0.f;
    ASSERT_NO_FATAL_FAILURE(RunUpToTheBoost(platform, runSpeed));
    const float platformZ = platform->transform()->position().z;
    Player::PlayerController* player = Player::PlayerController::Instance();
    float boostedAt = 0.f;
    ASSERT_TRUE(h.StepUntil([&] { return player->GetPlayerMovement()->MoveSpeed() > runSpeed; }, 60 * 20));
    boostedAt = player->transform()->position().z;
    EXPECT_FLOAT_EQ(player->GetPlayerMovement()->MoveSpeed(), runSpeed * platform->SpeedMultiplier());
    EXPECT_GT(boostedAt, platformZ - 20.f);
    ASSERT_TRUE(h.StepUntil([&] { return player->GetPlayerMovement()->MoveSpeed() == runSpeed; }, 60 * 20));
    EXPECT_GT(player->transform()->position().z, platformZ);
}

// A level that ends while the squad is on a boost platform (lost or won, through the debug
// panel's buttons) takes the platform with it: the next level starts at the plain run speed.
TEST_F(ShippedRun, ALevelEndingOnABoostPlatformLeavesNoBoostForTheNext) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(5);
        ASSERT_TRUE(Reload());
        SpeedBoost::SpeedBoostPlatform* platform = nullptr;
        float runSpeed = 0.f;
        ASSERT_NO_FATAL_FAILURE(RunUpToTheBoost(platform, runSpeed));
        ASSERT_TRUE(h.StepUntil([&] { return player->GetPlayerMovement()->MoveSpeed() > runSpeed; }, 60 * 20));
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        h.Step(10);

        // The same level again, as a retry or the level select builds it.
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(5);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(30);
        EXPECT_FLOAT_EQ(player->GetPlayerMovement()->MoveSpeed(), runSpeed) << "boosted with no platform under it";
    }
}

// A level that ends while the squad is in its cleaning zone (lost or won, through the debug
// panel's buttons) takes the zone with it: the spray's looping sound stops before the next level,
// whose squad runs without the zone's hold on its boost.
TEST_F(ShippedRun, ALevelEndingInItsCleaningZoneLeavesNoSprayPlayingAfterIt) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    const auto spraying = [] {
        for (const Qd::Qd_AudioPlayer* sound : engine::SceneManager::FindObjectsByType<Qd::Qd_AudioPlayer>())
            if (sound->IsPlaying() &&
                sound->AudioId() == static_cast<int>(Vexa::Game::Managers::SoundType::PressureWater))
                return true;
        return false;
    };
    bool entered = false;
    const engine::ScopedSubscription heard =
        Player::PlayerController::OnEnterCleaningZone.SubscribeScoped([&] { entered = true; });
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        ASSERT_TRUE(Reload());
        entered = false;
        RunnerLevel::LevelManager::Instance()->StartLevel();
        ASSERT_TRUE(h.StepUntil([&] { return entered; }, 60 * 90)) << "the squad never reached the cleaning zone";
        h.Step(10);
        ASSERT_TRUE(spraying());
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        h.Step(10);
        ASSERT_TRUE(Reload());
        EXPECT_FALSE(spraying()) << "the ended level's spray still plays";
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(30);
        EXPECT_TRUE(player->IsVipRunnerBoostAllowedForCombat());
        EXPECT_FALSE(spraying());
    }
}

// A level that ends while one of its Water-spending areas (the water-jet selector, the stick
// growth area) counts the squad's Water, lost or won through the debug panel's buttons, leaves no
// Water counter showing over the next level's squad.
TEST_F(ShippedRun, ALevelEndingInAWaterSpendingAreaLeavesNoWaterCounterShowing) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    Player::PlayerWaterCounter* counter = Player::PlayerWaterCounter::OfSquad();
    ASSERT_NE(counter, nullptr);
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    // The fourth level holds both kinds of area.
    const std::vector<std::function<engine::Transform*()>> areas = {
        [&]() -> engine::Transform* {
            auto* area = creator->CurrentLevelRoot()->GetComponentInChildren<WaterJets::WaterJetSelectorArea>(true);
            return area ? area->transform() : nullptr;
        },
        [&]() -> engine::Transform* {
            auto* area = creator->CurrentLevelRoot()->GetComponentInChildren<Sticks::StickGrowthArea>(true);
            return area ? area->transform() : nullptr;
        },
    };
    for (std::size_t kind = 0; kind < areas.size(); ++kind)
        for (const char* button : {"FailLevel", "CompleteLevel"}) {
            SCOPED_TRACE(std::to_string(kind) + " " + button);
            DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
            ASSERT_TRUE(Reload());
            engine::Transform* area = areas[kind]();
            ASSERT_NE(area, nullptr);
            ASSERT_FALSE(counter->IsSessionActive()) << "a Water counter shows before the area";
            RunnerLevel::LevelManager::Instance()->StartLevel();
            h.Step(30);
            const glm::vec3 at = player->transform()->position();
            player->transform()->SetPosition({at.x, at.y, area->position().z - 20.f});
            DB_CurrencyBalance* water =
                Vexa::Game::Managers::WalletManager::Instance()->GetBalance(DB_Currency::E_Water());
            ASSERT_NE(water, nullptr);
            water->SetAmount(40);
            ASSERT_TRUE(h.StepUntil([&] { return counter->IsSessionActive(); }, 60 * 20))
                << "the squad never started spending its Water";
            ASSERT_TRUE(sdk::DebugPanel::Run(button));
            h.Step(10);
            ASSERT_TRUE(Reload());
            EXPECT_FALSE(counter->IsSessionActive()) << "the ended level's Water counter still shows";
        }
}

// A level that ends while shards of its collectible pile still fly to the run screen (lost or won
// through the debug panel's buttons) gives their water-jet XP to no run: the ended run's XP was
// cleared with it, and the shards that land afterwards add none for the next.
TEST_F(ShippedRun, ALevelEndingWithPileShardsInFlightLeavesNoWaterJetXpForTheNext) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    auto* incremental = StatsIncremental::IncrementalManager::Instance();
    ASSERT_NE(incremental, nullptr);
    const auto flying = [] {
        int count = 0;
        for (const auto* shard : engine::SceneManager::FindObjectsByType<Collectibles::CollectibleParticleController>())
            if (shard->xpAmount > 0.f) ++count;
        return count;
    };
    for (const char* button : {"FailLevel", "CompleteLevel"}) {
        SCOPED_TRACE(button);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        ASSERT_TRUE(h.StepUntil([&] { return flying() > 0; }, 60 * 60)) << "the squad never hit the pile";
        ASSERT_TRUE(sdk::DebugPanel::Run(button));
        EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), 0.f);
        h.StepSeconds(2.f);  // every shard of the hit has landed
        EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), 0.f) << "a shard of the ended run added its XP";
        ASSERT_TRUE(Reload());
        EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), 0.f);
    }
}

TEST_F(ShippedRun, TheFirstLevelsGiantDropsTroopsTheSquadRunsIntoAndAdopts) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->CurrentLevelRoot(), nullptr);
    auto* giant = creator->CurrentLevelRoot()->GetComponentInChildren<Giant::GiantController>(true);
    ASSERT_NE(giant, nullptr);
    Player::PlayerWeaponSpawner* squad = player->GetPlayerWeaponSpawner();
    ASSERT_NE(squad, nullptr);
    const int before = squad->TemporaryTroopCount();

    RunnerLevel::LevelManager::Instance()->StartLevel();
    engine::Input::scripted().Drag({540, 400}, {600, 400}, 10);
    ASSERT_TRUE(h.StepUntil([&] { return giant->IsDefeated(); }, 60 * 40));
    // The giant leaves the road once dead.
    EXPECT_TRUE(h.StepUntil([&] { return !giant->gameObject()->activeInHierarchy(); }, 60 * 5));
    ASSERT_TRUE(h.StepUntil([&] { return squad->TemporaryTroopCount() > before; }, 60 * 10));
    h.Step();

    // Every troop of the squad, adopted ones with them, is a troop and no pickup: the clean-up of
    // fallen troops before a level build leaves the squad whole.
    std::vector<engine::Ref<engine::GameObject>> troops;
    for (const auto& point : squad->WeaponPoints())
        if (engine::GameObject* troop = point->character.get()) {
            troops.emplace_back(troop);
            EXPECT_EQ(troop->GetComponent<Giant::GiantDroppedTroopPickup>(), nullptr) << troop->name();
            EXPECT_EQ(troop->transform()->Find(Giant::GiantController::PickupColliderName), nullptr) << troop->name();
        }
    const int active = squad->GetActiveTroopCount();
    Giant::GiantController::DestroyAllDroppedTroops();
    h.Step();
    for (const auto& troop : troops) EXPECT_TRUE(troop) << "a squad troop went with the fallen ones";
    EXPECT_EQ(squad->GetActiveTroopCount(), active);
}

// The first level's cleaning zone: the squad sprays its way over the muddy pistol on the zone's
// road, and the washed pistol takes a free place in the squad.
TEST_F(ShippedRun, TheFirstLevelsCleaningZoneWashesItsMuddyPistolIntoTheSquad) {
    Boot();
    Player::PlayerController* player = Player::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->CurrentLevelRoot(), nullptr);
    RunnerLevel::LevelManager::Instance()->StartLevel();
    // The era's zone is placed by its generator once the run's level is up.
    Weapons::DirtyWeaponController* dirty = PlacedInTheLevel<Weapons::DirtyWeaponController>();
    ASSERT_NE(dirty, nullptr);
    Weapons::WeaponController* pistol = dirty->cleanWeaponController.get();
    ASSERT_NE(pistol, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return dirty->IsCleaned(); }, 60 * 90));
    Player::PlayerWeaponSpawner* squad = player->GetPlayerWeaponSpawner();
    const auto joined = [&] {
        for (const auto& point : squad->WeaponPoints())
            if (point && point->weaponController.get() == pistol) return true;
        return false;
    };
    EXPECT_TRUE(h.StepUntil(joined, 60 * 2));
    EXPECT_TRUE(pistol->gameObject()->activeInHierarchy());

    // It belongs to the squad from then on and goes with the squad's troops when the next level
    // builds its own, as the troops' own weapons do.
    h.StepSeconds(1.f);  // its flight onto the point
    const engine::Ref<Weapons::WeaponController> washed(pistol);
    ASSERT_TRUE(Reload());
    EXPECT_FALSE(washed) << "the washed pistol stayed behind the next level's squad";
    for (auto* weapon : squad->characterContainer->GetComponentsInChildren<Weapons::WeaponController>(true)) {
        bool onAPoint = false;
        for (const auto& point : squad->WeaponPoints())
            onAPoint = onAPoint || (point && point->weaponController.get() == weapon);
        EXPECT_TRUE(onAPoint) << weapon->name() << " is no troop's weapon";
    }
}

// The same zone's diamond: the spray washes half its mud away, and it jumps into the run screen's
// zone bar, paying its 10 XP once.
TEST_F(ShippedRun, TheFirstLevelsCleaningZoneWashesItsDiamondIntoTheZoneBar) {
    Boot();
    auto* skills = Vexa::Game::Managers::SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    int diamondPayments = 0;
    // Paid from where the diamond landed, so its particles fly on to the rarity bar.
    engine::Ref<engine::Transform> kept;
    const engine::Subscription heard =
        skills->ActionCleaningZoneXPAdded.Subscribe([&](float xp, engine::Transform* from, int particles) {
            if (xp == 10.f && from == kept.get() && particles == 5) ++diamondPayments;
        });
    RunnerLevel::LevelManager::Instance()->StartLevel();
    Weapons::DiamondController* diamond = PlacedInTheLevel<Weapons::DiamondController>();
    ASSERT_NE(diamond, nullptr);
    engine::Ref<Weapons::DiamondController> washed(diamond);
    kept = diamond->transform();
    ASSERT_TRUE(h.StepUntil([&] { return washed && washed->IsCollected(); }, 60 * 90));
    EXPECT_EQ(diamondPayments, 0) << "paid when it lands";
    ASSERT_TRUE(h.StepUntil([&] { return !washed || !washed->gameObject()->activeSelf(); }, 60 * 2));
    h.Step(60);
    EXPECT_EQ(diamondPayments, 1);
    skills->ActionCleaningZoneXPAdded.Unsubscribe(heard);
}

// The diamond's jump is the run's: when its level fails while it flies, it pays no XP, whether the
// jump ends on the end screen or is cut short by the level played again at once, and it is not
// left on the run screen, where the next level would show it.
TEST_F(ShippedRun, ADiamondFlyingAtItsLevelsEndPaysNothingAndLeavesTheRunScreen) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    auto* skills = Vexa::Game::Managers::SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    int payments = 0;
    const engine::Subscription heard = skills->ActionCleaningZoneXPAdded.Subscribe(
        [&](float xp, engine::Transform*, int particles) { payments += xp == 10.f && particles == 5 ? 1 : 0; });
    struct Case {
        const char* how;
        bool reloadAtOnce;
    } cases[] = {{"the jump ends on the end screen", false}, {"the level is played again at once", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        Weapons::DiamondController* found = PlacedInTheLevel<Weapons::DiamondController>();
        ASSERT_NE(found, nullptr);
        const engine::Ref<Weapons::DiamondController> diamond(found);
        ASSERT_TRUE(h.StepUntil([&] { return diamond && diamond->IsCollected(); }, 60 * 90));
        payments = 0;
        h.Step(3);
        ASSERT_TRUE(sdk::DebugPanel::Run("FailLevel"));
        h.Step(2);
        ASSERT_TRUE(diamond && diamond->gameObject()->activeSelf()) << "it landed before the level failed";
        if (!c.reloadAtOnce) h.StepSeconds(2.f);
        ASSERT_TRUE(Reload());
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(60);
        EXPECT_EQ(payments, 0);
        EXPECT_EQ(skills->CurrentCleaningZoneXP(), 0.f);
        EXPECT_FALSE(diamond && diamond->gameObject()->activeInHierarchy()) << "the diamond stays on the run screen";
    }
    skills->ActionCleaningZoneXPAdded.Unsubscribe(heard);
}

// The rarity bar is faded out between zones: a level that ends while the squad is in its cleaning
// zone, or in the second after it leaves it while the bar's fade-out waits, starts the next level
// with the bar out of sight, and it stays so until the next zone fades it in.
TEST_F(ShippedRun, ALevelEndingInOrJustAfterItsCleaningZoneStartsTheNextWithTheRarityBarOut) {
    Vexa::Game::DebugOptions::InstallRegistration();  // as the game's session does
    Boot();
    auto* bar = engine::SceneManager::FindFirstObjectByType<Vexa::Game::UI::Components::UIRarityBar>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->canvasGroup);
    bool entered = false, left = false;
    const engine::ScopedSubscription enter =
        Player::PlayerController::OnEnterCleaningZone.SubscribeScoped([&] { entered = true; });
    const engine::ScopedSubscription exit =
        Player::PlayerController::OnExitCleaningZone.SubscribeScoped([&] { left = true; });
    struct Case {
        const char* when;
        const char* button;
        bool afterTheZone;
        int framesAfterTheExit;
    } cases[] = {{"in the zone, lost", "FailLevel", false, 0},
                 {"in the zone, won", "CompleteLevel", false, 0},
                 {"while the fade-out waits", "FailLevel", true, 20},
                 {"while the bar fades out", "CompleteLevel", true, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        ASSERT_TRUE(Reload());
        entered = left = false;
        RunnerLevel::LevelManager::Instance()->StartLevel();
        ASSERT_TRUE(h.StepUntil([&] { return entered; }, 60 * 90)) << "the squad never reached the cleaning zone";
        h.Step(30);
        ASSERT_GT(bar->canvasGroup->alpha(), 0.9f);
        if (c.afterTheZone) {
            ASSERT_TRUE(h.StepUntil([&] { return left; }, 60 * 90)) << "the squad never left the cleaning zone";
            h.Step(c.framesAfterTheExit);
            ASSERT_GT(bar->canvasGroup->alpha(), 0.f) << "the bar was out before the level ended";
        }
        ASSERT_TRUE(sdk::DebugPanel::Run(c.button));
        h.StepSeconds(2.f);
        ASSERT_TRUE(Reload());
        entered = false;
        RunnerLevel::LevelManager::Instance()->StartLevel();
        h.Step(60);
        ASSERT_FALSE(entered);
        EXPECT_EQ(bar->canvasGroup->alpha(), 0.f) << "the bar shows on the next level's run screen";
    }
}

// The names of the looks shown on a troop's model whose names start with prefix.
std::vector<std::string> ShownLooks(engine::GameObject* troop, const std::string& prefix) {
    std::vector<std::string> names;
    engine::Transform* model = troop->transform()->Find("Model");
    for (int i = 0; model != nullptr && i < model->childCount(); ++i)
        if (engine::GameObject* child = model->GetChild(i)->gameObject();
            child->activeSelf() && child->name().rfind(prefix, 0) == 0)
            names.push_back(child->name());
    return names;
}

// The squad's troops wear the outfit of their era for the weapon that leads; once gear opens and
// the King set is worn, the lead troop shows the set's pieces in place of the outfit.
TEST_F(ShippedRun, TroopsWearTheirErasOutfitAndTheLeadTheWornGear) {
    Boot();
    Player::PlayerWeaponSpawner* squad = Player::PlayerController::Instance()->GetPlayerWeaponSpawner();
    ASSERT_FALSE(squad->WeaponPoints().empty());
    const auto lead = [&] { return squad->WeaponPoints().front()->characterManager.get(); };
    const auto shown = ShownLooks;
    ASSERT_NE(lead(), nullptr);
    const std::string weapon = squad->WeaponPoints().front()->weaponController->WeaponRow()->name();
    EXPECT_EQ(shown(lead()->gameObject(), "Cloth_"), (std::vector<std::string>{"Cloth_Era 1 Stone_" + weapon}));
    EXPECT_TRUE(shown(lead()->gameObject(), "Gear_").empty());

    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    ASSERT_TRUE(Reload());
    // The King pieces, each equipped as the gear page's Equip does.
    Vexa::Game::Managers::GearManager* gear = Vexa::Game::Managers::GearManager::GetOrCreate();
    DB_Gear::ForEachEntity([&](DB_Gear* piece) {
        if (piece->GearSet() != eGearSet::King) return;
        EXPECT_TRUE(gear->Equip(gear->GrantGear(piece, eGearRarity::Common, 1))) << piece->name();
    });
    h.Step(30);
    ASSERT_NE(lead(), nullptr);
    EXPECT_EQ(shown(lead()->gameObject(), "Gear_"),
              (std::vector<std::string>{"Gear_Gloves_King", "Gear_Boots_King", "Gear_Armor_King", "Gear_Helmet_King",
                                        "Gear_Earring_King"}));
    EXPECT_TRUE(shown(lead()->gameObject(), "Cloth_").empty()) << "the worn gear hides the outfit";
}

// Putting on or taking off one piece of gear between runs changes the lead troop's looks at once:
// the outfit goes and the underwear shows while gloves are worn without boots, and both come back
// as they were once the gloves are off. The squad's weapons do not change meanwhile.
TEST_F(ShippedRun, AGearChangeAloneHidesAndBringsBackTheLeadTroopsOutfit) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    ASSERT_TRUE(Reload());
    Player::PlayerWeaponSpawner* squad = Player::PlayerController::Instance()->GetPlayerWeaponSpawner();
    ASSERT_FALSE(squad->WeaponPoints().empty());
    engine::GameObject* lead = squad->WeaponPoints().front()->character.get();
    ASSERT_NE(lead, nullptr);
    const auto shown = [&](const std::string& prefix) { return ShownLooks(lead, prefix); };
    const std::vector<std::string> outfit = shown("Cloth_");
    ASSERT_EQ(outfit.size(), 1u);

    DB_Gear* gloves = nullptr;
    DB_Gear::ForEachEntity([&](DB_Gear* piece) {
        if (gloves == nullptr && piece->SlotType() == eGearSlotType::Gloves && piece->GearSet() == eGearSet::King)
            gloves = piece;
    });
    ASSERT_NE(gloves, nullptr);
    Vexa::Game::Managers::GearManager* gear = Vexa::Game::Managers::GearManager::GetOrCreate();
    ASSERT_TRUE(gear->Equip(gear->GrantGear(gloves, eGearRarity::Common, 1)));
    EXPECT_EQ(shown("Gear_"), std::vector<std::string>{"Gear_Gloves_King"});
    EXPECT_TRUE(shown("Cloth_").empty()) << "the gloves hide the outfit";
    EXPECT_EQ(shown("Underwear"), std::vector<std::string>{"Underwear"});

    gear->Unequip(eGearSlotType::Gloves);
    EXPECT_TRUE(shown("Gear_").empty());
    EXPECT_EQ(shown("Cloth_"), outfit) << "the outfit comes back without the gloves";
    EXPECT_TRUE(shown("Underwear").empty());
}

// The worn gear weapon and the bought pet ride beside the squad: each grows in and then hovers,
// turns to the track at the level start and shrinks away into the cleaning zone and grows back
// out of it; the gear weapon keeps up with the squad's swerve and flashes on each of its shots.
TEST_F(ShippedRun, TheCompanionsFollowTheSquadFlashTheirShotsAndLeaveForTheCleaningZone) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    ASSERT_TRUE(Reload());
    Vexa::Game::Managers::GearManager* gear = Vexa::Game::Managers::GearManager::GetOrCreate();
    ASSERT_TRUE(
        gear->Equip(gear->GrantGear(DB_Gear::GetEntity(std::string_view("King Blade")), eGearRarity::Common, 1)));
    Vexa::Game::Managers::PetManager::Instance()->ActivatePet(DB_PetSettings::GetEntity(std::string_view("7DayPet")));
    Gear::GearWeaponController* companion = Gear::GearWeaponController::TryFindInstance();
    Pet::PetController* pet = Pet::PetController::TryFindInstance();
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(companion->SpawnedVisual(), nullptr);
    ASSERT_NE(pet->SpawnedPetVisual(), nullptr);
    // Every set's weapon shows a model; the worn one is the King's.
    ASSERT_EQ(companion->visualCatalog.setVisuals.size(), std::size(Gear::kAllGearSets));
    for (eGearSet set : Gear::kAllGearSets) {
        engine::GameObject* visual = companion->visualCatalog.GetVisualPrefab(set);
        ASSERT_NE(visual, nullptr) << Gear::GearSetName(set);
        EXPECT_NE(visual->GetComponentInChildren<engine::MeshRenderer>(true), nullptr) << Gear::GearSetName(set);
    }
    EXPECT_EQ(companion->ActiveGearSet(), eGearSet::King);
    EXPECT_NE(companion->SpawnedVisual()->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
    struct Shown {
        const char* name;
        engine::Transform* root;
        engine::Transform* container;
        std::vector<Qd::Zelvo::Runtime::ZelvoPlayer*> animations;  // spawn, idle, destroy, turn around
    };
    const std::vector<Shown> companions = {
        {"gear weapon",
         companion->transform(),
         companion->container,
         {companion->fbSpawn, companion->fbIdle, companion->fbDestroy, companion->fbTurnAround}},
        {"pet", pet->transform(), pet->container, {pet->fbSpawn, pet->fbIdle, pet->fbDestroy, pet->fbTurnAround}}};
    for (const Shown& c : companions) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.container, nullptr);
        for (Qd::Zelvo::Runtime::ZelvoPlayer* fb : c.animations) {
            ASSERT_NE(fb, nullptr);
            EXPECT_TRUE(fb->transform()->IsChildOf(c.root));
        }
    }
    auto* shooter = companion->GetComponent<Gear::GearWeaponShootController>();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(shooter->fbFire, nullptr);
    ASSERT_NE(shooter->bulletSpawnPoint, nullptr);
    engine::Transform* flash = shooter->bulletSpawnPoint->Find("FireFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->localScale().x, 0.f, 1e-4f) << "no flash before a shot";

    h.Step();
    for (const Shown& c : companions) EXPECT_LT(c.container->localScale().x, 1.f) << c.name << " growing in";
    // The equip's (and the purchase's) spawn, and the level load's after it, end in the idle hover.
    for (const Shown& c : companions) {
        ASSERT_TRUE(h.StepUntil([&] { return c.animations[1]->IsPlayingRequested(); }, 120)) << c.name;
        EXPECT_NEAR(c.container->localScale().x, 1.f, 1e-4f) << c.name;
    }

    bool entered = false, exited = false;
    const engine::ScopedSubscription in =
        Player::PlayerController::OnEnterCleaningZone.SubscribeScoped([&] { entered = true; });
    const engine::ScopedSubscription out =
        Player::PlayerController::OnExitCleaningZone.SubscribeScoped([&] { exited = true; });
    int shots = 0;
    const engine::ScopedSubscription fired = shooter->OnFired.SubscribeScoped([&] {
        ++shots;
        EXPECT_TRUE(shooter->fbFire->IsPlayingRequested()) << "each shot plays the fire feedback";
    });
    Player::PlayerController* player = Player::PlayerController::Instance();
    RunnerLevel::LevelManager::Instance()->StartLevel();
    h.Step();
    for (const Shown& c : companions) EXPECT_TRUE(c.animations[3]->IsPlayingRequested()) << c.name << " turns";
    engine::Input::scripted().Drag({540, 400}, {700, 400}, 15);
    h.Step(40);
    const glm::vec3 beside =
        player->transform()->position() + player->transform()->rotation() * glm::vec3(1.2f, 1.5f, 0.f);
    EXPECT_LT(glm::distance(companion->transform()->position(), beside), 1.5f);
    ASSERT_TRUE(h.StepUntil([&] { return shots > 0; }, 60 * 10)) << "the gear weapon never fired with the squad";
    h.Step();
    EXPECT_GT(flash->localScale().x, 0.f) << "the shot's flash shows";

    ASSERT_TRUE(h.StepUntil([&] { return entered; }, 60 * 90)) << "the squad never reached the cleaning zone";
    h.Step(2);
    for (const Shown& c : companions)
        EXPECT_TRUE(c.container->gameObject()->activeSelf()) << c.name << " shrinks away first";
    for (const Shown& c : companions) {
        ASSERT_TRUE(h.StepUntil([&] { return !c.container->gameObject()->activeSelf(); }, 60)) << c.name;
        EXPECT_NEAR(c.container->localScale().x, 0.f, 1e-4f) << c.name;
    }
    ASSERT_TRUE(h.StepUntil([&] { return exited; }, 60 * 90)) << "the squad never left the cleaning zone";
    for (const Shown& c : companions) EXPECT_TRUE(c.container->gameObject()->activeSelf()) << c.name;
    h.StepSeconds(0.5f);
    for (const Shown& c : companions) EXPECT_NEAR(c.container->localScale().x, 1.f, 1e-4f) << c.name;
}

// The rails of the fourth level step the run screen's rarity bar on: the rarity card of the step
// reached rises and its arrow takes the claimed colour.
TEST_F(ShippedRun, ARailSlideRaisesTheRarityCardOfTheStepItReaches) {
    Boot();
    auto* bar = engine::SceneManager::FindFirstObjectByType<Vexa::Game::UI::Components::UIRarityBar>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->rarityCards.size(), 5u);
    for (const auto& card : bar->rarityCards) {
        ASSERT_NE(card.get(), nullptr);
        ASSERT_NE(card->cardClaimedArrow.get(), nullptr);
        EXPECT_EQ(card->cardClaimedArrow->color(), card->cardUnclaimedArrowColor);
    }
    const float restY = bar->rarityCards[0]->transform()->localPosition().y;
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    ASSERT_TRUE(Reload());
    RarityCard* risen = nullptr;
    float risenY = restY;
    const Slide slide = Play(24, [&] {
        h.StepUntil(
            [&] {
                for (const auto& card : bar->rarityCards)
                    if (card->cardClaimedArrow->color() == card->cardClaimedArrowColor) risen = card.get();
                if (risen) risenY = risen->transform()->localPosition().y;
                return risen != nullptr && risenY > restY;
            },
            60 * 30);
    });
    ASSERT_GE(slide.furthestRail, 0) << slide.stopped;
    ASSERT_NE(risen, nullptr);
    EXPECT_GT(risenY, restY);
}

// The sliding camera widens with the slide's progress and holds that widening while the squad
// drops off the rails, whether after the last rail it can span or in a fall: the field of view
// never snaps back to its resting value as the drop begins.
TEST_F(ShippedRun, TheSlidingCameraKeepsItsWideningWhileTheSquadDropsOffTheRails) {
    Boot();
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(3);
    Player::PlayerController* player = Player::PlayerController::Instance();
    auto* rails = player->GetComponent<Player::PlayerRailSlideController>();
    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
    using State = Player::PlayerRailSlideController::State;
    for (const std::int64_t water : {6, 24}) {
        SCOPED_TRACE(water);
        ASSERT_TRUE(Reload());
        Slide slide;
        Sticks::StickGrowthArea* area = nullptr;
        ASSERT_TRUE(RunUpToTheStick(water, area, slide)) << slide.stopped;
        engine::VirtualCamera* camera = creator->VCamSliding();
        ASSERT_NE(camera, nullptr);
        const float resting = camera->fieldOfView();
        ASSERT_TRUE(h.StepUntil([&] { return rails->CurrentState() == State::SlidingOnRail; }, 60 * 90));
        float onRails = resting;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                if (rails->CurrentState() == State::SlidingOnRail) onRails = camera->fieldOfView();
                return rails->CurrentState() == State::ExitingToRoad;
            },
            60 * 60));
        ASSERT_GT(onRails, resting + 0.5f);  // the slide had widened the view
        // Six pieces fall off a rail (the stick is let go); 24 span every rail and keep it.
        EXPECT_EQ(player->GetComponent<Player::PlayerStickPickupHandler>()->HasAttachedStick(), water == 24);
        ASSERT_EQ(player->CameraController()->CurrentCameraType(),
                  Player::PlayerCameraController::eCameraType::Sliding);
        float lowest = onRails;
        for (int frame = 0; frame < 20 && rails->CurrentState() == State::ExitingToRoad; ++frame) {
            h.Step(1);
            if (rails->CurrentState() == State::ExitingToRoad) lowest = std::min(lowest, camera->fieldOfView());
        }
        EXPECT_GT(lowest, onRails - 0.05f) << "resting " << resting;
    }
}

}  // namespace
