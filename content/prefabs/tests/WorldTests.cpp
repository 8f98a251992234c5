/*
 * Runs the shipped tables, layouts and templates inside a test harness and checks that they fit
 * together: names resolve to templates, copies keep their parts, and the first level can be built,
 * shot at and won. The base fixture installs the content before a test body starts; the derived
 * one adds managers, a bullet pool and a level creator, but leaves building the level to the test.
 * Tests move an object or deal damage, call h.Step so that the engine can react, and then read the
 * result. Several of them change table rows or static hooks, which other code in the same test
 * also reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "content/layouts/LevelLayouts.h"
#include "content/prefabs/TemplateCheck.h"
#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/ProgressCalculators.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndCoumnPrefab.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponInteraction.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndColumnDeathScheduler.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/level/MeshCombiner.h"
#include "game/level/PortalController.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathController.h"
#include "game/track/GiantController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/testing/TempFolder.h"
#include "events/common/LiveOpsHooks.h"

namespace {

using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::LevelEnd::LevelEndColumnController;
using Vexa::Game::Components::LevelEnd::LevelEndColumnDeathScheduler;
using Vexa::Game::Components::LevelEnd::LevelEndController;
using Vexa::Game::Components::LevelEnd::LevelEndPlatformController;
using Vexa::Game::Components::Player::PlayerShooting;
using Vexa::Game::Components::Pooling::BulletPoolManager;
using Vexa::Game::Components::Portal::PortalController;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
using Vexa::Game::Components::RunnerPath::RunnerPathController;
using Vexa::Game::Components::Weapons::WeaponController;
using Vexa::Game::Components::Weapons::WeaponInteraction;

// The kinds of component under an object, counted by type.
std::map<std::string, int> ComponentKinds(engine::GameObject* object) {
    // The counts depend on how many components of a type exist, not on where they hang, so two
    // trees with the same parts in another arrangement compare equal.
    std::map<std::string, int> kinds;
    // An explicit stack replaces recursion. The starting object is on it from the outset, so its
    // own components are counted along with those of its descendants.
    std::vector<engine::Transform*> open{object->transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        // Dereferencing the pointer makes typeid report the component's dynamic type instead of
        // the Component base. The name is implementation-defined text, good for comparing counts
        // within one run but not for display. Two children with one BoxCollider each add 2 under
        // the same key.
        for (engine::Component* c : t->gameObject()->components()) ++kinds[typeid(*c).name()];
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return kinds;
}

// Giving rfind a start position of 0 lets it match at the front and nowhere else.
// "Prefabs/Road/edge_a" with the prefix "Prefabs/Road/edge_" gives 0, so true; an empty prefix
// matches any text.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The shipped tables and layouts with every template the content registers.
class ShippedWorld : public ::testing::Test {
protected:
    // The harness member is constructed before this body runs, so the engine set-up comes first.
    // The calculators are registered and the era statics reset before the content is installed,
    // because static state outlives a single fixture object.
    ShippedWorld() {
        Vexa::Game::Managers::GameManager::RegisterCalculators();
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        content::InstallGameContent(content::DefaultContentDir());
    }

    // GoogleTest makes a new fixture object for each test, so each one gets its own harness.
    // Step(n) is how a test lets engine time pass.
    engine::testing::Harness h;
};

// Families of names built by the world templates; the others come with their own builders.
constexpr const char* kWorldFamilies[] = {"Prefabs/Weapons/",
                                          "Prefabs/Bullets/",
                                          "Prefabs/Road/edge_",
                                          "Prefabs/Environment/",
                                          "Prefabs/Portal/",
                                          "Prefabs/LevelEnd/",
                                          "Prefabs/LevelEndPlatform/",
                                          "Materials/",
                                          "Prefabs/Currency/particle2d_",
                                          "Prefabs/SkillCards/",
                                          "Prefabs/UI/frame_weapon_",
                                          "Layouts/"};

TEST_F(ShippedWorld, EveryWorldNameTheTablesUseIsRegistered) {
    // Database::Current() is set while the content install loads the table database, so this
    // dereference depends on the fixture's constructor having run.
    const auto missing =
        content::FindMissingTemplates(*tabledb::Database::Current(), content::DefaultContentDir() / "layouts");
    // A missing name is compared with each family in turn and fails the test under the one whose
    // prefix it carries. A name that matches none of the prefixes does not fail here, so a new
    // world family has to be added to the list to be covered.
    for (const content::MissingTemplate& m : missing)
        for (const char* family : kWorldFamilies) EXPECT_FALSE(StartsWith(m.name, family)) << m.ToString();
}

// Plants one bad name in a table and one in a layout, then expects the check to report both with
// the place they came from.
TEST_F(ShippedWorld, TheCheckNamesWhatIsMissingAndWhereItIsUsed) {
    DB_Weapons* pistol = DB_Weapons::GetEntity(std::string("Pistol"));
    ASSERT_NE(pistol, nullptr);
    // Overwrites the path in the pistol's own row, addressed by its row index, so the report has
    // to name both the column and the row: "Weapons.Prefab (Pistol)".
    DB_Weapons::_Prefab()->SetPath(pistol->RowIndex(), "Prefabs/Weapons/weapon_unknown");
    // The folder object has to stay alive until the check below has read the layout from it.
    const engine::testing::TempFolder dir("vexa_template_check");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the check opens it; a named stream could still hold the text in its buffer.
    std::ofstream(dir / "odd_01.json")
        << R"({"name": "odd_01", "length": 100, "objects": [{"kind": "Dragon", "z": 5}]})";

    const auto missing = content::FindMissingTemplates(*tabledb::Database::Current(), dir);
    // The reports are turned into text and searched, so neither their order nor further missing
    // names affect the result.
    std::vector<std::string> lines;
    for (const content::MissingTemplate& m : missing) lines.push_back(m.ToString());
    for (const char* expected :
         {"Weapons.Prefab (Pistol): \"Prefabs/Weapons/weapon_unknown\" has no registered template",
          "layout odd_01: kind with no LevelObject row: \"Dragon\" has no registered template"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

// Copies of the table-named templates carry their parts, bound to their own objects and rows.
TEST_F(ShippedWorld, CopiesOfTheTemplatesCarryTheirParts) {
    DB_Weapons* pistol = DB_Weapons::GetEntity(std::string("Pistol"));
    ASSERT_NE(pistol, nullptr);
    // The copy is made from the template that the table row names, so this follows the same path
    // from row to prefab as the lookup by name.
    engine::GameObject* weapon = engine::Instantiate(pistol->Prefab(), nullptr);
    auto* controller = weapon->GetComponent<WeaponController>();
    ASSERT_NE(controller, nullptr);
    // Compares pointers: the copied controller must refer to the very row the template was found
    // through, not to one with equal values.
    EXPECT_EQ(controller->WeaponRow(), pistol);
    ASSERT_NE(controller->BulletSpawnPoint(), nullptr);
    // A copy that still pointed at the template's spawn point would pass the null check above but
    // fail here, since that transform lies outside the new object.
    EXPECT_TRUE(controller->BulletSpawnPoint()->IsChildOf(weapon->transform()));

    DB_WeaponBullet* bulletRow = pistol->Bullet();
    ASSERT_NE(bulletRow, nullptr);
    engine::GameObject* bullet = engine::Instantiate(bulletRow->Prefab(), nullptr);
    auto* bulletController = bullet->GetComponent<BulletController>();
    ASSERT_NE(bulletController, nullptr);
    EXPECT_EQ(bulletController->Entity(), bulletRow);
    ASSERT_NE(bullet->GetComponentInChildren<engine::Rigidbody>(true), nullptr);

    DB_Era* era = DB_Era::GetEntity(0);
    // An empty list would let the loop below pass without checking a single column.
    ASSERT_FALSE(era->LevelEndColumnPrefab().empty());
    for (DB_LevelEndCoumnPrefab* row : era->LevelEndColumnPrefab()) {
        // Adds the row's name to failure messages from this round, as the same checks run for
        // several templates.
        SCOPED_TRACE(row->name());
        engine::GameObject* column = engine::Instantiate(row->Prefab(), nullptr);
        // Comparing the copy with its template shows a part that was lost or doubled in copying,
        // without the test having to list the expected parts.
        EXPECT_EQ(ComponentKinds(column), ComponentKinds(row->Prefab()));
        auto* damage = column->GetComponentInChildren<DamageDetector>(true);
        ASSERT_NE(damage, nullptr);
        // Exactly one collider is expected, and the next check needs it to belong to the copy. A
        // reference left on the template would tie hits to the wrong object.
        ASSERT_EQ(damage->colliders.size(), 1u);
        EXPECT_TRUE(damage->colliders[0]->transform()->IsChildOf(column->transform()));
        EXPECT_TRUE(damage->IsLevelEndColumnTarget());
        EXPECT_NE(damage->GetComponent<PlayerInteractionDetector>(), nullptr);
    }

    // at(0) throws on an empty list, where indexing would be undefined behaviour.
    DB_LevelPrefab* visuals = era->LevelPrefab().at(0);
    engine::GameObject* portal = engine::Instantiate(visuals->PortalPrefab(), nullptr);
    auto* portalController = portal->GetComponent<PortalController>();
    ASSERT_NE(portalController, nullptr);
    ASSERT_NE(portalController->playerInteractionDetector.get(), nullptr);
    EXPECT_TRUE(portalController->playerInteractionDetector->transform()->IsChildOf(portal->transform()));
    ASSERT_NE(visuals->PathMaterial(), nullptr);
    EXPECT_EQ(visuals->PathMaterial()->shaderName(), "Vexa/Road");
    EXPECT_NE(visuals->EdgePrefab(), nullptr);
    EXPECT_NE(visuals->EnvironmentPrefab(), nullptr);
}

// A giant walking into the portal's trigger: in a hunt it stops taking hits and a live one ends
// the hunt as a loss; outside a hunt the portal leaves it alone.
TEST_F(ShippedWorld, AGiantInThePortalsTriggerLosesTheHuntOnlyInAHunt) {
    using Vexa::Game::LiveOps::LiveOpsHooks;
    // Created once, ahead of the loop, and shared by both rounds.
    engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
    // One round's input and expected outcome: whether a hunt is running, the states that should
    // reach the outcome hook, and whether the giant's damage detector should still be active
    // afterwards.
    struct Case {
        bool hunt;
        std::vector<int> resolved;
        bool detectionAfter;
    };
    for (const Case& c : {Case{true, {2}, false}, Case{false, {}, true}}) {
        SCOPED_TRACE(c.hunt ? "hunt" : "no hunt");
        // Declared inside the loop so that each round starts with no outcome recorded.
        std::vector<int> resolved;
        // The hooks capture the round's locals by reference. They are assigned anew at the start
        // of each round, so a hook never carries over the previous round's case.
        LiveOpsHooks::IsGiantHuntActive = [&] { return c.hunt; };
        // Like the event manager: the first outcome settles the hunt, later ones are refused.
        LiveOpsHooks::TryResolveGiantHuntOutcome = [&](int state) {
            if (!resolved.empty()) return false;
            resolved.push_back(state);
            return true;
        };
        DB_LevelPrefab* visuals = DB_Era::GetEntity(0)->LevelPrefab().at(0);
        engine::GameObject* portal = engine::Instantiate(visuals->PortalPrefab(), nullptr);
        // The portal stands at z = 100, which makes 90 a position short of it, 120 one beyond it,
        // and 100 the contact tested last.
        portal->transform()->SetPosition({0.f, 0.f, 100.f});
        engine::GameObject* giantObject =
            engine::Instantiate(engine::Resources::Load<engine::GameObject>("Prefabs/LevelObjects/Giant"), nullptr);
        auto* giant = giantObject->GetComponent<Vexa::Game::Components::Giant::GiantController>();
        ASSERT_NE(giant, nullptr);
        // Short of the portal, or beyond it without touching its trigger, nothing happens.
        for (float z : {90.f, 120.f}) {
            // The giant is set down at each position, not walked there, so going from 90 to 120
            // skips the portal's trigger. The sideways offset of 3 stays the same, leaving z as
            // the one thing that varies.
            giantObject->transform()->SetPosition({3.f, 0.f, z});
            h.Step(3);
            EXPECT_TRUE(resolved.empty()) << z;
        }
        giantObject->transform()->SetPosition({3.f, 0.f, 100.f});
        h.Step(3);
        // In a hunt the list must be exactly {2}: one accepted outcome, however many steps the
        // giant spends in the trigger. Without a hunt it must stay empty.
        EXPECT_EQ(resolved, c.resolved);
        // Detection is checked apart from the outcome, because the portal has two effects: it ends
        // the hunt and it switches off hits on the giant.
        EXPECT_EQ(giant->damageDetector->IsActive(), c.detectionAfter);
        // Both objects are removed and a step is run before the next round puts a new pair at the
        // same coordinates; a leftover giant could otherwise touch the new portal.
        engine::Destroy(portal);
        engine::Destroy(giantObject);
        h.Step();
    }
    // The hooks are static while the variables they capture belong to loop rounds that are over,
    // so they are cleared before other code can call them.
    LiveOpsHooks::IsGiantHuntActive = nullptr;
    LiveOpsHooks::TryResolveGiantHuntOutcome = nullptr;
}

// The first level as the game builds it: its road dressing goes through the combiners and its
// level end stands from the column templates; bullets from the squad's weapon destroy a column
// through its damage detector, the level end pays it once, and the squad's contact with the
// columns wins the level once.
class FirstLevel : public ShippedWorld {
protected:
    // Sets up what a level needs without building it. The event manager comes first because the
    // listener below is registered with it, and the level itself waits for Initialize in the test.
    FirstLevel() {
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
        manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        // The lambda captures this and raises the completed counter on each event, so a level that
        // is won twice shows up as 2 and not as a plain true.
        completeListener = Vexa::Core::EventListener([this](const Vexa::Core::EventPayload*) { ++completed; });
        Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelComplete(), completeListener);

        pistol = DB_Weapons::GetEntity(std::string("Pistol"));
        engine::GameObject* player = engine::GameObject::Create("Player");
        // Shifting 1 by the layer's index gives a mask with that single bit set: an index of 3
        // would give 8. Shots are thereby limited to the layer named "Collectible".
        player->AddComponent<PlayerShooting>()->shootingLayerMask =
            engine::LayerMask(1 << engine::LayerMask::NameToLayer("Collectible"));
        engine::GameObject* poolHolder = engine::GameObject::Create("BulletPoolManager");
        // The holder is switched off while the component is added and its entry filled in, so the
        // pool wakes with the pistol's bullet already listed.
        poolHolder->SetActive(false);
        poolHolder->AddComponent<BulletPoolManager>()->poolEntries.push_back({pistol->Bullet(), 4});
        poolHolder->SetActive(true);

        creator = engine::GameObject::Create("LevelCreator")->AddComponent<LevelCreator>();
        // The container must be set before a test calls Initialize.
        creator->LevelContainer = engine::GameObject::Create("Level Container")->transform();
    }

    // Puts a pistol in line with the target, 4 units nearer along z and at a fixed height of 0.6.
    // A target at x = 2, z = 50 gives a weapon at (2, 0.6, 46).
    engine::GameObject* PlaceWeaponBefore(engine::Transform* target) {
        engine::GameObject* weapon = engine::Instantiate(pistol->Prefab(), nullptr);
        const glm::vec3 at = target->position();
        weapon->transform()->SetPosition({at.x, 0.6f, at.z - 4.f});
        return weapon;
    }

    // Adds both kinds of reward, so the caller can see a payment without knowing whether the
    // column gives cash or gems. Coins are not part of the sum.
    std::int64_t Paid() const { return manager->GetLevelTotalGainedCash() + manager->GetLevelTotalGainedGem(); }

    LevelManager* manager = nullptr;
    LevelCreator* creator = nullptr;
    DB_Weapons* pistol = nullptr;
    Vexa::Core::EventListener completeListener;
    // Level-complete events heard since the fixture was built.
    int completed = 0;
};

// Follows one level from building to winning. The order matters: columns are compared with their
// templates while they all stand, then one is shot, and the troop comes last because its contact
// finishes the level.
TEST_F(FirstLevel, ColumnsStandFromTheirTemplatesPayOnceAndWinOnce) {
    ASSERT_TRUE(creator->Initialize());
    h.Step(2);
    engine::GameObject* root = creator->CurrentLevelRoot();
    ASSERT_NE(root, nullptr);
    auto* path = root->GetComponentInChildren<RunnerPathController>(false);
    ASSERT_NE(path, nullptr);

    // Road dressing: edge pieces and scenery went under their combiners, which merged them.
    auto* edges = path->GetRunnerEdgePlacer();
    ASSERT_NE(edges->meshCombiner.get(), nullptr);
    EXPECT_FALSE(edges->SpawnedEdges().empty());
    // The spawned pieces must hang below the combiner, since that is the subtree it merges.
    EXPECT_TRUE(edges->container->IsChildOf(edges->meshCombiner->transform()));
    auto* scenery = path->GetEnvironmentGenerator();
    ASSERT_NE(scenery->meshCombiner.get(), nullptr);
    EXPECT_TRUE(scenery->Container()->IsChildOf(scenery->meshCombiner->transform()));
    EXPECT_GT(scenery->Container()->childCount(), 0);

    // The level end: one platform per row of the era, each column a copy of an era template.
    LevelEndController* levelEnd = path->GetLevelEndController();
    ASSERT_NE(levelEnd, nullptr);
    DB_Era* era = DB_Era::GetEntity(0);
    // Two lists of the era are at work here: LevelEndColumn gives the number of platforms, while
    // LevelEndColumnPrefab, read below, gives the templates for the columns on them.
    ASSERT_EQ(levelEnd->GetPlatformControllers().size(), era->LevelEndColumn().size());
    ASSERT_NE(levelEnd->SpawnedPortal(), nullptr);
    // Component counts of the era's column templates, gathered once. A spawned column passes when
    // its whole map equals one of these, whichever template it was made from.
    std::vector<std::map<std::string, int>> templateKinds;
    for (DB_LevelEndCoumnPrefab* row : era->LevelEndColumnPrefab())
        templateKinds.push_back(ComponentKinds(row->Prefab()));
    for (const auto& platform : levelEnd->GetPlatformControllers()) {
        ASSERT_FALSE(platform->GetSpawnedColumns().empty());
        for (const auto& column : platform->GetSpawnedColumns())
            EXPECT_NE(std::find(templateKinds.begin(), templateKinds.end(), ComponentKinds(column.get())),
                      templateKinds.end());
    }

    // Shots from the pistol destroy the first column of the first platform through its detector.
    LevelEndPlatformController* first = levelEnd->GetPlatformControllers().at(0).get();
    auto* target = first->GetSpawnedColumns().at(0)->GetComponent<LevelEndColumnController>();
    engine::Ref<engine::GameObject> targetObject(target->gameObject());
    auto* weapon = PlaceWeaponBefore(target->transform())->GetComponent<WeaponController>();
    // The weapon is equipped and set shooting before the level starts and the first shot is fired.
    weapon->Equip();
    weapon->StartShooting();
    manager->StartEventLevel();
    // Taken before the first shot, so that the check after the column's death can demand exactly
    // one column fewer. A larger drop would mean that its neighbours went with it.
    const std::size_t standing = first->GetSpawnedColumns().size();
    // One shot at a time, each landing before the next, so no bullet is left to fly on.
    for (int shot = 0; shot < 200 && !target->IsDestroyed(); ++shot) {
        weapon->FireFromAnimation();
        h.Step(20);
    }
    // The loop above stops after 200 shots of 20 steps, 4000 steps at most. A column that takes no
    // damage therefore ends in a failure here, not in an endless loop.
    ASSERT_TRUE(target->IsDestroyed());
    weapon->StopShooting();
    // Gives the death time to be carried out; after these steps nothing may be pending and the
    // column must be off its platform's list.
    h.Step(3);
    EXPECT_EQ(LevelEndColumnDeathScheduler::PendingCount(), 0);
    EXPECT_EQ(first->GetSpawnedColumns().size(), standing - 1);
    const std::int64_t paid = Paid();
    EXPECT_GT(paid, 0);
    // A further 30 steps in which a second payment for the same column would show up as a changed
    // total.
    h.Step(30);
    EXPECT_EQ(Paid(), paid);
    // Destroying a column by shooting pays but does not win; winning is left to the contact tested
    // below.
    EXPECT_EQ(completed, 0);

    // A troop runs into two columns: the level is won once.
    engine::GameObject* troop = engine::GameObject::Create("Troop");
    // Starts 6 units short of the platform. The box is 0.5 deep, so it reaches no nearer than 5.75
    // units to the platform's centre line.
    troop->transform()->SetPosition({0.f, 0.5f, first->transform()->position().z - 6.f});
    // A kinematic body is moved by setting its position and is not pushed by forces, so the test
    // decides exactly where the troop is.
    troop->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = troop->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6.f, 1.f, 0.5f});  // across the platform: it touches every column at once
    troop->AddComponent<WeaponInteraction>();
    // Steps taken out of reach first, so that the move onto the platform is a fresh contact.
    h.Step(2);
    troop->transform()->SetPosition({0.f, 0.5f, first->transform()->position().z});
    h.Step(3);
    // The box meets several columns in the same move, so a count of 1 shows that the further
    // contacts do not complete the level again.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager->HasFinishedLevel());
}

// A column whose reward has no wallet row is still destroyed through its damage detector and taken
// off its platform; it logs the grant it cannot make, pays nothing of it and leaves it out of the
// level's tallies. Walked over every column of the first level's level end, Cash and Diamond ones,
// each with its reward's row or the sure hero-upgrade drop's row gone.
TEST_F(FirstLevel, AColumnWithoutItsWalletRowCountsOnlyWhatItPaid) {
    ASSERT_TRUE(creator->Initialize());
    h.Step(2);
    auto* path = creator->CurrentLevelRoot()->GetComponentInChildren<RunnerPathController>(false);
    ASSERT_NE(path, nullptr);
    LevelEndController* levelEnd = path->GetLevelEndController();
    ASSERT_NE(levelEnd, nullptr);
    DB_Era* era = DB_Era::GetEntity(0);
    // A chance of 1 and an amount of 1 remove the luck from the drop, which lets the checks below
    // ask for a balance exactly one higher.
    era->SetHeroUpgradeDropChance(1.f);
    era->SetHeroUpgradeDropAmount(1);
    auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
    // Finds the wallet row by currency and dereferences it, so it may not be called for a currency
    // whose row is detached at that moment.
    const auto balance = [&](DB_Currency* currency) { return wallet->GetBalance(currency)->Amount(); };
    // A cash column is tallied as cash and coins together, a gem column as gems alone; the factor
    // in the last check of the loop rests on this.
    const auto tally = [&](bool gem) {
        return gem ? manager->GetLevelTotalGainedGem()
                   : manager->GetLevelTotalGainedCash() + manager->GetLevelTotalGainedCoin();
    };
    std::map<bool, int> kinds;  // columns seen of each kind; the row gone alternates within a kind
    for (const auto& platform : levelEnd->GetPlatformControllers()) {
        // A copy of the list, because destroying a column takes it off the platform's own list and
        // would upset a loop running over that list. The refs in the copy are also used afterwards
        // to show that the column has left.
        const std::vector<engine::Ref<engine::GameObject>> columns = platform->GetSpawnedColumns();
        for (const auto& object : columns) {
            auto* column = object->GetComponent<LevelEndColumnController>();
            ASSERT_NE(column, nullptr);
            const bool gem = column->IsGemReward();
            DB_Currency* reward = gem ? DB_Currency::E_Diamond() : DB_Currency::E_Cash();
            // Within a kind, the first column loses its reward's row, the second the hero-upgrade
            // row, the third the reward's again. The counter is raised after this choice, so
            // counting starts at 0.
            DB_Currency* gone = kinds[gem] % 2 == 0 ? reward : DB_Currency::E_HeroUpgrade();
            SCOPED_TRACE(object->name() + (gem ? " (Diamond)" : " (Cash)") + " without " + gone->name());
            ++kinds[gem];
            // Fetched while the currency is still set; once it is cleared, this pointer is the way
            // back to the row.
            DB_CurrencyBalance* row = wallet->GetBalance(gone);
            ASSERT_NE(row, nullptr);
            const std::int64_t rewardBefore = balance(reward), heroBefore = balance(DB_Currency::E_HeroUpgrade());
            const std::int64_t tallyBefore = tally(gem);
            // Made anew for each column and before the hit, so an error logged for an earlier
            // column cannot satisfy this one's check.
            engine::testing::LogCapture log;
            // Clearing the currency leaves the row in the table but stops a lookup by currency
            // from finding it.
            row->SetCurrency(nullptr);
            Vexa::Game::Data::Local::DamageData hit;
            // One more than the remaining health, so a single hit destroys the column: 10 health
            // takes 11 damage.
            hit.Damage = column->CurrentHealth() + 1.f;
            column->damageDetector->ApplyDamage(hit);
            ASSERT_TRUE(column->IsDestroyed());
            h.Step();  // paid in the level end's late step
            // Put back before the balances are read, since the balance helper needs the row, and
            // before the next column is hit.
            row->SetCurrency(gone);
            EXPECT_TRUE(log.ErrorMentions("No wallet row for " + gone->name()));
            EXPECT_FALSE(log.Contains("has no CurrencyBalance row")) << "the grant threw";
            EXPECT_EQ(std::count(platform->GetSpawnedColumns().begin(), platform->GetSpawnedColumns().end(), object),
                      0);
            if (gone == reward) {
                EXPECT_EQ(balance(reward), rewardBefore);
                EXPECT_EQ(tally(gem), tallyBefore);
                // The missing reward must not hold back the other grant: the hero-upgrade drop
                // still arrives, exactly one.
                EXPECT_EQ(balance(DB_Currency::E_HeroUpgrade()), heroBefore + 1);
            } else {
                EXPECT_EQ(balance(DB_Currency::E_HeroUpgrade()), heroBefore);
                EXPECT_GT(balance(reward), rewardBefore);
                // A cash payment is expected to raise cash and coins alike, hence twice the
                // balance change: 10 cash paid raises the tally by 20. For gems the two changes
                // are equal, so 5 stays 5.
                EXPECT_EQ(tally(gem) - tallyBefore, (gem ? 1 : 2) * (balance(reward) - rewardBefore));
            }
        }
    }
    // Two columns of a kind are needed to try both missing rows, given the alternation above.
    EXPECT_GE(kinds[false], 2);
    EXPECT_GE(kinds[true], 2);
    EXPECT_EQ(LevelEndColumnDeathScheduler::PendingCount(), 0);
}

// Every shipped layout builds: no object is left an empty stand-in for a missing template.
TEST_F(ShippedWorld, EveryShippedLayoutBuildsItsRoadAndLevelEnd) {
    int layouts = 0;
    for (DB_LevelPrefab* row : DB_LevelPrefab::FindEntities()) {
        SCOPED_TRACE(row->name());
        // The layout's template is inspected directly, with no copy made and no level started, so
        // the loop can cover each row cheaply.
        engine::GameObject* templ = row->LevelPrefab();
        ASSERT_NE(templ, nullptr);
        auto* path = templ->GetComponentInChildren<RunnerPathController>(true);
        ASSERT_NE(path, nullptr);
        LevelEndController* levelEnd = path->GetLevelEndController();
        ASSERT_NE(levelEnd, nullptr);
        // The level end needs these two parents to hang its platforms and its portal on.
        EXPECT_NE(levelEnd->platformParent.get(), nullptr);
        EXPECT_NE(levelEnd->portalContainer.get(), nullptr);
        EXPECT_NE(path->GetRunnerEdgePlacer()->meshCombiner.get(), nullptr);
        EXPECT_NE(path->GetEnvironmentGenerator()->meshCombiner.get(), nullptr);
        EXPECT_NE(row->EdgePrefab(), nullptr);
        EXPECT_NE(row->EnvironmentPrefab(), nullptr);
        EXPECT_NE(row->PortalPrefab(), nullptr);
        ++layouts;
    }
    // With an empty table the loop would check nothing and still pass.
    EXPECT_GT(layouts, 0);
}

}  // namespace
