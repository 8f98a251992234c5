#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "data/world/DB_RunnerSettings.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/level/RoadHeightManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/PlayerStickPickupHandler.h"
#include "game/testing/RailTestZone.h"

using namespace Vexa::Game::Components::Player;
using Vexa::Game::Components::RailSlideZones::RailGenerator;
using Vexa::Game::Components::RunnerLevel::RoadHeightManager;

namespace {

// The test zone and a player root carrying movement, controller and the rail slide; the rarity
// rows give every tier 2 s with 0.5 s held before slowing down.
class RailSlide : public railtest::RailZone {
protected:
    RailSlide() {
        DB_SkillRarity::ForEachEntity([](DB_SkillRarity* row) {
            row->SetSlideDuration(2.f);
            row->SetDecelerationStartDelay(0.5f);
        });
        DB_RunnerSettings::NewEntity([](DB_RunnerSettings* row) {
            row->Setname("Default");
            row->SetMoveSpeed(10.f);
            row->SetSlideSpeedOnCleaning(1.f);
        });
        engine::GameObject* root = engine::GameObject::Create("Player");
        movement = root->AddComponent<PlayerMovement>();
        player = root->AddComponent<PlayerController>();
        player->playerMovement = movement;
        slide = root->AddComponent<PlayerRailSlideController>();
    }

    // Puts a troop character on a new formation point of the squad.
    Vexa::Game::Components::Characters::CharacterManager* AddTroop(const glm::vec3& offset) {
        if (spawner == nullptr) {
            spawner = player->gameObject()->AddComponent<PlayerWeaponSpawner>();
            player->playerWeaponSpawner = spawner;
        }
        engine::GameObject* troop = engine::GameObject::Create("Troop", player->transform());
        troop->transform()->SetLocalPosition(offset);
        auto* character = troop->AddComponent<Vexa::Game::Components::Characters::CharacterManager>();
        auto point = std::make_shared<PlayerWeaponSpawner::WeaponPoint>();
        point->Position = offset;
        point->characterManager = character;
        spawner->WeaponPoints().push_back(point);
        return character;
    }

    PlayerWeaponSpawner* spawner = nullptr;
    ~RailSlide() override { RoadHeightManager::Reset(); }

    PlayerMovement* movement = nullptr;
    PlayerController* player = nullptr;
    PlayerRailSlideController* slide = nullptr;
};

}  // namespace

TEST_F(RailSlide, AStartNeedsRailsAndOnlyOneSlideRunsAtATime) {
    slide->BeginRailSlide(nullptr);
    slide->BeginRailSlide(zone);  // no generator yet
    EXPECT_FALSE(slide->IsRailSliding());

    Wake([](RailGenerator&) {}, false);
    slide->BeginRailSlide(zone);
    EXPECT_EQ(slide->CurrentState(), PlayerRailSlideController::State::SlidingOnRail);
    EXPECT_TRUE(zone->GetRailGenerator()->container->gameObject()->activeSelf());
    slide->BeginRailSlide(zone);
    EXPECT_TRUE(log.HasLine("[PlayerRailSlideController] PlayerRailSlideController: Already in rail slide."));
}

TEST_F(RailSlide, TheSpeedHoldsThenEasesDownOverTheTargetTime) {
    Wake([](RailGenerator&) {}, false);
    slide->railSlideDecelerationEase = tween::Ease::Linear;
    slide->BeginRailSlide(zone);
    // Ten rails 5 long, each next one 1 ahead and 0.5 down: 50 + 9 x sqrt(1.25).
    const float distance = 50.f + 9.f * std::sqrt(1.25f);
    EXPECT_NEAR(slide->EstimatedTotalDistance(), distance, 1e-3f);
    // All ten rails run past one cycle of five tiers: 2 + 2 s, held 0.5 + 0.5 s, then linear.
    EXPECT_FLOAT_EQ(slide->TargetDuration(), 4.f);
    const float initial = distance / (1.f + 0.5f * 3.f);
    EXPECT_NEAR(movement->MoveSpeed(), initial, 1e-3f);
    EXPECT_FLOAT_EQ(movement->SlideSpeed(), 1.f);

    h.StepSeconds(0.8f);
    EXPECT_NEAR(movement->MoveSpeed(), initial, 1e-3f);
    h.StepSeconds(1.4f);  // 2.2 s: 1.2 s of the 3 s slow-down
    EXPECT_NEAR(movement->MoveSpeed(), initial * (1.f - 1.2f / 3.f), 0.3f);
    EXPECT_GT(slide->RailSlideNormalizedTime(), 0.5f);
    h.StepSeconds(2.f);
    EXPECT_NEAR(movement->MoveSpeed(), 0.f, 1e-3f);
}

TEST_F(RailSlide, TheLandingHeightPrefersTheZonesGroundThenTheRoadThenTheLastRail) {
    Wake([](RailGenerator&) {}, false);  // lastRailEndY -4.5, no ground manager
    struct Case {
        std::vector<RoadHeightManager::RoadHeightSegment> road;
        float z;
        std::optional<float> builderOffset;
        float expected;
    };
    const Case cases[] = {
        {{{0.f, 50.f, 0.f}, {50.f, 120.f, 3.f}}, 60.f, std::nullopt, 3.f},
        {{{0.f, 50.f, 0.f}, {50.f, 120.f, 3.f}}, 130.f, std::nullopt, 3.f},  // past the last segment
        {{{0.f, 50.f, 0.f}, {50.f, 120.f, 3.f}}, 10.f, std::nullopt, 0.f},
        {{{20.f, 50.f, 1.f}}, 10.f, std::nullopt, -4.5f - 0.5f},  // before the first segment
        {{}, 10.f, std::nullopt, -4.5f - 0.5f},
        {{}, 10.f, 0.75f, -4.5f - 0.75f},  // the level builder's offset
    };
    for (const Case& c : cases) {
        RoadHeightManager::SetSegments(&c.road);
        EXPECT_FLOAT_EQ(PlayerRailSlideController::ResolveLandingRoadY(zone, c.z, c.builderOffset, 0.5f), c.expected)
            << "z " << c.z;
    }
    EXPECT_FLOAT_EQ(PlayerRailSlideController::ResolveLandingRoadY(nullptr, 10.f, std::nullopt, 0.5f), 0.f);
}

TEST_F(RailSlide, TheZonesOwnGroundDecidesTheLanding) {
    Wake([](RailGenerator&) {});
    const std::vector<RoadHeightManager::RoadHeightSegment> road = {{0.f, 500.f, 7.f}};
    RoadHeightManager::SetSegments(&road);
    EXPECT_FLOAT_EQ(PlayerRailSlideController::ResolveLandingRoadY(zone, 10.f, std::nullopt, 0.5f), -5.f);
}

TEST_F(RailSlide, WithoutAStickTheMainTroopFallsAfterTheBaseRailsAndTheSquadLands) {
    Wake([](RailGenerator&) {}, false);  // Base spans rail 0 only
    auto* lead = AddTroop({0.f, 0.f, 0.f});
    auto* second = AddTroop({1.f, 0.f, -1.f});
    lead->SetIsMainCharacter(true);
    int exits = 0;
    auto sub = PlayerController::OnExitRailSlideZone.Subscribe([&] { ++exits; });

    slide->BeginRailSlide(zone);
    EXPECT_TRUE(lead->IsForcingLayerReset());
    EXPECT_EQ(lead->RailIndex(), 0);
    // The jump onto rail 0 takes a second; then the lead crosses rail 0 and, holding no stick,
    // falls as soon as it reaches rail 1.
    ASSERT_TRUE(
        h.StepUntil([&] { return slide->CurrentState() == PlayerRailSlideController::State::ExitingToRoad; }, 600));
    EXPECT_EQ(slide->CurrentRailIndex(), 1);
    EXPECT_FALSE(movement->CanMove());
    EXPECT_FALSE(lead->IsRailRuntimeActive());

    // The move down lands on the level below the last rail; the fall hides the zone's rails.
    ASSERT_TRUE(h.StepUntil([&] { return !slide->IsRailSliding(); }, 120));
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(player->transform()->position().y, -4.5f - 0.5f, 1e-3f);
    EXPECT_FALSE(zone->GetRailGenerator()->container->gameObject()->activeSelf());
    EXPECT_FALSE(lead->IsForcingLayerReset());
    EXPECT_NEAR(second->transform()->localPosition().x, 1.f, 1e-4f);  // back on its point
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f);
    h.StepSeconds(0.7f);
    EXPECT_TRUE(movement->CanMove());  // after the landing pause
    PlayerController::OnExitRailSlideZone.Unsubscribe(sub);
}

TEST_F(RailSlide, OnlyTheStickHolderOrElseTheLeadTroopWearsGear) {
    auto* lead = AddTroop({0.f, 0.f, 0.f});
    auto* second = AddTroop({1.f, 0.f, 0.f});
    auto* display =
        engine::GameObject::Create("Display")->AddComponent<Vexa::Game::Components::Characters::CharacterManager>();
    EXPECT_TRUE(lead->ShouldShowGearVisuals());
    EXPECT_FALSE(second->ShouldShowGearVisuals());
    EXPECT_TRUE(display->ShouldShowGearVisuals());  // not on the squad
    second->SetIsMainCharacter(true);
    EXPECT_FALSE(lead->ShouldShowGearVisuals());
    EXPECT_TRUE(second->ShouldShowGearVisuals());
    EXPECT_TRUE(display->ShouldShowGearVisuals());
}

TEST_F(RailSlide, ThePickedUpStickStartsTheSlideAndIsDroppedOnceOnAFall) {
    Wake([](RailGenerator&) {}, false);
    AddTroop({0.f, 0.f, 0.f});
    auto* lead = AddTroop({1.f, 0.f, 0.f});
    spawner->WeaponPoints().front()->characterManager = nullptr;  // the first point has no character
    auto* handler = player->gameObject()->AddComponent<PlayerStickPickupHandler>();
    engine::Transform* area = engine::GameObject::Create("StickGrowthArea", zoneObject->transform())->transform();

    handler->DoPickupSequence(area, 5).Forget();
    EXPECT_TRUE(lead->IsMainCharacter());
    h.StepSeconds(0.3f);
    EXPECT_FALSE(handler->HasAttachedStick());
    h.StepSeconds(0.3f);
    ASSERT_TRUE(handler->HasAttachedStick());
    EXPECT_EQ(area->parent(), lead->transform());
    EXPECT_TRUE(slide->IsRailSliding());

    // Holding a zero-length stick the lead falls after the Base rail: the stick is let go.
    ASSERT_TRUE(
        h.StepUntil([&] { return slide->CurrentState() == PlayerRailSlideController::State::ExitingToRoad; }, 600));
    EXPECT_FALSE(handler->HasAttachedStick());
    EXPECT_EQ(area->parent(), nullptr);
    handler->DetachRailSlideStickForFall();  // a second drop does nothing
    engine::Ref<engine::Transform> dropped(area);
    h.StepSeconds(6.f);
    EXPECT_FALSE(dropped);
}

TEST_F(RailSlide, DestroyingThePlayerDuringTheWaitAttachesNothing) {
    Wake([](RailGenerator&) {}, false);
    AddTroop({0.f, 0.f, 0.f});
    auto* handler = player->gameObject()->AddComponent<PlayerStickPickupHandler>();
    engine::Transform* area = engine::GameObject::Create("StickGrowthArea", zoneObject->transform())->transform();
    handler->DoPickupSequence(area, 0).Forget();
    engine::Destroy(player->gameObject());
    h.StepSeconds(1.f);
    EXPECT_EQ(area->parent(), zoneObject->transform());
}

// A level that ends mid-slide takes its zone with it, at every step of the slide (on the first
// rail, after a switch, on the way down): the squad is let go and the next zone slides.
TEST_F(RailSlide, AZoneGoneMidSlideLetsTheSquadGoAndTheNextZoneSlides) {
    Wake([](RailGenerator&) {}, false);
    auto* lead = AddTroop({0.f, 0.f, 0.f});
    lead->SetIsMainCharacter(true);
    const std::function<bool()> moments[] = {
        [&] { return slide->CurrentState() == PlayerRailSlideController::State::SlidingOnRail; },
        [&] { return slide->CurrentRailIndex() >= 1; },
        [&] { return slide->CurrentState() == PlayerRailSlideController::State::ExitingToRoad; },
    };
    int exits = 0;
    auto sub = PlayerController::OnExitRailSlideZone.Subscribe([&] { ++exits; });
    for (std::size_t i = 0; i < std::size(moments); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) Wake([](RailGenerator&) {}, false);  // the next level's zone
        slide->BeginRailSlide(zone);
        ASSERT_TRUE(slide->IsRailSliding());
        ASSERT_TRUE(h.StepUntil(moments[i], 600));
        engine::Destroy(zoneObject);
        zoneObject = engine::GameObject::Create("Zone");
        zone = zoneObject->AddComponent<Vexa::Game::Components::RailSlideZones::RailSlideController>();
        ASSERT_TRUE(h.StepUntil([&] { return !slide->IsRailSliding(); }, 120)) << "still sliding on a zone gone";
        EXPECT_EQ(exits, static_cast<int>(i) + 1);
        EXPECT_FALSE(lead->IsRailRuntimeActive());
        EXPECT_FALSE(lead->IsForcingLayerReset());
    }
    PlayerController::OnExitRailSlideZone.Unsubscribe(sub);
}
