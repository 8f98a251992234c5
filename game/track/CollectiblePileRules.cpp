/*
 * Pure arithmetic for a pile's hits, without stored state: the rounded damage from
 * HiddenChildrenForDamage sets the shard count, and the caller passes the troop factor into
 * Shards.
 */
#include "game/track/CollectiblePileRules.h"

#include <algorithm>
#include <cmath>

#include "data/world/LevelLayoutRule.h"

namespace Vexa::Game::Components::Collectibles {

int CollectiblePileRules::HiddenChildrenForDamage(float _damage) {
    if (!std::isfinite(_damage)) return 0;
    const float rounded = std::nearbyint(_damage);
    if (rounded <= 0.f) return 0;
    // The bound is tested before the cast, because converting a float beyond the int range is
    // undefined.
    return rounded >= 2147483647.f ? 2147483647 : static_cast<int>(rounded);
}

ShardBatch CollectiblePileRules::Shards(float _damage, float _collectedPartXp, int _maxPrefabCount,
                                        float _troopFactor) {
    const int n = std::max(1, HiddenChildrenForDamage(_damage));
    const int maxCount = std::max(1, _maxPrefabCount);
    ShardBatch batch;
    batch.count = std::min(n, maxCount);
    // With damage 30, at most 10 shards, XP 2 and factor 0.5, ten shards carry 2 * 30 / 10 * 0.5 =
    // 3 each.
    const float each =
        n > maxCount ? _collectedPartXp * static_cast<float>(n) / static_cast<float>(maxCount) : _collectedPartXp;
    batch.xpEach = each * _troopFactor;
    return batch;
}

float CollectiblePileRules::TroopFactor(float _divisor, int _activeTroops) {
    // Written as a negation so that a NaN divisor also gives 1.
    if (!(_divisor > 0.f)) return 1.f;
    const int troops = std::max(1, _activeTroops);
    // A divisor of 0.5 with 5 troops gives 1 / 3.
    return 1.f / (1.f + _divisor * static_cast<float>(troops - 1));
}

int CollectiblePileRules::LevelPrefabIndex(int _levelIndex, int _levelLoopIndex, int _levelPrefabCount) {
    if (_levelPrefabCount <= 0) return 0;
    return std::max(0, World::Data::LayoutRowIndex(_levelPrefabCount, _levelLoopIndex, _levelIndex));
}

}  // namespace Vexa::Game::Components::Collectibles
