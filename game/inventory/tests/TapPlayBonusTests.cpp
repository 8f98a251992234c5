/*
 * Tests the tap-play bonus from the offer to the weapons it brings. The first group drives one
 * settings row and a wallet through a claim window: free claims, then paid ones, then blocked
 * until the window ends. The second group uses the full slot bar scene to check the badge that
 * shows a pending bonus and the grant that turns pending copies into temporary craft operations at
 * level start. Time is moved by hand through the engine clock.
 */
#include <gtest/gtest.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/PendingTapPlayBonusIndicator.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/inventory/WeaponBonusSettingsUtility.h"
#include "game/inventory/tests/SlotBarFixture.h"
#include "platform/engine/Clock.h"

using Vexa::Game::Managers::TapPlayBonusGrantHelper;
using Vexa::Game::Managers::WeaponBonusSettingsUtility;
using Vexa::Game::UI::Components::WeaponSlots::PendingTapPlayBonusIndicator;
using Rules = WeaponBonusSettingsUtility;

namespace {

// Offers two free claims and three paid ones in a window of 24 hours, at 20 diamonds each. The
// window starts closed, with a count of 0 and the minimum date as its end.
struct OfferFixture : InventoryFixture {
    DB_WeaponBonusSettings* settings = Rules::TryGetDefault();
    Vexa::Game::Managers::WalletManager* wallet =
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();

    OfferFixture() {
        settings->SetEnabled(true);
        settings->SetWeaponCount(2);
        settings->SetFreeRewardCount(2);
        settings->SetMaxRewardsPerCooldown(5);
        settings->SetCooldownHour(24.f);
        settings->SetPriceCurrency(DB_Currency::E_Diamond());
        settings->SetPrice(20);
        settings->SetShowedRewardsCount(0);
        settings->SetCooldownEndTime(engine::DateTime::MinValue);
        wallet->SetBalance(DB_Currency::E_Diamond(), 1000);
    }

    // What the offer's button does after a rewarded ad or a paid spend.
    void Claim() {
        // An ended window must be closed before the count is read, or the claim would be added to
        // the old window's total.
        Rules::TryExpireCooldownAndResetIfNeeded(settings);
        const int before = settings->ShowedRewardsCount();
        settings->SetShowedRewardsCount(before + 1);
        // The window opens at its first claim and later claims do not extend it, so its end stays
        // 24 hours after that first claim.
        if (before == 0) settings->SetCooldownEndTime(engine::DateTime::Now().AddHours(settings->CooldownHour()));
    }

    std::string PaidReason() {
        // Returns the reason alone and drops the yes or no answer; an empty reason means that the
        // paid claim is allowed.
        std::string reason;
        Rules::CanClaimWithPaid(settings, reason);
        return reason;
    }

    std::int64_t Diamonds() { return wallet->GetBalance(DB_Currency::E_Diamond())->Amount(); }
};

TEST_F(OfferFixture, WindowGoesFromFreeToPaidToBlockedAndReopensWhenItEnds) {
    struct Step {
        int claimsMade;
        bool free, paidPhase, blocked;
        const char* paidReason;
    };
    // Free claims last while the count is below 2, paid ones from 2 to 4, and 5 reaches the cap.
    // At count 0 a paid claim is refused because no window is open; at 1 it is refused because a
    // free claim is still left.
    const Step steps[] = {
        {0, true, false, false, "not_in_cooldown"},
        {1, true, false, false, "still_has_free_quota"},
        {2, false, true, false, ""},
        {3, false, true, false, ""},
        {4, false, true, false, ""},
        {5, false, false, true, "window_cap"},
    };
    int made = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.claimsMade);
        // Claims carry over between steps, so each step adds just the difference to its own count.
        while (made < s.claimsMade) {
            Claim();
            ++made;
            // Five claims move the clock by five hours. The 20 added after the loop make 25, one
            // hour past the window's end.
            engine::Clock::Advance(engine::TimeSpan::FromHours(1));
        }
        EXPECT_EQ(Rules::CanClaimForFree(settings), s.free);
        EXPECT_EQ(Rules::IsWeaponBonusInPaidCooldownPhase(settings), s.paidPhase);
        EXPECT_EQ(Rules::IsBonusOfferBlocked(settings), s.blocked);
        EXPECT_EQ(Rules::CanClaimWeaponBonusInteractable(settings), !s.blocked);
        EXPECT_EQ(PaidReason(), s.paidReason);
    }
    // 24 hours after the first claim the window closes: the count is back to 0 and claims are free.
    engine::Clock::Advance(engine::TimeSpan::FromHours(20));
    // This query comes before the reads of the row because asking is what closes an ended window
    // and resets the count and the end time.
    EXPECT_FALSE(Rules::IsBonusOfferBlocked(settings));
    EXPECT_EQ(settings->ShowedRewardsCount(), 0);
    EXPECT_EQ(settings->CooldownEndTime(), engine::DateTime::MinValue);
    EXPECT_TRUE(Rules::CanClaimForFree(settings));
}

TEST_F(OfferFixture, PaidClaimChargesOnlyWhenEveryTestPasses) {
    struct Case {
        const char* what;
        std::function<void(OfferFixture&)> setup;
        std::string reason;
        bool spent;
    };
    // Each setup spoils one condition after the free claims are used up. A balance of exactly 20
    // is enough for a price of 20, and 19 is not.
    const Case cases[] = {
        {"enough diamonds", [](OfferFixture& f) { f.wallet->SetBalance(DB_Currency::E_Diamond(), 20); }, "", true},
        {"one diamond short", [](OfferFixture& f) { f.wallet->SetBalance(DB_Currency::E_Diamond(), 19); },
         "not_enough_currency", false},
        {"no price", [](OfferFixture& f) { f.settings->SetPrice(0); }, "paid_not_configured", false},
        {"no free phase", [](OfferFixture& f) { f.settings->SetFreeRewardCount(0); }, "gating_off", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferFixture& f = *this;
        // All cases share one row and one wallet, so everything an earlier case changed is put
        // back first.
        f.settings->SetPrice(20);
        f.settings->SetFreeRewardCount(2);
        f.wallet->SetBalance(DB_Currency::E_Diamond(), 1000);
        f.settings->SetShowedRewardsCount(0);
        f.settings->SetCooldownEndTime(engine::DateTime::MinValue);
        // Two claims use up the free quota of 2 and open the window, which is the state in which a
        // paid claim is possible.
        Claim();
        Claim();
        c.setup(f);
        const std::int64_t before = Diamonds();
        EXPECT_EQ(PaidReason(), c.reason);
        if (c.reason == "not_enough_currency") {
            // Being short of diamonds does not disable the button: the offer is open and just the
            // payment fails.
            EXPECT_TRUE(Rules::CanClaimWeaponBonusInteractable(settings));
        }
        EXPECT_EQ(Rules::TrySpendForPaidClaim(settings), c.spent);
        // A refused claim must leave the balance alone; an accepted one takes the price exactly
        // once.
        EXPECT_EQ(Diamonds(), c.spent ? before - 20 : before);
        EXPECT_EQ(settings->ShowedRewardsCount(), 2);  // the button counts the claim, not the spend
    }
    std::string reason;
    EXPECT_FALSE(Rules::CanClaimWithPaid(nullptr, reason));
    EXPECT_EQ(reason, "settings_null");
    // Missing settings are treated as a blocked offer, so no claim can be made, free or paid.
    EXPECT_TRUE(Rules::IsBonusOfferBlocked(nullptr));
    EXPECT_FALSE(Rules::CanClaimForFree(nullptr));
}

TEST_F(OfferFixture, OfferWithoutAFreePhaseOrWithoutRewardsIsSimple) {
    // A free count of 0 turns the split into free and paid off altogether; it does not make the
    // offer paid from the start.
    settings->SetFreeRewardCount(0);
    EXPECT_FALSE(Rules::IsGatingActive(settings));
    // The checks run at counts 0 to 4 and each finds a free claim. The fifth claim then reaches
    // the cap, which still applies without gating.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Rules::CanClaimForFree(settings));
        EXPECT_FALSE(Rules::IsWeaponBonusInPaidCooldownPhase(settings));
        EXPECT_FALSE(Rules::IsBonusOfferBlocked(settings));
        Claim();
    }
    EXPECT_TRUE(Rules::IsBonusOfferBlocked(settings));
    // Either zero alone blocks the offer. The other values are restored on each pass and the count
    // is 0, so the cap already used up above cannot be the cause.
    for (const bool zeroWeapons : {true, false}) {
        settings->SetWeaponCount(2);
        settings->SetMaxRewardsPerCooldown(5);
        settings->SetShowedRewardsCount(0);
        if (zeroWeapons) settings->SetWeaponCount(0);
        else settings->SetMaxRewardsPerCooldown(0);
        EXPECT_TRUE(Rules::IsBonusOfferBlocked(settings));
    }
}

struct BonusGrantFixture : SlotBarFixture {
    engine::GameObject* root = engine::GameObject::Create("Badge");
    engine::GameObject* plus5 = engine::GameObject::Create("Plus5", root->transform());
    engine::GameObject* plus10 = engine::GameObject::Create("Plus10", root->transform());
    PendingTapPlayBonusIndicator* badge = nullptr;

    BonusGrantFixture() {
        engine::GameObject* holder = engine::GameObject::Create("BadgeHolder");
        // The badge is added to an inactive object and its fields are set before the object is
        // switched on, so that activation already finds the root and both images.
        holder->SetActive(false);
        badge = holder->AddComponent<PendingTapPlayBonusIndicator>();
        badge->root = root;
        badge->bonusPlus5Image = plus5;
        badge->bonusPlus10Image = plus10;
        holder->SetActive(true);
    }
};

TEST_F(BonusGrantFixture, BadgeShowsTheSizeOfThePendingBonusOnlyBetweenRuns) {
    struct Case {
        int pending;
        bool shown, small, large;
    };
    // The larger image takes over at 10; 9 still shows the smaller one, and 0 hides the whole
    // badge.
    const Case cases[] = {{0, false, false, false}, {9, true, true, false}, {10, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        // Adding accumulates, so without this reset the third case would hold 19 instead of 10.
        merge->ResetTapPlayBonusStateForPrestige();
        merge->AddRewardedTapPlayBonusCount(c.pending);
        EXPECT_EQ(root->activeSelf(), c.shown);
        EXPECT_EQ(plus5->activeSelf(), c.small);
        EXPECT_EQ(plus10->activeSelf(), c.large);
    }
    // Ten copies are still pending here, so the badge is hidden by the call itself and not by an
    // empty count.
    TapPlayBonusGrantHelper::HideIndicatorBeforeLevelStart();
    EXPECT_FALSE(root->activeSelf());
    merge->OnLevelStart(nullptr);
    // A refresh during a run must not bring the badge back.
    badge->Refresh();
    EXPECT_FALSE(root->activeSelf());
    // Level finish drops the claims and tells the badge.
    merge->OnLevelFinish(nullptr);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(TapPlayBonusGrantHelper::GetDisplayTotal(), 0);
}

TEST_F(BonusGrantFixture, LevelStartQueuesThePendingCopiesOfTheAnvilWeaponIntoTheRun) {
    merge->AddRewardedTapPlayBonusCount(4);
    merge->OnLevelStart(nullptr);
    // The grant follows the level start, since starting a level replaces the run's rows with a
    // copy of the permanent ones.
    TapPlayBonusGrantHelper::GrantPendingToTemporaryAfterLevelStart();
    // The claim is cleared as soon as its copies are queued, before they are crafted, so a second
    // grant would find nothing left to hand out.
    EXPECT_EQ(merge->RewardedTapPlayBonusCount(), 0);
    ASSERT_EQ(queue->QueuedOperationCount(), 4);
    for (const auto& op : queue->Operations()) {
        EXPECT_TRUE(op->IsTemporary);
        EXPECT_EQ(op->Weapon, Weapon("A"));
    }
    // Steps frames until the queue is idle and gives up after 600, so a stuck queue fails the test
    // instead of hanging it.
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 600));
    // Three of the four copies merged in the run's inventory (the merge animation, absent here,
    // would close the holes); the permanent inventory is untouched.
    EXPECT_EQ(Slots<DB_PlayerWeaponInventoryTemporary>(4), (std::vector<std::string>{"B", "", "", "A"}));
    // The run holds two weapons at this point, so a count of 0 shows that this function does not
    // count the run's rows.
    EXPECT_EQ(Vexa::Game::Managers::WeaponOperationManager::GetCurrentFilledSlotCount(), 0);
}

TEST_F(BonusGrantFixture, WithoutAnAnvilWeaponTheClaimStaysPending) {
    // The weapon is taken from the first rung, the one the grant above handed out, so there is
    // nothing to craft.
    era->Anvil().front()->SetWeapon(nullptr);
    merge->AddRewardedTapPlayBonusCount(2);
    merge->OnLevelStart(nullptr);
    TapPlayBonusGrantHelper::GrantPendingToTemporaryAfterLevelStart();
    EXPECT_EQ(queue->QueuedOperationCount(), 0);
    // The count survives a grant that could not queue anything, so the player's claim is not used
    // up for nothing.
    EXPECT_EQ(merge->RewardedTapPlayBonusCount(), 2);
}

}  // namespace
