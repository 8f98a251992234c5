/*
 * Keeps a stack's health against a descending list whose first entry is full health and whose
 * later entries are reward levels. The base list is held apart from the scaled one, so each
 * capacity change is computed from the base and does not build on the last. Initialize has to come
 * first: until then health is zero and hits are ignored.
 */
#include "game/track/CurrencyStackHealth.h"

#include <algorithm>
#include <cmath>

#include "data/world/CurrencyStackThresholds.h"
#include "data/world/LoopThresholds.h"

namespace Vexa::Game::Components::Collectibles {

using namespace World::Data;

void CurrencyStackHealth::Initialize(std::vector<float> _baseLargestFirst, float _capacityMultiplier) {
    baseThresholdList = std::move(_baseLargestFirst);
    baseMaxHealth = baseThresholdList.empty() ? 0.f : baseThresholdList.front();
    GenerateScaledThresholds(_capacityMultiplier);
    deactivatedCount = 0;
    rewardedCount = 0;
    maxHealth = currentHealth = thresholds.empty() ? 0.f : thresholds.front();
}

void CurrencyStackHealth::GenerateScaledThresholds(float _capacityMultiplier) {
    thresholds = StackScaledThresholds(baseThresholdList, _capacityMultiplier);
}

void CurrencyStackHealth::ApplyLoop(int _loopThresholdMultiplier, float _capacityMultiplier) {
    // The base entries are overwritten below, so a second pass would compound the loop percent.
    if (loopApplied) return;
    baseMaxHealth = LoopScaledHealth(baseMaxHealth, _loopThresholdMultiplier);
    baseThresholdList = LoopScaled(baseThresholdList, _loopThresholdMultiplier);
    GenerateScaledThresholds(_capacityMultiplier);
    loopApplied = true;
    if (!thresholds.empty()) maxHealth = currentHealth = thresholds.front();
}

void CurrencyStackHealth::RecalculateCapacity(float _capacityMultiplier) {
    // A stack with no health left is not revived by a capacity change.
    if (baseThresholdList.empty() || !(currentHealth > 0.f)) return;
    // Old values are taken before the rebuild replaces them. With 60 of 100 health and a new full
    // value of 200, health becomes 200 x 60 / 100 = 120; rounding up keeps a small remainder from
    // dropping to zero.
    const float oldFull = maxHealth;
    const int oldRewards = std::max(0, static_cast<int>(thresholds.size()) - 1);
    GenerateScaledThresholds(_capacityMultiplier);
    if (!thresholds.empty()) maxHealth = thresholds.front();
    // The product before the division: 200 x (60 / 100) in floats is a hair above 120.
    if (oldFull > 0.f)
        currentHealth = static_cast<float>(
            std::ceil(static_cast<double>(maxHealth) * static_cast<double>(currentHealth) / oldFull));
    const int newRewards = std::max(0, static_cast<int>(thresholds.size()) - 1);
    // Paid rewards are rescaled only when levels were added: 2 paid of 4 becomes 3 of 6, rounded
    // down. Otherwise the count stays.
    if (oldRewards > 0 && oldRewards < newRewards) {
        rewardedCount = static_cast<int>(std::floor(static_cast<float>(rewardedCount) / oldRewards * newRewards));
    }
}

int CurrencyStackHealth::ApplyDamage(float _damage, int _partCount,
                                     const std::function<void(int, int, int)>& _onReward) {
    if (currentHealth <= 0.f) return 0;
    currentHealth = std::max(0.f, currentHealth - _damage);
    const int count = static_cast<int>(thresholds.size());
    if (count < 2) return 0;
    const int crossed = StackCrossedCount(thresholds, currentHealth);
    int paid = 0;
    // One heavy hit may cross several levels. With 1 paid and 4 crossed, the callback runs for
    // rewards 2, 3 and 4.
    while (rewardedCount < crossed) {
        const int reward = rewardedCount + 1;
        int from = deactivatedCount;
        int to = deactivatedCount;
        if (_partCount > 0) {
            // The max keeps the hidden count from falling, so ranges never overlap and may be
            // empty. With no parts the reward is still reported, with from equal to to.
            to = std::max(deactivatedCount, StackPartsHiddenAt(reward, count, _partCount));
            deactivatedCount = to;
        }
        if (_onReward) _onReward(reward, from, to);
        ++rewardedCount;
        ++paid;
    }
    return paid;
}

}  // namespace Vexa::Game::Components::Collectibles
