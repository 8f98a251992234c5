/*
 * Plays hits against a destructible currency stack and checks what it pays, which parts stay
 * visible and how its health levels are built. The fixture supplies five threshold rows, and its
 * helpers build a stack, send damage through the stack's detector and count visible parts. Rewards
 * are read back as absolute wallet balances, so tests that pay out several times set the balance
 * to zero between cases. Settings, progress and card state feed the thresholds or the payout, so
 * each test puts them in place before the hit that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "data/world/DB_CurrencyCollectibleHpThreshold.h"
#include "game/combat/DamageDetector.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/tests/TrackFixture.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "game/testing/PremiumCardRows.h"
#include "platform/tabledb/Calculators.h"
#include <any>

using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
using Vexa::Game::Data::Local::DamageData;

namespace {

// Five thresholds give four rewards: 100 is the starting health, and 75, 50, 25 and 0 are the
// levels a hit can reach. The expected payouts in the tests below rest on this count.
class StackTest : public TrackFixture {
protected:
    StackTest() {
        for (int t : {50, 0, 100, 25, 75})  // stored out of order: the stack sorts them
            DB_CurrencyCollectibleHpThreshold::NewEntity(era, [&](DB_CurrencyCollectibleHpThreshold* r) {
                r->Setname("T" + std::to_string(t));
                r->SetThreshold(t);
            });
    }

    // Returns a stack ready to be hit. A null currency is allowed and is passed on as it is; with
    // zero parts the stack has nothing to hide, which suits tests that look only at health or pay.
    CurrencyCollectibleController* MakeStack(const char* kind, DB_Currency* currency, int parts) {
        engine::GameObject* root = engine::GameObject::Create(kind);
        // Held inactive while the detector and parts are attached, so whatever the controller does
        // on activation finds them in place. Initialization comes last, once the object is active.
        root->SetActive(false);
        auto* stack = root->AddComponent<CurrencyCollectibleController>();
        stack->damageDetector = engine::GameObject::Create("Hit", root->transform())
                                    ->AddComponent<Vexa::Game::Components::Detectors::DamageDetector>();
        for (int i = 0; i < parts; ++i)
            stack->gameObjectList.emplace_back(
                engine::GameObject::Create("Part" + std::to_string(i), root->transform()));
        root->SetActive(true);
        stack->InitializeCurrencyCollectible(LevelObject(kind), currency);
        return stack;
    }

    // Damage goes in through the detector instead of being taken off the health directly, so the
    // stack's own reaction (lost health, hidden parts, payout) is what gets tested.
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
        // Amount for one level reached; a hit that crosses several levels pays it several times.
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
        // Health falls from 100 to 70, past 75 only: one reward, and three of the ten parts go.
        Hit(stack, 30.f);
        EXPECT_EQ(Balance(c.paid), c.perReward);
        EXPECT_EQ(ActiveParts(stack), 7);
        Hit(stack, 60.f);
        EXPECT_EQ(Balance(c.paid), 3 * c.perReward);  // health 10: rewards 2 and 3
        EXPECT_EQ(ActiveParts(stack), 1);
        // Far more damage than the 10 health left, yet only the level at 0 is still unpaid, so
        // this adds one reward and hides the last part.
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
    // The field is changed after the stack was initialized and still decides this payout. Health
    // 70 passes one level, so exactly one grant is made and the balance shows it unsummed.
    Hit(stack, 30.f);
    EXPECT_EQ(Balance("Diamond"), std::numeric_limits<std::int32_t>::max());

    struct Case {
        float value;
        std::int32_t amount;
    };
    // Zero, negative and NaN values give nothing, a fraction rounds up (1.2 to 2), a whole value
    // stays (30), and anything past the int range, infinity included, is held at the largest int.
    for (const Case& c :
         std::vector<Case>{{0.f, 0},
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

// Health is still built to 100 when the currency is null, but a hit of 30 leaves it untouched. A
// gem stack pays Diamonds whatever it is configured with, and even so it needs a configured
// currency to be breakable.
TEST_F(StackTest, WithoutACurrencyTheStackTakesNoDamage) {
    CurrencyCollectibleController* stack = MakeStack("GemCollectible", nullptr, 4);
    Hit(stack, 30.f);
    EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), 100.f);
    EXPECT_EQ(Balance("Diamond"), 0);
}

TEST_F(StackTest, LoopedLevelsMakeStacksTougher) {
    // Each of 100, 75, 50, 25, 0 becomes ceil(t (100 + p) / 100), whether the loop is on when the
    // stack is built or comes on before the level loads; a whole result stays whole.
    struct Case {
        int percent;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {8, {108, 81, 54, 27, 0}},
        {20, {120, 90, 60, 30, 0}},
        {600, {700, 525, 350, 175, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        settings->SetLoopThresholdMultiplier(c.percent);
        // With the loop on first, the level-load event reaches a stack that is already scaled and
        // must not scale it again: at 8 percent the top stays 108. With it off first, the stack is
        // built at 100 and the event has to raise it to 108.
        for (const bool loopFirst : {true, false}) {
            settings->SetIsLevelLooped(loopFirst);
            CurrencyCollectibleController* looped =
                MakeStack("MoneyCollectible", DB_Currency::GetEntity(std::string("Cash")), 0);
            settings->SetIsLevelLooped(true);
            Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
            EXPECT_EQ(looped->Health().Thresholds(), c.expected) << (loopFirst ? "built looped" : "loaded looped");
            // Current health must follow the new top threshold; left at 100 under a top of 108,
            // the stack would start out damaged.
            EXPECT_FLOAT_EQ(looped->Health().CurrentHealth(), c.expected.front());
            // Removed at once so that the next pass's level-load event finds no stack from this
            // one.
            engine::DestroyImmediate(looped->gameObject());
        }
    }
    settings->SetIsLevelLooped(true);
    settings->SetLoopThresholdMultiplier(50);
    CurrencyCollectibleController* stack =
        MakeStack("GemCollectible", DB_Currency::GetEntity(std::string("Diamond")), 0);
    // At 50 percent, 75 becomes 112.5 and 25 becomes 37.5, so both round up, to 113 and 38. No
    // level-load event is sent here: the scaling happens while the stack is built.
    EXPECT_EQ(stack->Health().Thresholds(), (std::vector<float>{150, 113, 75, 38, 0}));
    // Leaves 114, one above the first reward level of 113, so nothing is paid. The next hit of 1
    // lands exactly on 113 and pays, which shows that reaching a level counts and passing it is
    // not needed.
    Hit(stack, 36.f);
    EXPECT_EQ(Balance("Diamond"), 0);
    Hit(stack, 1.f);
    EXPECT_EQ(Balance("Diamond"), 10);
}

TEST_F(StackTest, BadProgressIndicesLeaveTheStackWithoutHealth) {
    // Must come before the stack is built, since the thresholds are looked up then. The result is
    // an empty list with no fallback levels, so the hit has nothing to cross and pays nothing.
    progress->SetCurrentEraIndex(3);
    CurrencyCollectibleController* stack =
        MakeStack("GemCollectible", DB_Currency::GetEntity(std::string("Diamond")), 2);
    EXPECT_TRUE(stack->Health().Thresholds().empty());
    Hit(stack, 30.f);
    EXPECT_EQ(Balance("Diamond"), 0);
}

// The premium cards' income bonus on a money stack's value comes before the rounding up (11 at
// +10 % is 12.1, so 13), and on a gem stack's whole Diamond as an exact amount, halves to even.
TEST_F(StackTest, PremiumCardsRaiseAStacksRewardBeforeItIsRoundedUp) {
    Vexa::Testing::PremiumCardRows cards;
    cards.Make();
    float income = 0.f;
    DB_IncrementalProperty::NewEntity([](DB_IncrementalProperty* r) { r->Setname("Income"); });
    // The calculator captures the local variable by reference, so changing it in the loop changes
    // the income the next stack sees without registering again.
    tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedCurrentValue",
                                   [&income](const tabledb::CalcContext&) -> std::any { return income; });
    struct Case {
        const char* kind;
        bool raid, prestige;
        // What the calculator returns for the case. Money stacks pay from this and not from
        // perBreak: income 11 with perBreak 10 and no cards pays 11. Gem stacks pay from perBreak.
        float income;
        int perBreak;
        std::int64_t paid;  // one reward
    };
    // The two bonuses add up before they are applied: 10 and 25 percent on 11 give 11 x 1.35 =
    // 14.85, paid as 15. Applied one after the other they would give 15.125 and pay 16.
    const Case cases[] = {
        {"MoneyCollectible", false, false, 11.f, 10, 11}, {"MoneyCollectible", true, false, 11.f, 10, 13},  // 12.1
        {"MoneyCollectible", true, false, 13.f, 10, 15},                                                    // 14.3
        {"MoneyCollectible", true, false, 15.f, 10, 17},                                                    // 16.5
        {"MoneyCollectible", true, true, 11.f, 10, 15},                                                     // 14.85
        {"MoneyCollectible", false, true, 10.f, 10, 13},                                                    // 12.5
        {"GemCollectible", false, false, 0.f, 10, 10},    {"GemCollectible", true, false, 0.f, 10, 11},
        {"GemCollectible", true, false, 0.f, 25, 28},  // 27.5 to the even
        {"GemCollectible", true, false, 0.f, 5, 6},    // 5.5 to the even
        {"GemCollectible", false, true, 0.f, 10, 10},  // the Prestige Card's bonus is on Cash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.income) + (c.raid ? " raid" : "") +
                     (c.prestige ? " prestige" : ""));
        // Cards and income are set before the stack is built and hit, so the reward sees this
        // case's values from the start.
        cards.RunCards(c.raid, c.prestige);
        income = c.income;
        for (const char* name : {"Cash", "Diamond"}) DB_CurrencyBalance::GetEntity(name)->SetAmount(0);
        CurrencyCollectibleController* stack = MakeStack(c.kind, DB_Currency::GetEntity(std::string("Cash")), 10);
        stack->currencyPerDeactivation = c.perBreak;
        Hit(stack, 30.f);  // the first of four rewards
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(Balance(std::string_view(c.kind) == "GemCollectible" ? "Diamond" : "Cash"), c.paid);
        engine::DestroyImmediate(stack->gameObject());
    }
    // The registered lambda refers to a local variable, so it must be gone before the test
    // returns, or a later calculation would read a dead reference.
    tabledb::Calculators::Unregister("Vexa.Game.Components.Incremental.CalculatedCurrentValue");
}
