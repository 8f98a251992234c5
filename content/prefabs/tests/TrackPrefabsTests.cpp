/*
 * Loads the installed track content through the resource registry and checks that eras, layouts
 * and finish lines come with the components and references that play relies on. The fixture
 * installs the content and runs one frame before a test body starts; tests that read a layout must
 * first register the layout files, because the level is then loaded by its "Layouts/" path.
 * Structure and distances are mostly read straight from the loaded template. Whatever appears on
 * waking or through contact is read from an instantiated copy, which is activated and stepped
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/layouts/LevelLayouts.h"
#include "content/scenes/GameContent.h"
#include "data/world/DB_Collectibles.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_WaterJets.h"
#include "game/boot/GameManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/WeaponInteraction.h"
#include "game/finish/LevelEndSkillControlLine.h"
#include "game/finish/LevelFinishLine.h"
#include "game/runner/PlayerController.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/CollectibleController.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/EraTemplateGenerator.h"
#include "game/track/GiantController.h"
#include "game/runner/RailSlideController.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "game/track/WaterJetSelectorArea.h"
#include "game/track/WeaponCleaning.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "ui/framework/UISlider.h"

using namespace Vexa::Game::Components;

namespace {

class TrackPrefabs : public ::testing::Test {
protected:
    TrackPrefabs() {
        // Registered ahead of the install and the first frame, so the calculators are in place for
        // whatever either of them runs.
        Vexa::Game::Managers::GameManager::RegisterCalculators();
        content::InstallGameContent(content::DefaultContentDir());
        h.Step();
    }
    // As a member it is constructed before the constructor body, which already steps it, and it is
    // destroyed only after the test body has finished.
    engine::testing::Harness h;
};

}  // namespace

// Walks every era row, since the predicate accepts all of them. Only the first collectible of an
// era is examined, while each of its water jets is.
TEST_F(TrackPrefabs, EveryErasTrackTemplateLoadsWithItsComponent) {
    for (DB_Era* era : DB_Era::FindEntities([](DB_Era*) { return true; })) {
        SCOPED_TRACE(era->RowName());
        std::vector<DB_Collectibles*> piles;
        era->FillCollectibles(piles);
        // Guards the piles[0] reads below; an era without collectibles fails here instead of
        // indexing an empty vector.
        ASSERT_FALSE(piles.empty());
        ASSERT_NE(piles[0]->prefab(), nullptr);
        EXPECT_NE(piles[0]->prefab()->GetComponent<Collectibles::CollectibleController>(), nullptr);
        engine::GameObject* pile = engine::Instantiate(piles[0]->prefab());
        auto* placed = pile->GetComponent<Collectibles::CollectibleController>();
        ASSERT_NE(placed, nullptr);
        ASSERT_NE(placed->damageDetector.get(), nullptr) << "a placed pile can be hit";
        // The detector has to sit on a direct child of this very copy. A reference still pointing
        // into the template would have a different parent and fail.
        EXPECT_EQ(placed->damageDetector->gameObject()->transform()->parent(), pile->transform());
        // Removed at once, so piles don't gather in the scene from one era to the next.
        engine::DestroyImmediate(pile);
        ASSERT_NE(piles[0]->collectedPart(), nullptr);
        auto* shard = piles[0]->collectedPart()->GetComponent<Collectibles::CollectibleParticleController>();
        ASSERT_NE(shard, nullptr);
        EXPECT_FALSE(shard->PoolId().empty());
        ASSERT_NE(era->Stick(), nullptr);
        EXPECT_NE(era->Stick()->GetComponent<Sticks::StickPieceManager>(), nullptr);
        std::vector<DB_WaterJets*> jets;
        era->FillWaterJets(jets);
        ASSERT_FALSE(jets.empty());
        for (DB_WaterJets* jet : jets) {
            ASSERT_NE(jet->Prefab(), nullptr) << jet->RowName();
            EXPECT_NE(jet->Prefab()->GetComponent<Weapons::WeaponCleanerController>(), nullptr);
            EXPECT_NE(jet->Prefab()->GetComponent<Weapons::WeaponCleanerInteraction>(), nullptr);
        }
    }
    // The era traces ended with the loop above, so these checks stream the path themselves to show
    // which template failed.
    for (const char* kind : {"Prefabs/LevelObjects/Collectible", "Prefabs/LevelObjects/CleaningZone"}) {
        engine::GameObject* generator = engine::Resources::Load<engine::GameObject>(kind);
        ASSERT_NE(generator, nullptr) << kind;
        EXPECT_NE(generator->GetComponent<Track::EraTemplateGenerator>(), nullptr) << kind;
    }
    EXPECT_NE(engine::Resources::Load<engine::GameObject>("Prefabs/Currency/particle2d_water"), nullptr);
}

TEST_F(TrackPrefabs, ShippedLayoutsBuildTheirAreasAtTheirSpans) {
    ASSERT_GT(content::RegisterLevelLayouts(content::DefaultContentDir() / "layouts"), 0);
    engine::GameObject* level = engine::Resources::Load<engine::GameObject>("Layouts/bronze_05");
    ASSERT_NE(level, nullptr);
    engine::Transform* items = level->transform()->Find("LevelItems");
    ASSERT_NE(items, nullptr);
    auto* selector = items->gameObject()->GetComponentInChildren<WaterJets::WaterJetSelectorArea>(true);
    ASSERT_NE(selector, nullptr);
    // Measured against the selector's own parent, unlike the growth area further down, which is
    // measured from the level root.
    EXPECT_FLOAT_EQ(selector->transform()->localPosition().z, 290.f);
    // A level's copy of the layout wakes with its selector's slider.
    engine::GameObject* copy = engine::Instantiate(level);
    // Activation and one frame have to come before the slider and cards are read, because they are
    // expected on the woken copy.
    copy->SetActive(true);
    h.Step();
    auto* copied = copy->GetComponentInChildren<WaterJets::WaterJetSelectorArea>(true);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->uiSlider.get(), nullptr);
    EXPECT_NE(copied->uiSlider->gameObject(), selector->gameObject());
    // Read from the template, not the copy, so this reference must already be there once the
    // layout is built.
    EXPECT_NE(selector->playerInteractionDetector.get(), nullptr);
    // Its cards are copies of the card template, each with its own picture and texts.
    WaterJets::WaterJetCard* paid = copied->CardAt(WaterJets::CardPosition::Previous);
    WaterJets::WaterJetCard* toPay = copied->CardAt(WaterJets::CardPosition::Current);
    ASSERT_NE(paid, nullptr);
    ASSERT_NE(toPay, nullptr);
    ASSERT_NE(toPay->priceText.get(), nullptr);
    EXPECT_EQ(toPay->priceText->transform()->parent(), toPay->transform());
    // The label is the bare number of the card's own row: a cost of 40 must read "40", with no
    // unit or separator.
    EXPECT_EQ(toPay->priceText->text(), std::to_string(toPay->WaterJet()->WaterCost()));
    EXPECT_EQ(paid->levelText->text(), "1");
    EXPECT_EQ(toPay->levelText->text(), "2");
    ASSERT_NE(paid->backgroundImage.get(), nullptr);
    ASSERT_NE(paid->backgroundImage->sprite(), nullptr);
    EXPECT_EQ(paid->backgroundImage->sprite()->name, "card_waterjet_previous");
    EXPECT_EQ(toPay->backgroundImage->sprite()->name, "card_waterjet_current");
    EXPECT_NE(engine::Resources::Load<engine::GameObject>("Prefabs/WaterJets/slider_turbo_jet"), nullptr);
    // The stick growth area stands inside the rail-slide zone that follows it.
    auto* growth = level->GetComponentInChildren<Sticks::StickGrowthArea>(true);
    ASSERT_NE(growth, nullptr);
    ASSERT_NE(growth->transform()->parent(), nullptr);
    EXPECT_NE(growth->transform()->parent()->GetComponent<RailSlideZones::RailSlideController>(), nullptr);
    // The area is nested in a zone, so its local position would be relative to that zone.
    // Subtracting the root's world z gives the distance along the level: with the root at z 100,
    // the area must stand at world z 570.
    EXPECT_FLOAT_EQ(growth->transform()->position().z - level->transform()->position().z, 470.f);
    EXPECT_NE(growth->PieceManager(), nullptr);
}

// Every shipped level past the first three grows its stick in front of a rail-slide zone (the zone
// it sizes from the water), and every level starts its giants within a pistol's reach of the
// squad, since they walk at its speed.
TEST_F(TrackPrefabs, ShippedLevelsPutTheirSticksBeforeTheirRailsAndTheirGiantsInReach) {
    ASSERT_GT(content::RegisterLevelLayouts(content::DefaultContentDir() / "layouts"), 0);
    int layouts = 0;
    int withSticks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::DefaultContentDir() / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        ++layouts;
        SCOPED_TRACE(entry.path().stem().string());
        // The file name without its extension is the resource key, so stone_01.json is loaded as
        // "Layouts/stone_01".
        engine::GameObject* level =
            engine::Resources::Load<engine::GameObject>("Layouts/" + entry.path().stem().string());
        ASSERT_NE(level, nullptr);
        const float origin = level->transform()->position().z;
        const auto areas = level->GetComponentsInChildren<Sticks::StickGrowthArea>(true);
        // Counts levels, not areas: a level with two growth areas still adds one.
        if (!areas.empty()) ++withSticks;
        for (Sticks::StickGrowthArea* area : areas) {
            ASSERT_NE(area->transform()->parent(), nullptr);
            auto* zone = area->transform()->parent()->GetComponent<RailSlideZones::RailSlideController>();
            ASSERT_NE(zone, nullptr);
            // StartZ is compared with a distance from the level root, hence the subtraction. The
            // comparison is strict, so an area exactly at the zone's start fails.
            EXPECT_LT(area->transform()->position().z - origin, zone->StartZ());
        }
        const auto giants = level->GetComponentsInChildren<Giant::GiantController>(true);
        ASSERT_FALSE(giants.empty());
        // Holds for each giant in the level, and the limit is inclusive: 18 passes, 18.5 fails.
        for (Giant::GiantController* giant : giants) EXPECT_LE(giant->transform()->position().z - origin, 18.f);
    }
    // Exact totals, so adding or removing a layout file means updating them.
    EXPECT_EQ(layouts, 60);
    // The area checks above are skipped for a level that has none, so this count is what notices a
    // level losing its stick: 60 layouts less the first three leaves 57.
    EXPECT_EQ(withSticks, 57);
}

// A troop running through a shipped level's finish line reports the finish once; the skill
// control line stands before it.
TEST_F(TrackPrefabs, AShippedLevelsFinishLineReportsTheSquadOnce) {
    ASSERT_GT(content::RegisterLevelLayouts(content::DefaultContentDir() / "layouts"), 0);
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>("Layouts/stone_01");
    ASSERT_NE(templ, nullptr);
    engine::GameObject* level = engine::Instantiate(templ);
    level->SetActive(true);
    engine::GameObject::Create("Player")->AddComponent<Player::PlayerController>();
    int finishes = 0;
    // The event is static and outlives the test, while the handler captures a local by reference;
    // that is why the id is kept for unsubscribing at the end.
    const auto id = Player::PlayerController::OnReachedFinishLineEvent.Subscribe([&] { ++finishes; });
    h.Step();

    auto* finish = level->GetComponentInChildren<LevelEnd::LevelFinishLine>(true);
    auto* skillLine = level->GetComponentInChildren<LevelEnd::LevelEndSkillControlLine>(true);
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(skillLine, nullptr);
    EXPECT_NE(finish->playerInteractionDetector.get(), nullptr);
    EXPECT_LT(skillLine->transform()->position().z, finish->transform()->position().z);

    engine::GameObject* troop = engine::GameObject::Create("Troop");
    troop->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    // Kinematic, so the troop moves only where the test places it and isn't pushed by forces.
    troop->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    troop->AddComponent<Weapons::WeaponInteraction>();
    const glm::vec3 line = finish->transform()->position();
    const auto runThrough = [&] {
        // Steps of 0.5 are exact in floating point, so the loop reaches 3 and visits 13 positions,
        // from 3 units before the line to 3 past it. One frame at each lets the physics see the
        // crossing instead of a single jump over the line.
        for (float dz = -3.f; dz <= 3.f; dz += 0.5f) {
            troop->transform()->SetPosition({line.x, line.y, line.z + dz});
            h.Step();
        }
    };
    runThrough();
    EXPECT_EQ(finishes, 1);
    // This run puts the troop back 3 units before the line and crosses again, with the count
    // expected to stay at 1.
    runThrough();  // the line reports only its first touch
    EXPECT_EQ(finishes, 1);
    Player::PlayerController::OnReachedFinishLineEvent.Unsubscribe(id);
}
