// The shop page bought from as a player does: taps on its cards, ads watched or skipped through
// the ad stand-in, the simulated clock for the refills, keys for the chests.
#include <vector>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "platform/sdk/Store.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "shop/ShopActivations.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "game/meta/gear/GearManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TimeSpan.h"
#include "platform/sdk/AdMediation.h"
#include "services/ads/AdManager.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "game/testing/ShopFixture.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIEnergyPackList.h"
#include "game/meta/gear/GearChestShop.h"
#include "shop/ui/UIPopUpGearChestInfo.h"
#include "shop/ui/UIGearChestInfoSection.h"
#include "shop/ui/UIGearChestRewardList.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "platform/canvas/Text.h"
#include "ui/pages/stages/UIPopUpEnergy.h"

namespace shoptest {
namespace {

using Vexa::Core::Managers::AdManager;
using Vexa::Game::Components::Shop::ShopPurchasePhaseHelper;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBase;

class ShopPurchases : public ShopFixture {
protected:
    ShopPurchases() {
        Boot();
        OpenShopPage();
    }
    bool WaitForAds() {
        return h.StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }, 60 * 30);
    }
    // One press and the ad it plays, until the purchase has its answer.
    void TapAndWatch(const std::string& item) {
        ASSERT_TRUE(WaitForAds());
        TapCard(item);
        ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
        h.Step(2);
    }
};

TEST_F(ShopPurchases, TwoFreeThenThreePaidThenTheLimitRefuses) {
    DB_ShopItem* sampler = Item("Gold Sampler");
    SetBalance(DB_Currency::E_Diamond(), 100);
    const std::int64_t gold = Balance(DB_Currency::E_Gold());
    struct Step {
        std::int64_t diamonds, gold;
        std::string state;
    };
    // Free, free, paid, paid, paid (10 Diamonds each, 20 Gold each), then sold out.
    const std::vector<Step> steps = {{100, gold + 20, "Free 1/2"},
                                     {100, gold + 40, "3/3"},
                                     {90, gold + 60, "2/3"},
                                     {80, gold + 80, "1/3"},
                                     {70, gold + 100, "Refills in 23H 59M"}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        TapCard("Gold Sampler");
        h.Step(2);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), steps[i].diamonds) << "purchase " << i + 1;
        EXPECT_EQ(Balance(DB_Currency::E_Gold()), steps[i].gold) << "purchase " << i + 1;
        EXPECT_EQ(UIButtonShopItemBase::StateTextFor(sampler).substr(0, steps[i].state.size()), steps[i].state)
            << "purchase " << i + 1;
    }
    EXPECT_TRUE(ShopPurchasePhaseHelper::IsBlockedByActivePurchaseLimit(sampler));
    // The sold-out card waits for its refill: a press is refused and pays nothing.
    ShopManager::Instance()->DOPurchase(sampler, nullptr, {}, {}, "shop_btn");
    h.Step(2);
    EXPECT_TRUE(log.Contains("[ShopManager] Purchase failed: Purchase limit reached"));
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 70);
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), gold + 100);
}

// Every shop item that puts a currency in the wallet, bought on every path it has (the purchase
// for every item, each of the chest card's four channels for a chest) with one of those
// currencies' wallet rows gone: the purchase is refused with an error naming the currency before
// anything is charged, granted or logged. The cards' own presses go the same way.
TEST_F(ShopPurchases, APurchaseWhoseGrantHasNoWalletRowChargesAndGrantsNothing) {
    using Vexa::Game::Components::Gear::GearChestShopItemResolver;
    using Vexa::Game::Components::Shop::eGearChestPurchaseChannel;
    for (DB_Currency* currency : {DB_Currency::E_Diamond(), DB_Currency::E_RareKey(), DB_Currency::E_EpicKey()})
        SetBalance(currency, 5000);
    int opened = 0;
    Vexa::Game::Managers::GearManager::GetOrCreate()->ActionChestOpened.Subscribe(
        [&](DB_GearChest*, int) { ++opened; });
    int purchases = 0, chests = 0, bundles = 0;
    for (DB_ShopItem* item : DB_ShopItem::FindEntities()) {
        for (DB_Currency* missing : WalletCurrenciesOf(item)) {
            SCOPED_TRACE(item->name() + " without " + missing->name());
            std::vector<std::function<void(ShopManager::Callback)>> paths = {[item](ShopManager::Callback fail) {
                ShopManager::Instance()->DOPurchase(item, nullptr, {}, std::move(fail), "shop_btn");
            }};
            DB_GearChest* chest = nullptr;
            if (GearChestShopItemResolver::TryGetGearChest(item, chest))
                for (auto channel : {eGearChestPurchaseChannel::Free, eGearChestPurchaseChannel::RewardedAd,
                                     eGearChestPurchaseChannel::Key, eGearChestPurchaseChannel::Fallback})
                    paths.push_back([item, channel](ShopManager::Callback fail) {
                        ShopManager::Instance()->DOPurchaseGearChest(item, channel, nullptr, {}, std::move(fail),
                                                                     "shop_gear_chest");
                    });
            for (const auto& buy : paths) {
                DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
                ASSERT_NE(row, nullptr);
                const auto before = Balances();
                const std::size_t logged = DB_ShopPurchasedItems::CountEntities();
                log.Clear();
                row->SetCurrency(nullptr);
                bool failed = false;
                buy([&failed] { failed = true; });
                ASSERT_TRUE(h.StepUntil([&] { return failed; }, 60 * 10));
                row->SetCurrency(missing);
                EXPECT_TRUE(log.ErrorMentions("No wallet row for " + missing->name()));
                EXPECT_EQ(Balances(), before);
                EXPECT_EQ(DB_ShopPurchasedItems::CountEntities(), logged);
                EXPECT_EQ(opened, 0);
                ++purchases;
            }
            chests += chest != nullptr ? 1 : 0;
            bundles += dynamic_cast<DB_ShopBundle*>(item->Item()) != nullptr ? 1 : 0;
        }
    }
    EXPECT_GT(purchases, 20);
    EXPECT_GT(chests, 0);
    EXPECT_GT(bundles, 0);

    // The cards: the energy pack's price and the chest's price button, each with its grant's row gone.
    Item("Rare Chest")->SetUnlockLevel(nullptr);
    SetBalance(DB_Currency::E_RareKey(), 0);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(40);
    for (const auto& [card, missing] : std::vector<std::pair<const char*, DB_Currency*>>{
             {"Energy Small", DB_Currency::E_Energy()}, {"Rare Chest", DB_Currency::E_GearStone()}}) {
        SCOPED_TRACE(card);
        DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
        const auto before = Balances();
        log.Clear();
        row->SetCurrency(nullptr);
        engine::GameObject* object = UIShopContentController::Find()->GetShopItemGameObject(card);
        ASSERT_NE(object, nullptr);
        auto* chestCard = object->GetComponent<Vexa::Game::UI::Screens::Shop::UIButtonShopItemGearChest>();
        Tap(chestCard != nullptr ? (chestCard->freeButtonContainer->activeSelf() ? chestCard->btnFree->gameObject()
                                                                                 : chestCard->btnPurchase->gameObject())
                                 : object);
        h.Step(30);
        row->SetCurrency(missing);
        EXPECT_TRUE(log.ErrorMentions("No wallet row for " + missing->name()));
        EXPECT_EQ(Balances(), before);
        EXPECT_EQ(opened, 0);
    }
}

// A paid store order sent again at a start (the game stopped before its grant) for an item whose
// grant has no wallet row is left with the store, unconfirmed and unrecorded; sent again with the
// row back it is granted once. Walked over every store item that grants a currency.
TEST_F(ShopPurchases, AStoreOrderWhoseGrantHasNoWalletRowStaysWithTheStore) {
    int orders = 0;
    for (DB_ShopItem* item : DB_ShopItem::FindEntities()) {
        const DB_InAppPurchaseCatalog* product = item->IAPProduct();
        if (product == nullptr) continue;
        for (DB_Currency* missing : WalletCurrenciesOf(item)) {
            SCOPED_TRACE(item->name() + " without " + missing->name());
            sdk::StoreOrder order;
            order.ProductId = product->DRDProductID();
            order.TransactionId = "GPA.resent-" + std::to_string(++orders);
            DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
            const auto before = Balances();
            const int recorded = DB_ShopStoreOrder::CountEntities();
            const int confirms = sdk::Store::CountCalls("confirm");
            log.Clear();
            row->SetCurrency(nullptr);
            sdk::Store::RaisePending(order);
            h.Step(4);
            row->SetCurrency(missing);
            EXPECT_TRUE(log.ErrorMentions("No wallet row for " + missing->name()));
            EXPECT_EQ(Balances(), before);
            EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), recorded);
            EXPECT_EQ(sdk::Store::CountCalls("confirm"), confirms);

            sdk::Store::RaisePending(order);
            h.StepSeconds(2.f);
            EXPECT_EQ(DB_ShopStoreOrder::CountEntities(), recorded + 1);
            EXPECT_EQ(sdk::Store::CountCalls("confirm"), confirms + 1);
            // A pack pays its currency; a bundle's lines pay within its purchase limit only.
            if (item->Item() == missing) {
                EXPECT_GT(Balances()[missing->name()], before.at(missing->name()));
            }
            HideChestRewards();  // out of the way of the next order
        }
    }
    EXPECT_GT(orders, 5);
}

TEST_F(ShopPurchases, AThreeAdItemPaysOnTheThirdAdAndASkippedAdLeavesNothingPending) {
    ASSERT_TRUE(WaitForAds());
    DB_ShopItem* pack = Item("Cash Ad Pack");
    const std::int64_t cash = Balance(DB_Currency::E_Cash());

    TapAndWatch("Cash Ad Pack");
    TapAndWatch("Cash Ad Pack");
    EXPECT_EQ(pack->AmountPaid(), 2);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash) << "no payout before the third ad";
    EXPECT_EQ(pack->PurchasedAmount(), 0);

    // A skipped ad: nothing granted, the progress kept, no purchase left waiting.
    for (const char* unit : {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"}) {
        sdk::AdUnitScript skip;
        skip.GrantReward = false;
        sdk::AdMediation::SetUnitScript(unit, skip);
    }
    ASSERT_TRUE(WaitForAds());
    TapAndWatch("Cash Ad Pack");
    EXPECT_TRUE(log.Contains("[ShopManager] Purchase failed: Ad Not Completed"));
    EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase());
    EXPECT_EQ(pack->AmountPaid(), 2);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);

    for (const char* unit : {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"})
        sdk::AdMediation::SetUnitScript(unit, sdk::AdUnitScript{});
    ASSERT_TRUE(WaitForAds());
    TapAndWatch("Cash Ad Pack");
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 500) << "the third completed ad pays";
    EXPECT_EQ(pack->AmountPaid(), 0);
    EXPECT_EQ(pack->PurchasedAmount(), 1);
}

// Every item the shop logs, its purchase count saved at the largest int, bought once more on its
// own path: the count stays there (a wrapped count is refused at the next load), whether the
// purchase goes through (no limit) or is refused (its limit used up). Every ad item with its ad
// count saved at the largest value pays on its next ad and starts its count over.
TEST_F(ShopPurchases, PurchaseAndAdCountsSavedAtTheTopStayThere) {
    using Vexa::Game::Components::Gear::GearChestShopItemResolver;
    using Vexa::Game::Components::Shop::ShopPurchasedItemsLookup;
    constexpr int kTopCount = std::numeric_limits<int>::max();
    constexpr std::int64_t kTopAds = std::numeric_limits<std::int64_t>::max();
    SetBalance(DB_Currency::E_Diamond(), 1'000'000);
    const auto buy = [&](DB_ShopItem* item) {
        bool answered = false, paid = false;
        ShopManager::Instance()->DOPurchase(
            item, nullptr, [&] { answered = paid = true; }, [&] { answered = true; }, "shop_btn");
        EXPECT_TRUE(h.StepUntil([&] { return answered && !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 20));
        h.StepSeconds(3.f);  // the store's overlays
        HideChestRewards();
        return paid;
    };
    int boughtPastTheTop = 0, ads = 0;
    for (DB_ShopItem* item : DB_ShopItem::FindEntities()) {
        DB_GearChest* chest = nullptr;
        std::string refusal;
        if (GearChestShopItemResolver::TryGetGearChest(item, chest) ||
            Vexa::Game::Components::Shop::ShopActivations::IsRefused(item, refusal))
            continue;
        SCOPED_TRACE(item->name());
        DB_ShopPurchasedItems* row = ShopPurchasedItemsLookup::FindByItem(item);
        if (item->PriceCurrency() != nullptr && item->PriceCurrency()->Equals(DB_Currency::E_AdWatch())) {
            if (row != nullptr) row->SetPurchasedAmount(0);
            item->SetAmountPaid(kTopAds);
            ASSERT_TRUE(WaitForAds());
            EXPECT_TRUE(buy(item));
            EXPECT_EQ(item->AmountPaid(), 0) << "the ad count pays out and starts over";
            EXPECT_EQ(item->PurchasedAmount(), 1);
            ++ads;
            continue;
        }
        if (row == nullptr) {
            row = DB_ShopPurchasedItems::NewEntity();
            row->SetItem(item);
        }
        row->SetPurchasedAmount(kTopCount);
        row->SetPurchasedTime(engine::DateTime::Now());
        const bool paid = buy(item);
        EXPECT_EQ(row->PurchasedAmount(), kTopCount);
        EXPECT_EQ(paid, ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(item) == 0);
        boughtPastTheTop += paid ? 1 : 0;
    }
    EXPECT_GT(boughtPastTheTop, 5) << "the packs without a limit, in-game and store";
    EXPECT_EQ(ads, 3);
}

TEST_F(ShopPurchases, TwentyFourHoursOnTheClockRefillASoldOutDailyItem) {
    DB_ShopItem* sampler = Item("Gold Sampler");
    SetBalance(DB_Currency::E_Diamond(), 100);
    for (int i = 0; i < 5; ++i) {
        TapCard("Gold Sampler");
        h.Step(2);
    }
    ASSERT_TRUE(sampler->PurchaseLimitReached());
    const std::int64_t gold = Balance(DB_Currency::E_Gold());

    engine::Clock::Advance(engine::TimeSpan::FromHours(23.9));
    h.StepSeconds(2.f);
    EXPECT_TRUE(sampler->PurchaseLimitReached()) << "not yet a day";

    engine::Clock::Advance(engine::TimeSpan::FromHours(0.1));
    h.StepSeconds(2.f);
    EXPECT_EQ(sampler->PurchasedAmount(), 0);
    EXPECT_TRUE(ShopPurchasePhaseHelper::IsInFreePurchasePhase(sampler)) << "a new cycle starts with its free phase";
    TapCard("Gold Sampler");
    h.Step(2);
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), gold + 20);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 70) << "free again";
}

TEST_F(ShopPurchases, SevenKeysWithACapOfFiveOpenFiveChestsAndShowTheirRewards) {
    DB_ShopItem* chestItem = Item("Epic Chest");
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Epic Chest"));
    chestItem->SetUnlockLevel(nullptr);
    chest->SetMaxOpensPerClick(5);
    chest->SetRewardedAdDailyLimit(0);  // so the card's press goes to the keys
    SetBalance(DB_Currency::E_EpicKey(), 7);
    int opened = 0;
    Vexa::Game::Managers::GearManager::GetOrCreate()->ActionChestOpened.Subscribe(
        [&](DB_GearChest*, int amount) { opened += amount; });
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    UIShopContentController::Find()->EnsureUnlockedItemsSpawned();
    h.Step(2);

    TapCard("Epic Chest");
    h.Step(30);
    EXPECT_EQ(Balance(DB_Currency::E_EpicKey()), 2);
    EXPECT_TRUE(log.Contains("[ShopManager] Gear chest opened: Epic Chest, amount: 5"));
    EXPECT_EQ(opened, 5);
    // The rewards are revealed one a press of Next, then summed up.
    auto* reveal = UIPopUpGearChestRewardsAnim::Instance();
    ASSERT_TRUE(reveal != nullptr && reveal->IsVisible());
    const int count = reveal->RevealCount();
    ASSERT_GT(count, 0);
    EXPECT_FALSE(reveal->IsCloseActive()) << "the reveal cannot be closed";
    std::vector<std::string> remaining, expected;
    for (int i = 0; i < count; ++i) {
        expected.push_back(std::to_string(count - i - 1));
        remaining.push_back(reveal->remainingText->text());
        EXPECT_FALSE(reveal->itemNameText->text().empty()) << "reward " << i + 1;
        ASSERT_NE(reveal->claimedItemIcon->ItemFrame(), nullptr) << "the reward shows in its gear frame";
        EXPECT_TRUE(reveal->claimedItemIcon->gameObject()->activeSelf()) << "reward " << i + 1;
        TapPath(reveal, "Container/Panel/ButtonNext");
        h.Step(30);
    }
    EXPECT_EQ(remaining, expected);
    EXPECT_FALSE(reveal->IsVisible());
    EXPECT_FALSE(reveal->buttonNext->IsInteractable());
    ASSERT_NE(UIPopUpGearChestRewards::Instance(), nullptr);
    EXPECT_TRUE(UIPopUpGearChestRewards::Instance()->IsVisible());
    int shownSlots = 0;
    for (const auto& slot : UIPopUpGearChestRewards::Instance()->rewardList->Slots())
        shownSlots += slot->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shownSlots, count) << "one slot of the summary's grid a reward";
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds) << "keys, not the fallback price";
    EXPECT_EQ(ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(chestItem), 0);
    EXPECT_EQ(
        DB_ShopPurchasedItems::FindEntity([chestItem](DB_ShopPurchasedItems* row) { return row->Item() == chestItem; }),
        nullptr)
        << "a chest bought with keys is not logged as a purchase";

    // Its info button shows the drop chances, each section with its share of the weights.
    UIPopUpGearChestRewards::Instance()->Hide(false);
    h.Step(30);
    TapPath(UIShopContentController::Find()->GetShopItemGameObject("Epic Chest")->GetComponent<UIButtonShopItemBase>(),
            "ButtonInfo");
    auto* info = Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestInfo::Instance();
    ASSERT_TRUE(info != nullptr && info->IsVisible());
    EXPECT_EQ(info->txtHeader->text(), "CHANCES");
    // Common, Rare, Epic by their weights of 100, the gear stones last.
    struct Section {
        const char* title;
        const char* chance;
    };
    const Section sections[] = {{"Common", "45,00%"}, {"Rare", "35,00%"}, {"Epic", "8,00%"}, {"Gear", "12,00%"}};
    ASSERT_EQ(info->Sections().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* section = info->Sections()[i].get();
        EXPECT_EQ(section->txtTitle->parsedText(), sections[i].title) << i;
        EXPECT_EQ(section->txtProbability->text(), sections[i].chance) << i;
    }
    const auto& stones = info->Sections()[3]->Entries();
    ASSERT_FALSE(stones.empty());
    EXPECT_EQ(stones.front()->txtPercent->text(), "12,00%");
    EXPECT_FALSE(stones.front()->lockImage->activeSelf()) << "gear stones are never locked";
    // A locked piece shows its lock and no chance (a fresh player has every piece still locked);
    // an unlocked one would show its share of the section.
    bool sawLocked = false;
    for (const auto& entry : info->Sections()[0]->Entries()) {
        if (!entry->gameObject()->activeSelf()) continue;
        const bool locked = entry->lockImage->activeSelf();
        EXPECT_EQ(locked, entry->txtPercent->text() == "0,00%");
        sawLocked = sawLocked || locked;
    }
    EXPECT_TRUE(sawLocked);
}

TEST(GearChestDropTable, PercentsHaveTwoDecimalsWithADecimalComma) {
    using Vexa::Game::Components::Gear::GearChestDropTableBuilder;
    for (const auto& [value, text] :
         std::vector<std::pair<float, std::string>>{{12.5f, "12,50%"}, {3.f, "3,00%"}, {60.f, "60,00%"}})
        EXPECT_EQ(GearChestDropTableBuilder::FormatPercent(value), text);
}

TEST_F(ShopPurchases, PlayWithoutEnergyOpensThePopupWithItsPacksAndAPackRefillsEnergy) {
    SetBalance(DB_Currency::E_Diamond(), 100);
    Vexa::Game::UI::Screens::Shop::UIEnergyPackList* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayWithoutEnergy(list));
    ASSERT_EQ(list->Cards().size(), 3u) << "the three energy packs, in table order";
    EXPECT_EQ(list->Cards()[1]->ShopItemData(), Item("Energy Small"));
    Tap(list->Cards()[1]->gameObject());
    h.Step(3);
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), 10);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 50);
}

}  // namespace
}  // namespace shoptest
