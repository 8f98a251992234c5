// What a player reads in the fixed-offer popups opened from their hub buttons on the stages page:
// the pet's days, currencies and time left, the VIP rewards and durations, the 1+1 slots.
#include <string>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/world/DB_Tutorial.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "data/skills/DB_PetSettings.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopItemDisplayHelper.h"
#include "game/testing/ShopFixture.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "game/boot/DebugOptions.h"
#include "platform/sdk/DebugPanel.h"

namespace shoptest {
namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::Shop::ShopItemDisplayHelper;
using Vexa::Game::Managers::OfferPopup::OfferPopupManager;
namespace Offers = Vexa::Game::UI::Popups::Offers;

// Starts each test from a booted game with tutorials completed, the offers unlocked and none of
// the five fixed-offer popups left open, so that a test can open its popup from the hub button as
// a player would.
class OfferPopupContent : public ShopFixture {
protected:
    OfferPopupContent() {
        Boot();
        DB_Tutorial::ForEachEntity([](DB_Tutorial* t) { t->SetisCompleted(true); });
        // Set before the level load below, because the hub buttons take up the flag on that event.
        OfferPopupManager::SetForceUnlockAllOffers(true);
        EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
        h.Step(30);
        // A popup the schedule put up on that load is closed first.
        using Vexa::UI::Core::Components::Element::UIElement;
        // The list type is spelled out because the five popups are different classes and have to
        // be converted to their common base.
        for (UIElement* element :
             std::initializer_list<UIElement*>{Offers::UIPopUpNoAds::Instance(), Offers::UIPopUpOnePlusOne::Instance(),
                                               Offers::UIPopUpPetOffer::Instance(), Offers::UIPopUpVIPOffer::Instance(),
                                               Offers::UIPopUpEraOffer::Instance()})
            if (element->IsVisible()) {
                // Frames are stepped after each hide, so the popup is given time to go before the
                // next one is looked at.
                element->Hide(false);
                h.Step(30);
            }
    }
    // The flag is static and would otherwise outlive the fixture and leave the offers unlocked for
    // later tests in the same process.
    ~OfferPopupContent() override { OfferPopupManager::SetForceUnlockAllOffers(false); }

    void OpenFromHub(const char* button) {
        engine::Transform* found = UIScreenMain::Instance()->transform()->Find(
            std::string("Container/Pagination/UIPageStages/Container/") + button);
        // A failed ASSERT leaves this helper only, not the test that called it. The tests
        // therefore check for themselves that the popup is visible.
        ASSERT_NE(found, nullptr) << button;
        Tap(found->gameObject());
        h.Step(30);
    }
    // Problems come back as marker text instead of a failure, so a mismatch shows what was found,
    // and a test can expect "<hidden>" on purpose. A text under an inactive parent counts as
    // hidden too.
    static std::string Read(engine::Component* popup, const std::string& path) {
        engine::Transform* found = popup->transform()->Find("Container/Panel/" + path);
        if (found == nullptr) return "<missing " + path + ">";
        if (!found->gameObject()->activeInHierarchy()) return "<hidden>";
        auto* text = found->GetComponent<engine::Text>();
        return text != nullptr ? text->text() : "<no text>";
    }
    // False also when the path does not exist, so an expected false says nothing about the slot
    // being there.
    static bool IconShown(engine::Component* popup, const std::string& slot) {
        engine::Transform* found = popup->transform()->Find("Container/Panel/" + slot + "/Icon");
        auto* image = found != nullptr ? found->GetComponent<engine::Image>() : nullptr;
        return image != nullptr && image->enabled() && image->sprite() != nullptr;
    }
};

TEST_F(OfferPopupContent, ThePetOfferShowsItsDaysAndCurrenciesAndItsTimeLeftOnceBought) {
    auto* popup = Offers::UIPopUpPetOffer::Instance();
    OpenFromHub("ButtonPetOffer");
    ASSERT_TRUE(popup->IsVisible()) << "the pet hub button opens the pet popup";
    EXPECT_EQ(Read(popup, "Duration"), "Duration: 5 Days");
    // The bundle's pet line is not a currency: cash and gems fill two slots, the third is empty.
    EXPECT_EQ(Read(popup, "Slot1/Amount"), "10000");
    EXPECT_EQ(Read(popup, "Slot2/Amount"), "100");
    // An empty string, unlike a marker, shows that the third slot's text exists and is active but
    // has nothing in it.
    EXPECT_EQ(Read(popup, "Slot3/Amount"), "");
    EXPECT_TRUE(IconShown(popup, "Slot1"));
    EXPECT_FALSE(IconShown(popup, "Slot3"));
    EXPECT_EQ(Read(popup, "Remaining/Text"), "<hidden>") << "no time left while the pet is not the player's";

    TapPath(popup, "Container/Panel/ButtonPurchase");
    // Gives the purchase and the closing of the popup time to finish before the result is checked.
    h.StepSeconds(4.f);
    ASSERT_FALSE(popup->IsVisible()) << "a bought offer closes its popup";
    OpenFromHub("ButtonPetOffer");
    const std::string left = Read(popup, "Remaining/Text");
    // A search limited to position 0 tests for a prefix. The seconds are left out because they
    // depend on the frames stepped: 5 days less a few seconds reads 4d 23h 59m.
    EXPECT_EQ(left.rfind("Remaining Time:4d 23h 59m ", 0), 0u) << left;
}

TEST_F(OfferPopupContent, TheVipOfferShowsItsRewardsBothDurationsAndTheirStorePrices) {
    auto* popup = Offers::UIPopUpVIPOffer::Instance();
    OpenFromHub("ButtonVIPOffer");
    ASSERT_TRUE(popup->IsVisible());
    struct Case {
        const char* path;
        std::string shown;
    };
    // EXPECT keeps the loop going, so one run reports each wrong text together with its path.
    for (const Case& c :
         {Case{"Title", "VIP Offer"}, Case{"MoveSpeed/Value", "x1.3"}, Case{"FireRate/Value", "x1.5"},
          Case{"Gold/Value", "200 GOLD"}, Case{"BonusWeapons/Value", "+2"}, Case{"DurationShort", "Duration: 3 Days"},
          Case{"DurationLong", "Duration: 7 Days"}, Case{"Remaining/Text", "<hidden>"}})
        EXPECT_EQ(Read(popup, c.path), c.shown) << c.path;
    // The expected price comes from the same helper for the item of that name, which ties each
    // button to its own item: the short duration to the first, the long one to the second.
    EXPECT_EQ(Read(popup, "ButtonPurchase/Price"), ShopItemDisplayHelper::StorePriceText(Item("VIP 3 Days")));
    EXPECT_EQ(Read(popup, "ButtonPurchaseLong/Price"), ShopItemDisplayHelper::StorePriceText(Item("VIP 7 Days")));
    EXPECT_EQ(Read(popup, "ButtonPurchaseLong/Price").front(), '$') << "the store's price, not the table's";

    TapPath(popup, "Container/Panel/ButtonPurchaseLong");
    h.StepSeconds(4.f);
    ASSERT_FALSE(popup->IsVisible()) << "buying the long item closes the popup";
    OpenFromHub("ButtonVIPOffer");
    const std::string left = Read(popup, "Remaining/Text");
    // The long item was bought, so 7 days less a few seconds are left; the short one would read 2d
    // 23h 59m.
    EXPECT_EQ(left.rfind("Remaining Time:6d 23h 59m ", 0), 0u) << left;
}

// Once bought, the pet's and the VIP's time left reads what is left at every frame: as the clock
// runs, after a jump of the clock, and after someone else wrote into the text.
struct TimeLeftCase {
    // The hub button that opens the popup, then the button inside its panel that buys the offer.
    const char* hub;
    const char* buy;
    // Functions, not pointers to the objects: the table is built before the fixture boots the
    // game, so popup, text and time left can only be looked up while the test runs.
    Vexa::UI::Core::Components::Element::UIElement* (*popup)();
    engine::Text* (*text)();
    engine::TimeSpan (*left)();
};

const TimeLeftCase kTimeLeftCases[] = {
    {"ButtonPetOffer", "ButtonPurchase",
     []() -> Vexa::UI::Core::Components::Element::UIElement* { return Offers::UIPopUpPetOffer::Instance(); },
     [] { return Offers::UIPopUpPetOffer::Instance()->remainingText.get(); },
     [] {
         DB_PetSettings* pet = Vexa::Game::Managers::PetManager::GetActivePet();
         // The time left is worked out from the pet's end time, independently of the popup, and is
         // a zero span without an active pet.
         return pet != nullptr ? pet->PetActiveEndTime() - engine::DateTime::Now() : engine::TimeSpan();
     }},
    {"ButtonVIPOffer", "ButtonPurchaseLong",
     []() -> Vexa::UI::Core::Components::Element::UIElement* { return Offers::UIPopUpVIPOffer::Instance(); },
     [] { return Offers::UIPopUpVIPOffer::Instance()->remainingText.get(); },
     [] { return Vexa::Game::Managers::VIPOfferManager::Instance()->RemainingTime(); }},
};

class OfferTimeLeft : public OfferPopupContent, public ::testing::WithParamInterface<TimeLeftCase> {};

// Buys the offer, reopens its popup and compares the text with the time left after single frames,
// through the three disturbances named above the case type.
TEST_P(OfferTimeLeft, FollowsTheClockAtEveryFrame) {
    const TimeLeftCase& c = GetParam();
    auto* popup = c.popup();
    OpenFromHub(c.hub);
    TapPath(popup, std::string("Container/Panel/") + c.buy);
    h.StepSeconds(4.f);
    ASSERT_FALSE(popup->IsVisible());
    OpenFromHub(c.hub);
    ASSERT_TRUE(popup->IsVisible());
    engine::Text* text = c.text();
    ASSERT_NE(text, nullptr);
    // The ASSERT ends the lambda at the first wrong frame, but not the test, so the later stages
    // still run. The expected text is built right after the step, from the same moment the popup
    // has just shown.
    const auto followsForFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            ASSERT_EQ(text->text(), Offers::RemainingTimeText(c.left())) << "frame " << i;
        }
    };
    followsForFrames(150);
    // A text counted down frame by frame would now be 90 minutes behind; one worked out from the
    // end time is right on the next frame.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
    followsForFrames(2);
    // The popup has to write its text again within one frame. One that compared only with the
    // value it last wrote could leave "other" standing.
    text->SetText("other");
    followsForFrames(1);
}

INSTANTIATE_TEST_SUITE_P(PetAndVip, OfferTimeLeft, ::testing::ValuesIn(kTimeLeftCases),
                         [](const ::testing::TestParamInfo<TimeLeftCase>& param) {
                             // Drops the six letters of "Button", so the cases are called PetOffer
                             // and VIPOffer. GoogleTest needs these names to be unique and free of
                             // spaces and punctuation.
                             return std::string(param.param.hub).substr(6);
                         });

TEST_F(OfferPopupContent, TheOnePlusOneOfferShowsItsFourBundleLines) {
    auto* popup = Offers::UIPopUpOnePlusOne::Instance();
    OpenFromHub("ButtonOnePlusOne");
    ASSERT_TRUE(popup->IsVisible());
    // In slot order: index 0 belongs to Slot1, index 3 to Slot4.
    const char* amounts[] = {"200", "20", "10000", "2"};
    for (int i = 0; i < 4; ++i) {
        const std::string slot = "Slot" + std::to_string(i + 1);
        EXPECT_EQ(Read(popup, slot + "/Amount"), amounts[i]) << slot;
        EXPECT_TRUE(IconShown(popup, slot)) << slot;
    }
}

// The debug panel's offer options: the flag they set shows, the hub buttons follow it on the next
// level load, and each says what it did.
TEST_F(OfferPopupContent, TheOfferPopupDebugOptionsUnlockAndRestoreTheHubButtons) {
    engine::Transform* pet =
        UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonPetOffer");
    auto* button = pet->GetComponent<Vexa::UI::Core::Components::Element::UIElement>();
    if (!Vexa::Game::DebugOptions::Current()) Vexa::Game::DebugOptions::Register();  // as vexa play does
    std::string message;
    // The fixture has forced the offers unlocked, so the schedule is restored first; otherwise the
    // button would be visible already and the unlock below would prove nothing.
    ASSERT_TRUE(sdk::DebugPanel::Run("Restore Offer Popup Schedule", &message)) << message;
    EXPECT_TRUE(log.HasLine("[DebugOptions] Offer popup / Funds / GameSpeed unlock schedule restored."));
    // Run here for its message, which reports the flag's current value; the same option reads true
    // after the unlock.
    ASSERT_TRUE(sdk::DebugPanel::Run("Force Unlock Active", &message));
    EXPECT_EQ(message, "Force Unlock Active = false");
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
    h.Step(30);
    EXPECT_FALSE(button->IsVisible()) << "the pet offer is not due on the first level";

    ASSERT_TRUE(sdk::DebugPanel::Run("Unlock All Offer Popups", &message)) << message;
    EXPECT_TRUE(log.HasLine(
        "[DebugOptions] All offer popups + Funds/GameSpeed buttons force-unlocked. Popups show on next level load."));
    ASSERT_TRUE(sdk::DebugPanel::Run("Force Unlock Active", &message));
    EXPECT_EQ(message, "Force Unlock Active = true");
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(), nullptr);
    h.Step(30);
    EXPECT_TRUE(button->IsVisible());
}

// Needs no booted game, since the helper works on the string alone. A point or comma followed by
// two digits marks decimals, while one followed by three digits only groups thousands: "1,000" has
// 0 and "$1,000.50" has 2. Text without a number falls back to 2.
TEST(StorePriceDecimals, FollowTheStoresOwnPriceString) {
    struct Case {
        const char* price;
        int decimals;
    };
    for (const Case& c : {Case{"$4.99", 2}, Case{"€4,99", 2}, Case{"¥500", 0}, Case{"1,000", 0}, Case{"$1,000.50", 2},
                          Case{"", 2}, Case{"free", 2}})
        EXPECT_EQ(ShopItemDisplayHelper::PriceDecimals(c.price), c.decimals) << c.price;
}

}  // namespace
}  // namespace shoptest
