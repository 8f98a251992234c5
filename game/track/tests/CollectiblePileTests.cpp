#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/weapons/DB_IncrementalProperty.h"
#include "data/world/DB_Collectibles.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/combat/DamageData.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PoolManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/level/LevelManager.h"
#include "game/track/CollectibleController.h"
#include "game/track/CollectibleLayerController.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include <cmath>
#include <limits>
#include <utility>
#include "platform/tabledb/Fields.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "animation/ZelvoPlayer.h"
#include "platform/engine/SceneManager.h"
#include <functional>

using Vexa::Game::Components::Collectibles::CollectibleController;
using Vexa::Game::Components::Collectibles::CollectibleParticleController;
using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Pooling::PoolManager;
using Vexa::Game::Components::StatsIncremental::IncrementalManager;
using Vexa::Game::Data::Local::DamageData;

namespace {

// A pile of the test era whose hits send pooled shards worth 6 XP each.
class PileTest : public TrackFixture {
protected:
    PileTest() {
        DB_IncrementalProperty::NewEntity([](DB_IncrementalProperty* r) { r->Setname("WaterJetXP"); });
        incremental = engine::GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>();
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        shard = engine::GameObject::Create("Shard", holder->transform());
        shard->AddComponent<CollectibleParticleController>()->poolId = "Shard";
        engine::GameObject* poolObject = engine::GameObject::Create("PoolManager");
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<PoolManager>();
        pool->poolEntries.push_back(
            PoolManager::PoolEntry::Of("Shard", shard->GetComponent<CollectibleParticleController>(), 4));
        poolObject->SetActive(true);
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            return path == "Test/Shard" ? shard : nullptr;
        });
        DB_Collectibles* row = DB_Collectibles::NewEntity(era, [](DB_Collectibles* r) { r->Setname("Pile"); });
        DB_Collectibles::_collectedPart()->SetPath(row->RowIndex(), "Test/Shard");
        DB_LevelPrefab::NewEntity(era, [](DB_LevelPrefab* r) {
            r->Setname("Level 1");
            r->SetCollectedPartXP(6.f);
        });
        h.Step();
    }
    ~PileTest() override {
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr);
        CollectibleController::ResetParticlePoolIdCache();
    }

    CollectibleController* MakePile(int shellChildren, bool secondShell) {
        engine::GameObject* root = engine::GameObject::Create("Pile");
        root->SetActive(false);
        auto* pile = root->AddComponent<CollectibleController>();
        pile->damageDetector = engine::GameObject::Create("Hit", root->transform())->AddComponent<DamageDetector>();
        pile->hideOneLayerChildPerHit = true;
        pile->breakLayerRoot = engine::GameObject::Create("Shell1", root->transform())->transform();
        for (int i = 0; i < shellChildren; ++i)
            engine::GameObject::Create("Child" + std::to_string(i), pile->breakLayerRoot.get());
        if (secondShell) {
            pile->breakLayerRootSecondary = engine::GameObject::Create("Shell2", root->transform())->transform();
            pile->breakInnerCoreRoot = engine::GameObject::Create("Core", root->transform())->transform();
        }
        root->SetActive(true);
        return pile;
    }
    static void Hit(CollectibleController* pile, float damage) {
        DamageData data;
        data.Damage = damage;
        pile->damageDetector->ApplyDamage(data);
    }
    static int HiddenChildren(CollectibleController* pile) {
        int n = 0;
        for (int i = 0; i < pile->breakLayerRoot->childCount(); ++i)
            n += pile->breakLayerRoot->GetChild(i)->gameObject()->activeSelf() ? 0 : 1;
        return n;
    }
    float Xp() const { return incremental->TemporaryWaterJetXP(); }

    IncrementalManager* incremental = nullptr;
    engine::GameObject* shard = nullptr;
};

}  // namespace

TEST_F(PileTest, HitsHideChildrenAndSendShardsThatAddWaterJetXp) {
    struct Case {
        float damage;
        int hidden;     // shell children hidden by the hit
        float xpAdded;  // shards x XP each once all arrived
    };
    // 2.5 rounds to 2, 3.5 to 4; 0.3 hides nothing but still sends one shard; 40 is split
    // over 15 shards of 6 x 40 / 15 and, having used up the shell, brings it back at its end.
    const std::vector<Case> cases = {{2.5f, 2, 12.f}, {3.5f, 4, 24.f}, {0.3f, 0, 6.f}, {40.f, 0, 240.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        CollectibleController* pile = MakePile(10, true);
        const float before = Xp();
        Hit(pile, c.damage);
        EXPECT_EQ(HiddenChildren(pile), c.hidden);
        h.StepSeconds(2.f);
        EXPECT_NEAR(Xp() - before, c.xpAdded, 1e-3f);
        engine::DestroyImmediate(pile->gameObject());
    }
}

// A strong hit hides the shell's children hundreds of times over its cycles, but sends at most
// 15 shards: only the places of those shards are held (by the pile until its next hit, and by the
// spawner while they come out), not every hidden child.
TEST_F(PileTest, AStrongHitsShardsHoldOnlyTheirOwnPlacesWhileTheySpawn) {
    CollectibleController* pile = MakePile(10, true);
    const auto refsToChildren = [&] {
        long n = 0;
        for (int i = 0; i < pile->breakLayerRoot->childCount(); ++i)
            n += pile->breakLayerRoot->GetChild(i)->liveToken().use_count();
        return n;
    };
    const long before = refsToChildren();
    const float xpBefore = Xp();
    Hit(pile, 400.f);
    EXPECT_EQ(HiddenChildren(pile), 0);  // 40 times round the shell of 10
    EXPECT_EQ(refsToChildren() - before, 15 + 15);
    h.StepSeconds(2.f);
    EXPECT_EQ(refsToChildren() - before, 15);
    EXPECT_NEAR(Xp() - xpBefore, 6.f * 400.f, 1e-2f);
}

// However strong, a hit through the detector ends at once and leaves the shell where hiding
// one child per point would: past whole rounds of 10, the rest hidden.
TEST_F(PileTest, AnyHitLeavesTheShellWhereOneHidePerPointWould) {
    struct Case {
        float damage;
        int hidden;
    };
    const std::vector<Case> cases = {{0.f, 0},    {1.f, 1},  {10.f, 0},    {13.f, 3},         {400.f, 0},
                                     {4007.f, 7}, {3e9f, 7}, {3.4e38f, 7}, {2147483520.f, 0}, {16777217.f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        CollectibleController* pile = MakePile(10, true);
        Hit(pile, c.damage);
        EXPECT_EQ(HiddenChildren(pile), c.hidden);
        EXPECT_TRUE(pile->gameObject()->activeSelf());
        Hit(pile, 1.f);  // the next hit goes on from there
        EXPECT_EQ(HiddenChildren(pile), c.hidden + 1);
        engine::DestroyImmediate(pile->gameObject());
    }
}

TEST_F(PileTest, APileWithoutSecondShellClosesOnItsLastChildAndOneWithItCycles) {
    CollectibleController* closing = MakePile(3, false);
    Hit(closing, 2.f);
    EXPECT_TRUE(closing->gameObject()->activeSelf());
    Hit(closing, 1.f);
    EXPECT_TRUE(closing->IsClosed());
    EXPECT_FALSE(closing->gameObject()->activeSelf());

    CollectibleController* cycling = MakePile(3, true);
    Hit(cycling, 3.f);  // all children hidden: the colours cycle and shell 1 comes back
    EXPECT_EQ(HiddenChildren(cycling), 0);
    EXPECT_TRUE(cycling->gameObject()->activeSelf());
    Hit(cycling, 5.f);  // more than is left: the shell returns mid-hit and hiding goes on
    EXPECT_EQ(HiddenChildren(cycling), 2);
    EXPECT_FALSE(cycling->IsClosed());
}

namespace {

using Vexa::Game::Components::Collectibles::CollectibleLayerController;
using Vexa::Game::Components::Collectibles::CollectiblePart;

// A column of ring layers of four pooled pieces each.
class RingTest : public PileTest {
protected:
    RingTest() {
        engine::GameObject* holder = engine::GameObject::Create("PieceTemplates");
        holder->SetActive(false);
        engine::GameObject* piece = engine::GameObject::Create("Piece", holder->transform());
        piece->AddComponent<engine::Rigidbody>();
        piece->AddComponent<CollectiblePart>()->poolId = "Piece";
        engine::GameObject* poolObject = engine::GameObject::Create("PiecePool");
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<PoolManager>();
        pool->poolEntries.push_back(PoolManager::PoolEntry::Of("Piece", piece->GetComponent<CollectiblePart>(), 0));
        pool->poolEntries.push_back(
            PoolManager::PoolEntry::Of("Shard", shard->GetComponent<CollectibleParticleController>(), 0));
        engine::DestroyImmediate(PoolManager::Instance()->gameObject());
        poolObject->SetActive(true);
        column = engine::GameObject::Create("Column")->AddComponent<CollectibleLayerController>();
        column->collectibleParts = {"Piece"};
        column->cubesPerRing = 4;
        column->verticalLayerCount = 1;
        columnPile = MakePile(0, false);
        column->CreateInitialLayers(3, columnPile);
    }
    std::vector<float> Healths(int layer) const {
        std::vector<float> out;
        for (const auto& part : column->ActiveLayers()[static_cast<std::size_t>(layer)]->Parts())
            out.push_back(part->Health());
        return out;
    }
    CollectibleLayerController* column = nullptr;
    CollectibleController* columnPile = nullptr;
};

}  // namespace

TEST_F(RingTest, DamagePeelsTheOutermostLayerFromItsLastPieceAndReplacesItInside) {
    ASSERT_EQ(column->ActiveLayers().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(column->ActiveLayers()[static_cast<std::size_t>(k)]->PieceHealth(),
                        10.f * std::pow(1.25f, float(k)));
        EXPECT_NEAR(column->ActiveLayers()[static_cast<std::size_t>(k)]->transform()->localScale().x,
                    std::pow(0.85f, float(k)), 1e-5f);
    }
    column->ApplyDamage(25.f);  // two pieces break (overflow 15, then 5), the third keeps 5
    EXPECT_EQ(Healths(0), (std::vector<float>{10.f, 5.f}));
    column->ApplyDamage(4.f);  // smaller than the last piece's health: nothing else changes
    EXPECT_EQ(Healths(0), (std::vector<float>{10.f, 1.f}));
    column->ApplyDamage(11.f);  // uses up layer 0
    ASSERT_EQ(column->ActiveLayers().size(), 3u);
    EXPECT_EQ(column->TotalCreatedLayerCount(), 4);
    EXPECT_FLOAT_EQ(column->ActiveLayers()[0]->PieceHealth(), 12.5f) << "the next layer moved out";
    EXPECT_NEAR(column->ActiveLayers()[0]->transform()->localScale().x, 1.f, 1e-5f);
    EXPECT_EQ(column->ActiveLayers()[2]->LayerIndex(), 3);
    EXPECT_FLOAT_EQ(column->ActiveLayers()[2]->PieceXp(), 10.f * std::pow(1.25f, 3.f));
}

TEST_F(RingTest, ABrokenPieceJumpsIntoTheRunScreenAndPaysItsXpOnArrival) {
    using Vexa::Game::UI::Screens::Game::UIScreenGame;
    auto* screen = engine::GameObject::Create("UIScreenGame")->AddComponent<UIScreenGame>();
    engine::GameObject* tracker = engine::GameObject::Create("WaterJetEvolverSliderTracker");
    tracker->transform()->SetPosition(glm::vec3(3.f, 4.f, 5.f));
    screen->waterJetEvolverSliderTracker = tracker->transform();
    const float before = incremental->TemporaryWaterJetXP();
    const CollectiblePart* last = column->ActiveLayers()[0]->Parts().back().get();
    column->ApplyDamage(10.f);  // the last piece of the outer layer breaks
    EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), before) << "paid when it lands, not when it breaks";
    EXPECT_EQ(last->transform()->parent(), tracker->transform());
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), before + 10.f);
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(incremental->TemporaryWaterJetXP(), before + 10.f) << "once";
}

// A broken ring piece pays its XP when it lands; a level finishing while it flies (the event the
// level's end raises once it cleared the run's XP) leaves it nothing to pay. (The pile's shards
// are walked the same way by a shipped run.)
TEST_F(RingTest, APieceFlyingWhenTheLevelFinishesLandsWithoutItsXp) {
    using Vexa::Game::UI::Screens::Game::UIScreenGame;
    auto* screen = engine::GameObject::Create("UIScreenGame")->AddComponent<UIScreenGame>();
    screen->waterJetEvolverSliderTracker = engine::GameObject::Create("WaterJetEvolverSliderTracker")->transform();
    const float before = Xp();
    const CollectiblePart* flying = column->ActiveLayers()[0]->Parts().back().get();
    column->ApplyDamage(10.f);
    h.StepSeconds(0.2f);
    ASSERT_EQ(flying->transform()->parent(), screen->waterJetEvolverSliderTracker.get()) << "not in flight";
    Vexa::Core::EventPayload payload;
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelFinish(), payload);
    h.StepSeconds(2.f);
    EXPECT_FLOAT_EQ(Xp(), before) << "XP of the ended run was paid";
    column->ApplyDamage(10.f);  // a piece of the next run pays again
    h.StepSeconds(2.f);
    EXPECT_FLOAT_EQ(Xp(), before + 10.f);
}

// The layers a huge hit uses up whole pay their pieces' XP at once, but only in a running level:
// after the level finished (which cleared the run's XP) they pay none, as a broken piece's flight
// that starts then pays none.
TEST_F(RingTest, WholeLayersCountedAfterTheLevelFinishedPayNoXp) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    const auto hugeHit = [&](float damage) {
        const float before = Xp();
        const int layers = column->TotalCreatedLayerCount();
        column->ApplyDamage(damage);
        EXPECT_GT(column->TotalCreatedLayerCount(), layers + 3) << "no whole layers were counted";
        h.StepSeconds(2.f);
        return Xp() - before;
    };
    EXPECT_GT(hugeHit(1e9f), 0.f);
    level->FinishLevel(LevelManager::eFinishState::Lose);
    ASSERT_TRUE(level->HasFinishedLevel());
    EXPECT_FLOAT_EQ(hugeHit(1e18f), 0.f) << "XP of the ended run was paid";
}

// However large the overflow, the column ends up as using up one layer after another would:
// the layers used up counted, the next one standing with the rest of the hit taken off its last
// piece. Short hits walk the standing layers; longer ones count the layers past them.
TEST_F(RingTest, AHitUsingUpManyLayersLeavesTheColumnAsLayerByLayerWould) {
    for (const int layers : {2, 3, 4, 10, 60}) {
        SCOPED_TRACE(layers);
        column->CreateInitialLayers(3, nullptr);
        const int first = column->TotalCreatedLayerCount() - 3;
        double damage = 0.0;
        for (int k = first; k < first + layers; ++k) damage += 4.0 * 10.0 * std::pow(1.25, k);
        const double piece = 10.0 * std::pow(1.25, first + layers);
        column->ApplyDamage(static_cast<float>(damage + 0.25 * piece));
        ASSERT_EQ(column->ActiveLayers().size(), 3u);
        EXPECT_EQ(column->TotalCreatedLayerCount(), first + 3 + layers);
        EXPECT_NEAR(column->ActiveLayers()[0]->PieceHealth(), piece, piece * 1e-5);
        const std::vector<float> healths = Healths(0);
        ASSERT_EQ(healths.size(), 4u);
        EXPECT_NEAR(healths.back(), 0.75 * piece, piece * 1e-3);
        EXPECT_FLOAT_EQ(healths.front(), static_cast<float>(piece));
    }
}

// Every pile kind takes a huge hit in one go: the shell pile through its damage detector, the
// ring column through its damage; an infinite hit breaks nothing, and a column whose layers never
// grow tougher, or have no health, still ends the hit.
TEST_F(RingTest, EveryPileKindTakesAHugeHitAtOnce) {
    const float huge[] = {1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    for (const float damage : huge) {
        SCOPED_TRACE(damage);
        CollectibleController* pile = MakePile(10, true);
        Hit(pile, damage);
        if (std::isinf(damage)) {
            EXPECT_EQ(HiddenChildren(pile), 0);
        }
        EXPECT_TRUE(pile->gameObject()->activeSelf());
        engine::DestroyImmediate(pile->gameObject());

        for (const auto& [health, growth] : {std::pair{10.f, 1.25f}, std::pair{10.f, 1.f}, std::pair{0.f, 1.25f}}) {
            SCOPED_TRACE(std::to_string(health) + " x " + std::to_string(growth));
            column = engine::GameObject::Create("Column")->AddComponent<CollectibleLayerController>();
            column->collectibleParts = {"Piece"};
            column->cubesPerRing = 4;
            column->verticalLayerCount = 1;
            column->baseHealth = health;
            column->healthMultiplier = growth;
            column->CreateInitialLayers(3, nullptr);
            const int before = column->TotalCreatedLayerCount();
            column->ApplyDamage(damage);
            ASSERT_EQ(column->ActiveLayers().size(), 3u);
            if (std::isinf(damage)) {
                EXPECT_EQ(column->TotalCreatedLayerCount(), before);
                EXPECT_EQ(Healths(0).size(), 4u);
            } else {
                EXPECT_GT(column->TotalCreatedLayerCount(), before + 3);
            }
        }
    }
}

namespace {

// A pile whose shards play a five-second flight, from a pool made after the flight was given.
class FlyingShardTest : public PileTest {
protected:
    FlyingShardTest() {
        auto* controller = shard->GetComponent<CollectibleParticleController>();
        GiveFlight(controller, 5.f);
        engine::DestroyImmediate(PoolManager::Instance()->gameObject());
        poolObject = engine::GameObject::Create("ShardPool");
        poolObject->SetActive(false);
        poolObject->AddComponent<PoolManager>()->poolEntries.push_back(
            PoolManager::PoolEntry::Of("Shard", controller, 0));
        poolObject->SetActive(true);
        h.Step();
    }
    // The one shard out of its pool.
    CollectibleParticleController* Flying() const {
        CollectibleParticleController* found = nullptr;
        for (auto* p : engine::SceneManager::FindObjectsByType<CollectibleParticleController>(false))
            if (p->gameObject() != shard) found = p;
        return found;
    }
    engine::GameObject* poolObject = nullptr;
};

}  // namespace

// A shard's flight cut short on the way (its animation stopped, the shard or its pool's holder
// disabled, the shard destroyed) lands at once: its XP is added, the pile hears it, and it goes
// back to its pool; a shard of a level that finished while it flew lands the same way without XP.
TEST_F(FlyingShardTest, AShardWhoseFlightIsCutShortLandsAtOnce) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    struct Case {
        const char* what;
        std::function<void(CollectibleParticleController*)> cut;
        bool levelFinished;
        bool backInPool;  // a destroyed shard is gone
    };
    const std::vector<Case> cases = {
        {"its animation stopped", [](CollectibleParticleController* p) { p->fbShow->StopAnimation(); }, false, true},
        {"its animation's object disabled",
         [](CollectibleParticleController* p) { p->fbShow->gameObject()->SetActive(false); }, false, true},
        {"the shard disabled", [](CollectibleParticleController* p) { p->gameObject()->SetActive(false); }, false,
         true},
        {"the pool's holder disabled", [this](CollectibleParticleController*) { poolObject->SetActive(false); }, false,
         true},
        {"the shard destroyed", [](CollectibleParticleController* p) { engine::Destroy(p->gameObject()); }, false,
         false},
        {"its level finished, then its animation stopped",
         [](CollectibleParticleController* p) { p->fbShow->StopAnimation(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        CollectibleController* pile = MakePile(10, false);
        const float before = Xp();
        Hit(pile, 0.3f);  // one shard
        h.StepSeconds(0.5f);
        CollectibleParticleController* flying = Flying();
        ASSERT_NE(flying, nullptr);
        ASSERT_FLOAT_EQ(Xp(), before) << "landed before its flight ended";
        int arrived = 0;
        auto heard =
            flying->ActionOnAnimationComplete.SubscribeScoped([&](CollectibleParticleController*) { ++arrived; });
        engine::Ref<CollectibleParticleController> ref(flying);
        if (c.levelFinished) level->FinishLevel(LevelManager::eFinishState::Lose);
        c.cut(flying);
        h.Step(2);
        EXPECT_EQ(arrived, 1);
        EXPECT_FLOAT_EQ(Xp(), c.levelFinished ? 0.f : before + 6.f);
        if (c.backInPool) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(ref->gameObject()->activeSelf()) << "not back in its pool";
            EXPECT_EQ(ref->transform()->parent(), poolObject->transform());
        } else {
            EXPECT_FALSE(ref);
        }
        poolObject->SetActive(true);
        h.StepSeconds(6.f);
        EXPECT_EQ(arrived, 1) << "landed twice";
        EXPECT_FLOAT_EQ(Xp(), c.levelFinished ? 0.f : before + 6.f);
        engine::DestroyImmediate(pile->gameObject());
        engine::DestroyImmediate(level->gameObject());
        h.Step();
    }
}

// A broken ring piece whose pile goes while it jumps to the run screen is not left there: it lands
// at once and goes back to its pool.
TEST_F(RingTest, APieceWhosePileGoesWhileItJumpsGoesBackToItsPool) {
    using Vexa::Game::UI::Screens::Game::UIScreenGame;
    auto* screen = engine::GameObject::Create("UIScreenGame")->AddComponent<UIScreenGame>();
    screen->waterJetEvolverSliderTracker = engine::GameObject::Create("WaterJetEvolverSliderTracker")->transform();
    engine::Ref<CollectiblePart> flying(column->ActiveLayers()[0]->Parts().back().get());
    column->ApplyDamage(10.f);
    h.StepSeconds(0.2f);
    ASSERT_EQ(flying->transform()->parent(), screen->waterJetEvolverSliderTracker.get()) << "not in flight";
    engine::Destroy(columnPile->gameObject());
    h.Step(3);
    ASSERT_TRUE(flying);
    EXPECT_FALSE(flying->gameObject()->activeSelf()) << "left on the run screen";
    EXPECT_NE(flying->transform()->parent(), screen->waterJetEvolverSliderTracker.get());
}
