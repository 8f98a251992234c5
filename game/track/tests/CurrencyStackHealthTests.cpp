/*
 * Checks how a currency stack turns damage into rewards and hidden parts. Each test initializes a
 * stack with falling thresholds, may loop it or raise its capacity, then applies hits while a
 * Recorder collects what the callback reports. The first threshold is full health and the later
 * ones are reward levels, so n thresholds pay at most n - 1 rewards.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/track/CurrencyStackHealth.h"

using Vexa::Game::Components::Collectibles::CurrencyStackHealth;

namespace {

const std::vector<float> BASE = {100, 75, 50, 25, 0};

// Parts hidden after each reward, collected from the hide ranges a hit reports.
struct Recorder {
    std::vector<int> rewards;
    std::vector<int> hiddenAfter;
    int hidden = 0;
    // The callback captures this, so the Recorder must stay in place for as long as a stack may
    // call it. Using one Recorder for several hits carries the hidden count from hit to hit.
    std::function<void(int, int, int)> Fn() {
        return [this](int reward, int from, int to) {
            EXPECT_EQ(from, hidden) << "ranges continue where the last one ended";
            rewards.push_back(reward);
            hidden = to;
            hiddenAfter.push_back(to);
        };
    }
};

}  // namespace

TEST(CurrencyStackHealth, ThresholdsFollowCapacityAndLoop) {
    struct Case {
        const char* name;
        float capacity;
        int loopPercent;  // < 0: not looped
        std::vector<float> expected;
    };
    // Capacity 1.5 lifts the top from 100 to 150 and adds levels 25 apart above the old ones. The
    // loop scales the levels instead and rounds up: 75 x 1.5 = 112.5 gives 113, and 25 x 1.5 =
    // 37.5 gives 38.
    const std::vector<Case> cases = {
        {"plain", 0.f, -1, {100, 75, 50, 25, 0}},
        {"capacity 1 changes nothing", 1.f, -1, {100, 75, 50, 25, 0}},
        {"capacity 1.5", 1.5f, -1, {150, 125, 100, 75, 50, 25, 0}},
        {"looped 50 %", 0.f, 50, {150, 113, 75, 38, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyStackHealth stack;
        stack.Initialize(BASE, c.capacity);
        if (c.loopPercent >= 0) stack.ApplyLoop(c.loopPercent, c.capacity);
        EXPECT_EQ(stack.Thresholds(), c.expected);
        EXPECT_FLOAT_EQ(stack.MaxHealth(), c.expected.front());
        EXPECT_FLOAT_EQ(stack.CurrentHealth(), c.expected.front());
    }
}

TEST(CurrencyStackHealth, LoopIsAppliedOnce) {
    CurrencyStackHealth stack;
    stack.Initialize(BASE, 0.f);
    stack.ApplyLoop(50, 0.f);
    // A second raise on top of the first would give 100 x 1.5 x 1.5 = 225.
    stack.ApplyLoop(50, 0.f);
    EXPECT_FLOAT_EQ(stack.MaxHealth(), 150.f);
}

TEST(CurrencyStackHealth, HitsPayOneRewardPerLevelReachedAndHideTheirShare) {
    CurrencyStackHealth stack;
    stack.Initialize(BASE, 0.f);
    Recorder r;
    EXPECT_EQ(stack.ApplyDamage(25.f, 10, r.Fn()), 1);  // at 75: "at or below" pays
    EXPECT_EQ(stack.ApplyDamage(5.f, 10, r.Fn()), 0);
    // 70 - 60 = 10 passes both 50 and 25, so this one hit calls back twice.
    EXPECT_EQ(stack.ApplyDamage(60.f, 10, r.Fn()), 2);  // health 10
    EXPECT_EQ(stack.ApplyDamage(20.f, 10, r.Fn()), 1);
    EXPECT_EQ(r.rewards, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.hiddenAfter, (std::vector<int>{3, 6, 9, 10}));
    EXPECT_FLOAT_EQ(stack.CurrentHealth(), 0.f);
    EXPECT_EQ(stack.ApplyDamage(50.f, 10, r.Fn()), 0) << "an empty stack ignores hits";
}

// With parts to hide, the numbers fit floor(k x (parts - 1) / (rewards - 1)) for reward k, and the
// last reward hides what is left: 10 parts over 6 rewards go up by 1.8, giving 1, 3, 5, 7, 9, then
// 10. With fewer parts than rewards, some rewards hide nothing new but are still paid.
TEST(CurrencyStackHealth, HideTargetsSpreadPartsOverTheRewards) {
    struct Case {
        int parts;
        std::vector<int> hiddenAfter;
    };
    // Seven thresholds, six rewards.
    for (const Case& c :
         std::vector<Case>{{10, {1, 3, 5, 7, 9, 10}}, {4, {0, 1, 1, 2, 3, 4}}, {0, {0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.parts);
        CurrencyStackHealth stack;
        stack.Initialize(BASE, 1.5f);
        Recorder r;
        EXPECT_EQ(stack.ApplyDamage(1000.f, c.parts, r.Fn()), 6) << "one big hit pays everything";
        EXPECT_EQ(r.hiddenAfter, c.hiddenAfter);
    }
}

TEST(CurrencyStackHealth, CapacityRiseKeepsTheShareOfHealthAndScalesRewardsPaid) {
    CurrencyStackHealth stack;
    stack.Initialize(BASE, 0.f);
    Recorder r;
    stack.ApplyDamage(30.f, 10, r.Fn());
    ASSERT_EQ(stack.RewardedCount(), 1);
    stack.RecalculateCapacity(1.5f);
    EXPECT_FLOAT_EQ(stack.MaxHealth(), 150.f);
    // 70 of 100 becomes 105 of 150.
    EXPECT_FLOAT_EQ(stack.CurrentHealth(), 105.f);
    EXPECT_EQ(stack.RewardedCount(), 1);  // floor(1 / 4 * 6)
    EXPECT_EQ(stack.DeactivatedCount(), 3);
    // 105 -> 100 crosses the level 100 (reward 2 of 6).
    EXPECT_EQ(stack.ApplyDamage(5.f, 10, r.Fn()), 1);

    // The kept share is ceil(new full x health / old full), with no point added by rounding.
    struct Case {
        float damage, capacity, health;
    };
    // 18 of 100 is exactly 27 of 150; a quotient that came out slightly high would be rounded up
    // to 28.
    for (const Case& c : {Case{40.f, 2.f, 120.f}, Case{85.f, 2.f, 30.f}, Case{82.f, 1.5f, 27.f}, Case{34.f, 1.5f, 99.f},
                          Case{30.f, 1.5f, 105.f}}) {
        SCOPED_TRACE(c.damage);
        CurrencyStackHealth raised;
        raised.Initialize(BASE, 0.f);
        Recorder fresh;
        raised.ApplyDamage(c.damage, 10, fresh.Fn());
        raised.RecalculateCapacity(c.capacity);
        EXPECT_FLOAT_EQ(raised.CurrentHealth(), c.health);
    }
}

TEST(CurrencyStackHealth, FewThresholdsTakeDamageButPayNothing) {
    // An empty list leaves no health to lose, and a single threshold is full health with no reward
    // level below it.
    for (const std::vector<float>& base : {std::vector<float>{}, std::vector<float>{40}}) {
        SCOPED_TRACE(base.size());
        CurrencyStackHealth stack;
        stack.Initialize(base, 0.f);
        Recorder r;
        EXPECT_EQ(stack.ApplyDamage(100.f, 5, r.Fn()), 0);
        EXPECT_TRUE(r.rewards.empty());
        EXPECT_FLOAT_EQ(stack.CurrentHealth(), 0.f);
    }
}
