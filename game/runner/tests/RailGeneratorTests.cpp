/*
 * Checks how a rail zone is laid out, revealed, hidden and tinted, and how its coins are placed
 * and paid. Most tests go through the RailZone fixture: Wake applies the given changes to the
 * generator, builds the rails and, unless passed false, the ground, after which the test reads
 * positions and scales. The rails are all built up front at zero scale, so revealing means growing
 * them over time, not creating them. The coin tests at the end use no fixture, and the pickup test
 * sets up its own database, wallet and physics contact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/Tables.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/WalletManager.h"
#include "game/runner/RailGold.h"
#include "game/testing/RailTestZone.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tabledb/Database.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace Vexa::Game::Components::RailSlideZones;
using railtest::RailZone;

// With default settings each tier has one rail, so every rail steps down by 0.5 and the next
// starts 6 further on.
TEST_F(RailZone, WakeBuildsHiddenChainedRailsSteppingDownAtEachTier) {
    RailGenerator* generator = Wake([](RailGenerator&) {}, false);
    ASSERT_EQ(generator->RailCount(), 10);  // max(minimum 10, one cycle of 5)
    ASSERT_EQ(generator->BuiltRailCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 p = generator->GetRailWorldStartPosition(i);
        EXPECT_NEAR(p.z, 6.f * static_cast<float>(i), 1e-4f) << i;    // length 5 + spacing 1
        EXPECT_NEAR(p.y, -0.5f * static_cast<float>(i), 1e-4f) << i;  // every rail ends a tier
        // A hidden rail is scaled to zero but keeps its position, so the layout can be queried
        // before anything is revealed.
        EXPECT_EQ(generator->GetRailTransform(i)->localScale(), glm::vec3(0.f)) << i;
        EXPECT_FALSE(generator->IsRailSlotRevealed(i));
    }
    // The bars open linearly from 1.5 to 2.7 and each rail carries its tier.
    const Rail* last = generator->GetRailTransform(9)->GetComponent<Rail>();
    // The width is the distance between both bars, so a half width of 2.7 gives 5.4. Tiers count
    // from 0, so 4 is the fifth.
    EXPECT_NEAR(last->CurrentWidth(), 5.4f, 1e-4f);
    EXPECT_EQ(last->Tier(), 4);
    // An index outside the built rails gives null for the transform but the origin for the
    // position. Rail 0 also starts at the origin, so the position alone cannot tell a caller that
    // the index was bad.
    EXPECT_EQ(generator->GetRailTransform(10), nullptr);
    EXPECT_EQ(generator->GetRailWorldStartPosition(-1), glm::vec3(0.f));
    // Without a ground manager the zone ends at the last rail's end.
    EXPECT_FLOAT_EQ(zone->StartZ(), 0.f);
    // Rail 9 starts at 9 x 6 = 54 and is 5 long, so it ends at 59.
    EXPECT_NEAR(zone->EndZ(), 59.f, 1e-4f);
    EXPECT_NEAR(zone->LastRailEndY(), -4.5f, 1e-4f);
    EXPECT_NEAR(generator->GetRailWorldEndZ(9), 59.f, 1e-4f);
    // The argument is a distance along the rail, not a fraction: half of a rail 5 long would be
    // 2.5.
    EXPECT_NEAR(zone->GetFirstRailWorldPosition(0.5f).z, 0.5f, 1e-4f);
}

TEST_F(RailZone, UnchainedRailsStepEveryRailAndKeepTheirSpacing) {
    RailGenerator* generator = Wake(
        [](RailGenerator& g) {
            // Unchained rails are still placed by length plus spacing. With a spacing of 0, rail 3
            // starts at 3 x 5 = 15, having stepped down 3 x 0.5.
            g.chainPlacementFromPreviousRailEnd = false;
            g.zSpacing = 0.f;
        },
        false);
    EXPECT_NEAR(generator->GetRailWorldStartPosition(3).z, 15.f, 1e-4f);  // rails touch
    EXPECT_NEAR(generator->GetRailWorldStartPosition(3).y, -1.5f, 1e-4f);
}

TEST_F(RailZone, TheGroundCoversThePassableRailsAndSetsTheZoneEnd) {
    RailGenerator* generator = Wake([](RailGenerator&) {});
    float endZ = 0.f;
    ASSERT_TRUE(ground->TryGetBuiltZoneEndZ(endZ));
    EXPECT_NEAR(endZ, 59.f + 2.f, 1e-4f);  // the last rail's end plus the extra length
    EXPECT_NEAR(zone->EndZ(), 61.f, 1e-4f);

    // Sizing the zone keeps the rails and pulls the ground back to the last passable rail.
    generator->RegenerateWithRailCount(20, 3);
    // The requested 20 rails are not built; the existing ten stay and only the passable count
    // changes.
    EXPECT_EQ(generator->BuiltRailCount(), 10);
    EXPECT_EQ(generator->GroundSegmentPassableRailCount(), 3);
    ASSERT_TRUE(ground->TryGetBuiltZoneEndZ(endZ));
    // A passable count of 3 reaches the end of the rail at index 3: it starts at 3 x 6 = 18, is 5
    // long, and the extra length adds 2. The zone starts at 0, so the segment length below is also
    // 25.
    EXPECT_NEAR(endZ, 18.f + 5.f + 2.f, 1e-4f);
    float groundY = 0.f;
    ASSERT_TRUE(ground->TryGetBuiltGroundY(groundY));
    // The height still follows the last built rail, index 9 at -4.5, even though the ground now
    // ends much earlier.
    EXPECT_NEAR(groundY, -4.5f - 0.5f, 1e-4f);  // below the last rail, no level builder
    float length = 0.f;
    ASSERT_TRUE(ground->TryGetBuiltGroundSegmentLengthZ(length));
    EXPECT_NEAR(length, 25.f, 1e-4f);

    // A passable count above the ten built rails is cut to ten. Leaving the argument out puts the
    // zone back to unsized, stored as -1.
    generator->RegenerateWithRailCount(20, 15);
    EXPECT_EQ(generator->GroundSegmentPassableRailCount(), 10);
    generator->RegenerateWithRailCount(20);
    EXPECT_EQ(generator->GroundSegmentPassableRailCount(), -1);
}

TEST_F(RailZone, ANegativeExtraLengthCountsAsNone) {
    // Set inside the callback so that the ground is built with it. Taken as it is, -1 would end
    // the ground at 58, before the last rail does.
    Wake([this](RailGenerator&) { ground->zoneSegmentExtraLength = -1.f; });
    float endZ = 0.f;
    ASSERT_TRUE(ground->TryGetBuiltZoneEndZ(endZ));
    EXPECT_NEAR(endZ, 59.f, 1e-4f);
}

// The number shown is the larger of passable + 2 and the minimum, and a zone never sized shows all
// its rails. With 1 passable and a minimum of 4, 1 + 2 = 3 loses to 4.
TEST_F(RailZone, TheRevealShowsOnlyTheRailsTheSquadNeeds) {
    struct Case {
        int passable;
        int minimum;
        int revealed;
    };
    const Case cases[] = {
        {-1, 4, 10},  // never sized: everything
        {3, 4, 5},    // passable + 2 after it
        {1, 4, 4},    // the minimum wins
        {3, 10, 10},
    };
    for (const Case& c : cases) {
        RailGenerator* generator = Wake(
            [&](RailGenerator& g) {
                // Two rails in each of five tiers make a cycle of ten, so ten rails are built in
                // every case, even with the minimum at 4.
                g.rarityHalfWidths = TwoRailsPerTier();
                g.minimumRailCount = c.minimum;
            },
            false);
        // The case with -1 skips the sizing, which leaves the generator in its unsized state.
        if (c.passable >= 0) generator->RegenerateWithRailCount(0, c.passable);
        generator->PlayStaggeredRailRevealOnSlideStart();
        h.StepSeconds(3.f);
        for (int i = 0; i < generator->BuiltRailCount(); ++i) {
            const bool shown = i < c.revealed;
            EXPECT_EQ(generator->IsRailSlotRevealed(i), shown) << "passable " << c.passable << " rail " << i;
            EXPECT_EQ(generator->GetRailTransform(i)->localScale(), shown ? glm::vec3(1.f) : glm::vec3(0.f))
                << "passable " << c.passable << " rail " << i;
        }
        // Removed at once, so the generator of this case is gone before the next Wake builds
        // another.
        engine::DestroyImmediate(generator->gameObject());
    }
}

TEST_F(RailZone, ASlowdownStopsTheRevealAtTheEndOfTheTierBeingRevealed) {
    RailGenerator* generator = Wake(
        [](RailGenerator& g) {
            g.rarityHalfWidths = TwoRailsPerTier();
            g.minimumRailCount = 1;
            g.railRevealStaggerDelay = 0.5f;  // 10 rails: one every 0.25 s, each growing for 0.2 s
        },
        false);
    generator->PlayStaggeredRailRevealOnSlideStart();
    // Rail 0 grows from 0 s, rail 1 from 0.25 s to 0.45 s and rail 2 from 0.5 s to 0.7 s. At 0.6 s
    // rail 2 is therefore the first one unfinished.
    h.StepSeconds(0.6f);
    // Rail 2 is still growing and shares its tier with rail 3.
    ASSERT_EQ(generator->FindFirstIncompleteRevealRailIndex(), 2);
    // The cap is the last rail of the tier in progress, not the rail that is growing. Tiers hold
    // two rails, so rails 2 and 3 belong together and the cap is 3.
    generator->PauseStaggeredRailRevealDueToSlowdown();
    const int cap = 3;
    EXPECT_TRUE(generator->IsRevealCapped());
    EXPECT_EQ(generator->RevealCapInclusiveEnd(), cap);

    h.StepSeconds(0.3f);
    generator->PauseStaggeredRailRevealDueToSlowdown();  // a second slowdown changes nothing
    EXPECT_EQ(generator->RevealCapInclusiveEnd(), cap);
    // Longer than the whole reveal would have taken, so rails 4 to 9 still at zero scale shows
    // that they were cancelled, not just delayed.
    h.StepSeconds(3.f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(generator->GetRailTransform(i)->localScale(), i <= cap ? glm::vec3(1.f) : glm::vec3(0.f)) << i;
}

TEST_F(RailZone, HidingAndTutorialVisibility) {
    RailGenerator* generator = Wake([](RailGenerator&) {}, false);
    generator->SetRailsAndCheckpointsActive(false);
    EXPECT_FALSE(generator->container->gameObject()->activeSelf());
    generator->SetRailsAndCheckpointsActive(true);
    EXPECT_TRUE(generator->container->gameObject()->activeSelf());

    // The tutorial shows rails at full size at once, without the staggered reveal. Turning it off
    // resets the scales and also switches the container off.
    generator->SetRailsAndCheckpointsForTutorial(true);
    EXPECT_EQ(generator->GetRailTransform(7)->localScale(), glm::vec3(1.f));
    generator->SetRailsAndCheckpointsForTutorial(false);
    EXPECT_EQ(generator->GetRailTransform(7)->localScale(), glm::vec3(0.f));
    EXPECT_FALSE(generator->container->gameObject()->activeSelf());
}

TEST_F(RailZone, ARailsBarsSetItsWidthAndCarryItsCoins) {
    engine::GameObject* coin = engine::GameObject::Create("Coin", templates->transform());
    Rail* rail = engine::GameObject::Create("Rail")->AddComponent<Rail>();
    rail->leftRail = engine::GameObject::Create("L", rail->transform())->transform();
    rail->rightRail = engine::GameObject::Create("R", rail->transform())->transform();
    rail->SetHalfWidth(2.f);
    EXPECT_FLOAT_EQ(rail->CurrentWidth(), 4.f);

    rail->goldCoinPrefab = coin;
    rail->SetGoldCountPerBar(3);
    rail->SetCoinSpawnOffset({0.1f, 0.2f, 0.3f});
    rail->SpawnCoins();
    // Three coins on each of two bars, the left bar's first. Coin n of a bar sits at 0.25 x n +
    // 0.1 from the centre, so 0.35, 0.6 and 0.85. The x offset is mirrored on the left, so it
    // pushes coins outwards on both sides.
    ASSERT_EQ(rail->spawnedCoins.size(), 6u);
    const float expected[] = {-0.35f, -0.6f, -0.85f, 0.35f, 0.6f, 0.85f};
    for (size_t i = 0; i < 6; ++i) {
        const glm::vec3 p = rail->spawnedCoins[i]->transform()->localPosition();
        EXPECT_NEAR(p.x, expected[i], 1e-5f) << i;
        EXPECT_NEAR(p.y, 0.5f + 0.2f, 1e-5f);
        EXPECT_NEAR(p.z, 0.3f, 1e-5f);
    }

    Rail* oneBar = engine::GameObject::Create("Half")->AddComponent<Rail>();
    oneBar->leftRail = engine::GameObject::Create("L", oneBar->transform())->transform();
    oneBar->SetHalfWidth(2.f);
    // With the right bar missing, the half width of 2 is not applied: the left bar stays at 0 and
    // the width reads 3 instead of 4.
    EXPECT_FLOAT_EQ(oneBar->CurrentWidth(), 3.f);
    EXPECT_FLOAT_EQ(oneBar->leftRail->localPosition().x, 0.f);
}

// The first slot takes the tint as given. The second moves a quarter of the way to white: 0.2 +
// 0.25 x 0.8 = 0.4, and likewise 0.55 and 0.7.
TEST_F(RailZone, RarityTintLightensTheSecondSlot) {
    Rail* rail = engine::GameObject::Create("Rail")->AddComponent<Rail>();
    auto* renderer = rail->gameObject()->AddComponent<engine::MeshRenderer>();
    auto withBase = std::make_shared<engine::Material>();
    withBase->SetColor("_BaseColor", glm::vec4(1.f));
    renderer->SetSharedMaterials({withBase, std::make_shared<engine::Material>()});
    rail->rarityColorRenderers.emplace_back(renderer);
    rail->ApplyRarityColor({0.2f, 0.4f, 0.6f, 1.f});

    // The tint is read from per-slot property blocks, so the materials, which other renderers may
    // share, keep their own colours.
    engine::MaterialPropertyBlock slot0, slot1;
    renderer->GetPropertyBlock(slot0, 0);
    renderer->GetPropertyBlock(slot1, 1);
    EXPECT_EQ(slot0.GetColor("_BaseColor"), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
    const glm::vec4 light = slot1.GetColor("_Color");  // the plain material has no _BaseColor
    EXPECT_NEAR(light.r, 0.4f, 1e-5f);
    EXPECT_NEAR(light.g, 0.55f, 1e-5f);
    EXPECT_NEAR(light.b, 0.7f, 1e-5f);
    EXPECT_NEAR(light.a, 1.f, 1e-5f);
}

// Each side is centred on 0.9: two coins sit 0.25 either side of it, at 0.65 and 1.15, and a
// single coin sits on it. An odd coin goes to the left, so 3 splits into two and one.
TEST(RailGoldSpawner, CoinsSpreadAcrossBothSidesOfTheRail) {
    struct Case {
        int count;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {4, {-1.15f, -0.65f, 0.65f, 1.15f}},
        {3, {-1.15f, -0.65f, 0.9f}},
        {1, {-0.9f}},
        {0, {}},
    };
    for (const Case& c : cases) {
        const auto offsets = RailGoldSpawner::LateralOffsets(c.count, 1.5f, 0.3f);
        // Asserted, because the loop below indexes the expected offsets by the size of the result.
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.count;
        for (size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.offsets[i], 1e-5f) << c.count;
    }
}

// A coin the carried stick sweeps up while Gold has no wallet row logs the unpaid gold instead of
// throwing out of the contact and is gone; with the row back the next coin pays.
TEST(RailGoldPickup, ACoinWithoutTheGoldWalletRowIsLoggedAndPaysNothing) {
    engine::testing::Harness h;
    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    // Playing state and current database are global, so both are reset at the end. The checks here
    // are all EXPECT, which lets a failing run still reach that reset.
    engine::Application::SetIsPlaying(true);
    engine::GameObject::Create("Wallet")->AddComponent<Vexa::Game::Managers::WalletManager>();
    DB_Currency* gold = DB_Currency::NewEntity([](DB_Currency* r) { r->Setname("Gold"); });
    // The balance row exists but points to no currency, so a lookup for Gold finds nothing until
    // the row is linked further down.
    DB_CurrencyBalance* row = DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance*) {});
    // One coin on the track and the stick carried into it.
    const auto sweep = [&](float x) {
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->transform()->SetPosition({x, 0.f, 0.f});
        coin->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* pickup = coin->AddComponent<RailGoldPickup>();
        pickup->goldAmount = 7;
        // A frame for the coin and its collider to settle in before the stick appears.
        h.Step();
        engine::GameObject* stick = engine::GameObject::Create("Stick");
        stick->AddComponent<Vexa::Game::Components::Sticks::StickGoldCollector>();
        stick->transform()->SetPosition({x, 0.f, -3.f});
        auto* body = stick->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the stick moves only where the loop puts it and cannot
        // fall past the coin.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        stick->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        // From z -3 in steps of 0.5, twelve steps carry the stick through the coin at 0 and on to
        // 3. The limit ends the loop if contact never comes.
        for (int i = 0; i < 12 && !pickup->isCollected; ++i) {
            stick->transform()->SetPosition(stick->transform()->position() + glm::vec3(0.f, 0.f, 0.5f));
            h.Step();
        }
        EXPECT_TRUE(pickup->isCollected) << "the stick never reached the coin";
        // The coin disappears whether or not it was paid, so an unpaid one cannot be collected
        // again.
        EXPECT_FALSE(coin->activeSelf());
    };
    engine::testing::LogCapture log;
    sweep(0.f);
    // The first text is the handled error. The second would only appear if the payment had thrown.
    EXPECT_TRUE(log.ErrorMentions("No wallet row for Gold"));
    EXPECT_FALSE(log.Contains("has no CurrencyBalance row")) << "the payment threw";

    row->SetCurrency(gold);
    // A different x keeps the new coin away from the first stick, which is still in the scene at x
    // 0.
    sweep(10.f);
    // Just the second coin's 7. A total of 14 would mean that the first coin's gold was held back
    // and paid later.
    EXPECT_EQ(row->Amount(), 7);
    engine::Application::SetIsPlaying(false);
    tabledb::Database::SetCurrent(nullptr);
}
