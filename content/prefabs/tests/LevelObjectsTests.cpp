/*
 * Builds the shipped first level on a test engine and checks how its gates, stacks, obstacles,
 * giants and gate generators react to being hit and walked through. The fixture installs the
 * content, the managers and the bullet pools, and its helpers drive one harness: Shoot and
 * ShootWith fire a real gun, Throw hands over a raw damage value, Walk sends a troop through a
 * contact box. A typical test builds the level, steps once so that it runs, picks its targets by
 * kind, acts on them and compares health, fill levels or wallet balances read before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/layouts/LevelLayouts.h"
#include "content/scenes/GameContent.h"
#include "core/EventManager.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/world/DB_LevelObject.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/meta/companion/CompanionShooting.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/IDamageSource.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusFx.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponInteraction.h"
#include "game/level/LevelCreator.h"
#include "game/level/RunnerObject.h"
#include "game/track/BreakablePart.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/EraTemplateGenerator.h"
#include "game/track/GateController.h"
#include "game/track/GateGenerator.h"
#include "game/track/GiantController.h"
#include "game/track/GiantDroppedTroopPickup.h"
#include "game/track/ObstacleController.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "data/weapons/DB_Anvil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/physics/LayerMask.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {

using Vexa::Game::Components::RunnerObject;
using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Components::Gates::GateFillBar;
using Vexa::Game::Components::Gates::GateGenerator;
using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Components::Obstacles::ObstacleController;
using Vexa::Game::Components::Obstacles::BreakableParts::BreakablePartController;
using Vexa::Game::Components::Player::PlayerShooting;
using Vexa::Game::Components::Pooling::BulletPoolManager;
using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
using Vexa::Game::Components::Weapons::WeaponController;
using Vexa::Game::Components::Weapons::WeaponInteraction;
using Vexa::Game::Data::Local::DamageData;

// A hit no weapon fires (a bullet's damage is worked out before it leaves the gun): a small
// trigger on a kinematic body that flies along +z and hands the damage it is given to the
// detector of the first collider it meets, then stops.
class HandThrownHit final : public engine::Behaviour, public Vexa::Game::Interfaces::IDamageSource {
public:
    // Handed on as it stands, so a test can send NaN, infinity, zero or a negative amount that a
    // gun's own calculation would not yield.
    float damage = 1.f;
    float speed = 10.f;
    // Set before the damage is delivered and checked first in the trigger callback, so a second
    // overlap reported for the same object cannot deliver the damage again.
    bool hit = false;

protected:
    void FixedUpdate() override {
        transform()->SetPosition(transform()->position() + glm::vec3(0.f, 0.f, speed * engine::Time::fixedDeltaTime()));
    }
    void OnTriggerEnter(engine::Collider* _other) override {
        if (hit) return;
        // A collider that leads to no detector is ignored and leaves the flag unset, so the object
        // flies on through scenery until it meets a real target.
        DamageDetector* target = BulletController::ResolveDamageDetector(_other);
        if (!target) return;
        hit = true;
        DamageData data;
        data.DamageSource = this;
        data.Damage = damage;
        data.HitPoint = transform()->position();
        target->ApplyDamage(data);
        engine::Destroy(gameObject());
    }
};

// A troop's contact: the squad's weapon interaction on a kinematic body, walked along +z.
class TestWalker final : public engine::Behaviour {
public:
    float speed = 10.f;

protected:
    void FixedUpdate() override {
        transform()->SetPosition(transform()->position() + glm::vec3(0.f, 0.f, speed * engine::Time::fixedDeltaTime()));
    }
};

// Every component type below an object, counted; the troops a giant took in hand for the run
// are not part of its template.
std::map<std::string, int> ComponentCounts(engine::GameObject* root) {
    // Objects that exist on the live copy but not in its template. They are gathered first because
    // the walk below has to know them before it reaches them.
    std::set<const engine::GameObject*> runtime;
    if (auto* giant = root->GetComponent<GiantController>())
        for (const auto& troop : giant->HandTroops()) runtime.insert(troop.Root.get());
    // A gate's weapon icons are made from the anvil's frames when the level wakes.
    if (auto* gate = root->GetComponent<GateController>()) {
        // Either container may be unset on a gate, so each is checked; the containers themselves
        // are still counted, and just their children are left out.
        for (engine::Transform* container : {gate->iconContainer.get(), gate->currentCraftImage.get()})
            if (container != nullptr)
                for (int i = 0; i < container->childCount(); ++i) runtime.insert(container->GetChild(i)->gameObject());
    }
    std::map<std::string, int> counts;
    // An explicit stack replaces recursion. The order of the visit does not matter, since the
    // result is a tally.
    std::vector<engine::Transform*> open{root->transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        // Skipping here, before the components are counted and the children pushed, leaves out the
        // whole subtree of a runtime object and not just its top.
        if (runtime.contains(t->gameObject())) continue;
        // typeid on the dereferenced pointer gives the dynamic type, so a GateController is
        // counted as such and not as a plain Component. The name is just a key compared within one
        // run, and its spelling does not matter.
        for (engine::Component* c : t->gameObject()->components()) ++counts[typeid(*c).name()];
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return counts;
}

// Reads a layout from the content folder by its name without the extension. Input that is not
// JSON, a file that cannot be opened included, throws out of nlohmann's parse; JSON that is no
// valid layout records a failure with the parser's message and returns an empty optional, so
// callers still have to assert on the result before they use it.
std::optional<content::LevelLayout> ReadLayout(const std::string& name) {
    std::ifstream in(content::DefaultContentDir() / "layouts" / (name + ".json"));
    std::string error;
    auto layout = content::ParseLevelLayout(nlohmann::json::parse(in), error);
    EXPECT_TRUE(layout.has_value()) << error;
    return layout;
}

// The shipped content on a playing engine with the managers level objects pay through.
class ShippedLevelObjects : public ::testing::Test {
protected:
    // The order matters: the content is installed before any DB row is looked up, and play mode is
    // on before the managers are created, so they come up as they would in a run.
    ShippedLevelObjects() {
        Vexa::Game::Managers::GameManager::RegisterCalculators();
        content::InstallGameContent(content::DefaultContentDir());
        engine::Application::SetIsPlaying(true);
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("Wallet")->AddComponent<Vexa::Game::Managers::WalletManager>();
        // The squad's shooting switch and the pistol's bullet pool, as the player's scene has them.
        pistol = DB_Weapons::GetEntity(std::string("Pistol"));
        // The mask has every bit set but the one of the Character layer: for a layer number 3, 1
        // << 3 is 8 and ~8 leaves bit 3 clear.
        engine::GameObject::Create("Player")->AddComponent<PlayerShooting>()->shootingLayerMask =
            engine::LayerMask(~(1 << engine::LayerMask::NameToLayer("Character")));
        engine::GameObject* poolHolder = engine::GameObject::Create("BulletPoolManager");
        // The holder stays inactive while its entries are filled in and is switched on last, so
        // the pool manager starts with the complete list and not an empty one.
        poolHolder->SetActive(false);
        auto* pools = poolHolder->AddComponent<BulletPoolManager>();
        pools->poolEntries.push_back({pistol->Bullet(), 4});
        // Every other bullet too (the weapons', the pets' and the gear's), as the squad's scene pools them.
        DB_WeaponBullet::ForEachEntity([&](DB_WeaponBullet* bullet) {
            // The pistol's bullet went in above; adding it again here would give the pool two
            // entries for the same row.
            if (bullet != pistol->Bullet()) pools->poolEntries.push_back({bullet, 4});
        });
        poolHolder->SetActive(true);
    }
    // The playing flag is global to the process, so it is put back for whatever test runs next.
    ~ShippedLevelObjects() override { engine::Application::SetIsPlaying(false); }

    // Loads the level the way the game does, through a LevelCreator, and returns the transform
    // whose children are the placed objects. The result is null when no level was built, so
    // callers assert on it. Nothing is stepped here: a test that needs the objects running calls
    // h.Step() itself, while one that looks at them as placed does not.
    engine::Transform* BuildFirstLevel() {
        auto* creator = engine::GameObject::Create("LevelCreator")->AddComponent<LevelCreator>();
        creator->LevelContainer = engine::GameObject::Create("Level Container")->transform();
        creator->LoadLevel();
        engine::GameObject* root = creator->CurrentLevelRoot();
        if (!root) return nullptr;
        return root->transform()->Find("LevelItems");
    }

    // Returns -1 when the currency has no row, which keeps a missing wallet apart from an empty
    // one holding 0.
    static std::int64_t Balance(const char* currency) {
        DB_CurrencyBalance* row = DB_CurrencyBalance::GetEntity(currency);
        return row ? row->Amount() : -1;
    }

    // A weapon's base value of a stat, its row added when it has none.
    static void SetWeaponStat(DB_Weapons* weaponRow, DB_StatParameters* kind, float value) {
        // Writes to the shared data row, not to a gun, so a value stays in force for later shots
        // of that weapon until it is set again. That is why ShootWith sets all its stats on each
        // call.
        for (DB_WeaponStats* row : weaponRow->WeaponStats())
            if (row->Stat() == kind) {
                row->SetValue(value);
                return;
            }
        DB_WeaponStats::NewEntity(weaponRow, [&](DB_WeaponStats* row) {
            row->SetStat(kind);
            row->SetValue(value);
        });
    }

    // One shot of the given damage from a real weapon of that row (the pistol unless named), 4 m
    // before the target's damage box: its bullet flies, casts and delivers through the detector as
    // in a run. No crits, pierces or extra shots; the hits the detector took.
    int ShootWith(DB_Weapons* weaponRow, engine::GameObject* target, float damage) {
        engine::Transform* box = target->transform()->Find("DamageTarget");
        // A target without a damage box or detector gives 0, the same answer as a miss, so a
        // caller's hit check fails in both cases.
        auto* detector = box ? box->GetComponent<DamageDetector>() : nullptr;
        if (!detector) return 0;
        // A reference into the map: the first lookup of a row inserts a null pointer, and the
        // assignment below stores the new gun in the map itself. Later shots from that row reuse
        // the gun already equipped.
        WeaponController*& gun = weapons[weaponRow];
        if (!gun) {
            gun = engine::Instantiate(weaponRow->Prefab(), nullptr)->GetComponent<WeaponController>();
            gun->Equip();
            gun->StartShooting();
        }
        SetWeaponStat(weaponRow, DB_StatParameters::E_Damage(), damage);
        // With these three chances at zero a shot has one bullet and a known damage, which is what
        // lets callers predict the health that is left.
        for (DB_StatParameters* kind : {DB_StatParameters::E_CriticalChance(), DB_StatParameters::E_PierceShotChance(),
                                        DB_StatParameters::E_MultiShotChance()})
            SetWeaponStat(weaponRow, kind, 0.f);
        // Aims one metre above the origin of the damage box; Throw uses the same height.
        const glm::vec3 at = box->position() + glm::vec3(0.f, 1.f, 0.f);
        // The offset from the gun's root to its muzzle, taken in world space. Subtracting it when
        // the root is placed puts the muzzle, not the root, 4 m before the target. With the aim
        // point at (0, 1, 20) and an offset of (0, 0.2, 0.5), the root goes to (0, 0.8, 15.5) and
        // the muzzle ends up at (0, 1, 16).
        const glm::vec3 muzzle = gun->BulletSpawnPoint()->position() - gun->transform()->position();
        gun->transform()->SetPosition(at - glm::vec3(0.f, 0.f, 4.f) - muzzle);
        int hits = 0;
        // The handler captures a local counter by reference, so it has to be unsubscribed before
        // this function returns; a later hit would otherwise write to a dead variable.
        const engine::Subscription counted = detector->ActionOnDamage.Subscribe([&](const DamageData&) { ++hits; });
        h.Step();
        gun->FireFromAnimation();
        // Waits at most 120 steps for the first hit, so a bullet that misses ends the wait with 0
        // instead of hanging the test.
        h.StepUntil([&] { return hits > 0; }, 120);
        // A few more steps catch a second hit from the same shot, which would otherwise land after
        // the count was read.
        h.Step(3);
        detector->ActionOnDamage.Unsubscribe(counted);
        return hits;
    }
    // Exactly one hit is asked for. A miss gives false, and so does a bullet that delivers twice,
    // because the health the tests compute afterwards would then be off by a whole hit.
    bool Shoot(engine::GameObject* target, float damage) { return ShootWith(pistol, target, damage) == 1; }

    // A hit of any damage, bad ones too, handed straight to the detector behind the damage box.
    bool Throw(engine::GameObject* target, float damage) {
        // Returns whether the hit reached a detector, not whether it changed anything: a NaN hit
        // that the detector drops still gives true. That lets a test tell a refused hit from one
        // that flew past.
        engine::Transform* box = target->transform()->Find("DamageTarget");
        if (!box) return false;
        const glm::vec3 at = box->position() + glm::vec3(0.f, 1.f, 0.f);
        engine::GameObject* thrown = engine::GameObject::Create("Thrown");
        thrown->transform()->SetPosition(at - glm::vec3(0.f, 0.f, 4.f));
        auto* body = thrown->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* sphere = thrown->AddComponent<engine::SphereCollider>();
        // The same radius as a bullet's own sphere cast, so the thrown hit is as wide as a real
        // one.
        sphere->SetRadius(BulletController::SPHERE_CAST_RADIUS);
        sphere->SetIsTrigger(true);
        thrown->AddComponent<HandThrownHit>()->damage = damage;
        // The object destroys itself when it delivers, so it is watched through a Ref, which turns
        // false then; the raw pointer could not be asked.
        engine::Ref<engine::GameObject> live(thrown);
        // Starting 4 m before the target and giving up 4 m behind it makes a flight of 8 m, or 0.8
        // s of fixed time at 10 m/s. The step limit ends the wait if neither happens.
        h.StepUntil([&] { return !live || live->transform()->position().z > at.z + 4.f; }, 240);
        const bool hit = !live;
        // Clears away an object that missed, so it cannot meet another target later in the test.
        if (live) engine::Destroy(thrown);
        h.Step();
        return hit;
    }

    // One troop walked through the target's contact box.
    void Walk(engine::GameObject* target) {
        // Reports nothing back, so callers look at the target or at the wallet. The assertion on
        // the contact box returns from Walk alone; the calling test goes on and fails at its own
        // checks.
        engine::Transform* box = target->transform()->Find("ContactTarget");
        ASSERT_NE(box, nullptr);
        const glm::vec3 at = box->position() + glm::vec3(0.f, 1.f, 0.f);
        engine::GameObject* troop = engine::GameObject::Create("Troop");
        troop->transform()->SetPosition(at - glm::vec3(0.f, 0.f, 3.f));
        auto* body = troop->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* col = troop->AddComponent<engine::BoxCollider>();
        col->SetSize({0.8f, 1.8f, 0.8f});
        col->SetIsTrigger(true);
        troop->AddComponent<WeaponInteraction>();
        troop->AddComponent<TestWalker>();
        // The walk covers 6 m, from 3 m before the box to 3 m behind it, so the troop has passed
        // right through by the time it is removed.
        h.StepUntil([&] { return troop->transform()->position().z > at.z + 3.f; }, 240);
        engine::Destroy(troop);
        h.Step();
    }

    // Looks through the direct children in the order they were placed and needs both the name and
    // the component. A WaterGate that stands as a generator has the name but no GateController on
    // it, so it is passed over and the search goes on to the next one. Returns null when none
    // fits.
    template <typename C>
    static C* FirstPlaced(engine::Transform* items, const std::string& kind) {
        for (int i = 0; i < items->childCount(); ++i) {
            engine::GameObject* child = items->GetChild(i)->gameObject();
            if (child->name() == kind)
                if (C* c = child->GetComponent<C>()) return c;
        }
        return nullptr;
    }

    // Declared as a member, so it is built before the constructor's body runs and still exists
    // while the destructor's body does.
    engine::testing::Harness h;
    DB_Weapons* pistol = nullptr;
    std::map<DB_Weapons*, WeaponController*> weapons;  // one live gun per row, made at its first shot
};

// Compares the built level with its layout entry by entry, before any step is taken, so it sees
// the objects as placed: generators have not yet been asked for a gate and health is still full.
TEST_F(ShippedLevelObjects, EveryPlacedObjectHasItsTemplatesPartsAndTheLayoutsParams) {
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    const auto layout = ReadLayout("stone_01");
    ASSERT_TRUE(layout);
    // Objects are placed in road order; the areas follow them.
    std::vector<const content::LayoutObject*> ordered;
    // Pointers into the layout's own vector, valid while the layout is neither changed nor
    // destroyed.
    for (const auto& object : layout->objects) ordered.push_back(&object);
    // Child i is matched with entry i, so objects at the same z have to keep the order of the
    // file. Entries at z 5, 2 and 5 come out as 2, the first 5, then the second 5; an unstable
    // sort could swap the last two.
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->z < b->z; });
    // At least as many, not equally many, because the areas come after the objects under the same
    // parent.
    ASSERT_GE(items->childCount(), static_cast<int>(ordered.size()));

    int checked = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const content::LayoutObject& object = *ordered[i];
        engine::GameObject* placed = items->GetChild(static_cast<int>(i))->gameObject();
        SCOPED_TRACE(object.kind + " at z " + std::to_string(object.z));
        // Fatal on purpose: once a name is out of place, the indices no longer line up and the
        // checks after it would compare unrelated objects.
        ASSERT_EQ(placed->name(), object.kind);
        const DB_LevelObject* row = DB_LevelObject::GetEntity(object.kind);
        ASSERT_NE(row, nullptr);
        // A gate the layout leaves to a generator: the gate itself comes when the level runs.
        if (auto* generator = placed->GetComponent<GateGenerator>()) {
            EXPECT_TRUE(object.generator);
            EXPECT_EQ(generator->levelObjectPrefab, row);
            // The fallback of -1 stands in for an entry that sets no value, so such an entry is
            // compared with -1 and fails against any ordinary start value.
            EXPECT_FLOAT_EQ(generator->currentValue, object.params.value("currentValue", -1.f));
            ASSERT_TRUE(generator->container);
            EXPECT_TRUE(generator->container->IsChildOf(placed->transform()));
            EXPECT_FLOAT_EQ(placed->transform()->localPosition().x, object.x);
            ++checked;
            continue;
        }
        EXPECT_FALSE(object.generator);
        engine::GameObject* prefab = row->Prefab();
        // Skipped without raising the count, so kinds that have no template do not help reach the
        // minimum asserted at the end.
        if (!prefab) continue;  // kinds whose templates come with the track's piles and zones
        // Compares how many components of each type there are in the whole tree; a part lost or
        // doubled in the copy shows up, a moved one does not.
        EXPECT_EQ(ComponentCounts(placed), ComponentCounts(prefab));
        EXPECT_FLOAT_EQ(placed->transform()->localPosition().x, object.x);
        // Piles and cleaning zones are placed as their era's generator, the rest as the object itself.
        if (auto* generator = placed->GetComponent<Vexa::Game::Components::Track::EraTemplateGenerator>()) {
            EXPECT_EQ(generator->levelObjectPrefab, row);
            ++checked;
            continue;
        }
        auto* runner = placed->GetComponent<RunnerObject>();
        // Whatever was not handled as a generator above has to be a RunnerObject; the checks below
        // then apply to the kinds that have their own fields.
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->LevelObjectPrefab(), row);
        if (auto* gate = placed->GetComponent<GateController>()) {
            EXPECT_FLOAT_EQ(gate->CurrentValue(), object.params.value("currentValue", -1.f));
            ASSERT_TRUE(gate->gateMeshRenderer);
            EXPECT_TRUE(gate->gateMeshRenderer->transform()->IsChildOf(placed->transform()));
            EXPECT_EQ(gate->gateMeshRenderer->sharedMaterials().size(), 2u);
            EXPECT_TRUE(gate->FillBar().HasThresholds()) << "the gate found its era's thresholds";
        }
        if (auto* obstacle = placed->GetComponent<ObstacleController>()) {
            EXPECT_FLOAT_EQ(obstacle->MaxHealth(), object.params.value("health", -1.f));
            EXPECT_FLOAT_EQ(obstacle->Health(), obstacle->MaxHealth());
        }
        if (auto* giant = placed->GetComponent<GiantController>()) {
            EXPECT_FLOAT_EQ(giant->maxHealth, object.params.value("health", -1.f));
            EXPECT_FLOAT_EQ(giant->CurrentHealth(), giant->maxHealth);
            // A giant's troop count is not compared as a field: one drop threshold per troop is
            // expected, so the length of the list stands for it.
            EXPECT_EQ(static_cast<int>(giant->healthDropThresholds.size()), object.params.value("troops", -1));
        }
        if (auto* stack = placed->GetComponent<CurrencyCollectibleController>()) {
            EXPECT_GT(stack->Health().CurrentHealth(), 0.f) << "the stack found its era's thresholds";
        }
        // Each copy holds its own detectors, not the template's.
        for (auto* detector : placed->GetComponentsInChildren<DamageDetector>(true)) {
            EXPECT_TRUE(detector->transform()->IsChildOf(placed->transform()));
            for (const auto& collider : detector->colliders) {
                ASSERT_TRUE(collider);
                EXPECT_TRUE(collider->transform()->IsChildOf(placed->transform()));
            }
        }
        ++checked;
    }
    // Guards against a pass that checked next to nothing, since entries without a template are
    // skipped silently.
    EXPECT_GE(checked, 10);
}

// The first gates of a shipped level stand as generators: when the level runs each places its
// era's gate of its kind, which the squad's fire fills and a troop's contact pays like any gate.
TEST_F(ShippedLevelObjects, GateGeneratorsPlaceTheErasGatesThatFillAndPay) {
    // The step after building is what makes the generators place their gates; without it
    // SpawnedController would be asked too early.
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    const DB_Era* era =
        Vexa::Game::Components::Player::Progress::EraFromValue(DB_PlayerProgress::E_Default()->CurrentEra());
    ASSERT_NE(era, nullptr);
    std::vector<GateGenerator*> generators;
    for (int i = 0; i < items->childCount(); ++i)
        if (auto* generator = items->GetChild(i)->gameObject()->GetComponent<GateGenerator>())
            generators.push_back(generator);
    // The count is tied to the shipped first level, so a change to the generators in that layout
    // has to be matched here.
    ASSERT_EQ(generators.size(), 2u);
    for (GateGenerator* generator : generators) {
        SCOPED_TRACE(generator->gameObject()->name());
        GateController* gate = generator->SpawnedController();
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->transform()->IsChildOf(generator->container.get()));
        EXPECT_EQ(gate->LevelObjectPrefab(), generator->levelObjectPrefab);
        EXPECT_FLOAT_EQ(gate->CurrentValue(), generator->currentValue);
        EXPECT_TRUE(gate->FillBar().HasThresholds());
        // The template is the era's own row of the kind.
        engine::GameObject* eraTemplate =
            GateGenerator::GetGatePrefabFromEra(const_cast<DB_Era*>(era), generator->levelObjectPrefab);
        ASSERT_NE(eraTemplate, nullptr);
        // rfind with position 0 can match at the very start and nowhere else, so this tests for a
        // prefix. The copy may carry a suffix after the template's name: "Gate A (1)" passes for
        // "Gate A".
        EXPECT_EQ(gate->gameObject()->name().rfind(eraTemplate->name(), 0), 0u) << gate->gameObject()->name();
    }
    GateController* water = nullptr;
    // The kind's name is on the generator's object, while the spawned gate is named after its
    // era's template, so the gate is found by way of its generator.
    for (GateGenerator* generator : generators)
        if (generator->gameObject()->name() == "WaterGate") water = generator->SpawnedController();
    ASSERT_NE(water, nullptr);
    const float before = water->CurrentValue();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shoot(water->gameObject(), 10.f));
    // The fill follows the hits with a delay, so the value is read after a second and a half and
    // not straight after the last shot.
    h.StepSeconds(1.5f);
    EXPECT_GT(water->CurrentValue(), before);
    const std::int64_t waterBalance = Balance("Water");
    Walk(water->gameObject());
    EXPECT_TRUE(water->IsPlayerPassed());
    EXPECT_GT(Balance("Water"), waterBalance);
}

// Takes one object of each kind through its whole life on a single level. The sections share one
// wallet, so each balance is read right before the action it belongs to, and each section uses up
// its object.
TEST_F(ShippedLevelObjects, ContactsThroughPhysicsFillAndPayGatesAndStacksBreakObstaclesAndKillGiants) {
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();

    // A weapon gate's frames show the weapon the anvil crafts.
    auto* weaponGate = FirstPlaced<GateController>(items, "WeaponGate");
    ASSERT_NE(weaponGate, nullptr);
    ASSERT_NE(weaponGate->CurrentCraftIcon(), nullptr);
    auto* craft = weaponGate->CurrentCraftIcon()->GetComponent<Vexa::Game::UI::Frames::UIFrameWeapon>();
    ASSERT_NE(craft, nullptr);
    ASSERT_NE(craft->Entity(), nullptr) << "the gate's frame was never set up";
    ASSERT_NE(craft->imgIcon->sprite(), nullptr);
    EXPECT_EQ(craft->imgIcon->sprite(), craft->Entity()->Weapon()->DefaultIcon());

    // A water gate: hits fill it as the bar catches up, the first troop through is paid.
    auto* gate = FirstPlaced<GateController>(items, "WaterGate");
    ASSERT_NE(gate, nullptr);
    const float before = gate->CurrentValue();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shoot(gate->gameObject(), 10.f));
    h.StepSeconds(1.5f);
    EXPECT_GT(gate->CurrentHealthLevel(), 0);
    EXPECT_GT(gate->CurrentValue(), before);
    const std::int64_t water = Balance("Water");
    // The fraction is dropped, so a gate showing 12.9 pays 12. It is computed before the walk,
    // while the gate has not yet been passed.
    const auto expected = static_cast<std::int64_t>(std::trunc(gate->CurrentValue()));
    Walk(gate->gameObject());
    EXPECT_TRUE(gate->IsPlayerPassed());
    EXPECT_EQ(Balance("Water"), water + expected);
    Walk(gate->gameObject());  // the detector takes one contact only
    EXPECT_EQ(Balance("Water"), water + expected);

    // A money stack pays as its health falls through its thresholds.
    auto* stack = FirstPlaced<CurrencyCollectibleController>(items, "MoneyCollectible");
    ASSERT_NE(stack, nullptr);
    const std::int64_t cash = Balance("Cash");
    const float full = stack->Health().CurrentHealth();
    ASSERT_GT(full, 0.f);
    // A single shot worth the whole health takes the stack through all its thresholds at once. The
    // test then asks just that the cash went up, not by how much.
    EXPECT_TRUE(Shoot(stack->gameObject(), full));
    EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), 0.f);
    EXPECT_GT(Balance("Cash"), cash);

    // An obstacle shows its health over it as hits wear it down, breaks its parts and hides,
    // number and all.
    auto* obstacle = FirstPlaced<ObstacleController>(items, "Obstacle");
    ASSERT_NE(obstacle, nullptr);
    auto* parts = obstacle->GetComponent<BreakablePartController>();
    ASSERT_NE(parts, nullptr);
    engine::Transform* number = obstacle->container->Find("Health");
    ASSERT_NE(number, nullptr) << "the obstacle shows no number";
    // Reads the text afresh on each call, so the same lambda serves before and after the hits.
    const auto shown = [number] { return number->gameObject()->GetComponent<engine::Text>()->text(); };
    EXPECT_TRUE(number->gameObject()->activeInHierarchy());
    // The number is rounded up: a health of 12.5 shows as 13, so an obstacle with a little health
    // left does not show 0.
    EXPECT_EQ(shown(), std::to_string(static_cast<int>(std::ceil(obstacle->MaxHealth()))));
    ASSERT_TRUE(Shoot(obstacle->gameObject(), 7.f));
    EXPECT_EQ(shown(), std::to_string(static_cast<int>(std::ceil(obstacle->Health()))));
    EXPECT_FLOAT_EQ(obstacle->Health(), obstacle->MaxHealth() - 7.f);
    while (obstacle->Health() > 0.f) ASSERT_TRUE(Shoot(obstacle->gameObject(), 10.f));
    // The loop above ends either with the health at zero or at the first shot that fails, since
    // its assertion leaves the test. By this point each breakable part should have come off.
    EXPECT_EQ(parts->BreakedPartsCount(), static_cast<int>(parts->breakableParts.size()));
    // The model is switched off itself, hence activeSelf; the number may instead be hidden through
    // a parent, so it is checked with activeInHierarchy.
    EXPECT_FALSE(obstacle->modelContainer->gameObject()->activeSelf());
    EXPECT_FALSE(number->gameObject()->activeInHierarchy());

    // A giant drops its hand troops as it falls through their thresholds, dies and leaves the
    // track; its fallen troops lie behind it as pickups.
    auto* giant = FirstPlaced<GiantController>(items, "Giant");
    ASSERT_NE(giant, nullptr);
    ASSERT_EQ(giant->HandTroops().size(), giant->healthDropThresholds.size());
    // Half the health is enough for a first drop: thresholds for two troops lie at 2/3 and 1/3, so
    // a fall from 1 to 1/2 crosses the first one and leaves the giant alive.
    EXPECT_TRUE(Shoot(giant->gameObject(), giant->CurrentHealth() / 2.f));
    EXPECT_FALSE(giant->IsDefeated());
    EXPECT_GE(giant->NextDropIndex(), 1);
    // The health is read again here, so this shot is worth exactly what the first one left.
    EXPECT_TRUE(Shoot(giant->gameObject(), giant->CurrentHealth()));
    EXPECT_TRUE(giant->IsDefeated());
    EXPECT_FALSE(giant->gameObject()->activeSelf());
    h.StepSeconds(1.f);
    ASSERT_EQ(giant->DroppedTroops().size(), giant->HandTroops().size());
    for (const auto& fallen : giant->DroppedTroops()) {
        ASSERT_TRUE(fallen);
        EXPECT_NE(fallen->GetComponent<Vexa::Game::Components::Giant::GiantDroppedTroopPickup>(), nullptr);
    }
    // A static call that belongs to no single giant, so it comes last, once the fallen troops have
    // been looked at.
    GiantController::DestroyAllDroppedTroops();
}

// A collectible whose currency has no wallet row still breaks or opens as hits and contacts come,
// and logs each payment it cannot make instead of throwing out of the hit. Walked over every
// currency stack the first level places and its water gate.
TEST_F(ShippedLevelObjects, ACollectibleWithoutItsWalletRowPaysNothingAndStillBreaks) {
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    // Cuts the link between a wallet row and its currency, runs the action and links them again.
    // It then expects the logged error, no sign of a thrown payment and an unchanged amount. Its
    // assertions return from the lambda alone, and in that case the action is not run.
    const auto withoutRow = [&](DB_Currency* currency, const std::function<void()>& act) {
        ASSERT_NE(currency, nullptr);
        DB_CurrencyBalance* row = Vexa::Game::Managers::WalletManager::Instance()->GetBalance(currency);
        ASSERT_NE(row, nullptr);
        const std::int64_t amount = row->Amount();
        // Starts after the row has been found and just before the link is cut, so the messages
        // examined are those of the action.
        engine::testing::LogCapture log;
        row->SetCurrency(nullptr);
        act();
        // Has to follow the action and come before the next call: the next stack may use the same
        // currency and would not find its row by it otherwise.
        row->SetCurrency(currency);
        EXPECT_TRUE(log.ErrorMentions("No wallet row for " + currency->name()));
        EXPECT_FALSE(log.Contains("has no CurrencyBalance row")) << "the payment threw";
        EXPECT_EQ(row->Amount(), amount);
    };
    int stacks = 0;
    for (int i = 0; i < items->childCount(); ++i) {
        auto* stack = items->GetChild(i)->GetComponent<CurrencyCollectibleController>();
        // Passes over children that are no stacks and stacks without a currency, for which there
        // is no row to take away.
        if (stack == nullptr || stack->currencyType == nullptr) continue;
        SCOPED_TRACE(stack->gameObject()->name());
        ++stacks;
        // A gem stack pays Diamond whatever its own currency.
        const bool gems = stack->gameObject()->name() == "GemCollectible";
        // The row taken away has to be the one that would be paid, or the payment would succeed
        // and the expected error would be missing.
        withoutRow(gems ? DB_Currency::E_Diamond() : stack->currencyType, [&] {
            EXPECT_TRUE(Shoot(stack->gameObject(), stack->Health().CurrentHealth()));
            EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), 0.f);
        });
    }
    EXPECT_GT(stacks, 0);

    auto* gate = FirstPlaced<GateController>(items, "WaterGate");
    ASSERT_NE(gate, nullptr);
    // The shots and the wait are inside the action as well, although the payment itself belongs to
    // the walk that follows them.
    withoutRow(DB_Currency::E_Water(), [&] {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shoot(gate->gameObject(), 10.f));
        h.StepSeconds(1.5f);
        Walk(gate->gameObject());
        EXPECT_TRUE(gate->IsPlayerPassed());
    });
}

// Every weapon's own bullet, fired by a real gun of that row, and every other pooled bullet (the
// pets' and the gear's), fired as their companions fire it, meets the damage box of each kind of
// placed target: no bullet template flies through what the pistol's hits.
TEST_F(ShippedLevelObjects, EveryBulletHitsEveryKindOfTarget) {
    // Damage of 1 per shot keeps the same four targets in use for all bullets, so a failure points
    // at the bullet and not at a target that was already gone.
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    std::vector<engine::GameObject*> targets;
    for (const char* kind : {"WaterGate", "MoneyCollectible", "Obstacle", "Giant"}) {
        for (int i = 0; i < items->childCount(); ++i)
            if (engine::GameObject* child = items->GetChild(i)->gameObject();
                child->name() == kind && child->transform()->Find("DamageTarget") != nullptr) {
                targets.push_back(child);
                break;
            }
        // A kind that was not found leaves the previous kind at the back of the list: without an
        // Obstacle the last name would still be MoneyCollectible and the comparison fails. The
        // size is tested first because back() on an empty vector is undefined.
        ASSERT_EQ(targets.size() > 0 && targets.back()->name() == kind, true) << kind << " is not on the first level";
    }
    int weaponsShot = 0;
    for (DB_Weapons* row : DB_Weapons::FindEntities()) {
        if (row->Prefab() == nullptr || row->Bullet() == nullptr) continue;
        SCOPED_TRACE(row->name());
        ++weaponsShot;
        for (engine::GameObject* target : targets) {
            SCOPED_TRACE(target->name());
            // A hit that leaves the target standing, so the next weapon finds it.
            EXPECT_GE(ShootWith(row, target, 1.f), 1) << "its bullet never reached the detector";
        }
    }
    // Compared with the number of all rows, so a weapon skipped above for having no prefab or no
    // bullet fails the test here.
    EXPECT_EQ(weaponsShot, static_cast<int>(DB_Weapons::FindEntities().size()));

    // Every pooled bullet row, fired the way the pet and the gear weapon fire theirs.
    auto* pools = BulletPoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    // A bare transform serves as the muzzle, because these bullets are fired straight from the
    // pool without a gun.
    engine::Transform* muzzle = engine::GameObject::Create("Muzzle")->transform();
    int bulletsShot = 0;
    DB_WeaponBullet::ForEachEntity([&](DB_WeaponBullet* bullet) {
        SCOPED_TRACE(bullet->name());
        ++bulletsShot;
        for (engine::GameObject* target : targets) {
            SCOPED_TRACE(target->name());
            engine::Transform* box = target->transform()->Find("DamageTarget");
            auto* detector = box->GetComponent<DamageDetector>();
            // The same placing as in ShootWith, one metre up and 4 m before the box, with no gun
            // offset to subtract.
            muzzle->SetPosition(box->position() + glm::vec3(0.f, 1.f, -4.f));
            int hits = 0;
            const engine::Subscription counted = detector->ActionOnDamage.Subscribe([&](const DamageData&) { ++hits; });
            EXPECT_TRUE(Vexa::Game::Components::Companion::FirePooledBullet(
                *pools, bullet->Id().ToString(), *muzzle, Vexa::Game::Components::Companion::ShotData(1.f, 30.f)))
                << "no pooled bullet of that row";
            h.StepUntil([&] { return hits > 0; }, 120);
            h.Step(3);
            // Done for each target in turn, because the counter belongs to this pass of the loop.
            detector->ActionOnDamage.Unsubscribe(counted);
            EXPECT_GE(hits, 1) << "its bullet never reached the detector";
        }
    });
    // Every row has to have been visited, which shows that the enumeration did not stop early.
    EXPECT_EQ(bulletsShot, DB_WeaponBullet::CountEntities());
}

// Sets up its own particle pool before the level is built, then follows one weapon gate through a
// hit, a burn and a contact.
TEST_F(ShippedLevelObjects, GateHitsShowTheirParticleAndPassingEndsTheStatusVisuals) {
    using Vexa::Game::Components::Pooling::PoolableParticleEffect;
    using Vexa::Game::Components::Pooling::PoolManager;
    engine::GameObject* holder = engine::GameObject::Create("PoolManager");
    // As with the bullet pool, the entries go in while the holder is inactive.
    holder->SetActive(false);
    auto* pools = holder->AddComponent<PoolManager>();
    for (const char* id : {"GateHitParticle", "StatusFlameFX"}) {
        engine::GameObject* templ = engine::GameObject::Create(std::string(id) + " Template");
        // A looping system does not run out on its own, so an effect that was started is still
        // there when it is counted.
        templ->AddComponent<engine::ParticleSystem>()->main().loop = true;
        auto* effect = templ->AddComponent<PoolableParticleEffect>();
        // Switched off before it goes into the pool, so that the template does not play as an
        // effect of its own.
        templ->SetActive(false);
        pools->poolEntries.push_back(PoolManager::PoolEntry::Of(id, effect, 0));
    }
    holder->SetActive(true);
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    auto* gate = FirstPlaced<GateController>(items, "WeaponGate");
    ASSERT_NE(gate, nullptr);
    // Counts the effects found in the scene at the moment of the call. The test compares two
    // counts, so effects that were there already do not matter.
    auto liveEffects = [] {
        int n = 0;
        for (auto* effect : engine::SceneManager::FindObjectsByType<PoolableParticleEffect>()) n += effect ? 1 : 0;
        return n;
    };
    const int before = liveEffects();
    EXPECT_TRUE(Shoot(gate->gameObject(), 1.f));
    EXPECT_EQ(liveEffects(), before + 2) << "the bullet's impact and the gate's own hit particle, both from its pool";

    const Vexa::Game::Data::Local::BurnEffectData burn(1.f, 30.f, 0.5f, nullptr, glm::vec3(0.f));
    gate->damageDetector->ApplyBurnEffect(&burn);
    // Checked before the walk as well; otherwise a flame that never came on would pass the check
    // at the end.
    EXPECT_TRUE(gate->FlameFx()->IsActive());
    Walk(gate->gameObject());
    EXPECT_TRUE(gate->IsPlayerPassed());
    EXPECT_FALSE(gate->FlameFx()->IsActive()) << "passing ends the burn and its visual";
}

// Throws each bad value at each kind of target and expects nothing to change. Throw is used and
// not Shoot, because the value has to reach the detector exactly as written.
TEST_F(ShippedLevelObjects, BadHitsAreDroppedAtTheDetector) {
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    auto* gate = FirstPlaced<GateController>(items, "WeaponGate");
    auto* stack = FirstPlaced<CurrencyCollectibleController>(items, "MoneyCollectible");
    auto* obstacle = FirstPlaced<ObstacleController>(items, "Obstacle");
    auto* giant = FirstPlaced<GiantController>(items, "Giant");
    ASSERT_TRUE(gate && stack && obstacle && giant);
    const float stackHealth = stack->Health().CurrentHealth();
    const std::int64_t cash = Balance("Cash");
    for (float damage : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -5.f, 0.f}) {
        SCOPED_TRACE(damage);
        // The base type lets one list hold all four kinds; Throw needs just the game object behind
        // each.
        for (RunnerObject* target : std::vector<RunnerObject*>{gate, stack, obstacle, giant}) {
            // The hit has to arrive for the test to mean anything: if it missed, the unchanged
            // health below would prove nothing.
            ASSERT_TRUE(Throw(target->gameObject(), damage));
        }
    }
    // Gives the gate's bar its time to catch up, so a hit wrongly taken in would have become a
    // level by now.
    h.StepSeconds(1.5f);
    // An exact comparison with zero also catches NaN, since NaN equals nothing.
    EXPECT_EQ(gate->FillBar().Accumulated(), 0.f);
    EXPECT_EQ(gate->CurrentHealthLevel(), 0);
    EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), stackHealth);
    EXPECT_EQ(Balance("Cash"), cash);
    EXPECT_FLOAT_EQ(obstacle->Health(), obstacle->MaxHealth());
    EXPECT_FLOAT_EQ(giant->CurrentHealth(), giant->maxHealth);
}

// Hits far past what a level holds. Every placed gate counts the levels its fill reaches at once,
// as the level-by-level walk would reach them; a fill past the float range is held at its top and
// still ends at the last level an int holds. Every obstacle's and giant's number writes its health
// whole, however large.
TEST_F(ShippedLevelObjects, HugeHitsFillGatesWholeAndHealthNumbersStayWhole) {
    // Works through three parts: fills that reach many levels at once, fills past the range of a
    // float, and health too large for an integer.
    engine::Transform* items = BuildFirstLevel();
    ASSERT_NE(items, nullptr);
    h.Step();
    // Searches the whole tree, so it also finds gates placed by the generators, which sit below
    // the generator's object and not directly under the items.
    const std::vector<GateController*> gates = items->GetComponentsInChildren<GateController>(true);
    ASSERT_GE(gates.size(), 2u);
    for (GateController* gate : gates) {
        SCOPED_TRACE(gate->gameObject()->name());
        // What one level adds to the gate's value. A water gate with a capacity level of 3 that
        // gains 12000 levels goes up by 36000, any other gate by 12000.
        const float increment = gate->IsWaterGate() ? static_cast<float>(gate->CurrentCapacityLevel()) : 1.f;
        float value = gate->CurrentValue();
        ASSERT_TRUE(Throw(gate->gameObject(), 1e10f));
        h.StepSeconds(1.5f);
        // Counts the slow way as a reference: level n + 1 is reached once the accumulated fill is
        // at least T(n + 1). The gate's own level has to agree with this count.
        int walked = 0;  // the levels one by one
        while (gate->FillBar().Accumulated() >= gate->FillBar().T(walked + 1)) ++walked;
        // Makes sure the hit really was large; with a handful of levels the comparison would say
        // little.
        ASSERT_GT(walked, 10000);
        EXPECT_EQ(gate->CurrentHealthLevel(), walked);
        EXPECT_FLOAT_EQ(gate->CurrentValue(), value + increment * static_cast<float>(walked));

        value = gate->CurrentValue();
        // Each hit is a valid float on its own, but together they make 4e38, past the largest
        // float of about 3.4e38. Without a limit the sum would become infinity.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(Throw(gate->gameObject(), 2e38f));
        h.StepSeconds(1.5f);
        EXPECT_EQ(gate->FillBar().Accumulated(), std::numeric_limits<float>::max());
        EXPECT_EQ(gate->CurrentHealthLevel(), GateFillBar::kMaxLevel);
        // The value read above already includes the first fill, so just the levels gained since
        // then are added.
        EXPECT_FLOAT_EQ(gate->CurrentValue(), value + increment * static_cast<float>(GateFillBar::kMaxLevel - walked));
        if (gate->IsWaterGate()) {
            const std::int64_t water = Balance("Water");
            Walk(gate->gameObject());
            EXPECT_EQ(Balance("Water"), water + static_cast<std::int64_t>(gate->CurrentValue()));
        }
    }

    // The number reads back as the health it shows, rounded up, in plain digits.
    const auto showsWhole = [](engine::Transform* number, float health) {
        const std::string text = number->gameObject()->GetComponent<engine::Text>()->text();
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) << text;
        EXPECT_EQ(std::stod(text), std::ceil(static_cast<double>(health))) << text;
    };
    Vexa::Game::Components::ObjectParameters huge;
    // Parameters reach an object as text, and under the name MaxHealth, not the "health" that the
    // layout files use.
    huge.Params.push_back({"MaxHealth", "1e20"});
    const std::vector<ObstacleController*> obstacles = items->GetComponentsInChildren<ObstacleController>(true);
    const std::vector<GiantController*> giants = items->GetComponentsInChildren<GiantController>(true);
    ASSERT_FALSE(obstacles.empty());
    ASSERT_FALSE(giants.empty());
    for (ObstacleController* obstacle : obstacles) {
        SCOPED_TRACE(obstacle->gameObject()->name());
        obstacle->DeserializeParameters(&huge);
        // Shows that the current health was raised along with the maximum; the hit below relies on
        // that.
        ASSERT_FLOAT_EQ(obstacle->Health(), 1e20f);
        // Leaves about 7e19, so the object still stands and shows a number. That is beyond the
        // 9.2e18 or so a signed 64-bit integer can hold, so text made through such a cast would
        // come out wrong.
        ASSERT_TRUE(Throw(obstacle->gameObject(), 3e19f));
        showsWhole(obstacle->container->Find("Health"), obstacle->Health());
    }
    for (GiantController* giant : giants) {
        SCOPED_TRACE(giant->gameObject()->name());
        giant->DeserializeParameters(&huge);
        ASSERT_FLOAT_EQ(giant->CurrentHealth(), 1e20f);
        ASSERT_TRUE(Throw(giant->gameObject(), 3e19f));
        showsWhole(giant->txtHealth->transform(), giant->CurrentHealth());
    }
}

// Builds a small layout of good and bad parameters and checks both the fields and the messages.
// Entries that are refused leave the template's value in place and do not stop the rest from being
// built.
TEST_F(ShippedLevelObjects, LayoutParamsAreMatchedToFieldsAndBadOnesKeepTheTemplatesValue) {
    std::vector<std::string> warnings;
    std::string parseError;
    // Subscribed before the layout is parsed, so messages from parsing and from building both land
    // in the list. It takes in every message whatever its type; the counts below pick out the ones
    // that matter.
    auto hook = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, engine::LogType) { warnings.push_back(message); });
    const auto layout = content::ParseLevelLayout(nlohmann::json::parse(R"({
        "name": "params", "length": 100, "objects": [
            {"kind": "Obstacle", "z": 1, "params": {"health": 12}},
            {"kind": "Obstacle", "z": 2, "params": {"health": -3}},
            {"kind": "Obstacle", "z": 3, "params": {"health": "lots"}},
            {"kind": "Obstacle", "z": 4, "params": {"colour": 1}},
            {"kind": "Obstacle", "z": 5, "params": {"colour": 2}},
            {"kind": "Giant", "z": 6, "params": {"health": 90, "troops": 2}},
            {"kind": "Giant", "z": 7, "params": {"troops": 2.5}},
            {"kind": "WeaponGate", "z": 8, "params": {"currentValue": 4}},
            {"kind": "WaterGate", "z": 9, "generator": true, "params": {"currentValue": 3}},
            {"kind": "WaterGate", "z": 10, "generator": true, "params": {"currentValue": -1}},
            {"kind": "Obstacle", "z": 11, "generator": true, "params": {"health": 20}}
        ]})"),
                                                  parseError);
    ASSERT_TRUE(layout);
    // Built directly, with no LevelCreator and no step, so the fields still hold what the layout
    // put there.
    engine::GameObject* built = content::BuildLevelLayout(*layout, nullptr);
    engine::Transform* items = built->transform()->Find("LevelItems");
    ASSERT_NE(items, nullptr);
    // The entries stand in rising z from 1 to 11, so child i is the one at z i + 1: at(5) is the
    // giant at z 6.
    auto at = [&](int i) { return items->GetChild(i)->gameObject(); };
    // Read from the template and not written as a number, so the test holds when the shipped value
    // changes.
    const float templateHealth =
        DB_LevelObject::GetEntity("Obstacle")->Prefab()->GetComponent<ObstacleController>()->maxHealth;
    EXPECT_FLOAT_EQ(at(0)->GetComponent<ObstacleController>()->maxHealth, 12.f);
    // These three were given -3, a text and an unknown key in turn, and each falls back to the
    // template's health.
    EXPECT_FLOAT_EQ(at(1)->GetComponent<ObstacleController>()->maxHealth, templateHealth);
    EXPECT_FLOAT_EQ(at(2)->GetComponent<ObstacleController>()->maxHealth, templateHealth);
    EXPECT_FLOAT_EQ(at(3)->GetComponent<ObstacleController>()->maxHealth, templateHealth);
    auto* giant = at(5)->GetComponent<GiantController>();
    EXPECT_FLOAT_EQ(giant->maxHealth, 90.f);
    // Two troops split the health into three equal parts, with a drop at 1 - 1/3 and one at 1 -
    // 2/3. The vectors are compared exactly, so the values are written as differences, which may
    // round differently from 2/3 and 1/3.
    EXPECT_EQ(giant->healthDropThresholds, (std::vector<float>{1.f - 1.f / 3.f, 1.f - 2.f / 3.f}));
    // A troop count of 2.5 is not whole, so it is refused and not rounded.
    EXPECT_EQ(at(6)->GetComponent<GiantController>()->healthDropThresholds.size(), 3u) << "the template's three";
    EXPECT_FLOAT_EQ(at(7)->GetComponent<GateController>()->currentValue, 4.f);
    ASSERT_NE(at(8)->GetComponent<GateGenerator>(), nullptr);
    EXPECT_FLOAT_EQ(at(8)->GetComponent<GateGenerator>()->currentValue, 3.f);
    EXPECT_FLOAT_EQ(at(9)->GetComponent<GateGenerator>()->currentValue, 1.f) << "the generator's own start value";
    // Only a gate has a generator: anything else is placed as itself.
    EXPECT_EQ(at(10)->GetComponent<GateGenerator>(), nullptr);
    // Although the generator flag is ignored, the entry's parameters still apply.
    EXPECT_FLOAT_EQ(at(10)->GetComponent<ObstacleController>()->maxHealth, 20.f);

    auto count = [&](const std::string& needle) {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::string& m) { return m.find(needle) != std::string::npos; });
    };
    // The key is wrong on the obstacles at z 4 and at z 5, and still one message is expected. Bad
    // values, in contrast, are reported with their position.
    EXPECT_EQ(count("param 'colour' of a 'Obstacle'"), 1) << "an unknown key is warned once";
    EXPECT_EQ(count("param 'health' of a 'Obstacle' at z 2"), 1);
    EXPECT_EQ(count("param 'health' of a 'Obstacle' at z 3"), 1);
    EXPECT_EQ(count("param 'troops' of a 'Giant' at z 7"), 1);
    EXPECT_EQ(count("param 'currentValue' of a 'WaterGate' at z 10"), 1);
    EXPECT_EQ(count("a generator stands only for a gate; the 'Obstacle' at z 11"), 1);
    // The handler writes to a local list, so it is removed before the list goes out of scope.
    engine::Debug::logMessageReceived().Unsubscribe(hook);
    engine::DestroyImmediate(built);
}

// Goes through all layouts in the content folder, not just the first level, and looks at what each
// became when it was loaded. Finds are collected and reported together at the end, so one run
// names every placeholder.
TEST_F(ShippedLevelObjects, NoShippedLayoutLeavesAnObjectAPlaceholder) {
    std::vector<std::string> placeholders;
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::DefaultContentDir() / "layouts")) {
        if (entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        const auto layout = ReadLayout(stem);
        ASSERT_TRUE(layout) << stem;
        // The same stem leads to both sides of the comparison: the JSON file read above and the
        // built object loaded as a resource.
        engine::GameObject* templ = engine::Resources::Load<engine::GameObject>("Layouts/" + stem);
        ASSERT_NE(templ, nullptr) << stem;
        engine::Transform* items = templ->transform()->Find("LevelItems");
        ASSERT_NE(items, nullptr) << stem;
        ++layouts;
        // Stops after as many children as the layout has objects, because the areas that follow
        // them are not expected to carry these components.
        for (int i = 0; i < static_cast<int>(layout->objects.size()) && i < items->childCount(); ++i) {
            engine::GameObject* placed = items->GetChild(i)->gameObject();
            // An object with none of these three components counts as a placeholder; any one of
            // them shows that its kind was built for real.
            if (placed->GetComponent<RunnerObject>() == nullptr &&
                placed->GetComponent<Vexa::Game::Components::Track::EraTemplateGenerator>() == nullptr &&
                placed->GetComponent<GateGenerator>() == nullptr)
                placeholders.push_back(stem + ": " + placed->name());
        }
    }
    // A folder without a layout would otherwise pass, having found no placeholders.
    EXPECT_GT(layouts, 0);
    std::string list;
    for (const std::string& p : placeholders) list += "\n  " + p;
    EXPECT_TRUE(placeholders.empty()) << placeholders.size() << " placeholder(s):" << list;
}

}  // namespace
