// Gold coins on a zone's rails: collected by the carried stick while the squad slides, never
// by the troops. RailGoldSpawner can lay such coins across every rail of a zone.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::RailSlideZones {

class RailGenerator;

class RailGoldPickup final : public engine::Cloneable<RailGoldPickup> {
public:
    void NotifyTriggerEnter(engine::Collider* other);
    // Pays the gold into the wallet and the level's tally, once until reset.
    void Collect();
    void ResetPickup();

    void OnTriggerEnter(engine::Collider* other) override { NotifyTriggerEnter(other); }
    bool operator==(const RailGoldPickup&) const = default;

    std::int64_t goldAmount = 1;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbCollect;
    engine::Transient<bool> isCollected{false};
};

// On a child collider of a coin: forwards its trigger to the coin.
class RailGoldPickupColliderProxy final : public engine::Cloneable<RailGoldPickupColliderProxy> {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    bool operator==(const RailGoldPickupColliderProxy&) const = default;

    engine::Ref<RailGoldPickup> pickup;
};

class RailGoldSpawner final : public engine::Cloneable<RailGoldSpawner> {
public:
    void SpawnFromGenerator(RailGenerator* generator);
    void Refresh();
    void SpawnGoldOnRails();
    void ClearGolds();
    // Sideways offsets from a rail's centre, left coins first: ceil(c / 2) left, floor(c / 2) right.
    static std::vector<float> LateralOffsets(int goldCount, float railWidth, float centerGapWidth);

    bool operator==(const RailGoldSpawner&) const = default;

    engine::Ref<engine::GameObject> goldPrefab;
    int goldCountPerRail = 4;
    float railWidth = 1.5f;
    float centerGapWidth = 0.3f;
    float goldHeightOffset = 1.f;
    engine::Ref<RailGenerator> railGenerator;
    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> spawnedGolds;

private:
    void SpawnGoldOnSingleRail(int railIndex);
};

}  // namespace Vexa::Game::Components::RailSlideZones
