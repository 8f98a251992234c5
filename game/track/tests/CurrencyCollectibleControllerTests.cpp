#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "data/world/DB_CurrencyCollectibleHpThreshold.h"
#include "game/combat/DamageDetector.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/tests/TrackFixture.h"

using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
using Vexa::Game::Data::Local::DamageData;

namespace {

class StackTest : public TrackFixture {
protected:
    StackTest() {
        for (int t : {50, 0, 100, 25, 75})  // stored out of order: the stack sorts them
            DB_CurrencyCollectibleHpThreshold::NewEntity(era, [&](DB_CurrencyCollectibleHpThreshold* r) {
                r->Setname("T" + std::to_string(t));
                r->SetThreshold(t);
            });
    }

    CurrencyCollectibleController* MakeStack(const char* kind, DB_Currency* currency, int parts) {
        engine::GameObject* root = engine::GameObject::Create(kind);
        root->SetActive(false);
        auto* stack = root->AddComponent<CurrencyCollectibleController>();
        stack->damageDetector = engine::GameObject::Create("Hit", root->transform())
                                    ->AddComponent<Vexa::Game::Components::Detectors::DamageDetector>();
        for (int i = 0; i < parts; ++i)
            stack->gameObjectList.emplace_back(engine::GameObject::Create("Part" + std::to_string(i), root->transform()));
        root->SetActive(true);
        stack->InitializeCurrencyCollectible(LevelObject(kind), currency);
        return stack;
    }

    static void Hit(CurrencyCollectibleController* stack, float damage) {
        DamageData data;
        data.Damage = damage;
        stack->damageDetector->ApplyDamage(data);
    }
    static int ActiveParts(CurrencyCollectibleController* stack) {
        int n = 0;
        for (const auto& part : stack->gameObjectList) n += part->activeSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(StackTest, EachLevelReachedPaysAndHidesItsShare) {
    struct Case {
        const char* kind;
        const char* currency;  // the stack's configured currency
        const char* paid;      // what it pays
        std::int64_t perReward;
    };
    const std::vector<Case> cases = {
        {"GemCollectible", "Cash", "Diamond", 10},  // a gem stack always pays Diamonds
        {"Barrel", "Cash", "Cash", 10},             // any other kind pays the configured currency
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const char* name : {"Cash", "Diamond"}) DB_CurrencyBalance::GetEntity(name)->SetAmount(0);
        CurrencyCollectibleController* stack = MakeStack(c.kind, DB_Currency::GetEntity(std::string(c.currency)), 10);
        EXPECT_FLOAT_EQ(stack->Health().MaxHealth(), 100.f);
        Hit(stack, 30.f);
        EXPECT_EQ(Balance(c.paid), c.perReward);
        EXPECT_EQ(ActiveParts(stack), 7);
        Hit(stack, 60.f);
        EXPECT_EQ(Balance(c.paid), 3 * c.perReward);  // health 10: rewards 2 and 3
        EXPECT_EQ(ActiveParts(stack), 1);
        Hit(stack, 500.f);
        EXPECT_EQ(Balance(c.paid), 4 * c.perReward);
        EXPECT_EQ(ActiveParts(stack), 0);
        Hit(stack, 500.f);
        EXPECT_EQ(Balance(c.paid), 4 * c.perReward) << "an empty stack pays no more";
        engine::DestroyImmediate(stack->gameObject());
    }
}

TEST_F(StackTest, RewardsAboveTheIntRangeAreHeldAtItsTop) {
    DB_CurrencyBalance::GetEntity("Diamond")->SetAmount(0);
    CurrencyCollectibleController* stack = MakeStack("GemCollectible", DB_Currency::GetEntity(std::string("Cash")), 10);
    // As a float the largest int rounds up past the range; the grant stays at the top of it.
    stack->currencyPerDeactivation = std::numeric_limits<std::int32_t>::max();
    Hit(stack, 30.f);
    EXPECT_EQ(Balance("Diamond"), std::numeric_limits<std::int32_t>::max());

    struct Case {
        float value;
        std::int32_t amount;
    };
    for (const Case& c : std::vector<Case>{{0.f, 0},
                                           {-4.f, 0},
                                           {std::nanf(""), 0},
                                           {1.2f, 2},
                                           {30.f, 30},
                                           {3e9f, std::numeric_limits<std::int32_t>::max()},
                                           {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CurrencyCollectibleController::RewardAmount(c.value), c.amount);
    }
}

TEST_F(StackTest, WithoutACurrencyTheStackTakesNoDamage) {
    CurrencyCollectibleController* stack = MakeStack("GemCollectible", nullptr, 4);
    Hit(stack, 30.f);
    EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), 100.f);
    EXPECT_EQ(Balance("Diamond"), 0);
}

TEST_F(StackTest, LoopedLevelsMakeStacksTougher) {
    settings->SetIsLevelLooped(true);
    settings->SetLoopThresholdMultiplier(50);
    CurrencyCollectibleController* stack = MakeStack("GemCollectible", DB_Currency::GetEntity(std::string("Diamond")), 0);
    EXPECT_EQ(stack->Health().Thresholds(), (std::vector<float>{150, 113, 75, 38, 0}));
    Hit(stack, 36.f);
    EXPECT_EQ(Balance("Diamond"), 0);
    Hit(stack, 1.f);
    EXPECT_EQ(Balance("Diamond"), 10);
}

TEST_F(StackTest, BadProgressIndicesLeaveTheStackWithoutHealth) {
    progress->SetCurrentEraIndex(3);
    CurrencyCollectibleController* stack = MakeStack("GemCollectible", DB_Currency::GetEntity(std::string("Diamond")), 2);
    EXPECT_TRUE(stack->Health().Thresholds().empty());
    Hit(stack, 30.f);
    EXPECT_EQ(Balance("Diamond"), 0);
}
