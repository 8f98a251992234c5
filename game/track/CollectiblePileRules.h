// The numbers of a collectible pile's hit: how many shell children a hit hides, how many shards
// it sends and how much water-jet XP each carries, and the troop factor that shares the XP out.
#pragma once

namespace Vexa::Game::Components::Collectibles {

struct ShardBatch {
    int count = 0;
    float xpEach = 0.f;
};

class CollectiblePileRules {
public:
    // The damage rounded half to even, at least 0; infinite or not-a-number damage hides nothing.
    static int HiddenChildrenForDamage(float _damage);
    // min(n, maxCount) shards with n = the rounded damage (at least 1); each carries X * f, or
    // X * n / maxCount * f when the hit is larger than maxCount, so a hit yields about n * X * f.
    static ShardBatch Shards(float _damage, float _collectedPartXp, int _maxPrefabCount, float _troopFactor);
    // 1 / (1 + divisor * (troops - 1)), troops at least 1; 1 for a divisor of 0 or less.
    static float TroopFactor(float _divisor, int _activeTroops);
    // Layout row of a level: 0 without rows, else the era's loop rule.
    static int LevelPrefabIndex(int _levelIndex, int _levelLoopIndex, int _levelPrefabCount);
};

}  // namespace Vexa::Game::Components::Collectibles
