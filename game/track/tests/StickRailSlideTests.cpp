/*
 * Plays the whole path from water to rails: the squad touches a growth area, the stick grown there
 * is picked up, and the slide that follows is measured by the furthest rail reached. The fixture
 * builds the database rows, the rail zone, a hand-made squad and the area, in that order. The test
 * runs the squad once without water and once with it, and compares the two results, so a fresh
 * area is needed for the second run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/boot/WalletManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponInteraction.h"
#include "game/level/RoadHeightManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/PlayerStickPickupHandler.h"
#include "game/testing/RailTestZone.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace Vexa::Game::Components::Player;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::RailSlideZones::RailGenerator;
using Vexa::Game::Components::Sticks::StickGrowthArea;
using Vexa::Game::Components::Sticks::StickGrowthController;
using Vexa::Game::Components::Sticks::StickPieceManager;

namespace {

// A rail-slide zone of two rails per tier, widening outward, with a stick growth area in front
// of its rails, and a squad of three troops that picks the stick up and slides.
class StickOnRails : public railtest::RailZone {
protected:
    StickOnRails() {
        engine::Application::SetIsPlaying(true);
        // The event rows are in place before the EventManager component is added.
        for (const char* key : {"OnLevelStart", "OnLevelLoad", "OnLevelFinish"}) {
            tabledb::Table* bus = DB_EventBus::MetaDefault();
            bus->CreateRow({}, nullptr, [bus, key](tabledb::Row* r) {
                bus->NameField()->SetValueRaw(*r, tabledb::Value{std::string(key)});
            });
        }
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("Wallet")->AddComponent<Vexa::Game::Managers::WalletManager>();
        DB_Currency* water = DB_Currency::NewEntity([](DB_Currency* r) { r->Setname("Water"); });
        // The row is kept so that a run can set its amount directly.
        balance = DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) {
            r->Setname("Water");
            r->SetCurrency(water);
        });
        // The rarity rows share one slide duration and one deceleration delay, so the tiers do not
        // differ in these two values.
        DB_SkillRarity::ForEachEntity([](DB_SkillRarity* row) {
            row->SetSlideDuration(1.f);
            row->SetDecelerationStartDelay(0.5f);
        });
        // The settings row exists before the movement component that is added further down.
        DB_RunnerSettings::NewEntity([](DB_RunnerSettings* row) {
            row->Setname("Default");
            row->SetMoveSpeed(10.f);
            row->SetSlideSpeed(3.f);
        });
        // The rail layout goes in through the callback given to Wake: two rails in each tier, with
        // the tiers further out asking for more width.
        Wake([](RailGenerator& g) { g.rarityHalfWidths = TwoRailsPerTier(); }, false);

        engine::GameObject* root = engine::GameObject::Create("Player");
        movement = root->AddComponent<PlayerMovement>();
        spawner = root->AddComponent<PlayerWeaponSpawner>();
        player = root->AddComponent<PlayerController>();
        player->playerMovement = movement;
        player->playerWeaponSpawner = spawner;
        slide = root->AddComponent<PlayerRailSlideController>();
        root->AddComponent<PlayerStickPickupHandler>();
        // Builds the formation by hand instead of generating it: the centre troop comes first,
        // then one on each side. The x offset is written to both the troop's transform and its
        // weapon point, and the two have to agree.
        for (float x : {0.f, -1.f, 1.f}) {
            engine::GameObject* troop = engine::GameObject::Create("Troop", root->transform());
            troop->transform()->SetLocalPosition({x, 0.f, 0.f});
            auto point = std::make_shared<PlayerWeaponSpawner::WeaponPoint>();
            point->Position = {x, 0.f, 0.f};
            point->characterManager = troop->AddComponent<Vexa::Game::Components::Characters::CharacterManager>();
            point->character = troop;
            spawner->WeaponPoints().push_back(point);
        }
        // The troops carry no colliders here, so this one trigger on the player root does the
        // touching for the squad. Its kinematic body lets it take part in trigger contacts while
        // it is moved by its transform.
        engine::GameObject* contact = engine::GameObject::Create("Contact", root->transform());
        contact->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        contact->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        contact->AddComponent<Vexa::Game::Components::Weapons::WeaponInteraction>();
        // Puts the squad 20 short of the area at z -10 before MakeArea takes its step, so nothing
        // is touched until a run begins.
        root->transform()->SetPosition({0.f, 0.f, -30.f});

        pieceTemplate = engine::GameObject::Create("PieceTemplate", templates->transform());
        MakeArea();
    }
    // The road height state and the playing flag are global and would otherwise carry over into
    // the next test.
    ~StickOnRails() override {
        Vexa::Game::Components::RunnerLevel::RoadHeightManager::Reset();
        engine::Application::SetIsPlaying(false);
    }

    // A growth area 10 before the zone's rails with an empty stick over it.
    void MakeArea() {
        // Builds a new area each time it is called and points the area field at it. An earlier
        // area is not removed; the caller destroys it first.
        engine::GameObject* areaObject = engine::GameObject::Create("StickGrowthArea", zoneObject->transform());
        // Inactive while it is wired, for the components to find their references set on
        // activation.
        areaObject->SetActive(false);
        areaObject->transform()->SetPosition({0.f, 0.f, -10.f});
        area = areaObject->AddComponent<StickGrowthArea>();
        area->currencySpawnDelay = 0.05f;
        engine::GameObject* trigger = engine::GameObject::Create("Trigger", areaObject->transform());
        auto* collider = trigger->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        auto* detector = trigger->AddComponent<PlayerInteractionDetector>();
        detector->colliders.push_back(collider);
        area->playerInteractionDetector = detector;
        engine::GameObject* stickObject = engine::GameObject::Create("Stick", areaObject->transform());
        // The stick hangs 2 above the area and 2 further on, at z -8, which is still in front of
        // the rails.
        stickObject->transform()->SetLocalPosition({0.f, 2.f, 2.f});
        area->stickGrowthController = stickObject->AddComponent<StickGrowthController>();
        auto* stick = stickObject->AddComponent<StickPieceManager>();
        stick->stickPiecesRoot = engine::GameObject::Create("Pieces", stickObject->transform())->transform();
        stick->stickPiecePrefab = pieceTemplate;
        area->stickPieceManager = stick;
        areaObject->SetActive(true);
        h.Step();
    }

    // The squad reaches the area; returns the furthest rail the lead troop slid on.
    int PlayWithWater(std::int64_t water) {
        // The amount is set before the move, because the touch spends whatever the balance holds
        // at that time.
        balance->SetAmount(water);
        player->transform()->SetPosition({0.f, 0.f, -10.f});
        // A slide that never starts gives -1, which no reached rail can be confused with.
        if (!h.StepUntil([&] { return slide->IsRailSliding(); }, 60 * 10)) return -1;
        int furthest = -1;
        h.StepUntil(
            [&] {
                // Keeps the highest index seen, not the last one. It is read before the end check,
                // so the step in which the slide ends still counts.
                furthest = std::max(furthest, slide->CurrentRailIndex());
                // The run is over once the troops leave for the road, even if the slide itself is
                // still reported as active.
                return !slide->IsRailSliding() ||
                       slide->CurrentState() == PlayerRailSlideController::State::ExitingToRoad;
            },
            60 * 60);
        return furthest;
    }

    engine::GameObject* pieceTemplate = nullptr;
    DB_CurrencyBalance* balance = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerWeaponSpawner* spawner = nullptr;
    PlayerController* player = nullptr;
    PlayerRailSlideController* slide = nullptr;
    // The area of the current run; MakeArea replaces it.
    StickGrowthArea* area = nullptr;
};

}  // namespace

TEST_F(StickOnRails, TheStickGrownFromWaterIsCarriedOntoTheRailsAndSlidesFurther) {
    // The run without water sets the baseline, so the test needs no fixed rail number for either
    // run.
    const int dry = PlayWithWater(0);
    ASSERT_GE(dry, 0) << "even an empty stick is picked up and starts the slide";
    EXPECT_EQ(area->CollectedStickPieceCount(), 0);
    // PlayWithWater can return while the squad is still on its way to the road, so the first slide
    // has to end fully before the second run starts.
    ASSERT_TRUE(h.StepUntil([&] { return !slide->IsRailSliding(); }, 60 * 30));
    // An area grows its stick once, so the second run gets a new one in the same place.
    engine::Destroy(area->gameObject());
    MakeArea();
    // Eight units of water become eight pieces, and the wider stick has to reach a rail further
    // out than the empty one did.
    const int wet = PlayWithWater(8);
    EXPECT_EQ(area->CollectedStickPieceCount(), 8);
    EXPECT_GT(wet, dry);
}
