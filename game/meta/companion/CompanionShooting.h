// What the squad's companions (the pet and the gear weapon) share: finding the squad and its
// lead weapon, the fire loop's pace, copying the squad's shooting only during a run, placing a
// visual under the anchor, the level notifications and one pooled shot.
#pragma once
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Player {
class PlayerController;
}

namespace Vexa::Game::Components::Weapons {
class WeaponController;
}

namespace Vexa::Game::Components::Bullets {
struct BulletWeaponData;
}

namespace Vexa::Game::Components::Pooling {
class BulletPoolManager;
}

namespace Vexa::Game::Components::Companion {

inline constexpr float MaxShotsPerSecond = 10.f;
inline constexpr float IdleIntervalSeconds = 10.f;

// Looked up without the missing-component log: a companion also lives where no squad is.
Player::PlayerController* FindPlayer();
engine::GameObject* FindPlayerObject();
// The companion of that kind among the squad's children (inactive ones included), else the first
// one in the loaded scenes (inactive ones included); none without either.
template <typename T>
T* FindCompanion() {
    if (engine::GameObject* player = FindPlayerObject())
        if (T* own = player->GetComponentInChildren<T>(true)) return own;
    return engine::SceneManager::FindFirstObjectByType<T>(true);
}
// The first weapon point of the squad that holds a weapon; none without the squad.
Weapons::WeaponController* GetSquadLeadWeapon();

// Seconds between two turns of the fire loop: the idle wait below a tenth of a shot a second,
// else one over the rate capped at the most shots a second.
float ShotInterval(float rate);
// Counts a frame of scaled time off the loop's wait; true when a turn is due (the caller fires
// if allowed, then sets the next wait).
bool FireLoopTurnDue(bool looping, float& untilNextTurn);

// Sets the field to the named child of the root when the field is not set and the child exists.
void FindChildIfUnset(engine::Transform*& field, engine::Transform* root, const char* name);
// A companion copies the squad's shooting only in the run state, and while its container shows.
bool CanMirrorSquadShooting(const engine::Transform* container);
// A copy of the prefab under the parent, at its origin, unrotated, active.
engine::GameObject* SpawnVisual(engine::GameObject* prefab, engine::Transform* parent);

// The level load, start and finish notifications, when the bus and its keys exist; they end
// when the returned list is cleared or goes.
[[nodiscard]] std::vector<engine::ScopedSubscription> ListenToLevel(const Core::EventListener& load,
                                                                    const Core::EventListener& start,
                                                                    const Core::EventListener& finish);
bool LevelNotificationsAvailable();

// A companion's shot: its damage and range, no critical hit, no pierce, no squad skills.
Bullets::BulletWeaponData ShotData(float damage, float range);
// The bullet pools while they exist.
Pooling::BulletPoolManager* LiveBulletPools();
// Takes a bullet of the pool at the spawn point, facing its forward, and fires it; false when
// the pool gave none.
bool FirePooledBullet(Pooling::BulletPoolManager& pools, const std::string& poolId, const engine::Transform& spawnPoint,
                      const Bullets::BulletWeaponData& data);
// Companion shots fired since the process started.
long long ShotsFired();

}  // namespace Vexa::Game::Components::Companion
