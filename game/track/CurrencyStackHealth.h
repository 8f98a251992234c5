// The health of a money or gem stack as numbers: full health and the reward levels below it
// (scaled by a capacity multiplier and, on looped levels, by the loop percent), the rewards paid
// and the parts hidden. The stack controller pays and hides what a hit reports.
#pragma once
#include <functional>
#include <vector>

namespace Vexa::Game::Components::Collectibles {

class CurrencyStackHealth {
public:
    // A multiplier of 0 or below 1 leaves the list as the base gives it.
    void Initialize(std::vector<float> _baseLargestFirst, float _capacityMultiplier);
    // Raises every base entry by the loop percent (once) and rebuilds; health back to full.
    void ApplyLoop(int _loopThresholdMultiplier, float _capacityMultiplier);
    // A capacity change during play: same share of health, rewards paid scaled to the new count.
    void RecalculateCapacity(float _capacityMultiplier);

    // One hit. For each reward now due, in order: `_onReward(rewardNumber, hideFrom, hideTo)`,
    // where parts [hideFrom, hideTo) are to be hidden. Returns the rewards paid by this hit.
    int ApplyDamage(float _damage, int _partCount, const std::function<void(int, int, int)>& _onReward);

    const std::vector<float>& Thresholds() const { return thresholds; }
    float MaxHealth() const { return maxHealth; }
    float CurrentHealth() const { return currentHealth; }
    int RewardedCount() const { return rewardedCount; }
    int DeactivatedCount() const { return deactivatedCount; }
    bool LoopApplied() const { return loopApplied; }

private:
    void GenerateScaledThresholds(float _capacityMultiplier);

    std::vector<float> baseThresholdList;
    float baseMaxHealth = 0.f;
    std::vector<float> thresholds;
    float maxHealth = 0.f;
    float currentHealth = 0.f;
    int rewardedCount = 0;
    int deactivatedCount = 0;
    bool loopApplied = false;
};

}  // namespace Vexa::Game::Components::Collectibles
