// Offers that come on their own: the offer popups after level loads, and the timed offers on
// the simulated wall clock while the player stays on the main page.
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/CurrencyExtension.h"
#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include <fmt/format.h>
#include "services/iap/InAppPurchaseManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/world/DB_Tutorial.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"
#include "events/ui/UIPopUpEventPass.h"
#include "shop/OfferPopupManager.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "game/boot/WalletManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopOfferManager.h"
#include "game/testing/ShopFixture.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "shop/ui/UIPopupOffer.h"
#include "shop/ui/UIPopupOfferContent.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "ui/framework/UIButton.h"

namespace shoptest {
namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::Shop::BundleOffer::ShopOfferManager;
using Vexa::Game::Components::Shop::BundleOffer::UI::UIButtonOffer;
using Vexa::Game::Components::Shop::BundleOffer::UI::UIOfferButtonController;
using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOffer;
using Vexa::Game::Managers::OfferPopup::OfferPopupManager;
using Vexa::Game::UI::Popups::Offers::UIPopUpNoAds;

class OfferPopups : public ShopFixture {
protected:
    OfferPopups() {
        Boot();
        // Past the tutorial, which holds the offers back on its levels.
        DB_Tutorial::ForEachEntity([](DB_Tutorial* t) { t->SetisCompleted(true); });
        // One row left in the schedule: the no-ads popup, due from level 5, every 3 levels.
        DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* r) { r->SetIsEnabled(false); });
        row = DB_OfferPopupSettings::FindEntity(
            [](DB_OfferPopupSettings* r) { return r->PopupType() == eOfferPopupType::NoAds; });
        row->SetIsEnabled(true);
        row->SetIsShowOnStart(false);
        row->SetTriggerLevel(5);
        row->SetLoopLevel(3);
        popup = UIPopUpNoAds::Instance();
        popup->ActionShowStart.Subscribe(
            [this] { shownAt.push_back(DB_PlayerProgress::E_Default()->ActualLevelIndex()); });
    }

    // A level load of the overall level `actual`, `inEra` levels into its era, as the level flow raises it.
    void LoadLevel(int actual, int inEra) {
        DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        progress->SetActualLevelIndex(actual);
        progress->SetCurrentLevelIndex(inEra);
        EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
        h.Step(30);
        if (popup->IsVisible()) {
            TapPath(popup, "Container/Panel/ButtonClose");
            h.Step(60);
        }
        ASSERT_FALSE(OfferPopupManager::Instance()->IsShowing());
    }

    DB_OfferPopupSettings* row = nullptr;
    UIPopUpNoAds* popup = nullptr;
    std::vector<int> shownAt;
};

TEST_F(OfferPopups, ATriggerOfFiveAndALoopOfThreeShowAtFiveEightAndElevenButNotOnAnErasFirstLevel) {
    for (int level = 1; level <= 12; ++level) LoadLevel(level, level);
    EXPECT_EQ(shownAt, (std::vector<int>{5, 8, 11}));
    EXPECT_TRUE(row->HasBeenShown());
    EXPECT_EQ(row->LastShownActualLevel(), 11);

    // Level 14 opens a new era: postponed; the next load shows it.
    shownAt.clear();
    LoadLevel(14, 0);
    EXPECT_TRUE(shownAt.empty()) << "no offer popup on an era's first level";
    LoadLevel(15, 1);
    EXPECT_EQ(shownAt, (std::vector<int>{15}));
}

// A shown popup comes back once LoopLevel levels have passed since its last showing, counted
// without wrapping: a save at the largest level, or with a last showing far below 0, still
// shows it when due and holds it back when not.
TEST_F(OfferPopups, ALoopIsCountedWithoutWrappingAtTheLevelLimits) {
    constexpr int kTop = std::numeric_limits<int>::max();
    constexpr int kBottom = std::numeric_limits<int>::min();
    const struct {
        int level;
        int lastShown;
        bool shows;
    } cases[] = {
        {kTop, -1, true}, {kTop, kBottom, true}, {5, kBottom, true}, {kTop, kTop - 2, false}, {kTop, kTop - 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("level {} last shown {}", c.level, c.lastShown));
        row->SetHasBeenShown(true);
        row->SetLastShownActualLevel(c.lastShown);
        shownAt.clear();
        LoadLevel(c.level, 3);
        EXPECT_EQ(shownAt, c.shows ? std::vector<int>{c.level} : std::vector<int>{});
        EXPECT_EQ(row->LastShownActualLevel(), c.shows ? c.level : c.lastShown);
    }
}

// The prestige presentation clears its flag on the level load that follows a prestige; the
// popups must still wait out that load when the presentation hears it first.
TEST_F(OfferPopups, TheLoadAfterAPrestigeShowsNoOfferEvenOnceThePresentationClearedItsFlag) {
    auto* presentation = engine::SceneManager::FindFirstObjectByType<PrestigeAnimationHelper>(true);
    ASSERT_NE(presentation, nullptr);
    // Only the labels and the flag: its animated reset would reload the level once more.
    presentation->playPresentationOnLoad = false;
    LoadLevel(1, 1);
    // Listening again puts the offer manager after the presentation.
    engine::GameObject* manager = OfferPopupManager::Instance()->gameObject();
    manager->SetActive(false);
    manager->SetActive(true);

    DB_PlayerProgress::E_Default()->SetPrestigeUpgraded(true);
    LoadLevel(6, 6);
    EXPECT_FALSE(DB_PlayerProgress::E_Default()->PrestigeUpgraded()) << "the presentation took the load";
    EXPECT_TRUE(shownAt.empty());
    LoadLevel(7, 7);
    EXPECT_EQ(shownAt, (std::vector<int>{7}));
}

TEST_F(OfferPopups, SeveralDueAtOneLoadShowOneAtATimeInTableOrder) {
    using Vexa::Game::UI::Popups::Offers::UIPopUpOnePlusOne;
    using Vexa::Game::UI::Popups::Offers::UIPopUpPetOffer;
    for (eOfferPopupType type :
         {eOfferPopupType::OnePlusOneOffer, eOfferPopupType::PetOffer, eOfferPopupType::EventPass}) {
        DB_OfferPopupSettings* other =
            DB_OfferPopupSettings::FindEntity([type](DB_OfferPopupSettings* r) { return r->PopupType() == type; });
        other->SetIsEnabled(true);
        other->SetIsShowOnStart(false);
        other->SetTriggerLevel(5);
        other->SetLoopLevel(0);
    }
    const std::vector<std::pair<std::string, Vexa::UI::Core::Components::Element::UIElement*>> popups = {
        {"NoAds", popup},
        {"OnePlusOne", UIPopUpOnePlusOne::Instance()},
        {"PetOffer", UIPopUpPetOffer::Instance()},
        {"EventPass", Vexa::Game::UI::Popups::EventPass::UIPopUpEventPass::Instance()}};
    const auto visible = [&] {
        std::vector<std::string> names;
        for (const auto& [name, element] : popups)
            if (element->IsVisible()) names.push_back(name);
        return names;
    };
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetActualLevelIndex(6);
    progress->SetCurrentLevelIndex(6);
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
    std::vector<std::string> order;
    for (int close = 0; close < 4; ++close) {
        h.Step(60);
        const std::vector<std::string> shown = visible();
        ASSERT_EQ(shown.size(), 1u) << "one offer popup at a time, after " << close << " closed";
        order.push_back(shown.front());
        for (const auto& [name, element] : popups)
            if (name == shown.front()) TapPath(element, "Container/Panel/ButtonClose");
    }
    h.Step(60);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(order, (std::vector<std::string>{"NoAds", "OnePlusOne", "PetOffer", "EventPass"}));
    EXPECT_FALSE(OfferPopupManager::Instance()->IsShowing());
}

TEST_F(OfferPopups, ABoughtNoAdsIsNotOfferedAgain) {
    LoadLevel(5, 5);
    ASSERT_EQ(shownAt, (std::vector<int>{5}));
    DB_ShopPurchasedItems* owned = DB_ShopPurchasedItems::NewEntity();
    owned->SetItem(Item("No Ads"));
    owned->SetPurchasedAmount(1);
    LoadLevel(8, 8);
    EXPECT_EQ(shownAt, (std::vector<int>{5})) << "the no-ads row is not due once no-ads is owned";
}

TEST_F(OfferPopups, TheNoAdsHubButtonShowsFromItsLevelAndGoesOnceNoAdsIsOwned) {
    engine::Transform* found =
        UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonNoAds");
    ASSERT_NE(found, nullptr);
    auto* button = found->GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
    LoadLevel(2, 2);
    EXPECT_FALSE(button->IsVisible()) << "not unlocked before its trigger level";
    LoadLevel(5, 5);
    EXPECT_TRUE(button->IsVisible());
    Tap(found->gameObject());
    h.Step(30);
    EXPECT_TRUE(popup->IsVisible()) << "the hub button opens its popup";
    TapPath(popup, "Container/Panel/ButtonClose");
    h.Step(60);
    DB_ShopPurchasedItems* owned = DB_ShopPurchasedItems::NewEntity();
    owned->SetItem(Item("No Ads"));
    owned->SetPurchasedAmount(1);
    ShopManager::ActionShopItemPurchased().Invoke(Item("No Ads"));
    EXPECT_FALSE(button->IsVisible());
}

class EraOffer : public ShopFixture {
protected:
    EraOffer() { Boot(); }
};

TEST_F(EraOffer, ItFollowsTheCurrentEraAndItsOldPriceShowsTheAmount) {
    using Vexa::Game::UI::Popups::Offers::UIPopUpEraOffer;
    auto* popup = UIPopUpEraOffer::Instance();
    ASSERT_NE(popup, nullptr);
    DB_ShopItem* pack = Item("Era Offer Pack");
    pack->SetDiscountPercent(50.f);
    popup->Show(true);
    h.Step(30);
    EXPECT_EQ(popup->txtHeader->text(), "Era 1 Stone Era");
    // Half off: the old price is the store's raised by half, after the currency's symbol, not a
    // bare currency code, with the cents the store shows and no more.
    auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance();
    const double price = store->GetLocalizedPrice(pack->IAPProduct());
    ASSERT_GT(price, 0.0);
    const std::string symbol = Vexa::Core::Utilities::CurrencyExtension::GetCurrencySymbol(
        store->GetCurrencyCode(pack->IAPProduct()).value_or(""));
    EXPECT_EQ(popup->txtOldPrice->text(), fmt::format("{0}{1:.2f}", symbol, price * 1.5));
    EXPECT_NE(popup->txtOldPrice->text().find(symbol), std::string::npos);
    EXPECT_TRUE(popup->discountContainer->activeSelf());
    TapPath(popup, "Container/Panel/ButtonClose");
    h.Step(60);

    // The next era's show names that era, not the last one.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    popup->Show(true);
    h.Step(30);
    EXPECT_EQ(popup->txtHeader->text(), "Era 2 Bronze Era");
    EXPECT_NE(popup->txtExplanation->text().find("Era 2 Bronze"), std::string::npos);
}

// The stages page's era offer button names the era and opens its offer.
TEST_F(EraOffer, TheStagesPagesEraOfferButtonNamesTheEraAndOpensItsOffer) {
    using Vexa::Game::UI::Popups::Offers::UIPopUpEraOffer;
    engine::Transform* button =
        UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonEraOffer");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Find("EraName")->GetComponent<engine::Text>()->text(), "Era 1 Stone Offer");
    Tap(button->gameObject());
    h.Step(30);
    auto* popup = UIPopUpEraOffer::Instance();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->txtHeader->text(), "Era 1 Stone Era");
    EXPECT_NE(popup->txtPrice->text(), "");
}

class TimedOffers : public ShopFixture {
protected:
    TimedOffers() {
        engine::Clock::Set(engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Local));
        Boot();
        // One offer in the cycle: 10 minutes after the session start, for 30 minutes.
        DB_ShopOffer::ForEachEntity([](DB_ShopOffer* o) { o->SetIsEnabled(false); });
        offer = DB_ShopOffer::GetEntity(0);
        offer->SetIsEnabled(true);
        offer->SetIsActive(false);
        offer->SetLastStartTime(engine::DateTime::MinValue);
        offer->SetStartMinute(10);
        offer->SetDuration(30);
        offer->SetShowPopup(true);
        offer->SetTriggerLevel(100);
        DB_PlayerProgress::E_Default()->SetLastSessionStartTime(
            engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Local));
        EventManager::StartListening(DB_EventBus::E_OnShopOfferStart(), startListener);
        EventManager::StartListening(DB_EventBus::E_OnShopOfferEnd(), endListener);
    }
    ~TimedOffers() override {
        if (EventManager::HasInstance()) {
            EventManager::StopListening(DB_EventBus::E_OnShopOfferStart(), startListener);
            EventManager::StopListening(DB_EventBus::E_OnShopOfferEnd(), endListener);
        }
    }
    // Moves the wall clock to hh:mm of the day and lets the offer loop make its passes.
    void At(int hour, int minute) {
        const engine::DateTime target(2026, 3, 2, hour, minute, 0, engine::DateTimeKind::Local);
        engine::Clock::Advance(target - engine::DateTime::Now());
        h.StepSeconds(3.f);
    }
    static std::string Minute(engine::DateTime t) {
        return std::to_string(t.Hour()) + ":" + std::to_string(t.Minute());
    }

    DB_ShopOffer* offer = nullptr;
    std::vector<std::string> starts, ends;
    Vexa::Core::EventListener startListener{
        [this](const Vexa::Core::EventPayload*) { starts.push_back(Minute(engine::DateTime::Now())); }};
    Vexa::Core::EventListener endListener{
        [this](const Vexa::Core::EventPayload*) { ends.push_back(Minute(engine::DateTime::Now())); }};
};

TEST_F(TimedOffers, AnOfferStartingAfterTenMinutesForThirtyOpensAtTwelveTenAndClosesAtTwelveForty) {
    ASSERT_NE(ShopOfferManager::Instance(), nullptr);
    EXPECT_TRUE(ShopOfferManager::Instance()->IsLoopRunning()) << "the loop is started at start-up";
    At(12, 9);
    EXPECT_TRUE(starts.empty());
    At(12, 10);
    EXPECT_EQ(starts, (std::vector<std::string>{"12:10"}));
    ASSERT_TRUE(UIPopupOffer::Instance()->IsVisible());
    TapPath(UIPopupOffer::Instance(), "Container/Panel/ButtonClose");
    h.Step(60);
    auto* buttons = engine::SceneManager::FindFirstObjectByType<UIOfferButtonController>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->OfferButtons().size(), 1u) << "its button on the main page";

    At(12, 39);
    EXPECT_TRUE(ends.empty());
    At(12, 40);
    EXPECT_EQ(ends, (std::vector<std::string>{"12:40"}));
    EXPECT_FALSE(offer->IsActive());
    h.Step(2);
    EXPECT_TRUE(buttons->OfferButtons().empty());
}

// A timed offer runs while its trigger level is ahead of the level played: at that level or past
// it, the largest level too, the offer does not start.
TEST_F(TimedOffers, AnOfferDoesNotStartFromItsTriggerLevelOnUpToTheLargestLevel) {
    const struct {
        int level;
        std::size_t starts;
    } cases[] = {{std::numeric_limits<int>::max(), 0}, {100, 0}, {99, 1}};
    int minute = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(c.level);
        starts.clear();
        At(12, minute++);
        EXPECT_EQ(starts.size(), c.starts);
    }
}

// From a prestige to the load after it the presentation comes first: an offer due meanwhile
// starts, with its popup, only at the first pass after that load.
TEST_F(TimedOffers, AnOfferDueWhileAPrestigeWaitsForItsPresentationStartsAfterIt) {
    auto* presentation = engine::SceneManager::FindFirstObjectByType<PrestigeAnimationHelper>(true);
    ASSERT_NE(presentation, nullptr);
    // Only the labels and the flag: its animated reset would reload the level once more.
    presentation->playPresentationOnLoad = false;
    At(12, 5);  // past the start-up's own level load
    DB_PlayerProgress::E_Default()->SetPrestigeUpgraded(true);
    At(12, 10);
    At(12, 11);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(UIPopupOffer::Instance()->IsVisible());
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
    EXPECT_FALSE(DB_PlayerProgress::E_Default()->PrestigeUpgraded()) << "the presentation took the load";
    h.StepSeconds(3.f);
    EXPECT_EQ(starts, (std::vector<std::string>{"12:11"}));
    EXPECT_TRUE(UIPopupOffer::Instance()->IsVisible());
}

TEST_F(TimedOffers, ABundleOffersPopupShowsItsLinesAndItsButtonOpensItAgain) {
    using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOfferBundleContent;
    At(12, 10);
    ASSERT_TRUE(UIPopupOffer::Instance()->IsVisible());
    // The popup up, its content shows after it.
    h.Step(60);
    ASSERT_NE(UIPopupOffer::Instance()->Content(), nullptr);
    EXPECT_TRUE(UIPopupOffer::Instance()->Content()->IsVisible());
    EXPECT_TRUE(UIPopupOffer::Instance()->Content()->Container->activeInHierarchy());
    const auto lineAmounts = [] {
        auto* content = dynamic_cast<UIPopupOfferBundleContent*>(UIPopupOffer::Instance()->Content());
        std::vector<std::string> amounts;
        if (content == nullptr) return amounts;
        for (const auto& frame : content->SpawnedRewardItems())
            if (frame) amounts.push_back(frame->txtAmount->text());
        return amounts;
    };
    // One frame a line of the bundle, from the line's own template, in table order.
    std::vector<std::string> expected;
    for (DB_ShopBundleItem* line : dynamic_cast<DB_ShopBundle*>(offer->Item()->Item())->ShopBundleItem())
        expected.push_back(Vexa::Core::Utilities::IntExtensions::GetPrettyValue(line->Amount()));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lineAmounts(), expected);
    // Its old price: the store's raised by the discount percent, after the currency's symbol.
    DB_ShopItem* item = offer->Item();
    item->SetDiscountPercent(50.f);
    UIPopupOffer::Instance()->Initialize();
    auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance();
    ASSERT_NE(item->IAPProduct(), nullptr);
    const float price = static_cast<float>(store->GetLocalizedPrice(item->IAPProduct()));
    const std::string symbol = Vexa::Core::Utilities::CurrencyExtension::GetCurrencySymbol(
        store->GetCurrencyCode(item->IAPProduct()).value_or(""));
    // Half again on $2.99 is $4.485: shown with the store's two decimals.
    ASSERT_EQ(fmt::format("{0}{1:.2f}", symbol, price), "$2.99");
    EXPECT_EQ(UIPopupOffer::Instance()->txtOldPrice->text(), "$4.49");
    EXPECT_EQ(UIPopupOffer::Instance()->txtDiscount->text(), "50%");
    EXPECT_TRUE(UIPopupOffer::Instance()->txtOldPrice->gameObject()->activeSelf());
    ASSERT_NE(UIPopupOffer::Instance()->labelDiscount.get(), nullptr);
    EXPECT_TRUE(UIPopupOffer::Instance()->labelDiscount->activeSelf()) << "the badge shows the discount";
    item->SetDiscountPercent(0.f);
    UIPopupOffer::Instance()->Initialize();
    EXPECT_FALSE(UIPopupOffer::Instance()->txtOldPrice->gameObject()->activeSelf()) << "no discount, no old price";
    EXPECT_FALSE(UIPopupOffer::Instance()->labelDiscount->activeSelf()) << "no discount, no badge";
    engine::Ref<engine::GameObject> firstContent(UIPopupOffer::Instance()->Content()->gameObject());
    TapPath(UIPopupOffer::Instance(), "Container/Panel/ButtonClose");
    h.Step(60);

    // The offer's button, made from its template, opens the popup again with fresh content.
    auto* buttons = engine::SceneManager::FindFirstObjectByType<UIOfferButtonController>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->OfferButtons().size(), 1u);
    UIButtonOffer* button = buttons->OfferButtons()[0].get();
    ASSERT_NE(button->timeContainer.get(), nullptr);
    EXPECT_TRUE(button->timeContainer->activeSelf()) << "a timed offer's button shows its time left";
    EXPECT_FALSE(button->txtTime->text().empty());
    // The fresh content waits for the popup: hidden as the popup starts to show.
    bool contentBeforePopup = false;
    const engine::Subscription watch = UIPopupOffer::Instance()->ActionShowStart.Subscribe([&] {
        const auto* content = UIPopupOffer::Instance()->Content();
        contentBeforePopup = content != nullptr && content->IsVisible();
    });
    Tap(button->gameObject());
    h.Step(60);
    UIPopupOffer::Instance()->ActionShowStart.Unsubscribe(watch);
    EXPECT_TRUE(UIPopupOffer::Instance()->IsVisible());
    EXPECT_TRUE(UIPopupOffer::Instance()->Content()->IsVisible()) << "the fresh content shows too";
    EXPECT_FALSE(contentBeforePopup) << "the content shows after its popup";
    EXPECT_EQ(lineAmounts(), expected);
    EXPECT_FALSE(firstContent) << "the last offer's content was destroyed";
    // An offer without an end: no time on its button.
    const float duration = offer->Duration();
    offer->SetDuration(0.f);
    button->UpdateTime();
    EXPECT_FALSE(button->timeContainer->activeSelf());
    offer->SetDuration(duration);
}

TEST_F(TimedOffers, ABoughtOfferEndsAtOnceInsteadOfStayingActive) {
    At(12, 10);
    ASSERT_EQ(starts.size(), 1u);
    TapPath(UIPopupOffer::Instance(), "Container/Panel/ButtonClose");
    h.Step(60);
    DB_ShopPurchasedItems* bought = DB_ShopPurchasedItems::NewEntity();
    bought->SetItem(offer->Item());
    bought->SetPurchasedAmount(1);
    h.StepSeconds(2.f);
    EXPECT_FALSE(offer->IsActive());
    EXPECT_EQ(ends.size(), 1u);
}

// An offer that runs out while its popup stands open is not sold by a later press: the popup
// closes and the item stays unbought.
TEST_F(TimedOffers, APressAfterTheOfferEndedWithThePopupOpenSellsNothing) {
    using Vexa::Game::Components::Shop::ShopManager;
    At(12, 10);
    ASSERT_TRUE(UIPopupOffer::Instance()->IsVisible());
    h.Step(60);
    At(12, 41);
    ASSERT_TRUE(UIPopupOffer::Instance()->IsVisible()) << "the popup stands open past the end";
    bool bought = false;
    const auto watch = ShopManager::ActionShopItemPurchased().SubscribeScoped([&](DB_ShopItem* item) {
        if (item == offer->Item()) bought = true;
    });
    TapPath(UIPopupOffer::Instance(), "Container/Panel/ButtonPurchase");
    h.StepSeconds(4.f);
    EXPECT_FALSE(bought) << "an ended offer is not sold";
    EXPECT_FALSE(UIPopupOffer::Instance()->IsVisible());
}

// Every shipped timed offer, bought from its popup, closes the popup in the frame of the grant,
// without its fade, and the grant's currencies fly from the offer's icon where its content has
// one (from the popup where it has none).
TEST_F(TimedOffers, BuyingFromThePopupClosesItAtOnceAndTheGrantFliesFromTheOffersIcon) {
    using Vexa::Game::Components::Shop::ShopManager;
    UIPopupOffer* popup = UIPopupOffer::Instance();
    int withIcon = 0;
    for (int i = 0; i < DB_ShopOffer::CountEntities(); ++i) {
        DB_ShopOffer::ForEachEntity([](DB_ShopOffer* o) { o->SetIsEnabled(false); });
        DB_ShopOffer* timed = DB_ShopOffer::GetEntity(i);
        SCOPED_TRACE(timed->name());
        timed->SetIsEnabled(true);
        timed->SetIsActive(false);
        timed->SetLastStartTime(engine::DateTime::MinValue);
        timed->SetStartMinute(10);
        timed->SetDuration(30);
        timed->SetShowPopup(true);
        timed->SetTriggerLevel(100);
        DB_PlayerProgress::E_Default()->SetLastSessionStartTime(engine::DateTime::Now());
        engine::Clock::Advance(engine::TimeSpan::FromMinutes(10));
        h.StepSeconds(3.f);
        ASSERT_TRUE(popup->IsVisible());
        h.Step(60);
        ASSERT_NE(popup->Content(), nullptr);
        engine::GameObject* from = popup->gameObject();
        if (const auto& icon = popup->Content()->imgOfferIcon) {
            from = icon->gameObject();
            ++withIcon;
        }
        int boughtAt = -1, closedAt = -1;
        std::vector<engine::GameObject*> senders;
        const auto bought = ShopManager::ActionShopItemPurchased().SubscribeScoped([&](DB_ShopItem* item) {
            if (item == timed->Item()) boughtAt = engine::Time::frameCount();
        });
        const auto closed = popup->ActionHideComplete.SubscribeScoped([&] { closedAt = engine::Time::frameCount(); });
        const auto added = Vexa::Game::Managers::WalletManager::Instance()->ActionBalanceAdd.SubscribeScoped(
            [&](DB_CurrencyBalance*, engine::GameObject* sender, int, bool) { senders.push_back(sender); });
        TapPath(popup, "Container/Panel/ButtonPurchase");
        h.StepSeconds(4.f);
        ASSERT_NE(boughtAt, -1) << "the offer's item was bought";
        EXPECT_FALSE(popup->IsVisible());
        EXPECT_EQ(closedAt, boughtAt) << "the popup closes with the grant, not after a fade";
        ASSERT_FALSE(senders.empty()) << "the offer pays currencies";
        for (engine::GameObject* sender : senders) EXPECT_EQ(sender, from);
    }
    EXPECT_GE(withIcon, 1) << "some shipped offer's content shows its icon";
}

// Every shipped timed offer in its shipped cycle, the player staying on the main page for hours:
// the buttons of the offers running at a time stand side by side from the row's first place,
// also after one offer has ended and another has started while others run.
class TimedOfferButtons : public ShopFixture {
protected:
    TimedOfferButtons() {
        engine::Clock::Set(engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Local));
        Boot();
        DB_ShopOffer::ForEachEntity([](DB_ShopOffer* o) {
            o->SetIsEnabled(true);
            o->SetIsActive(false);
            o->SetLastStartTime(engine::DateTime::MinValue);
        });
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
        DB_PlayerProgress::E_Default()->SetLastSessionStartTime(
            engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Local));
        EventManager::StartListening(DB_EventBus::E_OnShopOfferEnd(), endListener);
    }
    ~TimedOfferButtons() override {
        if (EventManager::HasInstance()) EventManager::StopListening(DB_EventBus::E_OnShopOfferEnd(), endListener);
    }
    int ends = 0;
    Vexa::Core::EventListener endListener{[this](const Vexa::Core::EventPayload*) { ++ends; }};
};

TEST_F(TimedOfferButtons, RunningOffersButtonsStandSideBySideWithoutGaps) {
    ASSERT_GE(DB_ShopOffer::CountEntities(), 2) << "a row needs two offers";
    auto* buttons = engine::SceneManager::FindFirstObjectByType<UIOfferButtonController>();
    ASSERT_NE(buttons, nullptr);
    const auto x = [](const UIButtonOffer* b) {
        return dynamic_cast<engine::RectTransform*>(b->transform())->anchoredPosition().x;
    };
    std::optional<float> firstPlace;
    std::size_t mostAtOnce = 0;
    for (int minute = 0; minute <= 240; minute += 5) {
        const engine::DateTime target =
            engine::DateTime(2026, 3, 2, 12, 0, 0, engine::DateTimeKind::Local).AddMinutes(minute);
        engine::Clock::Advance(target - engine::DateTime::Now());
        h.StepSeconds(3.f);
        while (UIPopupOffer::Instance()->IsVisible()) {
            TapPath(UIPopupOffer::Instance(), "Container/Panel/ButtonClose");
            h.StepSeconds(3.f);
        }
        std::vector<const UIButtonOffer*> shown;
        for (const auto& ref : buttons->OfferButtons())
            if (ref) shown.push_back(ref.get());
        SCOPED_TRACE("minute " + std::to_string(minute) + ", " + std::to_string(shown.size()) + " buttons");
        if (!shown.empty()) {
            if (!firstPlace) firstPlace = x(shown[0]);
            EXPECT_FLOAT_EQ(x(shown[0]), *firstPlace) << "the row starts at its first place";
        }
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(x(shown[i]), x(shown[i - 1]) + 1.f) << "button " << i << " beside the one before";
        mostAtOnce = std::max(mostAtOnce, shown.size());
    }
    EXPECT_GE(mostAtOnce, 2u) << "offers ran side by side";
    EXPECT_GT(ends, 0) << "an offer ended and came back while another ran";
}

}  // namespace
}  // namespace shoptest
