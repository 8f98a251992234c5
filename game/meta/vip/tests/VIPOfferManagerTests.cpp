// The VIP offer over the shipped settings row: the runner-boost steps and the multipliers they
// give, activation and extension with their Gold, and expiry by the simulated clock.
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "game/testing/ShippedDatabase.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using Vexa::Game::Managers::eVIPRunnerBoostStep;
using Vexa::Game::Managers::TapPlayBonusGrantHelper;
using Vexa::Game::Managers::VIPOfferManager;
using Vexa::Game::Managers::WalletManager;

// Builds the managers over the shipped tables and fixes just the two multipliers; days, Gold and
// weapon counts stay as shipped, so the tests read them from the row.
class VIPOfferTest : public ::testing::Test {
protected:
    VIPOfferTest() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        // The event manager must exist before the offer manager, whose OnEnable subscribes to
        // level loads just when it finds one.
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        engine::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        vip = engine::GameObject::Create("VIPOfferManager")->AddComponent<VIPOfferManager>();
        // These references are normally set where the manager is placed; without them no shop item
        // would count as an offer.
        vip->shortDurationShopItemRef = DB_ShopItem::GetEntity(std::string_view("VIP 3 Days"));
        vip->longDurationShopItemRef = DB_ShopItem::GetEntity(std::string_view("VIP 7 Days"));
        row = VIPOfferManager::VIPData();
        row->SetMoveSpeedMultiplier(1.5f);
        row->SetFireRateMultiplier(2.f);
    }
    ~VIPOfferTest() override { engine::Application::SetIsPlaying(false); }

    static std::int64_t Gold() { return WalletManager::Instance()->GetBalance(DB_Currency::E_Gold())->Amount(); }

    // Built before the constructor body, which already needs the tables for its lookups.
    engine::testing::Harness h;
    Vexa::Data::Testing::ShippedDatabase shipped;
    VIPOfferManager* vip = nullptr;
    DB_VIPOfferSettings* row = nullptr;
};

// What must hold after one press: the step reached, its label, its blend and the two resulting
// factors.
struct StepCase {
    eVIPRunnerBoostStep step;
    const char* label;
    float blend, move, fire;
};

// Covers a full round and one press more, so the wrap from x2 to x1 is seen twice.
TEST_F(VIPOfferTest, EachCycleMovesToTheNextStepAndItsBlendOfTheMultipliers) {
    // Move 1.5 and fire rate 2 at full strength; the first press after launch goes from x2 to x1.
    const StepCase cycle[] = {
        {eVIPRunnerBoostStep::X1, "x1", 0.f, 1.f, 1.f},
        {eVIPRunnerBoostStep::X1_5, "x1.5", 0.5f, 1.25f, 1.5f},
        {eVIPRunnerBoostStep::X2, "x2", 1.f, 1.5f, 2.f},
        {eVIPRunnerBoostStep::X1, "x1", 0.f, 1.f, 1.f},
    };
    EXPECT_EQ(vip->CurrentRunnerBoostStep(), eVIPRunnerBoostStep::X2);
    // Pressed before any activation: the step must stay at x2, while the move factor is neutral
    // because the offer is off.
    vip->CycleRunnerBoostStep();
    EXPECT_EQ(vip->CurrentRunnerBoostStep(), eVIPRunnerBoostStep::X2) << "no cycle while the offer is off";
    EXPECT_EQ(vip->GetMoveSpeedMultiplier(), 1.f);

    vip->ActivateOffer(3);
    int changes = 0;
    // Subscribed after the refused press, so the count covers the four presses of the loop.
    vip->OnRunnerBoostStepChanged.Subscribe([&] { ++changes; });
    for (const StepCase& c : cycle) {
        vip->CycleRunnerBoostStep();
        SCOPED_TRACE(c.label);
        EXPECT_EQ(vip->CurrentRunnerBoostStep(), c.step);
        EXPECT_EQ(vip->GetRunnerBoostStepDisplayString(), c.label);
        EXPECT_FLOAT_EQ(VIPOfferManager::GetRunnerBoostBlend(c.step), c.blend);
        // At x1.5 the blend is 0.5: moving gives 1 + 0.5 * 0.5 = 1.25 and firing 1 + 1 * 0.5 =
        // 1.5.
        EXPECT_FLOAT_EQ(vip->GetMoveSpeedMultiplier(), c.move);
        // The fixture creates no player, so nothing holds back the fire rate.
        EXPECT_FLOAT_EQ(vip->GetFireRateMultiplier(), c.fire);
    }
    EXPECT_EQ(changes, 4);
}

// A configured factor and what the getter must return at the full step.
struct FactorCase {
    float multiplier, atX2;
};

// The step is left at its starting x2, where the blend is 1 and a valid factor comes back
// unchanged. 0.8 therefore slows, while 0 and -2 become 1.
TEST_F(VIPOfferTest, AFactorBelowOneSlowsAndOneAtOrBelowZeroIsNeutral) {
    const FactorCase cases[] = {{0.8f, 0.8f}, {0.f, 1.f}, {-2.f, 1.f}, {1.3f, 1.3f}};
    vip->ActivateOffer(1);
    for (const FactorCase& c : cases) {
        // The row is changed while the offer runs; the getter must pick up the new value without
        // another activation.
        row->SetMoveSpeedMultiplier(c.multiplier);
        EXPECT_FLOAT_EQ(vip->GetMoveSpeedMultiplier(), c.atX2) << c.multiplier;
    }
    // A negative bonus counts as 0, so the stacking factor does not fall below 1.
    vip->vipExtraBonusPercentWhenGameSpeedBuffAlsoActive = -10.f;
    EXPECT_FLOAT_EQ(vip->GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive(), 1.f);
    vip->vipExtraBonusPercentWhenGameSpeedBuffAlsoActive = 25.f;
    EXPECT_FLOAT_EQ(vip->GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive(), 1.25f);
}

TEST_F(VIPOfferTest, BuyingWhileActiveExtendsAndPaysGoldAgainButAfterExpiryStartsFromNowWithoutIt) {
    const std::int64_t gold = Gold();
    const int amount = row->GoldRewardAmount();
    // With an amount of 0 the Gold checks below would pass without anything being paid.
    ASSERT_GT(amount, 0);
    const engine::DateTime start = engine::DateTime::Now();
    vip->ActivateOffer(vip->GetDurationForShopItem(vip->ShortDurationShopItem()));
    EXPECT_EQ(row->EndTime(), start.AddDays(row->ShortDurationDays()));
    EXPECT_EQ(Gold(), gold + amount);
    EXPECT_EQ(vip->GetBonusWeaponCount(), row->BonusWeaponCount());
    EXPECT_EQ(TapPlayBonusGrantHelper::GetVipBonusCount(), row->BonusWeaponCount())
        << "level starts get the bonus weapons";

    vip->ActivateOffer(vip->GetDurationForShopItem(vip->LongDurationShopItem()));
    // The second purchase is added to the first end, not to the current time, so the days of both
    // add up from start.
    EXPECT_EQ(row->EndTime(), start.AddDays(row->ShortDurationDays() + row->LongDurationDays()));
    EXPECT_EQ(Gold(), gold + 2 * amount) << "every extension pays";

    int expired = 0;
    vip->OnVIPOfferExpired.Subscribe([&] { ++expired; });
    // Lands exactly on the end time, which already counts as ended.
    engine::Clock::Advance(engine::TimeSpan::FromDays(row->ShortDurationDays() + row->LongDurationDays()));
    EXPECT_FALSE(vip->IsOfferActive()) << "ended before any check";
    EXPECT_EQ(vip->GetBonusWeaponCount(), 0);
    // The offer has stopped working, but the event waits for the check that clears the row.
    EXPECT_EQ(expired, 0);
    vip->CheckAndDeactivateIfExpired();
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(row->EndTime(), engine::DateTime::MinValue);

    const engine::DateTime later = engine::DateTime::Now();
    vip->ActivateOffer(1);
    EXPECT_EQ(row->EndTime(), later.AddDays(1));
    // The first activation set the Gold flag and expiry did not clear it, so this fresh start pays
    // nothing.
    EXPECT_EQ(Gold(), gold + 2 * amount) << "the first-activation Gold was paid once";
}

TEST_F(VIPOfferTest, InvalidDurationsAndOtherItemsChangeNothing) {
    EXPECT_EQ(vip->GetDurationForShopItem(nullptr), 0);
    // The first shop row stands for any item that is neither of the two offer items; it must give
    // 0 days.
    EXPECT_EQ(vip->GetDurationForShopItem(DB_ShopItem::GetEntity(0)), 0);
    EXPECT_FALSE(vip->IsVIPOfferShopItem(DB_ShopItem::GetEntity(0)));
    EXPECT_TRUE(vip->IsVIPOfferShopItem(vip->LongDurationShopItem()));
    int activated = 0;
    vip->OnVIPOfferActivated.Subscribe([&] { ++activated; });
    // Zero and negative days are refused before the row is touched or the event is raised.
    vip->ActivateOffer(0);
    vip->ActivateOffer(-3);
    EXPECT_EQ(activated, 0);
    EXPECT_FALSE(vip->IsOfferActive());
}

}  // namespace
