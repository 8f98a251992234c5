/*
 * Checks the squad: where its points lie, how troops and weapons take and leave them, and which
 * weapon a new troop gets. PlayerWeaponSpawner owns the points; a character and a weapon are
 * attached to a point, and it is the live weapon that makes the point count as taken. The Troops
 * fixture supplies inactive templates and a prefab loader, so that rows made in a test can be
 * turned into objects. Later tests drive the same squad through shooting, paid upgrades and
 * shipped skills. Removals are checked after a harness step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/ZelvoPlayer.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_UpgradeCostvalue.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/world/DB_Era.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/UpgradeManager.h"
#include "game/combat/WeaponController.h"
#include "game/combat/tests/CombatFixture.h"
#include "game/finish/SkillManager.h"
#include "game/finish/SkillRules.h"
#include "game/runner/PlayerController.h"
#include "game/runner/CharacterGearVisualManager.h"
#include "game/runner/CharacterManager.h"
#include "platform/engine/Transform.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/render/animator/Animator.h"
#include "platform/render/animator/AnimatorController.h"

using Vexa::Game::Components::Player::PlayerWeaponSpawner;
using Vexa::Game::Components::Weapons::WeaponController;

namespace {

class Formation : public CombatFixture {
protected:
    // The squad starts without points; they come from GeneratePoints or, in the tests that build a
    // squad from the inventory, from ResetWeapons.
    Formation() { squad = engine::GameObject::Create("Player")->AddComponent<PlayerWeaponSpawner>(); }
    static glm::vec3 P(const std::shared_ptr<PlayerWeaponSpawner::WeaponPoint>& point) { return point->Position; }
    PlayerWeaponSpawner* squad = nullptr;
};

}  // namespace

TEST_F(Formation, DefaultRowsWidenToFiveBehindTheLead) {
    squad->GeneratePoints();
    auto& points = squad->WeaponPoints();
    // One lead point, rows of 2, 3, 4 and 5, then six more rows of 5: 1 + 14 + 30 = 45.
    ASSERT_EQ(points.size(), 45u);
    EXPECT_EQ(P(points[0]), glm::vec3(0, 0, 0));
    // Rows are centred on x = 0 with a spacing of 1, so a row of two sits at -0.5 and 0.5 and a
    // row of three at -1, 0 and 1.
    EXPECT_EQ(P(points[1]), glm::vec3(-0.5f, 0, -1));
    EXPECT_EQ(P(points[2]), glm::vec3(0.5f, 0, -1));
    EXPECT_EQ(P(points[3]), glm::vec3(-1, 0, -2));
    EXPECT_EQ(P(points[4]), glm::vec3(0, 0, -2));
    EXPECT_EQ(P(points[5]), glm::vec3(1, 0, -2));
    // The last point closes the tenth row behind the lead: the right end of five, at x = 2 and z =
    // -10.
    EXPECT_EQ(P(points[44]), glm::vec3(2, 0, -10));
}

TEST_F(Formation, ExtraPointsStartNewRearRows) {
    struct Case {
        int maxRows;
        // Holds the positions expected from successive appends, in order.
        std::vector<glm::vec3> extra;
    } cases[] = {
        {10, {{-2, 0, -11}, {1, 0, -12}, {1, 0, -13}}},
        {0, {{1, 0, -1}, {1, 0, -2}}},
    };
    for (const Case& c : cases) {
        // With 10 rows the formation ends at z = -10, so the extras go to -11, -12 and -13. With 0
        // rows there is just the lead point, and they go to -1 and -2.
        squad->maxRows = c.maxRows;
        // Builds the formation anew, so the points appended for the previous case do not shift
        // this one.
        squad->GeneratePoints();
        for (const glm::vec3& expected : c.extra)
            EXPECT_EQ(P(squad->AppendTemporaryWeaponPoint()), expected) << c.maxRows;
    }
}

TEST_F(Formation, FreePointsAndActiveTroopsFollowLiveWeapons) {
    squad->GeneratePoints();
    auto& points = squad->WeaponPoints();
    EXPECT_EQ(squad->GetFreeWeaponPoint(), points[0]);
    auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<WeaponController>();
    // Attaching a live weapon is what takes the point.
    points[0]->weaponController = weapon;
    points[1]->character = engine::GameObject::Create("Unarmed");  // a character alone leaves the point free
    EXPECT_EQ(squad->GetFreeWeaponPoint(), points[1]);
    EXPECT_EQ(squad->GetActiveTroopCount(), 1);
    engine::Destroy(weapon->gameObject());
    h.Step();
    EXPECT_EQ(squad->GetActiveTroopCount(), 0);
    // Nobody cleared the point by hand: its reference to the destroyed weapon now reads as null,
    // which makes it free again.
    EXPECT_EQ(squad->GetFreeWeaponPoint(), points[0]);
    EXPECT_EQ(squad->LeadTroopWeaponEntity(), nullptr);
}

namespace {

// Troop templates: a character with its right hand, and weapon rows whose templates carry a weapon.
class Troops : public Formation {
protected:
    // The character and weapon objects built here serve as templates. The squad works with copies
    // of them, so they are switched off themselves.
    Troops() {
        character = engine::GameObject::Create("Troop");
        engine::GameObject* hand = engine::GameObject::Create("Hand", character->transform());
        character->AddComponent<Vexa::Game::Components::Characters::CharacterManager>()->rightHandTransform =
            hand->transform();
        character->SetActive(false);
        squad->characterPrefab = character;
        squad->characterContainer = engine::GameObject::Create("Container", squad->transform())->transform();
        // Prefab paths are resolved from the templates list instead of from files. A path that is
        // not in the list gives null. The loader captures this fixture, so the destructor has to
        // take it out again.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            for (auto& [name, object] : templates)
                if (path == name) return object;
            return nullptr;
        });
    }
    ~Troops() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr); }
    // Links the row to its template in two steps: the template is listed under "Test/" plus the
    // name, and the row's prefab field gets the same path. Both must match, or the loader finds
    // nothing. The fixture's Weapon alone makes a row without a template.
    DB_Weapons* Gun(const std::string& name) {
        DB_Weapons* row = Weapon(name, 5.f);
        engine::GameObject* templ = engine::GameObject::Create(name + "Template");
        templ->AddComponent<WeaponController>();
        templ->SetActive(false);
        templates.emplace_back("Test/" + name, templ);
        DB_Weapons::_Prefab()->SetPath(row->RowIndex(), "Test/" + name);
        return row;
    }
    // One timeline of one era, the player's current era.
    static DB_Era* PlayerEra() {
        Vexa::Core::Data::RegisterCoreCalculators();
        // The current era is held in statics, so an era from earlier rows has to be dropped first.
        Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
        DB_Timeline* timeline = DB_Timeline::NewEntity([](DB_Timeline* r) { r->Setname("Timeline 1"); });
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* r) {
            r->Setname("Era 1");
            r->SetTimeline(timeline);
        });
        // Its era index is left at the default, which points to the single era made above.
        DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) { r->Setname("Default"); });
        return era;
    }
    // An animator with the troop's five layers (base, rifle, throw, bottom, arrow) and its pace.
    static engine::Animator* Animate(engine::GameObject* troop) {
        // The troop must already have its CharacterManager, because the finished animator is
        // stored there at the end. Layer indexes follow the order of the names, so the rifle layer
        // is number 1.
        auto* animator = troop->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        for (const char* name : {"Base", "Rifle", "Throw", "Bottom", "Arrow"}) {
            engine::AnimatorControllerLayer layer;
            layer.name = name;
            controller->layers.push_back(layer);
        }
        controller->parameters.push_back({"Speed", engine::AnimatorControllerParameterType::Float});
        animator->SetRuntimeAnimatorController(controller);
        troop->GetComponent<Vexa::Game::Components::Characters::CharacterManager>()->animator = animator;
        return animator;
    }
    // Lists weapons in point order and skips free points, so an index here equals the point's
    // index just as long as no gap lies before it.
    std::vector<DB_Weapons*> PointWeapons() const {
        std::vector<DB_Weapons*> rows;
        for (const auto& point : squad->WeaponPoints())
            if (point->weaponController) rows.push_back(point->weaponController->WeaponRow());
        return rows;
    }

    engine::GameObject* character = nullptr;
    std::vector<std::pair<std::string, engine::GameObject*>> templates;
};

}  // namespace

TEST_F(Troops, SquadStartsWithTheFirstSlotsWeaponInTheLeadersHand) {
    DB_Weapons* pistol = Gun("Pistol");
    Permanent(pistol);
    // Builds the formation as well as the lead troop from the permanent inventory, so no
    // GeneratePoints call is needed before it.
    squad->ResetWeapons();
    ASSERT_EQ(squad->GetActiveTroopCount(), 1);
    auto& lead = squad->WeaponPoints()[0];
    WeaponController* weapon = lead->weaponController.get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->WeaponRow(), pistol);
    EXPECT_TRUE(weapon->IsEquipped());
    // The weapon must hang in the hand of this troop's own copy; a reference still aimed at the
    // template's hand would fail here.
    EXPECT_EQ(weapon->transform()->parent(), lead->characterManager->rightHandTransform.get());
    EXPECT_EQ(lead->characterManager->GetWeaponController(), weapon);
    EXPECT_EQ(squad->LeadTroopWeaponEntity(), pistol);
}

TEST_F(Troops, TemporaryTroopsLeaveNewestFirstAlsoAfterTheSquadEvolved) {
    DB_Weapons* pistol = Gun("Pistol");
    DB_Weapons* rifle = Gun("Rifle");
    Permanent(pistol);
    squad->ResetWeapons();
    squad->AddTemporaryTroop(pistol);
    squad->AddTemporaryTroop(pistol);
    EXPECT_EQ(squad->TemporaryTroopCount(), 2);
    // Swaps the weapons of the lead and of both temporary troops. The record of which troops are
    // temporary has to survive the swap, as the removals below depend on it.
    squad->EvolveAllWeaponsToType(rifle);
    h.Step();
    // Read after a step, so the replaced weapons are gone and just the new ones are listed.
    EXPECT_EQ(PointWeapons(), (std::vector<DB_Weapons*>{rifle, rifle, rifle}));
    squad->RemoveTemporaryTroops(1);
    h.Step();
    EXPECT_EQ(squad->GetActiveTroopCount(), 2);
    // Removing one takes the newest troop, so point 2 becomes free while point 1 keeps the older
    // temporary troop.
    EXPECT_TRUE(squad->WeaponPoints()[2]->IsFree());
    EXPECT_FALSE(squad->WeaponPoints()[1]->IsFree());
    squad->ClearTemporaryTroops();
    h.Step();
    // The lead came from the inventory and not as a temporary troop, so clearing leaves it in
    // place.
    EXPECT_EQ(squad->GetActiveTroopCount(), 1);
    EXPECT_EQ(squad->TemporaryTroopCount(), 0);
}

TEST_F(Troops, AFullFormationRefusesPlainTroopsAndAWeaponWithoutTemplateLeavesThePointFree) {
    // With no rows behind the lead the formation has one point, and the lead takes it.
    squad->maxRows = 0;
    DB_Weapons* pistol = Gun("Pistol");
    Permanent(pistol);
    squad->ResetWeapons();
    squad->AddTemporaryTroop(pistol);  // no free point: plain creation never adds points
    EXPECT_EQ(squad->GetActiveTroopCount(), 1);
    EXPECT_EQ(squad->WeaponPoints().size(), 1u);

    squad->maxRows = 1;
    // Starts a new formation, so the troop below goes to point 0.
    squad->GeneratePoints();
    squad->CreateWeapon(Weapon("NoTemplate", 1.f));
    EXPECT_EQ(squad->GetActiveTroopCount(), 0);
    // The character is made even though its weapon could not be. The point counts as free because
    // that depends on the weapon alone.
    EXPECT_NE(squad->WeaponPoints()[0]->character.get(), nullptr);
    EXPECT_TRUE(squad->WeaponPoints()[0]->IsFree());
}

TEST_F(Troops, AdoptedGiantTroopJoinsOnceAndWalksOntoItsPoint) {
    DB_Weapons* pistol = Gun("Pistol");
    Permanent(pistol);
    squad->ResetWeapons();
    // This troop is no copy of the template: it is built by hand, with its own right hand for the
    // weapon to go into.
    engine::GameObject* dropped = engine::GameObject::Create("Dropped");
    dropped->transform()->SetPosition({3, 0, 8});
    // A child the troop needs just while it lies on the ground; adoption is expected to remove it.
    engine::GameObject::Create("GiantPickupCollider", dropped->transform())->SetLayer(5);
    engine::GameObject* hand = engine::GameObject::Create("Hand", dropped->transform());
    auto* driver = dropped->AddComponent<Vexa::Game::Components::Characters::CharacterManager>();
    driver->rightHandTransform = hand->transform();

    EXPECT_TRUE(squad->TryAdoptTemporaryTroop(driver, pistol));
    // A second adoption of the same troop must be refused, or it would stand on two points and be
    // counted twice.
    EXPECT_FALSE(squad->TryAdoptTemporaryTroop(driver, pistol));
    EXPECT_FALSE(squad->TryAdoptTemporaryTroop(nullptr, pistol));
    EXPECT_EQ(squad->GetActiveTroopCount(), 2);
    EXPECT_EQ(squad->TemporaryTroopCount(), 1);
    EXPECT_EQ(dropped->transform()->parent(), squad->characterContainer.get());
    // The troop walks from where it lay to its point, so its position is checked after a delay and
    // not straight after the adoption.
    h.StepSeconds(0.6f);
    EXPECT_EQ(dropped->transform()->Find("GiantPickupCollider"), nullptr);
    // The local position is used because the troop now hangs under the container, and the points
    // are given relative to the squad.
    const glm::vec3 at = dropped->transform()->localPosition();
    EXPECT_NEAR(glm::distance(at, squad->WeaponPoints()[1]->Position), 0.f, 1e-4f);
}

// A troop that joins during a run plays its character's add-troop feedback, whichever way it comes:
// a skill's temporary troop, a blessing troop, an adopted giant troop (which also takes the gear
// look). The squad a level build makes and a troop-count step play none.
TEST_F(Troops, TroopsJoiningARunPlayTheAddTroopFeedback) {
    using Qd::Zelvo::Runtime::ZelvoPlayer;
    using Vexa::Game::Components::Characters::CharacterGearVisualManager;
    using Vexa::Game::Components::Characters::CharacterManager;
    using Vexa::Game::LiveOps::LiveOpsHooks;
    // Puts the feedback player on a child of the troop, so that it is copied along with the troop
    // and its ownership can be checked by hierarchy.
    const auto withFeedback = [](engine::GameObject* troop) {
        troop->GetComponent<CharacterManager>()->fbAddTroop =
            engine::GameObject::Create("AddTroop", troop->transform())->AddComponent<ZelvoPlayer>();
    };
    // Done before the first troop is made, since the copies take the feedback over from the
    // template.
    withFeedback(character);
    DB_Weapons* pistol = Gun("Pistol");
    Permanent(pistol);
    int blessingTroops = 0;
    // The hook is static and refers to a local count, so it has to be cleared before the test
    // ends.
    LiveOpsHooks::BlessingTroopBonus = [&] { return blessingTroops; };
    // Also checks that the player lies below the troop itself. A copy that still pointed to the
    // template's player would otherwise report the wrong troop's state.
    const auto playing = [&](std::size_t point) {
        CharacterManager* driver = squad->WeaponPoints().at(point)->characterManager.get();
        EXPECT_NE(driver, nullptr);
        ZelvoPlayer* feedback = driver ? driver->fbAddTroop.get() : nullptr;
        EXPECT_TRUE(feedback && feedback->transform()->IsChildOf(driver->transform())) << "not the troop's own";
        return feedback && feedback->IsPlayingRequested();
    };

    engine::GameObject* dropped = engine::GameObject::Create("Dropped");
    engine::GameObject* hand = engine::GameObject::Create("Hand", dropped->transform());
    auto* droppedDriver = dropped->AddComponent<CharacterManager>();
    droppedDriver->rightHandTransform = hand->transform();
    withFeedback(dropped);
    engine::GameObject* underwear = engine::GameObject::Create("Underwear", dropped->transform());
    dropped->AddComponent<CharacterGearVisualManager>()->underwear = underwear;
    h.Step();
    // Set after a step, once the dropped troop's new components have had their first frame.
    underwear->SetActive(true);  // the look it wore in the giant's hand

    struct Case {
        const char* how;
        std::function<void()> join;
        bool feedback;
    } cases[] = {
        {"the level build's lead troop", [&] { squad->ResetWeapons(); }, false},
        {"a troop-count step", [&] { squad->CreateWeapon(pistol); }, false},
        {"a skill's temporary troop", [&] { squad->AddTemporaryTroop(pistol); }, true},
        {"a blessing troop",
         [&] {
             // The hook reports the wanted number and SyncBlessingTroops makes up the difference,
             // so the count has to rise before the call.
             blessingTroops = 1;
             squad->SyncBlessingTroops();
         },
         true},
        {"an adopted giant troop", [&] { EXPECT_TRUE(squad->TryAdoptTemporaryTroop(droppedDriver, pistol)); }, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].how);
        cases[i].join();
        ASSERT_EQ(squad->GetActiveTroopCount(), static_cast<int>(i) + 1);
        EXPECT_EQ(playing(i), cases[i].feedback);
    }
    // Adoption has to refresh the gear look, which switches off the part that was turned on by
    // hand above.
    EXPECT_FALSE(underwear->activeSelf()) << "the adopted troop kept its old gear look";
    LiveOpsHooks::BlessingTroopBonus = nullptr;
}

// A troop made without a weapon still stands on its point: the squad's stop blends its weapon
// layers out, and a start, with no weapon to fire, leaves them out.
TEST_F(Troops, AWeaponlessTroopsLayersFollowTheSquadsStopButNotItsStart) {
    using Vexa::Game::Components::Player::PlayerShooting;
    // The animator goes on the template first, so the troop made below gets its own copy.
    Animate(character);
    auto* shooting = squad->gameObject()->AddComponent<PlayerShooting>();
    squad->GeneratePoints();
    squad->CreateWeapon(Weapon("NoTemplate", 1.f));
    const auto& point = squad->WeaponPoints()[0];
    // The point is free and yet occupied by a character, which is the state this test is about.
    ASSERT_TRUE(point->IsFree());
    ASSERT_NE(point->characterManager, nullptr);
    EXPECT_EQ(point->characterManager->gameObject(), point->character.get());
    engine::Animator* animator = point->characterManager->animator.get();
    ASSERT_NE(animator, nullptr);
    // Raises the layer by hand, so the drop to 0 is caused by the stop and is not just the
    // starting value.
    animator->SetLayerWeight(1, 1.f);  // the rifle layer, as the troop last held one

    shooting->StartShooting();
    // The stop follows a start, so there is a running state to leave. The weight is faded, which
    // is why it is read a second later.
    shooting->StopShooting();
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
    shooting->StartShooting();
    h.StepSeconds(1.f);
    // A troop with a weapon would get its layer back here; this one has nothing to fire, so the
    // weight has to stay at 0.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
    EXPECT_EQ(squad->GetActiveTroopCount(), 0);

    // A washed weapon put on the free point is the weapon that troop's shots fire.
    DB_Weapons* pistol = Gun("Pistol");
    engine::GameObject* washed = engine::Instantiate(pistol->Prefab());
    auto* weapon = washed->GetComponent<WeaponController>();
    // A copy made straight from the template has no row yet, so the row is set before the weapon
    // joins the squad.
    weapon->SetEntity(pistol);
    // The weapon is entered on the point first, and TransferWeapon then connects it to the troop
    // standing there.
    point->weaponController = weapon;
    squad->TransferWeapon(point, weapon);
    EXPECT_EQ(point->characterManager->GetWeaponController(), weapon);
    // The same troop now counts as active because its point has a live weapon.
    EXPECT_EQ(squad->GetActiveTroopCount(), 1);
}

// A washed weapon put on a free point belongs to the squad though no hand holds it: it goes with
// the point's troop whichever way the point is cleared.
TEST_F(Troops, AWeaponPutOnAFreePointGoesWhenThePointIsCleared) {
    DB_Weapons* pistol = Gun("Pistol");
    Permanent(pistol);
    struct Case {
        const char* how;
        std::function<void(WeaponController*)> clear;
    } cases[] = {
        {"the next level's build", [&](WeaponController*) { squad->ResetWeapons(); }},
        {"its removal", [&](WeaponController* weapon) { squad->RemoveWeapon(weapon); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        squad->ResetWeapons();
        // The lead has point 0, so this is a point behind it with no character on it.
        const auto point = squad->GetFreeWeaponPoint();
        ASSERT_EQ(point->character.get(), nullptr);
        auto* weapon = engine::Instantiate(pistol->Prefab())->GetComponent<WeaponController>();
        weapon->SetEntity(pistol);
        point->weaponController = weapon;
        squad->TransferWeapon(point, weapon);
        // With no character there is no hand to hold the weapon, so it hangs directly under the
        // squad's container.
        ASSERT_EQ(weapon->transform()->parent(), squad->characterContainer.get());
        ASSERT_EQ(squad->GetActiveTroopCount(), 2);
        // A tracking reference reads as null once its object is destroyed, which a plain pointer
        // cannot show.
        const engine::Ref<WeaponController> washed(weapon);
        c.clear(weapon);
        h.Step();
        EXPECT_FALSE(washed) << "the weapon stayed behind the squad";
        // The point is held by a shared pointer, so it can still be asked after the squad has
        // rebuilt its formation.
        EXPECT_TRUE(point->IsFree());
    }
}

// A paid troop-count step arms its new troop with the first weapon the permanent inventory holds,
// else with the era's starting weapon: the first weapon list row's, or the first recipe's when that
// row names none, as the squad's own troops.
TEST_F(Troops, ATroopCountStepArmsItsTroopWithTheInventoryOrTheErasStartingWeapon) {
    using Vexa::Game::Components::Upgrade::UpgradeManager;
    DB_Era* era = PlayerEra();
    DB_Currency* cash = DB_Currency::NewEntity([](DB_Currency* r) { r->Setname("Cash"); });
    DB_CurrencyBalance* balance = DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) {
        r->Setname("Cash");
        r->SetCurrency(cash);
        // Enough for the three paid steps at 10 each.
        r->SetAmount(100);
    });
    engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
    auto* upgrades = engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    // Makes the base stat row that the lookup on the next line finds by its name.
    Upgrade("TroopCount", 0.f);
    DB_StatsPlayerBase* troopCount = DB_StatsPlayerBase::E_TroopCount();
    ASSERT_NE(troopCount, nullptr);
    DB_Upgrade* track = DB_Upgrade::NewEntity(era, [&](DB_Upgrade* r) { r->SetUpgradeProperty(troopCount); });
    // Four levels: the first costs 0 and the others 10, so the three steps below each cost 10.
    for (int step = 0; step < 4; ++step)
        DB_UpgradeCostvalue::NewEntity(track, [&](DB_UpgradeCostvalue* r) {
            r->SetCurrency(cash);
            r->SetCost(step == 0 ? 0 : 10);
        });

    DB_Weapons* held = Gun("Held");
    DB_Weapons* listed = Gun("Listed");
    DB_Weapons* crafted = Gun("Crafted");
    // Comes before the held slot and stays empty, so the search must go on past row 0 to find a
    // weapon.
    DB_PlayerWeaponInventory* emptySlot = DB_PlayerWeaponInventory::NewEntity();
    DB_PlayerWeaponInventory* heldSlot = DB_PlayerWeaponInventory::NewEntity();
    DB_WeaponList* firstListed = DB_WeaponList::NewEntity(era);
    // A second list row that does name a weapon. It must not be chosen when the first row names
    // none; the recipe comes next.
    DB_WeaponList::NewEntity(era)->SetweaponData(Gun("ListedLater"));
    DB_Anvil::NewEntity(era)->SetWeapon(crafted);

    struct Case {
        const char* what;
        DB_Weapons* inInventory;  // held in the second slot, the first one empty
        DB_Weapons* firstListRow;
        DB_Weapons* armed;
    } cases[] = {
        {"a held weapon past an empty first slot", held, listed, held},
        {"an empty inventory: the era's first listed weapon", nullptr, listed, listed},
        {"an empty inventory and a first list row naming none: the first recipe's", nullptr, nullptr, crafted},
    };
    squad->GeneratePoints();  // an empty formation: each step's troop takes the next point
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // The same rows are refilled for each case, so one case's weapons do not decide the next.
        emptySlot->SetWeapon(nullptr);
        heldSlot->SetWeapon(c.inInventory);
        firstListed->SetweaponData(c.firstListRow);
        // The purchase must succeed before the troop's weapon says anything, as a refused step
        // would leave the squad as it was.
        ASSERT_TRUE(
            upgrades->TryUpgradeStat(troopCount, "Era_Property_Upgrade_TroopCount", "Era_Property_Upgrade", nullptr));
        EXPECT_EQ(track->CurrentLevel(), static_cast<int>(i) + 1);
        const std::vector<DB_Weapons*> armed = PointWeapons();
        ASSERT_EQ(armed.size(), i + 1) << "the paid step added no troop";
        // The steps fill the points from the front, so the last weapon in the list belongs to the
        // troop just added.
        EXPECT_EQ(armed.back(), c.armed);
    }
    // Three steps at 10 each take 30 from the 100, which shows that each step was paid for exactly
    // once.
    EXPECT_EQ(balance->Amount(), 70);
}

// Every shipped add-troop skill, drawn for its rarity as a zone's card draws it, arms the troops it
// adds like a troop-count step: with the squad and both inventories empty, the era's first listed
// weapon, or the first recipe's weapon when that row names none.
TEST_F(Troops, EveryShippedAddTroopSkillArmsItsTroopsWithTheErasStartingWeapon) {
    using Vexa::Game::Managers::SkillManager;
    using Vexa::Game::Managers::SkillRules;
    // The shipped rarities, and of the active skills only the add-troop rows, so that a draw for a
    // rarity can only give one of them.
    nlohmann::json active = nlohmann::json::parse(ShippedTable("SkillsActive.json"));
    nlohmann::json troopRows = nlohmann::json::array();
    for (const nlohmann::json& row : active["rows"])
        if (SkillRules::GetSkillTypeFromName(row["name"].get<std::string>()) == "AddTroop") troopRows.push_back(row);
    // The filtered rows go back into the parsed table, so the rest of the shipped file reaches the
    // loader unchanged.
    active["rows"] = troopRows;
    // The loader returns its problems as a list, so an empty list means that both tables were
    // read.
    ASSERT_TRUE(tabledb::ContentLoader::LoadTexts(
                    db, {{"SkillRarity.json", ShippedTable("SkillRarity.json")}, {"SkillsActive.json", active.dump()}})
                    .empty());
    // Without this check an empty selection would let the loops below pass without testing a
    // single skill.
    ASSERT_GT(DB_SkillsActive::CountEntities(), 0);

    DB_Era* era = PlayerEra();
    squad->gameObject()->AddComponent<Vexa::Game::Components::Player::PlayerController>();
    auto* skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    DB_Weapons* listed = Gun("Listed");
    DB_Weapons* crafted = Gun("Crafted");
    // Left without a weapon here; each case sets it, the second one to null so that the recipe
    // decides.
    DB_WeaponList* firstListed = DB_WeaponList::NewEntity(era);
    DB_Anvil::NewEntity(era)->SetWeapon(crafted);
    squad->GeneratePoints();  // an empty formation and empty inventories

    struct Case {
        const char* what;
        DB_Weapons* firstListRow;
        DB_Weapons* armed;
    } cases[] = {
        {"the era's first listed weapon", listed, listed},
        {"a first list row naming none: the first recipe's", nullptr, crafted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstListed->SetweaponData(c.firstListRow);
        // A set, so that a skill drawn repeatedly counts once towards the number of rows still to
        // be seen.
        std::set<DB_ViewSkills*> drawn;
        // Draws are random, so the loop goes on until each row has come up, with 200 rounds as the
        // limit that keeps it from running on.
        for (int attempt = 0; attempt < 200 && static_cast<int>(drawn.size()) < DB_SkillsActive::CountEntities();
             ++attempt) {
            for (int r = 0; r < DB_SkillRarity::CountEntities(); ++r) {
                bool filteredOut = false;
                // The draw also applies the skill, so the troops are already on their points when
                // it returns. No skill for this rarity gives null and is skipped.
                auto* skill = dynamic_cast<DB_SkillsActive*>(
                    skills->DrawAndApplySkill(DB_SkillRarity::GetEntity(r), filteredOut));
                if (skill == nullptr) continue;
                SCOPED_TRACE(skill->name());
                drawn.insert(skill);
                std::string count, unused;
                const std::string rarity = skill->Rarity() ? skill->Rarity()->name() : std::string();
                // Reads the troop count from the skill's name and rarity. Together with the row's
                // value this gives the expected number, so the test holds no fixed counts.
                SkillRules::ParseSkillParameters(skill->name(), rarity, count, unused);
                const std::vector<DB_Weapons*> armed = PointWeapons();
                EXPECT_EQ(armed.size(),
                          static_cast<std::size_t>(SkillRules::ResolveAddTroopCount(skill->Value(), count, rarity)));
                for (DB_Weapons* weapon : armed) EXPECT_EQ(weapon, c.armed);
                // Takes the added troops away again. The squad must be back at 0 before the next
                // draw, because the size check above counts the whole squad.
                skills->ClearAllSkills();
                h.Step();
                ASSERT_EQ(squad->GetActiveTroopCount(), 0);
            }
        }
        // Fails if the limit was reached first, so a row that cannot be drawn does not go
        // unnoticed.
        EXPECT_EQ(static_cast<int>(drawn.size()), DB_SkillsActive::CountEntities()) << "a shipped row was never drawn";
    }
}
