/*
 * Checks the plain number rules behind collectible piles: children hidden and shards sent per hit,
 * the XP share per troop, and the level row to use. Each table pairs ordinary values with the
 * edges of its rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/track/CollectiblePileRules.h"

using Vexa::Game::Components::Collectibles::CollectiblePileRules;

TEST(CollectiblePileRules, HitsHideTheRoundedDamageAndAlwaysSendAShard) {
    struct Case {
        float damage;
        int hidden;
        int shards;
        float xpEach;  // X = 6, at most 15 shards, troop factor 1
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Halves round to even, so 2.5 hides 2 and 3.5 hides 4. At 40 the 240 XP is split over 15
    // shards, 16 each. Negative, infinite and NaN damage hides nothing.
    const std::vector<Case> cases = {
        {0.3f, 0, 1, 6.f}, {2.5f, 2, 2, 6.f}, {3.5f, 4, 4, 6.f},          {40.f, 40, 15, 6.f * 40 / 15},
        {-5.f, 0, 1, 6.f}, {inf, 0, 1, 6.f},  {std::nanf(""), 0, 1, 6.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(CollectiblePileRules::HiddenChildrenForDamage(c.damage), c.hidden);
        const auto batch = CollectiblePileRules::Shards(c.damage, 6.f, 15, 1.f);
        EXPECT_EQ(batch.count, c.shards);
        EXPECT_FLOAT_EQ(batch.xpEach, c.xpEach);
    }
}

TEST(CollectiblePileRules, TroopFactorSharesXpOutAmongTheSquad) {
    struct Case {
        float divisor;
        int troops;
        float factor;
    };
    for (const Case& c :
         std::vector<Case>{{0.5f, 5, 1.f / 3}, {0.f, 5, 1.f}, {-1.f, 5, 1.f}, {0.5f, 0, 1.f}, {1.f, 2, 0.5f}}) {
        SCOPED_TRACE(c.troops);
        EXPECT_FLOAT_EQ(CollectiblePileRules::TroopFactor(c.divisor, c.troops), c.factor);
    }
    EXPECT_FLOAT_EQ(CollectiblePileRules::Shards(40.f, 6.f, 15, 0.5f).xpEach, 6.f * 40 / 15 * 0.5f);
}

TEST(CollectiblePileRules, LevelPrefabIndexLoopsPastTheRows) {
    struct Case {
        int level, loop, count, index;
    };
    for (const Case& c :
         std::vector<Case>{{3, 5, 10, 3}, {10, 5, 10, 5}, {16, 5, 10, 6}, {4, 0, 0, 0}, {12, 20, 10, 9}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CollectiblePileRules::LevelPrefabIndex(c.level, c.loop, c.count), c.index);
    }
}
