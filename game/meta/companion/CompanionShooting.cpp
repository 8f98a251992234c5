/*
 * Gives companions the squad lookups, pacing and shot launching they need to fire alongside the
 * player's weapons. FireLoopTurnDue counts the wait down, CanMirrorSquadShooting tells whether a
 * shot is allowed, and ShotInterval gives the next wait. A shot is ShotData handed to
 * FirePooledBullet with the pools from LiveBulletPools. The wait and the level subscriptions
 * belong to the caller; the shot counter is the only state kept here.
 */
#include "game/meta/companion/CompanionShooting.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/boot/GameManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/BulletWeaponData.h"
#include "game/combat/CombatMath.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Companion {

using Core::Managers::EventManager;
using Managers::GameManager;
using Player::PlayerController;

PlayerController* FindPlayer() {
    // The controller's own instance while it is in play; a scene search only when it is not.
    if (PlayerController* player = PlayerController::TryGetInstance();
        player && player->gameObject() && player->gameObject()->activeInHierarchy())
        return player;
    return engine::SceneManager::FindFirstObjectByType<PlayerController>();
}

engine::GameObject* FindPlayerObject() {
    PlayerController* player = FindPlayer();
    return player ? player->gameObject() : nullptr;
}

Weapons::WeaponController* GetSquadLeadWeapon() {
    PlayerController* player = FindPlayer();
    Player::PlayerWeaponSpawner* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
    if (!spawner) return nullptr;
    // Points are tried in the spawner's order and empty ones are skipped. The caller gets a
    // borrowed pointer and must not delete it.
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->weaponController) return point->weaponController.get();
    return nullptr;
}

// A rate of 4 gives 0.25 s, 25 is capped at 10 and gives 0.1 s, and 0.05 gives the 10 s idle wait.
// The early return also keeps zero and negative rates out of the division.
float ShotInterval(float rate) {
    if (rate < 0.1f) return IdleIntervalSeconds;
    return 1.f / std::min(rate, MaxShotsPerSecond);
}

// The wait stands still while not looping or not playing. With 0.03 s left and frames of 0.016 s,
// the first call leaves 0.014 and the second falls below zero and is due. It stays due on each
// later call until the caller sets a new wait.
bool FireLoopTurnDue(bool looping, float& untilNextTurn) {
    if (!looping || !engine::Application::isPlaying()) return false;
    untilNextTurn -= engine::Time::deltaTime();
    return untilNextTurn <= 0.f;
}

void FindChildIfUnset(engine::Transform*& field, engine::Transform* root, const char* name) {
    if (!field)
        if (engine::Transform* child = root->Find(name)) field = child;
}

bool CanMirrorSquadShooting(const engine::Transform* container) {
    const GameManager* game = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!game || game->GameState != GameManager::eGameState::Game) return false;
    // A null container counts as showing, so a companion without one depends on the run state
    // alone.
    return !container || container->gameObject()->activeInHierarchy();
}

engine::GameObject* SpawnVisual(engine::GameObject* prefab, engine::Transform* parent) {
    engine::GameObject* visual = engine::Instantiate(prefab, parent);
    // Set after parenting, so an offset or turn stored in the prefab does not carry over. The
    // quaternion takes w first, which makes this the identity.
    visual->transform()->SetLocalPosition(glm::vec3(0.f));
    visual->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    visual->SetActive(true);
    return visual;
}

bool LevelNotificationsAvailable() { return EventManager::HasInstance() && DB_EventBus::MetaDefault(); }

std::vector<engine::ScopedSubscription> ListenToLevel(const Core::EventListener& load, const Core::EventListener& start,
                                                      const Core::EventListener& finish) {
    // A missing key adds nothing, so the list may hold fewer than three entries and a position in
    // it does not identify an event.
    std::vector<engine::ScopedSubscription> listenings;
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad()) listenings.push_back(EventManager::Listen(key, load));
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart()) listenings.push_back(EventManager::Listen(key, start));
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish()) listenings.push_back(EventManager::Listen(key, finish));
    return listenings;
}

Bullets::BulletWeaponData ShotData(float damage, float range) {
    Bullets::BulletWeaponData data;
    data.Damage = damage;
    data.Range = range;
    data.CriticalMultiplier = 1.f;
    data.CriticalChance = 0.f;
    data.PierceThisShot = false;
    data.ApplyCharacterSkills = false;
    return data;
}

Pooling::BulletPoolManager* LiveBulletPools() {
    return Pooling::BulletPoolManager::HasInstance() ? Pooling::BulletPoolManager::Instance() : nullptr;
}

namespace {
long long shotsFired = 0;
}  // namespace

bool FirePooledBullet(Pooling::BulletPoolManager& pools, const std::string& poolId, const engine::Transform& spawnPoint,
                      const Bullets::BulletWeaponData& data) {
    const glm::vec3 position = spawnPoint.position();
    const glm::quat rotation = Bullets::LookRotation(spawnPoint.forward());
    auto* bullet = pools.Get<Bullets::BulletController>(poolId, position, rotation);
    if (!bullet) return false;
    bullet->Fire(data, position, rotation);
    // Counted after the bullet was obtained and fired, so a pool that gave none does not raise
    // ShotsFired.
    ++shotsFired;
    return true;
}

long long ShotsFired() { return shotsFired; }

}  // namespace Vexa::Game::Components::Companion
