// Weapon and bullet templates, each bound to the table row that names it.
#include <string>

#include "animation/ZelvoPlayer.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_Weapons.h"
#include "game/combat/BulletController.h"
#include "game/combat/WeaponController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/tabledb/Fields.h"

namespace content {
namespace {

using Vexa::Game::Components::Bullets::BulletController;
using Vexa::Game::Components::Weapons::WeaponController;

constexpr const char* kWeapons[] = {"assault_rifle",   "crossbow", "grenade_launcher", "laser_cannon", "longbow",
                                    "minigun",         "pistol",   "plasma_gun",       "railgun",      "revolver",
                                    "rocket_launcher", "shotgun",  "slingshot",        "smg",          "storm_staff"};

constexpr const char* kBullets[] = {"arrow",      "gear_alien", "gear_demon", "gear_dragon", "gear_king",
                                    "gear_robot", "gear_titan", "grenade",    "heavy",       "laser",
                                    "lightning",  "pellet",     "pet_flame",  "pet_orb",     "pistol",
                                    "plasma",     "rail",       "rocket",     "stone"};

DB_Weapons* WeaponRowNaming(const std::string& name) {
    return DB_Weapons::FindEntity(
        [&](DB_Weapons* row) { return DB_Weapons::_Prefab()->Path(row->RowIndex()) == name; });
}

DB_WeaponBullet* BulletRowNaming(const std::string& name) {
    return DB_WeaponBullet::FindEntity(
        [&](DB_WeaponBullet* row) { return DB_WeaponBullet::_Prefab()->Path(row->RowIndex()) == name; });
}

// Seconds into the fire feedback at which a charged, thrown or drawn shot leaves; an instant shot
// leaves as the feedback starts.
float ShotReleaseSeconds(eWeaponFireMode mode) {
    switch (mode) {
        case eWeaponFireMode::Charged: return 0.2f;
        case eWeaponFireMode::Thrown: return 0.1f;
        case eWeaponFireMode::Arrow: return 0.15f;
        default: return 0.f;
    }
}

// The model moved in its holder between two local positions over the seconds.
Qd::Zelvo::Runtime::ZelvoPlayer* Shift(const char* name, engine::Transform* root, engine::Transform* model,
                                       const glm::vec3& from, const glm::vec3& to, float seconds) {
    return PositionShift(name, name, root, model, from, to, seconds);
}

// The model rises into the hand, hops on an evolve, sinks away; on a shot it is pulled back and
// springs forward, the shot leaving at fireTime on the way.
void AddWeaponFeedbacks(WeaponController* weapon, engine::Transform* root, eWeaponFireMode mode) {
    constexpr float kRecoilSeconds = 0.1f;
    const glm::vec3 rest(0.f), below(0.f, -0.3f, 0.f), above(0.f, 0.15f, 0.f), back(0.f, 0.f, -0.1f);
    engine::Transform* model = weapon->modelContainer.get();
    weapon->fireTime = ShotReleaseSeconds(mode);
    weapon->fbSpawn = Shift("FbSpawn", root, model, below, rest, 0.25f);
    weapon->fbEvolve = Shift("FbEvolve", root, model, above, rest, 0.3f);
    weapon->fbDestroy = Shift("FbDestroy", root, model, rest, below, 0.2f);
    weapon->fbFire = Shift("FbFire", root, model, back, rest, weapon->fireTime + kRecoilSeconds);
}

// Root: the controller bound to its row; a model under two holders, the muzzle in front and the
// feedbacks of its spawn, evolve, destroy and shots.
void BuildWeapon(const std::string& name, engine::GameObject* root) {
    auto* weapon = root->AddComponent<WeaponController>();
    DB_Weapons* row = WeaponRowNaming(name);
    if (row) weapon->SetEntity(row);
    else engine::Debug::LogWarning("Weapons: no Weapons row names the template " + name + "; it fires nothing.");
    engine::GameObject* container = engine::GameObject::Create("Container", root->transform());
    engine::GameObject* modelContainer = engine::GameObject::Create("ModelContainer", container->transform());
    engine::GameObject* model = AddModel(modelContainer->transform(), "Model", {0.15f, 0.2f, 0.6f});
    engine::GameObject* firePoint = engine::GameObject::Create("FirePoint", root->transform());
    firePoint->transform()->SetLocalPosition({0.f, 0.1f, 0.4f});
    weapon->container = container->transform();
    weapon->modelContainer = modelContainer->transform();
    weapon->meshFilter = model->GetComponent<engine::MeshFilter>();
    weapon->meshRenderer = model->GetComponent<engine::MeshRenderer>();
    weapon->firePoint = firePoint->transform();
    AddWeaponFeedbacks(weapon, root->transform(), row ? row->FireMode() : eWeaponFireMode::Instant);
}

// Root: the controller bound to its row; a container with the model, the muzzle pose and the
// moving body whose collider takes part in physics.
void BuildBullet(const std::string& name, engine::GameObject* root) {
    auto* bullet = root->AddComponent<BulletController>();
    if (DB_WeaponBullet* row = BulletRowNaming(name)) bullet->SetEntity(row);
    engine::GameObject* container = engine::GameObject::Create("Container", root->transform());
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", root->transform());
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* collider = body->AddComponent<engine::SphereCollider>();
    collider->SetRadius(0.1f);
    AddModel(body->transform(), "Model", {0.12f, 0.12f, 0.3f});
    bullet->container = container->transform();
    bullet->muzzleContainer = muzzle->transform();
    bullet->bulletContainer = rb;
    bullet->bulletCollider = collider;
}

}  // namespace

void RegisterWeaponPrefabs() {
    for (const char* weapon : kWeapons) {
        const std::string name = std::string("Prefabs/Weapons/weapon_") + weapon;
        RegisterTemplate(name, [name](engine::GameObject* root) { BuildWeapon(name, root); });
    }
    for (const char* bullet : kBullets) {
        const std::string name = std::string("Prefabs/Bullets/bullet_") + bullet;
        RegisterTemplate(name, [name](engine::GameObject* root) { BuildBullet(name, root); });
    }
}

}  // namespace content
