// The shop's rules on the shipped rows: the cycle of a limited item, the refill countdown's
// text, the special offer's window and the entitlements that survive a reset of the log.
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/shop/DB_ShopItemPrefab.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopCategoryPrefab.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_ShopOfferPopupBundleItemPrefab.h"
#include "data/shop/DB_ShopOfferPopupPrefab.h"
#include "game/testing/RowChecks.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Instantiate.h"
#include "platform/tabledb/Fields.h"
#include "platform/engine/TimeSpan.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/SpecialOfferRules.h"
#include "game/testing/ShopFixture.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "shop/ui/SpecialOfferButton.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIPopUpSpecialOffer.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPageShop.h"

namespace shoptest {
namespace {

using Vexa::Game::Components::Shop::ShopPurchasedItemsLookup;
using Vexa::Game::Components::Shop::ShopPurchasePhaseHelper;
using Vexa::Game::Components::Shop::SpecialOffer::SpecialOfferRules;
using Vexa::Game::Components::Shop::SpecialOffer::UI::UIPopUpSpecialOffer;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBase;

// Boots the game through the shared fixture but leaves the shop page closed, so each test decides
// what is opened. The tests write table rows directly, move the simulated clock, step frames and
// then read either the rule helpers or the widgets. The order matters for the interface tests:
// rows are changed first, the level-load event is raised next, and frames are stepped last,
// because the widgets pick up a change while frames run, not when a row is written.
class ShopRules : public ShopFixture {
protected:
    ShopRules() { Boot(); }
    // Puts an item's purchase count at an exact value by writing its log row, without going
    // through a purchase. The count replaces the old one: a call with 2 and then one with 3 leaves
    // 3, not 5.
    static void Log(DB_ShopItem* item, int count) {
        DB_ShopPurchasedItems* row =
            DB_ShopPurchasedItems::FindEntity([item](DB_ShopPurchasedItems* r) { return r->Item() == item; });
        // Reusing the row keeps one log row per item, so a loop that sets the count several times
        // does not leave older rows for a lookup to find.
        if (row == nullptr) {
            row = DB_ShopPurchasedItems::NewEntity();
            row->SetItem(item);
        }
        row->SetPurchasedAmount(count);
        // The purchase counts as made just now, so the refill time starts from here. A test that
        // needs an elapsed cycle has to overwrite this time afterwards, as the refill test below
        // does.
        row->SetPurchasedTime(engine::DateTime::Now());
    }
    // Opens the special offer from its hub button, 100 Diamonds in the wallet.
    UIPopUpSpecialOffer* OpenSpecialOfferWith100Diamonds() {
        using Vexa::Game::Components::Shop::SpecialOffer::UI::SpecialOfferButton;
        // A fresh player is below the offer's level, so the hub button would stay hidden. The
        // level is lowered before the event that follows, since the button is shown on a level
        // load.
        DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* row) {
            if (row->PopupType() == eOfferPopupType::SpecialOffer) row->SetTriggerLevel(0);
        });
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(20);
        SetBalance(DB_Currency::E_Diamond(), 100);
        Tap(engine::SceneManager::FindFirstObjectByType<SpecialOfferButton>(true)->gameObject());
        // The frames let the popup open and fill its rows. Nothing is checked here, so callers
        // assert that the popup is visible before they use it.
        h.Step(30);
        return UIPopUpSpecialOffer::Instance();
    }
};

TEST_F(ShopRules, TheCycleOfTwoFreeAndThreePaidPurchases) {
    DB_ShopItem* sampler = Item("Gold Sampler");
    struct Case {
        int bought;
        bool free, blocked, badge;
        int paidLeft;
    };
    // With two free and three paid purchases, the paid ones left are 3 - (bought - 2) once the
    // free ones are gone: 3 bought leaves 2, and 5 bought leaves 0 and blocks the item. Up to 2
    // bought the figure stays at 3. The badge appears at 2, the moment the free phase ends.
    const std::vector<Case> cases = {{0, true, false, false, 3}, {1, true, false, false, 3}, {2, false, false, true, 3},
                                     {3, false, false, true, 2}, {4, false, false, true, 1}, {5, false, true, true, 0}};
    for (const Case& c : cases) {
        Log(sampler, c.bought);
        EXPECT_EQ(ShopPurchasePhaseHelper::IsInFreePurchasePhase(sampler), c.free) << c.bought;
        EXPECT_EQ(ShopPurchasePhaseHelper::IsBlockedByActivePurchaseLimit(sampler), c.blocked) << c.bought;
        EXPECT_EQ(ShopPurchasePhaseHelper::ShouldShowPurchaseLimitContainer(sampler), c.badge) << c.bought;
        EXPECT_EQ(ShopPurchasePhaseHelper::GetPaidPurchasesRemainingForUI(sampler), c.paidLeft) << c.bought;
    }
    // A store item counts its free purchases into the capacity but never has a free phase.
    DB_ShopItem* store = Item("No Ads");
    // The capacity of 3 expected below is these two free purchases plus one paid one.
    store->SetFreePurchaseLimit(2);
    EXPECT_FALSE(ShopPurchasePhaseHelper::IsInFreePurchasePhase(store));
    EXPECT_EQ(ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(store), 3);
}

TEST_F(ShopRules, ARefillCountdownKeepsItsDays) {
    struct Case {
        double hours;
        std::string text;
    };
    // Hours are not folded into days: 49 hours and a sixtieth is 49H 1M 0S, where a formatter that
    // reads just the hour part would show 1H. The odd minute also checks that a fraction of an
    // hour is not lost in rounding.
    for (const Case& c : std::vector<Case>{{30.0, "30H 0M 0S"}, {6.5, "6H 30M 0S"}, {49.0 + 1.0 / 60, "49H 1M 0S"}})
        EXPECT_EQ(UIButtonShopItemBase::FormatRefillTime(engine::TimeSpan::FromHours(c.hours)), c.text);
}

TEST_F(ShopRules, TheSpecialOfferRunsItsWindowThenItsCooldown) {
    DB_SpecialOfferSettings* settings = DB_SpecialOfferSettings::E_Default();
    ASSERT_NE(settings, nullptr);
    // The settings are fixed here so that the figures below do not depend on the table's own
    // values. With both end times at the minimum, neither a window nor a cooldown is running.
    settings->SetEnabled(true);
    settings->SetOfferDurationHours(24);
    settings->SetCooldownHour(12);
    settings->SetOfferEndTime(engine::DateTime::MinValue);
    settings->SetCooldownEndTime(engine::DateTime::MinValue);
    ASSERT_TRUE(SpecialOfferRules::IsOfferButtonAllowed(settings));
    SpecialOfferRules::BeginOfferWindowOnFirstOpen(settings);
    // 24 hours are 86,400 seconds; the tolerance of 2 covers the time that passes between starting
    // the window and reading it.
    EXPECT_NEAR(SpecialOfferRules::CountdownRemainingSeconds(settings), 24 * 3600, 2);
    // This lands 1.5 hours past the window's end. The button is refused already, although no
    // cooldown has been written yet.
    engine::Clock::Advance(engine::TimeSpan::FromHours(25.5));
    EXPECT_FALSE(SpecialOfferRules::IsOfferButtonAllowed(settings)) << "an expired window waits for a refresh";
    SpecialOfferRules::RefreshLifecycle(settings);
    // The full 43,200 seconds remain. Had the cooldown been counted from the window's end, 1.5
    // hours of it would be gone and 10.5 hours would be left.
    EXPECT_NEAR(SpecialOfferRules::CooldownRemainingSeconds(settings), 12 * 3600, 2)
        << "the cooldown runs from the refresh";
    EXPECT_FALSE(SpecialOfferRules::IsOfferButtonAllowed(settings));
    engine::Clock::Advance(engine::TimeSpan::FromHours(12.1));
    // The refresh moves the offer out of its finished cooldown before the button is asked about
    // again, the same order as after the window ran out.
    SpecialOfferRules::RefreshLifecycle(settings);
    EXPECT_TRUE(SpecialOfferRules::IsOfferButtonAllowed(settings));

    // 3909 seconds are 1 hour, 5 minutes and 9 seconds, with minutes and seconds padded to two
    // digits. Below an hour the hour part is dropped, as in 59:03, and 26 hours stay 26 instead of
    // rolling over into a day.
    for (const auto& [seconds, text] :
         std::vector<std::pair<float, std::string>>{{3909.f, "1:05:09"}, {3543.f, "59:03"}, {26 * 3600.f, "26:00:00"}})
        EXPECT_EQ(UIPopUpSpecialOffer::FormatCountdown(seconds), text);
}

// The stages page's special offer button: hidden until its offer row's level, then a press opens
// the offer and starts its window; in the cooldown it is dimmed, refuses presses and counts down.
TEST_F(ShopRules, TheSpecialOfferButtonShowsFromItsLevelOpensTheWindowAndCountsTheCooldown) {
    using Vexa::Game::Components::Shop::SpecialOffer::UI::SpecialOfferButton;
    auto* hub = engine::SceneManager::FindFirstObjectByType<SpecialOfferButton>(true);
    ASSERT_NE(hub, nullptr);
    // Visibility and interactability are read from the button component on the same object, while
    // the overlay and the cooldown display belong to the offer button itself.
    auto* button = hub->GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
    DB_SpecialOfferSettings* settings = DB_SpecialOfferSettings::E_Default();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(button->IsVisible()) << "a fresh player is below the offer's level";

    // Its offer row opens from the player's level; a level load shows the button.
    DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* row) {
        if (row->PopupType() == eOfferPopupType::SpecialOffer) row->SetTriggerLevel(0);
    });
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(20);
    ASSERT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FALSE(hub->disabledOverlay->activeSelf());
    EXPECT_FALSE(hub->cooldownContainer->activeSelf());

    Tap(hub->gameObject());
    h.Step(30);
    ASSERT_TRUE(UIPopUpSpecialOffer::Instance()->IsVisible());
    // The window began when the popup opened, some frames before this line, hence the tolerance of
    // 5 seconds.
    EXPECT_NEAR(SpecialOfferRules::CountdownRemainingSeconds(settings), settings->OfferDurationHours() * 3600.f, 5.f)
        << "the first opening starts the window";
    // The popup has to be closed here, or the check further down that a press in the cooldown
    // opens nothing would find it still visible.
    TapPath(UIPopUpSpecialOffer::Instance(), "Container/Panel/ButtonClose");
    h.Step(60);

    // The window runs out: the next refresh starts the cooldown, shown on the button.
    engine::Clock::Advance(engine::TimeSpan::FromHours(settings->OfferDurationHours() + 0.5));
    // 20 frames are more than the button's 16-frame refresh, so one refresh falls within them. The
    // test does not call the lifecycle refresh itself: the button has to start the cooldown.
    h.Step(20);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(hub->disabledOverlay->activeSelf());
    ASSERT_TRUE(hub->cooldownContainer->activeSelf());
    const float left = SpecialOfferRules::CooldownRemainingSeconds(settings);  // written up to 16 frames ago
    // The text may have been written just before the remaining time was read, when a second more
    // was left. With 3909 seconds left now, both 1:05:09 and 1:05:10 are accepted.
    EXPECT_TRUE(hub->txtCooldown->text() == UIPopUpSpecialOffer::FormatCountdown(left) ||
                hub->txtCooldown->text() == UIPopUpSpecialOffer::FormatCountdown(left + 1.f))
        << hub->txtCooldown->text();
    Tap(hub->gameObject());
    h.Step(30);
    EXPECT_FALSE(UIPopUpSpecialOffer::Instance()->IsVisible()) << "no opening in the cooldown";

    // The cooldown over, the button is pressable again and shows no time.
    engine::Clock::Advance(engine::TimeSpan::FromHours(settings->CooldownHour() + 0.1));
    h.Step(20);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FALSE(hub->cooldownContainer->activeSelf());
    // The text itself has to be emptied, not just hidden along with its container.
    EXPECT_EQ(hub->txtCooldown->text(), "");
}

// The special offer's two countdowns, the popup's window and the button's cooldown, follow the
// time at their refresh after a jump of the clock and after someone else wrote into them.
TEST_F(ShopRules, TheSpecialOffersCountdownsFollowTheClockAndTheirOwnText) {
    using Vexa::Game::Components::Shop::SpecialOffer::UI::SpecialOfferButton;
    auto* hub = engine::SceneManager::FindFirstObjectByType<SpecialOfferButton>(true);
    ASSERT_NE(hub, nullptr);
    DB_SpecialOfferSettings* settings = DB_SpecialOfferSettings::E_Default();
    ASSERT_NE(settings, nullptr);
    DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* row) {
        if (row->PopupType() == eOfferPopupType::SpecialOffer) row->SetTriggerLevel(0);
    });
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(20);
    Tap(hub->gameObject());
    h.Step(30);
    UIPopUpSpecialOffer* popup = UIPopUpSpecialOffer::Instance();
    ASSERT_TRUE(popup->IsVisible());
    // Each text is made at its refresh (every 32 and 16 frames): it reads the time of then.
    const auto follows = [&](engine::Text* text, const std::function<float()>& left, int every) {
        // Stepping a whole refresh interval brings in one refresh wherever the counter stood at
        // the start, so the text read below is at most one interval old.
        for (int i = 0; i < every; ++i) h.Step();
        // The time left is read after the steps, so the text can lag behind it but not run ahead;
        // that is why the second accepted text is one second higher, not lower.
        const float now = left();
        EXPECT_TRUE(text->text() == UIPopUpSpecialOffer::FormatCountdown(now) ||
                    text->text() == UIPopUpSpecialOffer::FormatCountdown(now + 1.f))
            << text->text() << " for " << now;
    };
    engine::Text* window = popup->offerEndTimeText.get();
    ASSERT_NE(window, nullptr);
    // The time left is passed as a function, since it has to be worked out anew after each jump of
    // the clock.
    const auto windowLeft = [settings] { return SpecialOfferRules::CountdownRemainingSeconds(settings); };
    follows(window, windowLeft, 32);
    // A countdown that subtracted frame time from its own stored value would miss these 90 minutes
    // and fail the next check.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
    follows(window, windowLeft, 32);
    // Less than a second may pass before the next refresh, so the time to show can be the same as
    // before. A display that skipped writing an unchanged time would leave the foreign text
    // standing.
    window->SetText("other");
    follows(window, windowLeft, 32);
    TapPath(popup, "Container/Panel/ButtonClose");
    h.Step(60);

    // The 90 minutes already used shorten the window, so this jump ends well past it and the
    // button's next refresh starts the cooldown.
    engine::Clock::Advance(engine::TimeSpan::FromHours(settings->OfferDurationHours() + 0.5));
    engine::Text* cooldown = hub->txtCooldown.get();
    const auto cooldownLeft = [settings] { return SpecialOfferRules::CooldownRemainingSeconds(settings); };
    follows(cooldown, cooldownLeft, 16);
    ASSERT_TRUE(hub->cooldownContainer->activeSelf());
    // The cooldown must be longer than this jump, because the button's text is empty once the
    // cooldown is over and would match no countdown.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
    follows(cooldown, cooldownLeft, 16);
    cooldown->SetText("other");
    follows(cooldown, cooldownLeft, 16);
}

// The special offer lists its queue, one row an item with its rewards and price; only the head is
// unlocked and can be bought, and a bought head leaves the list for the next item.
TEST_F(ShopRules, TheSpecialOfferListsItsQueueAndOnlyItsHeadCanBeBought) {
    auto* popup = OpenSpecialOfferWith100Diamonds();
    ASSERT_TRUE(popup->IsVisible());
    // Reads one text of the popup by its path. A missing object, a hidden one and one without text
    // each give their own marker, so one table can check for absence as well as for wording. An
    // object under a hidden parent counts as hidden too, and that is tested before its text is
    // looked for.
    const auto read = [&](const std::string& path) {
        engine::Transform* found = popup->transform()->Find("Container/Panel/" + path);
        if (found == nullptr) return std::string("<missing>");
        if (!found->gameObject()->activeInHierarchy()) return std::string("<hidden>");
        auto* text = found->GetComponent<engine::Text>();
        return text ? text->text() : std::string("<no text>");
    };
    struct Case {
        std::string path, shown;
    };
    // A search from the back that may start at position 0 only is a test of the beginning. A
    // 24-hour window a few frames old reads 23:59 and some seconds, and the seconds are left open.
    EXPECT_EQ(read("EndTime").rfind("23:59:", 0), 0u) << "a day's window, begun a few frames ago: " << read("EndTime");
    // The head's price sits under Unlocked and the later rows' prices under Locked, so the paths
    // themselves check which row is for sale. The head's price of 20 is what the purchase further
    // down takes from the 100 Diamonds.
    for (const Case& c :
         {Case{"ProgressText", "0/3"}, Case{"ListScroll/Viewport/List/Row1/Container/Slot1/Amount", "6,000"},
          Case{"ListScroll/Viewport/List/Row1/Container/Slot2", "<hidden>"},
          Case{"ListScroll/Viewport/List/Row1/Container/Unlocked/Price", "20"},
          Case{"ListScroll/Viewport/List/Row1/Container/Locked", "<hidden>"},
          Case{"ListScroll/Viewport/List/Row2/Container/Slot1/Amount", "120"},
          Case{"ListScroll/Viewport/List/Row2/Container/Unlocked", "<hidden>"},
          Case{"ListScroll/Viewport/List/Row2/Container/Locked/Price", "$0.99"},
          Case{"ListScroll/Viewport/List/Row3/Container/Slot1/Amount", "3"},
          Case{"ListScroll/Viewport/List/Row3/Container/Locked/Price", "300"}, Case{"Empty", "<hidden>"}})
        EXPECT_EQ(read(c.path), c.shown) << c.path;

    // The rows scroll in a masked view, the head at its top.
    engine::ScrollRect* scroll = popup->scrollRect.get();
    ASSERT_NE(scroll, nullptr);
    // The scroll view must move this very list, or comparing the list's top with the viewport's
    // below would say nothing about the scroll position.
    ASSERT_EQ(scroll->content(), popup->listRoot.get());
    ASSERT_NE(scroll->viewport()->GetComponent<engine::RectMask2D>(), nullptr);
    const auto top = [](engine::Transform* t) {
        // The y of corner 2 serves as the top edge in world space, which makes list and viewport
        // comparable although they have different parents. The cast is unchecked, so only rect
        // transforms may be passed in.
        return static_cast<engine::RectTransform*>(t)->GetWorldCorners()[2].y;
    };
    EXPECT_NEAR(top(popup->listRoot.get()), top(scroll->viewport()), 0.5f) << "each opening starts at the head";

    // A locked row takes the press but buys nothing.
    TapPath(popup, "Container/Panel/ListScroll/Viewport/List/Row3");
    h.Step(30);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 100);
    EXPECT_EQ(read("ProgressText"), "0/3");

    TapPath(popup, "Container/Panel/ListScroll/Viewport/List/Row1");
    h.Step(30);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 80);
    // The bought head's row is gone at once, with the popup still open.
    EXPECT_EQ(popup->SpawnedRows().size(), 2u);
    EXPECT_NEAR(top(popup->listRoot.get()), top(scroll->viewport()), 0.5f) << "the list stays where it was scrolled";
    // The rows close up after the purchase. The former second row, 120 for $0.99, is now Row1 and
    // its price has moved from Locked to Unlocked. Row3 must be missing, not merely hidden.
    for (const Case& c :
         {Case{"ProgressText", "1/3"}, Case{"ListScroll/Viewport/List/Row1/Container/Slot1/Amount", "120"},
          Case{"ListScroll/Viewport/List/Row1/Container/Unlocked/Price", "$0.99"},
          Case{"ListScroll/Viewport/List/Row2/Container/Locked/Price", "300"},
          Case{"ListScroll/Viewport/List/Row3", "<missing>"}})
        EXPECT_EQ(read(c.path), c.shown) << c.path;
}

TEST_F(ShopRules, TheSpecialOffersHeadRowSellsNothingOnceItsWindowEndedWithThePopupOpen) {
    auto* popup = OpenSpecialOfferWith100Diamonds();
    ASSERT_TRUE(popup->IsVisible());
    // Half an hour past the 24-hour window, with the popup left open.
    engine::Clock::Advance(engine::TimeSpan::FromHours(24.5));
    // 70 frames span two of the popup's 32-frame refreshes, so it has had time to notice the end.
    // The 100 Diamonds would cover the head's price of 20, so an unchanged balance comes from the
    // ended window and not from a lack of currency.
    h.Step(70);
    TapPath(popup, "Container/Panel/ListScroll/Viewport/List/Row1");
    h.Step(30);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 100) << "the window ended: the head row sells nothing";
}

// A queued item whose template has no special-offer row component keeps its place unfilled and
// names the template's fault.
TEST_F(ShopRules, ASpecialOfferRowWithoutItsButtonComponentIsNamedInTheLog) {
    using Vexa::Game::Components::Shop::SpecialOffer::UI::SpecialOfferButton;
    DB_OfferPopupSettings::ForEachEntity([](DB_OfferPopupSettings* row) {
        if (row->PopupType() == eOfferPopupType::SpecialOffer) row->SetTriggerLevel(0);
    });
    DB_SpecialOfferSettings* settings = nullptr;
    // Keeps the first row met: once the pointer is set, later rows leave it as it is.
    DB_SpecialOfferSettings::ForEachEntity([&](DB_SpecialOfferSettings* row) { settings = settings ? settings : row; });
    ASSERT_NE(settings, nullptr);
    const std::vector<DB_ShopItem*> queue = SpecialOfferRules::GetOrderedQueue(settings);
    ASSERT_FALSE(queue.empty());
    DB_ShopItem* head = queue.front();
    // The head's template row is pointed at a section heading, which lacks the row component the
    // popup needs. This has to happen before the popup opens and builds its rows. The change is
    // made on the template's row, so other items that share this row are affected too.
    DB_ShopItemPrefab::_Prefab()->SetPath(head->Prefab()->RowIndex(), "Prefabs/Shop/shop_category_label");
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(20);
    Tap(engine::SceneManager::FindFirstObjectByType<SpecialOfferButton>(true)->gameObject());
    h.Step(30);
    // The faulty row must not keep the popup from opening; it is reported in the log instead.
    ASSERT_TRUE(UIPopUpSpecialOffer::Instance()->IsVisible());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Shop item prefab for '" + head->name() +
                                 "' must have UIButtonSpecialItem on the root for the special-offer popup."));
}

// What the shop builds without checking for a template: every shown section's heading, every
// timed offer's popup content and every line of a bundle such a popup shows. Item buttons too.
TEST_F(ShopRules, EveryShippedRowTheShopBuildsFromHasItsTemplate) {
    Vexa::Data::Testing::ForEveryRow<DB_Shop>([](DB_Shop* section) {
        // A section hidden from the shop gets no heading, so it may lack a template.
        if (!section->VisibleInShop()) return;
        // A failed assertion leaves just this lambda. That is enough to protect the next line,
        // which goes through the pointer checked here.
        ASSERT_NE(section->LabelPrefab(), nullptr) << section->name();
        EXPECT_NE(section->LabelPrefab()->Prefab(), nullptr) << section->name();
    });
    Vexa::Data::Testing::ForEveryRow<DB_ShopItem>([](DB_ShopItem* item) {
        ASSERT_NE(item->Prefab(), nullptr) << item->name();
        EXPECT_NE(item->Prefab()->Prefab(), nullptr) << item->name();
    });
    Vexa::Data::Testing::ForEveryRow<DB_ShopOffer>([](DB_ShopOffer* offer) {
        ASSERT_NE(offer->PopupPrefab(), nullptr) << offer->name();
        EXPECT_NE(offer->PopupPrefab()->Prefab(), nullptr) << offer->name();
        // An offer without an item, or with one that sells something other than a bundle, gives
        // null here and has no lines to check. Its popup template has been checked by then in
        // either case.
        const auto* bundle =
            offer->Item() != nullptr ? dynamic_cast<const DB_ShopBundle*>(offer->Item()->Item()) : nullptr;
        if (bundle == nullptr) return;
        for (const DB_ShopBundleItem* line : bundle->ShopBundleItem()) {
            ASSERT_NE(line->OfferPopupItemPrefab(), nullptr) << offer->name() << ": " << line->name();
            EXPECT_NE(line->OfferPopupItemPrefab()->Prefab(), nullptr) << offer->name() << ": " << line->name();
        }
    });
}

// The section layouts the shop page and the energy popup make by a section's layout type: every
// template either names is registered, or its cards would land in the panel unlaid.
TEST_F(ShopRules, EveryLayoutTemplateTheShopAndTheEnergyPopupNameIsRegistered) {
    const UIShopContentController* page = UIShopContentController::Find();
    ASSERT_NE(page, nullptr);
    auto* popup = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance();
    ASSERT_NE(popup, nullptr);
    const auto* energy = popup->gameObject()->GetComponent<Vexa::Game::UI::Screens::Shop::UIEnergyPackList>();
    ASSERT_NE(energy, nullptr);
    // Each template name is paired with a label, so a failure tells which field of which screen is
    // wrong.
    const std::pair<const char*, std::string> templates[] = {
        {"shop Grid3X", page->gridLayout3XPrefab},
        {"shop Grid2X", page->gridLayout2XPrefab},
        {"shop Offers list", page->offersListLayoutPrefab},
        {"shop Cards list", page->cardsListLayoutPrefab},
        {"shop Horizontal", page->horizontalListLayoutPrefab},
        {"energy Grid3X", energy->gridLayout3XPrefab},
        {"energy Grid2X", energy->gridLayout2XPrefab},
        {"energy list", energy->listLayoutPrefab},
    };
    for (const auto& [what, name] : templates) {
        // An unset name and a name that is not registered are checked apart, so the failure shows
        // which of the two it is.
        EXPECT_FALSE(name.empty()) << what;
        EXPECT_TRUE(engine::Prefabs::IsRegistered(name)) << what << ": " << name;
    }
}

// The refill check resets a cycle once its time has passed, and only a cycle with purchases in
// it: the ads watched towards the first purchase of a refilled cycle stay counted.
TEST_F(ShopRules, TheRefillCheckKeepsTheAdsWatchedInARefilledCycle) {
    DB_ShopItem* pack = Item("Cash Ad Pack");
    // With a price of one ad, a single watched ad would already complete the purchase, and there
    // would be no partial progress to keep or lose.
    ASSERT_GT(pack->Price(), 1);
    // Without a refill time, going back twice that time would not move the purchase into the past,
    // and no cycle could have ended.
    ASSERT_GT(pack->RePurchaseTimeLimit(), 0.f);
    const auto lastBoughtLongAgo = [pack](int count) {
        Log(pack, count);
        // Replaces the current time that the log helper has just written, so it must come after
        // that call, which also makes sure the row exists. With a refill time of 24 hours the
        // purchase would lie 48 hours back.
        ShopPurchasedItemsLookup::FindByItem(pack)->SetPurchasedTime(
            engine::DateTime::Now().AddHours(-2.0 * pack->RePurchaseTimeLimit()));
        pack->SetAmountPaid(1);
    };
    lastBoughtLongAgo(pack->PurchaseLimit());
    // The refill check runs on its own while frames pass; 2.5 seconds give it time to come round.
    h.StepSeconds(2.5f);
    EXPECT_EQ(pack->PurchasedAmount(), 0) << "the used-up cycle starts over";
    EXPECT_EQ(pack->AmountPaid(), 0);
    // The purchase time is as old as in the first round and one ad is counted again. Just the
    // count of 0 differs, so it alone must keep the check from clearing the ad.
    lastBoughtLongAgo(0);
    h.StepSeconds(2.5f);
    EXPECT_EQ(pack->AmountPaid(), 1) << "the ad watched in the new cycle still counts";
}

TEST_F(ShopRules, ResettingThePurchaseLogKeepsPaidEntitlements) {
    Log(Item("No Ads"), 1);
    Log(Item("Gold Sampler"), 5);
    // Both items have a logged purchase before the reset, so the different results below come from
    // the kind of item.
    ShopManager::Instance()->ResetItemPurchases(nullptr);
    EXPECT_EQ(Item("Gold Sampler")->PurchasedAmount(), 0);
    EXPECT_EQ(Item("No Ads")->PurchasedAmount(), 1) << "the no-ads purchase stays owned";
}

TEST_F(ShopRules, NotEnoughCurrencyCanSendThePlayerToTheShopPage) {
    auto* pagination = UIScreenMain::Instance()->paginationSystem.get();
    // Starting on another page makes the check below prove that the call moved the player.
    ASSERT_EQ(pagination->CurrentPageIndex(), 0);
    ASSERT_TRUE(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop::OpenShopPage());
    h.Step(30);
    EXPECT_NE(dynamic_cast<Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop*>(pagination->CurrentPage()),
              nullptr);
    EXPECT_TRUE(UIShopContentController::Find()->gameObject()->activeInHierarchy());
    // The test does not spawn any cards itself, so opening the page has to have filled it.
    EXPECT_FALSE(UIShopContentController::Find()->SpawnedShopItems().empty());
}

}  // namespace
}  // namespace shoptest
