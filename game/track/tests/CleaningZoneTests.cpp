/*
 * Walks a squad through a whole cleaning zone: entry detector, spraying jet, dirty weapon, exit
 * detector. Moving the squad is what drives it, and the steps after each move let the detectors
 * react before anything is checked. The tests cover a full pass with a chosen jet, entry without
 * one, the analytics context left behind on exit, and jets for which no cleaner can be made.
 */
#include <gtest/gtest.h>

#include "data/world/DB_Era.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/WeaponController.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/tests/WaterFixture.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/paint/ChannelCounter.h"
#include "platform/render/paint/PaintableMesh.h"
#include "platform/render/paint/PaintableMeshTexture.h"
#include "platform/render/tests/RenderTestSupport.h"
#include "platform/sdk/ProductAnalytics.h"
#include "services/analytics/AnalyticManager.h"

using Vexa::Game::Components::CleaningZones::CleaningZoneController;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Detectors::WeaponCleanerInteractionDetector;
using Vexa::Game::Components::Weapons::DirtyWeaponController;
using Vexa::Game::Components::Weapons::WeaponController;

namespace {

// A cleaning zone from z 20 (entry) to z 30 (exit) with a mud-covered weapon at z 22.
class ZoneTest : public WaterFixture {
protected:
    ZoneTest() {
        engine::GameObject* root = engine::GameObject::Create("CleaningZone");
        // The root stays inactive while it is assembled, so that the components wake with their
        // fields filled in. The dirty weapon starts its clean check when enabled, and that check
        // needs the channel counter assigned below.
        root->SetActive(false);
        zone = root->AddComponent<CleaningZoneController>();
        zone->playerInteractionDetector = Detector<PlayerInteractionDetector>(root, "Entry", 20.f);
        zone->weaponCleanerInteractionDetector = Detector<WeaponCleanerInteractionDetector>(root, "Exit", 30.f);

        engine::GameObject* dirtyObject = engine::GameObject::Create("DirtyWeapon", root->transform());
        dirtyObject->transform()->SetPosition({0.f, 0.f, 22.f});
        dirty = dirtyObject->AddComponent<DirtyWeaponController>();
        engine::GameObject* mud = engine::GameObject::Create("Mud", dirtyObject->transform());
        mud->transform()->SetLocalScale({1.f, 1.f, 1.f});
        mud->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::test::MakeQuad());
        dirty->meshRenderer = mud->AddComponent<engine::MeshRenderer>();
        auto* paint = mud->AddComponent<engine::PaintableMeshTexture>();
        paint->SetSize(8, 8);
        // The paint starts fully opaque on all 64 pixels, so the alpha ratio begins high and the
        // weapon counts as clean only once the spray has brought it down towards the 0.1 set
        // below.
        paint->SetStartColor({1, 1, 1, 1});
        dirty->paintableMesh = mud->AddComponent<engine::PaintableMesh>();
        auto* channels = dirtyObject->AddComponent<engine::ChannelCounter>();
        channels->AddTexture(paint);
        dirty->channelCounter = channels;
        dirty->cleanSuccessRatio = 0.1f;
        engine::GameObject* clean = engine::GameObject::Create("CleanWeapon", dirtyObject->transform());
        dirty->cleanWeaponController = clean->AddComponent<WeaponController>();
        // The real weapon starts hidden under the mud; the first test expects it to be active once
        // it has joined the squad.
        clean->SetActive(false);
        root->SetActive(true);
        h.Step();
    }

    // Builds a detector at the given distance along the track. Its collider is a trigger and must
    // also be put in the detector's own list.
    template <typename D>
    D* Detector(engine::GameObject* root, const char* name, float z) {
        engine::GameObject* object = engine::GameObject::Create(name, root->transform());
        object->transform()->SetPosition({0.f, 0.f, z});
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        auto* detector = object->AddComponent<D>();
        detector->colliders.push_back(collider);
        return detector;
    }

    CleaningZoneController* zone = nullptr;
    DirtyWeaponController* dirty = nullptr;
};

}  // namespace

TEST_F(ZoneTest, TheChosenJetWashesTheDirtyWeaponWhichJoinsTheSquadAndTheJetEndsTheZone) {
    zone->SetSelectedCleaner(jets[1], true);
    // The free place is taken down before the wash because the cleaned weapon will fill it; asking
    // again afterwards would give a different place or none.
    const auto freePoint = squad->GetFreeWeaponPoint();
    ASSERT_NE(freePoint, nullptr);

    MoveSquadTo(20.f);
    h.Step(2);
    EXPECT_TRUE(player->isInCleaningZone);
    ASSERT_NE(selector->CurrentCleaner(), nullptr);
    EXPECT_EQ(selector->CurrentWaterJet(), jets[1]);
    EXPECT_TRUE(selector->CurrentCleaner()->gameObject()->activeInHierarchy());

    // The squad crawls on with the jet spraying ahead of it over the weapon.
    ASSERT_TRUE(h.StepUntil([&] { return dirty->IsCleaned(); }, 60 * 5));
    EXPECT_FALSE(dirty->meshRenderer->gameObject()->activeSelf());
    // Being cleaned and joining the squad are separate moments: the mud goes at once, while the
    // weapon needs this time to complete its jump to the free place.
    h.StepSeconds(0.6f);
    EXPECT_EQ(freePoint->weaponController.get(), dirty->cleanWeaponController.get());
    EXPECT_TRUE(dirty->cleanWeaponController->gameObject()->activeSelf());

    MoveSquadTo(30.f);
    h.Step(2);
    EXPECT_FALSE(player->isInCleaningZone);
    EXPECT_EQ(selector->CurrentCleaner(), nullptr);
    MoveSquadTo(20.f);  // the zone is entered once
    h.Step(2);
    EXPECT_FALSE(player->isInCleaningZone);
}

// No jet is selected here, so entering the zone must not depend on having a cleaner to show.
TEST_F(ZoneTest, WithoutAChosenJetTheSquadStillEntersTheCleaningState) {
    MoveSquadTo(20.f);
    h.Step(2);
    EXPECT_TRUE(player->isInCleaningZone);
    EXPECT_EQ(selector->CurrentCleaner(), nullptr);
}

// Leaving a zone prepares the analytics context its skill cards are reported with: the sprayer
// level of the jet used (its place among the era's jets, from 1) and the run's zone count.
TEST_F(ZoneTest, LeavingTheZoneGivesTheSkillCardsTheirSprayerLevelAndArea) {
    auto* analytics =
        engine::GameObject::Create("AnalyticManager")->AddComponent<Vexa::Game::Managers::AnalyticManager>();
    // The third jet of the era is chosen so that its level, 3, differs both from its index, 2, and
    // from the zone count, 1; a mix-up of these values would show.
    zone->SetSelectedCleaner(jets[2], true);
    MoveSquadTo(20.f);
    h.Step(2);
    ASSERT_TRUE(player->isInCleaningZone);
    MoveSquadTo(30.f);
    h.Step(2);
    ASSERT_FALSE(player->isInCleaningZone);
    // The cards the zone's way out grants are reported in that context.
    analytics->SimulationSkillEarned("burn", "Rare");
    const auto events = sdk::ProductAnalytics::Events("simulation_skill_earned");
    ASSERT_EQ(events.size(), 1u) << "the grant was skipped";
    EXPECT_EQ(events[0]["sprayer_lv"], 3);
    EXPECT_EQ(events[0]["area_index"], 1);
}

// A jet the squad has no cleaner for still lets the squad in; the squad's cleaners say why in
// the tagged error log, under their own name.
TEST_F(ZoneTest, AJetWithoutACleanerIsReportedByTheSquadsCleaners) {
    // Two ways to have no cleaner: a jet that is the only one of its era, hence index 0, but has
    // no template, and a jet that belongs to no era at all.
    DB_Era* otherEra = DB_Era::NewEntity([&](DB_Era* r) {
        r->Setname("Era 2");
        r->SetTimeline(era->Timeline());
    });
    DB_WaterJets* untemplated = DB_WaterJets::NewEntity(otherEra, [](DB_WaterJets* r) { r->Setname("Mist"); });
    DB_WaterJets* eraless = DB_WaterJets::NewEntity([](DB_WaterJets* r) { r->Setname("Stray"); });
    struct Case {
        DB_WaterJets* jet;
        std::string error;
    };
    const std::vector<Case> cases = {
        {untemplated, "[WeaponCleanerSelector] WeaponCleanerSelector: Cleaner at era index 0 could not be created."},
        {eraless, "[WeaponCleanerSelector] WeaponCleanerSelector: Cleaner's era is null."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jet->RowName());
        // A new capture for each case keeps the first jet's error out of the second jet's check.
        engine::testing::LogCapture log;
        zone->SetSelectedCleaner(c.jet, true);
        // The entry detector reacts once, so it is switched on again for each case; otherwise the
        // second jet would never be tried.
        zone->playerInteractionDetector->ToggleActivation(true);
        MoveSquadTo(20.f);
        h.Step(2);
        EXPECT_TRUE(player->isInCleaningZone);
        EXPECT_EQ(selector->CurrentCleaner(), nullptr);
        EXPECT_TRUE(log.HasLine(c.error)) << ::testing::PrintToString(log.Texts());
        // Comparing the whole list also proves that nothing else was logged as an error.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
        // The squad goes back outside the entry so that the next case can touch it anew.
        MoveSquadTo(0.f);
        h.Step(2);
    }
}
