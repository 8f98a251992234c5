/*
 * Lays coins across the rails of a zone and pays each one out when it is taken. A trigger hit, on
 * the coin itself or forwarded from a child collider by the proxy, ends in NotifyTriggerEnter,
 * which calls Collect to pay, play the effect and hide the coin. The spawner keeps the coins it
 * made in spawnedGolds and clears them before laying new ones, so repeated calls replace coins
 * instead of stacking them. The rails must be built first, because coin positions are read from
 * their transforms and lengths.
 */
#include "game/runner/RailGold.h"

#include <cmath>

#include "animation/ZelvoPlayer.h"
#include "data/core/DB_Currency.h"
#include "events/common/RewardTotals.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace Vexa::Game::Components::RailSlideZones {

// Only the carried stick collects: the stick pickup marks it with a stick-gold collector, and a
// collider on or under the marked object takes the coin. The troops' own colliders do not.
void RailGoldPickup::NotifyTriggerEnter(engine::Collider* other) {
    if (isCollected || other == nullptr) return;
    if (other->GetComponentInParent<Sticks::StickGoldCollector>() != nullptr) Collect();
}

void RailGoldPickup::Collect() {
    if (isCollected) return;
    // Set before paying, so a second collider touching the coin cannot pay it again before a
    // reset. It stays set when the payment fails, and the coin is hidden all the same.
    isCollected = true;
    auto* wallet = Managers::WalletManager::Instance();
    // A coin whose Gold has no wallet row is logged as unpaid and left out of the run's tally.
    if (wallet == nullptr || LiveOps::TryPayReward(wallet, DB_Currency::E_Gold(), goldAmount, "RailGoldPickup",
                                                   "RailGold", gameObject(), 1, false)) {
        if (auto* level = RunnerLevel::LevelManager::Instance()) level->AddLevelGainedGold(goldAmount);
    }
    if (fbCollect) fbCollect->PlayAnimation();
    gameObject()->SetActive(false);
}

void RailGoldPickup::ResetPickup() {
    isCollected = false;
    gameObject()->SetActive(true);
}

void RailGoldPickupColliderProxy::Awake() { pickup = GetComponentInParent<RailGoldPickup>(); }

void RailGoldPickupColliderProxy::OnTriggerEnter(engine::Collider* other) {
    if (RailGoldPickup* target = pickup.get()) target->NotifyTriggerEnter(other);
}

// Each side's strip of _railWidth starts half the gap from the centre and is split into count + 1
// equal parts, with coins on the inner divisions. Four coins with width 1.5 and gap 0.3 give
// -1.15, -0.65, 0.65 and 1.15; an odd count puts the extra coin on the left.
std::vector<float> RailGoldSpawner::LateralOffsets(int goldCount, float _railWidth, float _centerGapWidth) {
    std::vector<float> offsets;
    if (goldCount < 1) return offsets;
    const int right = goldCount / 2;
    const int left = goldCount - right;
    const float gap = _centerGapWidth / 2.f;
    for (int i = 1; i <= left; ++i)
        offsets.push_back(-(gap + _railWidth - _railWidth / static_cast<float>(left + 1) * static_cast<float>(i)));
    for (int i = 1; i <= right; ++i)
        offsets.push_back(gap + _railWidth / static_cast<float>(right + 1) * static_cast<float>(i));
    return offsets;
}

void RailGoldSpawner::SpawnFromGenerator(RailGenerator* generator) {
    railGenerator = generator;
    SpawnGoldOnRails();
}

void RailGoldSpawner::Refresh() { SpawnGoldOnRails(); }

void RailGoldSpawner::ClearGolds() {
    for (const auto& gold : spawnedGolds) {
        engine::GameObject* go = gold.get();
        if (go == nullptr) continue;
        if (engine::Application::isPlaying()) engine::Destroy(go);
        else engine::DestroyImmediate(go);
    }
    spawnedGolds.clear();
}

void RailGoldSpawner::SpawnGoldOnRails() {
    // Runs ahead of the checks, so a missing generator or prefab, or a count below one, leaves no
    // coins from an earlier laying behind.
    ClearGolds();
    RailGenerator* generator = railGenerator.get();
    if (generator == nullptr || !goldPrefab || goldCountPerRail < 1) return;
    for (int i = 0; i < generator->RailCount(); ++i) SpawnGoldOnSingleRail(i);
}

void RailGoldSpawner::SpawnGoldOnSingleRail(int railIndex) {
    engine::Transform* rail = railGenerator->GetRailTransform(railIndex);
    const Rail* component = rail != nullptr ? rail->GetComponent<Rail>() : nullptr;
    if (component == nullptr) return;
    // A rail's position is its start, so half its length along forward reaches the middle.
    glm::vec3 centre = rail->position() + rail->forward() * (component->RailLength() / 2.f);
    centre.y += goldHeightOffset;
    const glm::vec3 right = rail->right();
    for (float offset : LateralOffsets(goldCountPerRail, railWidth, centerGapWidth)) {
        engine::GameObject* gold = engine::Instantiate(goldPrefab.get(), transform());
        if (gold == nullptr) continue;
        gold->transform()->SetPosition(centre + right * offset);
        gold->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        spawnedGolds.emplace_back(gold);
    }
}

}  // namespace Vexa::Game::Components::RailSlideZones
