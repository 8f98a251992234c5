// A combat fixture with a squad's shooting switch, a bullet pool of one straight bullet kind and
// a weapon that fires it, plus targets with detectors on the shooting layer.
#pragma once
#include <string>
#include <vector>

#include "data/weapons/DB_WeaponBullet.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/WeaponController.h"
#include "game/combat/tests/CombatFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tabledb/Fields.h"

namespace shot {

using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Player::PlayerShooting;
using Vexa::Game::Components::Pooling::BulletPoolManager;
using Vexa::Game::Components::Weapons::WeaponController;
using Vexa::Game::Data::Local::DamageData;

// A layer index, not a mask: the mask is 1 << 8 = 256.
constexpr int kTargetLayer = 8;

// Derived tests start with a pool that can already hand out bullets. They add stats to a weapon
// row, turn it into a weapon with MakeWeapon and place targets with MakeTarget; damage on those
// targets then lands in hits, in the order it is raised.
class ShotFixture : public CombatFixture {
protected:
    ShotFixture() {
        engine::LayerMask::SetLayerName(kTargetLayer, "Target");
        bullet = DB_WeaponBullet::NewEntity([](DB_WeaponBullet* row) {
            row->Setname("Pellet");
            row->SetSpeed(20.f);
            row->SetMovementType(eBulletMovementType::Straight);
        });
        DB_WeaponBullet::_Prefab()->SetPath(bullet->RowIndex(), "Test/Pellet");
        // The lambda reads bulletTemplate when it is called, so it can be installed before the
        // template is built. Any path but the bullet's own loads as null.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            return path == "Test/Pellet" ? bulletTemplate : nullptr;
        });
        // Needs the bullet row from above, since the template's controller is given that row, and
        // must be done before the pool wakes.
        bulletTemplate = MakeBulletTemplate();

        engine::GameObject* player = engine::GameObject::Create("Player");
        shooting = player->AddComponent<PlayerShooting>();
        // Targets outside this mask are not on the shooting layer; MakeTarget sets the matching
        // layer.
        shooting->shootingLayerMask = engine::LayerMask(1 << kTargetLayer);

        engine::GameObject* poolHolder = engine::GameObject::Create("BulletPoolManager");
        // The holder stays inactive while the component is added and its entry filled in, so that
        // the pool wakes with the entry in place.
        poolHolder->SetActive(false);
        pools = poolHolder->AddComponent<BulletPoolManager>();
        pools->poolEntries.push_back({bullet, 0});
        poolHolder->SetActive(true);
    }
    // The loader is static and captures this fixture; left installed, it would read a destroyed
    // object in the next test that loads a prefab.
    ~ShotFixture() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr); }

    // Builds the object that the prefab loader returns: the controller on the root, with the
    // muzzle and the physics body as separate children that the controller is pointed to.
    engine::GameObject* MakeBulletTemplate() {
        engine::GameObject* root = engine::GameObject::Create("PelletTemplate");
        auto* controller = root->AddComponent<BulletController>();
        controller->SetEntity(bullet);
        engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", root->transform());
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        auto* rb = body->AddComponent<engine::Rigidbody>();
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        controller->bulletContainer = rb;
        controller->muzzleContainer = muzzle->transform();
        // Switched off last, so the template itself takes no part in the scene.
        root->SetActive(false);
        return root;
    }

    // A weapon on its own object with its muzzle at the origin, facing +z.
    WeaponController* MakeWeapon(DB_Weapons* row) {
        // Changes the caller's row: whatever bullet it had is replaced by the fixture's, the one
        // kind the pool has an entry for.
        row->SetBullet(bullet);
        engine::GameObject* object = engine::GameObject::Create("Weapon");
        auto* weapon = object->AddComponent<WeaponController>();
        weapon->SetEntity(row);
        weapon->firePoint = engine::GameObject::Create("FirePoint", object->transform())->transform();
        return weapon;
    }

    // Adds a new stat row on each call without looking for one of the same kind, so set each kind
    // once per weapon.
    static void SetStat(DB_Weapons* weapon, const std::string& kind, float value) {
        DB_WeaponStats::NewEntity(weapon, [&](DB_WeaponStats* row) {
            row->SetStat(Kind(kind));
            row->SetValue(value);
        });
    }

    // A box target with a detector that records its hits.
    DamageDetector* MakeTarget(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.f)) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(kTargetLayer);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* detector = object->AddComponent<DamageDetector>();
        // The name is captured by value because the callback outlives the argument. It is stored
        // with each hit since all targets made here write to the same list.
        detector->ActionOnDamage.Subscribe([this, name](const DamageData& d) { hits.push_back({name, d.Damage}); });
        return detector;
    }

    struct Hit {
        std::string target;
        float damage;
    };

    // One row shared by the pool entry, the template and each weapon row passed to MakeWeapon.
    DB_WeaponBullet* bullet = nullptr;
    engine::GameObject* bulletTemplate = nullptr;
    PlayerShooting* shooting = nullptr;
    BulletPoolManager* pools = nullptr;
    // Grows through the whole test; nothing in the fixture clears it between shots.
    std::vector<Hit> hits;
};

}  // namespace shot
