// The shop page's cards as the player meets them: made from the templates the tables name, in
// table order under their category labels, a bundle's lines on its card, the rewarded-ad checker
// over an ad card, the gear chest's channel footer pressed button by button, and the
// out-of-energy screen's pack buttons.
#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "platform/canvas/DefaultUISprite.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/Text.h"
#include "shop/ui/UIGearChestInfoSection.h"
#include "shop/ui/UIPopUpGearChestInfo.h"
#include "data/events/DB_PremiumCard.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "events/blessings/BlessingsManager.h"
#include "shop/ShopActivations.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "data/shop/DB_Shop.h"
#include "game/boot/PlayerDataSo.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Text.h"
#include "platform/sdk/AdMediation.h"
#include "services/ads/AdManager.h"
#include "game/testing/ScreenBox.h"
#include "game/testing/ShopFixture.h"
#include "shop/ShopIconCache.h"
#include "shop/ui/UIButtonShopItem.h"
#include "ui/framework/UIElementKinds.h"
#include "ui/framework/UISlider.h"
#include "shop/ui/UIButtonShopItemBundle.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "shop/ui/UILabelShopCategory.h"
#include "shop/ui/UIButtonEnergyPackSimple.h"
#include "shop/ui/UIScreenOutOfEnergy.h"
#include "platform/sdk/DebugPanel.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/shop/DB_ShopStoreOrder.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TimeSpan.h"
#include "game/boot/DebugOptions.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "shop/ui/EnergyAlertDot.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/stages/UIPageShop.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/framework/widgets/UIPaginationButton.h"
#include "shop/ui/UIEnergyPackList.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "ui/framework/UIRewardedAdChecker.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/CopyCheck.h"

namespace shoptest {
namespace {

using Vexa::Core::Managers::AdManager;
using Vexa::Game::UI::UIRewardedAdChecker;
using Vexa::Game::UI::Popups::CloudSave::UIPopupCloudSavePrompt;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBase;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBundle;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemGearChest;
using Vexa::Game::UI::Screens::Shop::UILabelShopCategory;
using UIButton = Vexa::UI::Core::Components::Button::UIButton;

constexpr const char* kRewardedUnits[] = {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"};

class ShopCards : public ShopFixture {
protected:
    void Open() {
        Boot();
        OpenShopPage();
    }
    static UIButtonShopItemBase* Card(const char* item) {
        engine::GameObject* object = UIShopContentController::Find()->GetShopItemGameObject(item);
        return object != nullptr ? object->GetComponent<UIButtonShopItemBase>() : nullptr;
    }
    static bool Interactable(const UIButtonShopItemBase* card) { return card->button->IsInteractable(); }
    // The Rare Chest unlocked, with no ads, no keys and the diamonds given.
    DB_GearChest* UnlockRareChest(long long diamonds) {
        Item("Rare Chest")->SetUnlockLevel(nullptr);
        DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
        chest->SetRewardedAdDailyLimit(0);
        SetBalance(DB_Currency::E_RareKey(), 0);
        SetBalance(DB_Currency::E_Diamond(), diamonds);
        return chest;
    }
    // Opens the shop with the chest unlocked and taps its card's info button.
    void OpenChestInfo(const char* chest) {
        Open();
        Item(chest)->SetUnlockLevel(nullptr);
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(2);
        auto* card = Card(chest);
        ASSERT_NE(card, nullptr);
        Tap(card->transform()->Find("ButtonInfo")->gameObject());
    }
    static void ScriptAds(bool failLoad) {
        for (const char* unit : kRewardedUnits) {
            sdk::AdUnitScript script;
            script.FailLoad = failLoad;
            sdk::AdMediation::SetUnitScript(unit, script);
        }
    }
};

TEST_F(ShopCards, EachCardComesFromItsTemplateInTableOrderUnderItsCategoryLabel) {
    Open();
    engine::Transform* offers = UIShopContentController::Find()->offersPanel.get();
    ASSERT_NE(offers, nullptr);
    // The page's sections follow the visible categories in table order, each with its label.
    std::vector<std::string> expected, shown;
    for (const auto& section : UIShopContentController::Find()->Sections()) shown.push_back(section.CategoryName);
    for (DB_Shop* category : UIShopContentController::GetVisibleShopCategoriesInOrder())
        if (!UIShopContentController::CollectUnlockedOfferedItems(category).empty())
            expected.push_back(category->name());
    EXPECT_EQ(shown, expected);
    for (const auto& section : UIShopContentController::Find()->Sections()) {
        ASSERT_TRUE(section.CategoryLabel) << section.CategoryName;
        auto* label = section.CategoryLabel->GetComponent<UILabelShopCategory>();
        ASSERT_NE(label, nullptr) << "the label template's heading";
        EXPECT_EQ(label->Category(), section.CategoryName);
        EXPECT_EQ(label->txtCategory->text(), section.CategoryName);
    }
    // Every card is the template its item names, with the card kind that template carries.
    struct Case {
        const char* item;
        const char* objectPrefix;
        bool bundle;
    };
    for (const Case& c : std::vector<Case>{{"Free Diamond", "shop_item_button_", false},
                                           {"Starter Bundle", "shop_bundle_button_", true},
                                           {"Energy Small", "shop_energy_pack_button_", false},
                                           {"Prestige Card", "shop_card_button_", false}}) {
        UIButtonShopItemBase* card = Card(c.item);
        ASSERT_NE(card, nullptr) << c.item;
        EXPECT_EQ(card->gameObject()->name(), std::string(c.objectPrefix) + c.item);
        EXPECT_EQ(dynamic_cast<UIButtonShopItemBundle*>(card) != nullptr, c.bundle) << c.item;
        EXPECT_EQ(card->adChecker.get() != nullptr, !c.bundle)
            << c.item << ": the rewarded-ad checker, on every card an ad can pay";
    }
    // A bundle card shows each line's amount; the sold-out item without a refill hides.
    auto* bundle = dynamic_cast<UIButtonShopItemBundle*>(Card("Starter Bundle"));
    ASSERT_NE(bundle, nullptr);
    std::vector<std::string> amounts;
    for (const auto& line : bundle->items)
        if (line && line->gameObject()->activeSelf()) amounts.push_back(line->txtItemAmount->text());
    EXPECT_EQ(amounts, (std::vector<std::string>{"5000", "100", "1"}));
    EXPECT_EQ(bundle->bestValueContainer->activeSelf(), Item("Starter Bundle")->IsBestValue());
}

TEST_F(ShopCards, AnAdCardWaitsBehindItsCheckerUntilARewardedAdIsReady) {
    ScriptAds(true);
    Open();
    h.Step(60);
    UIButtonShopItemBase* card = Card("Cash Ad Pack");
    ASSERT_NE(card, nullptr);
    UIRewardedAdChecker* checker = card->adChecker.get();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->gameObject()->activeInHierarchy()) << "an ad price puts the checker on the card";
    EXPECT_TRUE(checker->IsVisible()) << "no ad has loaded";
    EXPECT_FALSE(Interactable(card));
    h.Step(40);  // the page's own refresh keeps the card off meanwhile
    EXPECT_FALSE(Interactable(card));
    Tap(card->gameObject());
    EXPECT_FALSE(ShopManager::Instance()->HasPendingPurchase()) << "a press on the covered card starts nothing";
    EXPECT_EQ(Item("Cash Ad Pack")->AmountPaid(), 0);

    // The free claim's card has no ad to wait for.
    UIButtonShopItemBase* free = Card("Free Diamond");
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->adChecker->gameObject()->activeSelf(), UIButtonShopItemBase::WantsAdChecker(Item("Free Diamond")));

    ScriptAds(false);
    ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 60));
    h.Step(40);
    EXPECT_FALSE(checker->IsVisible()) << "the loaded ad lifts the checker";
    EXPECT_TRUE(Interactable(card));
    Tap(card->gameObject());
    ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
    EXPECT_EQ(Item("Cash Ad Pack")->AmountPaid(), 1) << "the watched ad counts towards the pack";
}

TEST_F(ShopCards, TheGearChestFooterClaimsFreeThenOpensWithKeysOrThePrice) {
    Open();
    UnlockRareChest(200);
    int opened = 0;
    Vexa::Game::Managers::GearManager::GetOrCreate()->ActionChestOpened.Subscribe(
        [&](DB_GearChest*, int amount) { opened += amount; });
    auto* card = dynamic_cast<UIButtonShopItemGearChest*>(Card("Rare Chest"));
    ASSERT_NE(card, nullptr) << "the gear chest template carries the chest card";
    h.Step(2);
    // Through the reveal with Next, then the summary closed.
    const auto hideRewards = [&] {
        h.Step(30);
        auto* reveal = UIPopUpGearChestRewardsAnim::Instance();
        ASSERT_NE(reveal, nullptr);
        for (int i = 0; i < 20 && reveal->IsVisible(); ++i) {
            TapPath(reveal, "Container/Panel/ButtonNext");
            h.Step(30);
        }
        ASSERT_FALSE(reveal->IsVisible());
        if (auto* popup = UIPopUpGearChestRewards::Instance(); popup != nullptr && popup->IsVisible())
            popup->Hide(false);
        h.Step(30);
    };

    // What the card reads: its contents and the opens left to the guaranteed rare piece.
    EXPECT_EQ(card->txtDescription->parsedText(), "Contains Base, Common and Rare gear.");
    EXPECT_EQ(card->txtPity->parsedText(), "Guaranteed Rare gear in 10 opens");

    // The free claim first: only its button shows.
    EXPECT_TRUE(card->freeButtonContainer->activeSelf());
    EXPECT_FALSE(card->purchaseButtonContainer->activeSelf());
    Tap(card->btnFree->gameObject());
    hideRewards();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 200) << "the free claim costs nothing";
    EXPECT_EQ(card->txtPity->parsedText(), "Guaranteed Rare gear in 9 opens");

    // On cooldown, no keys: the price button, paid from the wallet.
    EXPECT_FALSE(card->freeButtonContainer->activeSelf());
    ASSERT_TRUE(card->purchaseButtonContainer->activeSelf());
    EXPECT_EQ(card->txtPurchasePrice->text(), "150");
    EXPECT_TRUE(card->btnPurchase->IsInteractable());
    Tap(card->btnPurchase->gameObject());
    hideRewards();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 50);
    EXPECT_FALSE(card->btnPurchase->IsInteractable()) << "50 Diamonds do not pay the next one";

    // Three keys: one press opens all three.
    SetBalance(DB_Currency::E_RareKey(), 3);
    h.Step(40);  // the page's next refresh
    EXPECT_EQ(card->txtPurchasePrice->text(), "3/3");
    ASSERT_TRUE(card->btnPurchase->IsInteractable());
    Tap(card->btnPurchase->gameObject());
    hideRewards();
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(Balance(DB_Currency::E_RareKey()), 0);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 50);
    EXPECT_EQ(card->txtPity->parsedText(), "Guaranteed Rare gear in 5 opens");
}

// A chest card as a player reads it: the chest on its sunburst, the free button with its badge
// while the claim is there, then the price (or the keys) beside its currency's icon. The base
// price line is nowhere: the footer carries the price. Every footer face catches presses.
TEST_F(ShopCards, TheGearChestCardShowsItsChestOnItsSunburstAndEachChannelOnItsOwnButton) {
    using Vexa::Game::Components::Shop::ShopIconCache;
    Open();
    DB_GearChest* chest = UnlockRareChest(200);
    auto* card = dynamic_cast<UIButtonShopItemGearChest*>(Card("Rare Chest"));
    ASSERT_NE(card, nullptr);
    h.Step(2);
    ASSERT_TRUE(card->imgSunburst && card->imgChest && card->freeAlert && card->imgPurchaseCurrency);
    EXPECT_TRUE(card->chestAreaContainer->activeInHierarchy());
    EXPECT_TRUE(card->imgSunburst->gameObject()->activeInHierarchy());
    ASSERT_NE(card->imgSunburst->sprite(), nullptr);
    EXPECT_EQ(card->imgChest->sprite(), chest->Icon());
    EXPECT_TRUE(card->imgChest->enabled());
    EXPECT_TRUE(card->imgChest->preserveAspect());
    // The texts on the card: its name, pity banner, contents and the free button; no price line.
    const auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (const engine::Text* text : card->GetComponentsInChildren<engine::Text>(false))
            if (text->isActiveAndEnabled() && !text->parsedText().empty()) texts.push_back(text->parsedText());
        return texts;
    };
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Rare Chest", "i", "Guaranteed Rare gear in 10 opens",
                                                      "Contains Base, Common and Rare gear.", "Free"}));
    EXPECT_TRUE(card->freeAlert->IsVisible()) << "the free claim's badge";
    // A face shown gets a plain sliced sprite that catches presses.
    const auto expectPressableFace = [](const UIButton* button) {
        const auto* image = dynamic_cast<const engine::Image*>(button->targetGraphic());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite(), engine::DefaultUISprite()) << button->gameObject()->name();
        EXPECT_EQ(image->type(), engine::Image::Type::Sliced);
    };
    expectPressableFace(card->btnFree.get());

    // Claimed: the badge goes, the price stands beside the Diamond.
    Tap(card->btnFree->gameObject());
    h.Step(30);
    UIPopUpGearChestRewardsAnim::Instance()->Hide(false);
    if (auto* popup = UIPopUpGearChestRewards::Instance()) popup->Hide(false);
    h.Step(30);
    EXPECT_FALSE(card->freeAlert->IsVisible());
    ASSERT_TRUE(card->purchaseButtonContainer->activeInHierarchy());
    expectPressableFace(card->btnPurchase.get());
    EXPECT_EQ(card->txtPurchasePrice->text(), "150");
    EXPECT_TRUE(card->imgPurchaseCurrency->gameObject()->activeSelf());
    EXPECT_EQ(card->imgPurchaseCurrency->sprite(), ShopIconCache::GetCurrencyIcon(DB_Currency::E_Diamond()));
    // Keys: the key's icon beside the keys one press opens.
    SetBalance(DB_Currency::E_RareKey(), 3);
    h.Step(40);
    EXPECT_EQ(card->txtPurchasePrice->text(), "3/3");
    EXPECT_EQ(card->imgPurchaseCurrency->sprite(), ShopIconCache::GetCurrencyIcon(DB_Currency::E_RareKey()));

    // A card given the base price, free and limit areas keeps them hidden.
    std::vector<engine::GameObject*> areas;
    for (const char* name : {"Price", "FreeArea", "PriceFace", "Limit"}) {
        areas.push_back(engine::GameObject::Create(name));
        areas.back()->transform()->SetParent(card->transform(), false);
    }
    card->priceContainer = areas[0];
    card->freeContainer = areas[1];
    card->priceButton = areas[2];
    card->purchaseLimitContainer = areas[3];
    card->UpdateUI();
    for (const engine::GameObject* area : areas) EXPECT_FALSE(area->activeSelf()) << area->name();
}

// The ad button's badge counts the ads left in the window; with none left the button is off until
// the window has run out, and the next refresh gives the whole allowance back. A balance that
// changes turns the purchase button on and off at once.
TEST_F(ShopCards, TheGearChestAdBadgeCountsTheAdsLeftAndTheWindowGivesThemBack) {
    ScriptAds(false);
    Open();
    ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 60));
    DB_ShopItem* chestItem = Item("Rare Chest");
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    chestItem->SetUnlockLevel(nullptr);
    chest->SetRewardedAdDailyLimit(5);
    chest->SetRewardedAdResetHours(6);
    Vexa::Game::Components::Gear::GearChestShopPhaseHelper::RecordFreeClaim(chest);
    SetBalance(DB_Currency::E_RareKey(), 0);
    SetBalance(DB_Currency::E_Diamond(), 100);
    auto* card = dynamic_cast<UIButtonShopItemGearChest*>(Card("Rare Chest"));
    ASSERT_NE(card, nullptr);
    h.Step(40);
    ASSERT_TRUE(card->rewardedButtonContainer->activeInHierarchy());
    ASSERT_TRUE(card->rewardedBadgeContainer->activeInHierarchy());
    EXPECT_EQ(card->txtRewardedBadge->text(), "5");
    EXPECT_TRUE(card->btnRewarded->IsInteractable());
    EXPECT_FALSE(card->btnPurchase->IsInteractable()) << "100 Diamonds do not pay 150";
    // The balance's change turns the purchase on in the same frame, before any refresh.
    SetBalance(DB_Currency::E_Diamond(), 150);
    EXPECT_TRUE(card->btnPurchase->IsInteractable());

    for (int i = 0; i < 5; ++i)
        Vexa::Game::Components::Gear::GearChestShopPhaseHelper::RecordRewardedAdClaim(chestItem);
    h.Step(40);
    EXPECT_TRUE(card->rewardedButtonContainer->activeInHierarchy());
    EXPECT_EQ(card->txtRewardedBadge->text(), "0");
    EXPECT_FALSE(card->btnRewarded->IsInteractable()) << "no ads left in the window";
    engine::Clock::Advance(engine::TimeSpan::FromHours(6) + engine::TimeSpan::FromMinutes(1));
    h.Step(40);
    EXPECT_EQ(card->txtRewardedBadge->text(), "5");
    EXPECT_TRUE(card->btnRewarded->IsInteractable());
}

// The tab bar: a press on Cards slides both panels left over the slide's time, presses meanwhile
// are ignored, and the bar lights the tab that is current.
namespace {

glm::vec2 Low(engine::Transform* t) { return glm::vec2(static_cast<engine::RectTransform*>(t)->GetWorldCorners()[0]); }
glm::vec2 High(engine::Transform* t) { return glm::vec2(static_cast<engine::RectTransform*>(t)->GetWorldCorners()[2]); }
glm::vec2 Centre(engine::Transform* t) { return (Low(t) + High(t)) * 0.5f; }

// The columns a section's layout type gives its cards.
int ColumnsOf(eShopLayoutType type, int cards) {
    switch (type) {
        case eShopLayoutType::Grid2X: return 2;
        case eShopLayoutType::Grid3X: return 3;
        case eShopLayoutType::Horizontal: return cards;
        default: return 1;
    }
}

// Rows top down, each left to right, as many cards a row as the section's type gives.
void ExpectLaidOutAs(const UIShopContentController::ShopCategorySection& section, eShopLayoutType type) {
    std::vector<engine::Transform*> cards;
    for (const auto& ref : section.Items)
        if (ref && ref->gameObject()->activeSelf()) cards.push_back(ref->transform());
    ASSERT_FALSE(cards.empty()) << section.CategoryName;
    const int columns = ColumnsOf(type, static_cast<int>(cards.size()));
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const glm::vec2 before = Centre(cards[i - 1]), at = Centre(cards[i]);
        if (static_cast<int>(i) % columns != 0) {
            EXPECT_NEAR(at.y, before.y, 0.5f) << section.CategoryName << " card " << i << " shares its row";
            EXPECT_GE(Low(cards[i]).x, High(cards[i - 1]).x)
                << section.CategoryName << " card " << i << " right of the last";
        } else {
            EXPECT_LE(High(cards[i]).y, Low(cards[i - 1]).y)
                << section.CategoryName << " card " << i << " starts a row below";
            EXPECT_NEAR(at.x, Centre(cards[i - static_cast<std::size_t>(columns)]).x, 0.5f) << section.CategoryName;
        }
    }
}

}  // namespace

// Every section's layout is named after its category and stands at scale 1.
TEST_F(ShopCards, EachSectionsLayoutIsNamedAfterItsCategory) {
    Open();
    const UIShopContentController* content = UIShopContentController::Find();
    int laidOut = 0;
    for (const auto& section : content->Sections()) {
        if (!section.LayoutRoot) continue;
        ++laidOut;
        EXPECT_EQ(section.LayoutRoot->gameObject()->name(), "Layout_" + section.CategoryName);
        EXPECT_EQ(section.LayoutRoot->localScale(), glm::vec3(1.f)) << section.CategoryName;
    }
    EXPECT_GT(laidOut, 1);
}

// The shop's sections one under the other in table order, each its label over its layout, and
// the cards of each laid out by the layout type its table row gives: a list, two or three a row.
TEST_F(ShopCards, EachSectionLaysItsCardsOutByItsTablesLayoutTypeUnderItsLabel) {
    Open();
    // The chests join with the next level load.
    Item("Rare Chest")->SetUnlockLevel(nullptr);
    Item("Epic Chest")->SetUnlockLevel(nullptr);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(2);
    UIShopContentController* content = UIShopContentController::Find();
    std::vector<eShopLayoutType> types;
    engine::Transform* lastBottom = nullptr;
    for (const DB_Shop* category : UIShopContentController::GetVisibleShopCategoriesInOrder()) {
        const auto found = std::find_if(content->Sections().begin(), content->Sections().end(),
                                        [category](const auto& s) { return s.CategoryName == category->name(); });
        if (found == content->Sections().end() || found->Tab != eShopTab::Offers) continue;
        const auto& section = *found;
        ASSERT_TRUE(section.CategoryLabel && section.LayoutRoot) << section.CategoryName;
        engine::Transform* label = section.CategoryLabel->transform();
        engine::Transform* layout = section.LayoutRoot.get();
        EXPECT_EQ(label->parent(), content->offersPanel.get());
        EXPECT_EQ(layout->GetSiblingIndex(), label->GetSiblingIndex() + 1) << section.CategoryName;
        EXPECT_GE(Low(label).y, High(layout).y) << section.CategoryName << ": the label stands over its cards";
        if (lastBottom != nullptr) {
            EXPECT_GE(Low(lastBottom).y, High(label).y) << section.CategoryName << " below the last";
        }
        lastBottom = layout;
        ExpectLaidOutAs(section, category->LayoutType());
        types.push_back(category->LayoutType());
    }
    for (eShopLayoutType type : {eShopLayoutType::Vertical, eShopLayoutType::Grid2X, eShopLayoutType::Grid3X})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end())
            << "a shipped section of type " << int(type);

    // The sections run below the view; a drag brings the last one up, the page shown again starts at the top.
    engine::Transform* viewport = content->ScrollRect()->viewport();
    engine::Transform* noAds = Card("No Ads")->transform();
    ASSERT_LT(Low(noAds).y, Low(viewport).y) << "the last card starts below the view";
    DragIntoView(noAds->gameObject());
    EXPECT_GE(Low(noAds).y, Low(viewport).y - 0.5f);
    EXPECT_LE(High(noAds).y, High(viewport).y + 0.5f);
    UIScreenMain::Instance()->paginationSystem->GoToPage(0);
    h.Step(30);
    OpenShopPage();
    EXPECT_NEAR(High(content->offersPanel.get()).y, High(viewport).y, 0.5f);
}

// A section of the sideways type runs its cards in one row; without that template it logs the
// fault and takes the tab's list. Either way a section unlocked later takes its table place.
class ShopCardsSideways : public ShopCards {
protected:
    void Check(bool withTemplate) {
        Open();
        UIShopContentController* content = UIShopContentController::Find();
        DB_Shop::GetEntity(std::string_view("Gear Chests"))->SetLayoutType(eShopLayoutType::Horizontal);
        if (!withTemplate) content->horizontalListLayoutPrefab.clear();
        Item("Rare Chest")->SetUnlockLevel(nullptr);
        Item("Epic Chest")->SetUnlockLevel(nullptr);
        // What unlocks joins at the next level load.
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(2);
        const auto& sections = content->Sections();
        const auto named = [&](const char* name) {
            return std::find_if(sections.begin(), sections.end(),
                                [name](const auto& s) { return s.CategoryName == name; });
        };
        const auto chests = named("Gear Chests"), bundles = named("Bundles");
        ASSERT_NE(chests, sections.end());
        ASSERT_NE(bundles, sections.end());
        ExpectLaidOutAs(*chests, withTemplate ? eShopLayoutType::Horizontal : eShopLayoutType::Vertical);
        EXPECT_EQ(log.Contains("Horizontal list layout prefab is not assigned."), !withTemplate);
        EXPECT_EQ(chests->CategoryLabel->transform()->GetSiblingIndex(), bundles->LayoutRoot->GetSiblingIndex() + 1);
    }
};

TEST_F(ShopCardsSideways, WithItsTemplate) { Check(true); }
TEST_F(ShopCardsSideways, WithoutItsTemplate) { Check(false); }

// A page given no Cards panel makes one as it first fills: an empty, inactive copy of its Offers
// panel beside it. The Cards tab's sections go there and the Offers tab's stay in their panel.
TEST_F(ShopCards, APageWithoutACardsPanelMakesAnEmptyOneBesideItsOffersPanel) {
    Open();
    const UIShopContentController* shipped = UIShopContentController::Find();
    engine::Transform* viewport = shipped->offersPanel->parent();
    engine::GameObject* offers = engine::GameObject::Create<engine::RectTransform>("SecondOffersPanel", viewport);
    engine::GameObject::Create<engine::RectTransform>("Leftover", offers->transform());
    engine::GameObject* object = engine::GameObject::Create("SecondShopContent", shipped->transform()->parent());
    object->SetActive(false);
    auto* content = object->AddComponent<UIShopContentController>();
    content->offersPanel = offers->transform();
    content->gridLayout3XPrefab = shipped->gridLayout3XPrefab;
    content->gridLayout2XPrefab = shipped->gridLayout2XPrefab;
    content->offersListLayoutPrefab = shipped->offersListLayoutPrefab;
    content->cardsListLayoutPrefab = shipped->cardsListLayoutPrefab;
    content->horizontalListLayoutPrefab = shipped->horizontalListLayoutPrefab;
    // Enabled, it fills itself.
    object->SetActive(true);
    h.Step(2);

    engine::Transform* cards = content->cardsPanel.get();
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(cards, offers->transform()) << "each tab has a panel of its own";
    EXPECT_EQ(cards->gameObject()->name(), "CardsPanel");
    EXPECT_EQ(cards->parent(), viewport);
    EXPECT_FALSE(cards->gameObject()->activeSelf()) << "the page opens on Offers";
    EXPECT_EQ(cards->Find("Leftover"), nullptr) << "the copy starts empty";
    EXPECT_NE(offers->transform()->Find("Leftover"), nullptr);
    std::map<::eShopTab, int> sections;
    for (const auto& section : content->Sections()) {
        SCOPED_TRACE(section.CategoryName);
        ASSERT_TRUE(section.CategoryLabel && section.LayoutRoot);
        engine::Transform* panel = section.Tab == ::eShopTab::Cards ? cards : offers->transform();
        EXPECT_EQ(section.CategoryLabel->transform()->parent(), panel);
        EXPECT_EQ(section.LayoutRoot->parent(), panel);
        ++sections[section.Tab];
    }
    EXPECT_GT(sections[::eShopTab::Offers], 0);
    EXPECT_GT(sections[::eShopTab::Cards], 0);
    EXPECT_EQ(cards->childCount(), 2 * sections[::eShopTab::Cards]) << "a label and a layout a section";
}

TEST_F(ShopCards, TheCardsTabSlidesInAndTheTabBarFollows) {
    Open();
    using Vexa::Game::UI::Screens::Shop::UIShopTabController;
    using State = Vexa::UI::Core::Components::Pagination::UIPaginationButton::eButtonState;
    UIShopContentController* content = UIShopContentController::Find();
    UIShopTabController* tabs = UIShopTabController::Find();
    ASSERT_NE(tabs, nullptr);
    auto* offers = static_cast<engine::RectTransform*>(content->offersPanel.get());
    auto* cards = static_cast<engine::RectTransform*>(content->cardsPanel.get());
    EXPECT_EQ(tabs->btnOffers->ButtonState, State::Current);
    EXPECT_EQ(tabs->btnCards->ButtonState, State::Other);
    ASSERT_FALSE(cards->gameObject()->activeSelf());

    Tap(tabs->btnCards->gameObject());
    ASSERT_TRUE(content->IsTabTransitioning());
    EXPECT_EQ(content->CurrentTab(), ::eShopTab::Cards);
    EXPECT_TRUE(offers->gameObject()->activeSelf() && cards->gameObject()->activeSelf()) << "both slide";
    EXPECT_LT(offers->anchoredPosition().x, 0.f) << "towards Cards the panels move left";
    EXPECT_GT(cards->anchoredPosition().x, 0.f);
    Tap(tabs->btnOffers->gameObject());
    EXPECT_EQ(content->CurrentTab(), ::eShopTab::Cards) << "a press during the slide is ignored";

    h.StepSeconds(0.5f);
    EXPECT_FALSE(content->IsTabTransitioning());
    EXPECT_FALSE(offers->gameObject()->activeSelf());
    EXPECT_TRUE(cards->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cards->anchoredPosition().x, 0.f);
    EXPECT_EQ(tabs->btnCards->ButtonState, State::Current);
    EXPECT_EQ(tabs->btnOffers->ButtonState, State::Other);

    // The page shown again opens on Offers.
    Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop::OpenShopPage();
    UIScreenMain::Instance()->paginationSystem->GoToPage(0);
    h.Step(30);
    ASSERT_TRUE(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop::OpenShopPage());
    h.Step(30);
    EXPECT_EQ(content->CurrentTab(), ::eShopTab::Offers);
    EXPECT_TRUE(offers->gameObject()->activeSelf());
}

// The chest texts' markup: rarity names in their rarity's colour, counts in gold, gear stones in
// orange; the contents list each kind once.
TEST_F(ShopCards, TheChestTextsColourTheirRaritiesAndCounts) {
    Boot();
    using Vexa::Game::Components::Gear::GearChestDropConfig;
    using Vexa::Game::Components::Gear::GearRarityConfig;
    DB_GearChest* rare = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    DB_GearChest* epic = DB_GearChest::GetEntity(std::string_view("Epic Chest"));
    const auto coloured = [](eGearRarity r, const char* name) {
        return "<color=" + GearRarityConfig::GetColorHex(r) + ">" + name + "</color>";
    };
    EXPECT_EQ(GearChestDropConfig::BuildPityBannerRichText(rare),
              "Guaranteed " + coloured(eGearRarity::Rare, "Rare") + " gear in <color=#FFD700>10</color> opens");
    EXPECT_EQ(GearChestDropConfig::BuildPityBannerRichText(epic),
              "Guaranteed " + coloured(eGearRarity::Epic, "Epic") + " gear in <color=#FFD700>20</color> opens");
    EXPECT_EQ(GearChestDropConfig::BuildContentsDescriptionRichText(epic, ""),
              "Contains " + coloured(eGearRarity::Common, "Common") + ", " + coloured(eGearRarity::Rare, "Rare") +
                  " and " + coloured(eGearRarity::Epic, "Epic") + " gear.");
    EXPECT_EQ(GearChestDropConfig::BuildContentsDescriptionRichText(epic, "Two rare pieces"), "Two rare pieces");
    EXPECT_EQ(GearChestDropConfig::BuildContentsDescriptionRichText(epic, "  "),
              GearChestDropConfig::BuildContentsDescriptionRichText(epic, ""));
    EXPECT_EQ(GearChestDropConfig::BuildDropTableRichText(rare), coloured(eGearRarity::Base, "Base") + ": 50%\n" +
                                                                     coloured(eGearRarity::Common, "Common") +
                                                                     ": 30%\n" + coloured(eGearRarity::Rare, "Rare") +
                                                                     ": 8%\n<color=#FFA500>Gear Stone</color>: 12%\n\n"
                                                                     "Guaranteed Rare every 10 opens");
    // A chest guaranteeing gear stones names them in the banner; no pity, no banner.
    rare->SetGuaranteedDropType(eGearChestDropType::GearStone);
    EXPECT_EQ(GearChestDropConfig::BuildPityBannerRichText(rare),
              "Guaranteed <color=#FFA500>Gear Stone</color> gear in <color=#FFD700>10</color> opens");
    rare->SetGuaranteeEveryOpens(0);
    EXPECT_EQ(GearChestDropConfig::BuildPityBannerRichText(rare), "");
    EXPECT_EQ(GearChestDropConfig::BuildDropTableRichText(nullptr), "No drops configured.");
}

TEST_F(ShopCards, ABundleBoughtFromItsCardGrantsEveryLineAndOpensItsChest) {
    Boot();
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
    OpenShopPage();
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    // The Rare Chest's card, on the page: it counts the bundle's chest as it opens.
    Item("Rare Chest")->SetUnlockLevel(nullptr);
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(2);
    auto* chestCard = dynamic_cast<UIButtonShopItemGearChest*>(Card("Rare Chest"));
    ASSERT_NE(chestCard, nullptr);
    ASSERT_EQ(chestCard->txtPity->parsedText(), "Guaranteed Rare gear in 10 opens");
    std::vector<std::pair<std::string, int>> opened;
    std::string pityAtOpen;
    Vexa::Game::Managers::GearManager::GetOrCreate()->ActionChestOpened.Subscribe([&](DB_GearChest* chest, int amount) {
        opened.emplace_back(chest->name(), amount);
        pityAtOpen = chestCard->txtPity->parsedText();
    });
    // The chest's one drop here: its Gear Stones.
    DB_GearChestDrop::ForEachEntity([](DB_GearChestDrop* drop) {
        if (drop->DropType() != eGearChestDropType::GearStone) drop->SetWeight(0);
    });
    const std::int64_t stones = Balance(DB_Currency::E_GearStone());
    TapCard("Starter Bundle");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(3.f);
    // Its lines: 5000 Cash, 100 Diamonds and a Rare Chest, opened and shown, each once.
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 5000);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 100);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"Rare Chest", 1}})) << "the bundle's chest is granted";
    EXPECT_EQ(pityAtOpen, "Guaranteed Rare gear in 9 opens") << "the chest card is refreshed as the chest opens";
    EXPECT_EQ(Balance(DB_Currency::E_GearStone()), stones + 15);
    auto* reveal = UIPopUpGearChestRewardsAnim::Instance();
    ASSERT_TRUE(reveal != nullptr && reveal->IsVisible()) << "the chest's reward is revealed";
    EXPECT_EQ(reveal->RevealCount(), 1);
    EXPECT_EQ(reveal->itemNameText->text(), DB_Currency::E_GearStone()->name() + " x15");
    EXPECT_EQ(reveal->remainingText->text(), "0");
}

// Every line of a shop-page bundle whose reward a store item also sells alone as a
// non-consumable: bought in the bundle first, the line counts for that item; owned already, the
// line's slot hides and the bundle does not grant it again.
class BundleLinesSoldAlone : public ShopCards {
protected:
    struct Shared {
        DB_ShopItem* bundle;
        std::size_t line;
        DB_ShopItem* alone;
    };
    static std::vector<Shared> SharedLines() {
        std::vector<Shared> found;
        for (DB_ShopItem* bundleItem : DB_Shop::E_Bundles()->ShopItem()) {
            const auto* bundle = dynamic_cast<const DB_ShopBundle*>(bundleItem->Item());
            if (bundle == nullptr) continue;
            const std::vector<DB_ShopBundleItem*> lines = bundle->ShopBundleItem();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                DB_ShopItem* alone = nullptr;
                DB_ShopItem::ForEachEntity([&](DB_ShopItem* candidate) {
                    const DB_InAppPurchaseCatalog* product = candidate->IAPProduct();
                    if (product != nullptr && product->ProductType() == eStoreProductType::NonConsumable &&
                        candidate->Item() == lines[i]->ShopItem())
                        alone = candidate;
                });
                if (alone != nullptr) found.push_back({bundleItem, i, alone});
            }
        }
        return found;
    }
    static int Logged(const engine::testing::LogCapture& capture, const std::string& start) {
        return static_cast<int>(std::count_if(capture.lines.begin(), capture.lines.end(),
                                              [&start](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
    static int BundleLinesLogged(const engine::testing::LogCapture& capture) {
        return Logged(capture, "[ShopManager] Bundle ");
    }
    void Buy(const DB_ShopItem* item) {
        const int orders = DB_ShopStoreOrder::CountEntities();
        TapCard(item->name());
        ASSERT_TRUE(h.StepUntil([&] { return DB_ShopStoreOrder::CountEntities() > orders; }, 60 * 10));
        h.StepSeconds(3.f);
        // A store purchase may invite the player to cloud save; declined.
        if (auto* prompt = UIPopupCloudSavePrompt::Instance(); prompt != nullptr && prompt->IsVisible()) {
            prompt->Hide(false);
            h.StepSeconds(1.f);
        }
    }
    void Walk(bool ownedFirst) {
        Boot();
        DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
        const std::vector<Shared> shared = SharedLines();
        ASSERT_FALSE(shared.empty()) << "the shipped bundles hold such a line";
        for (const Shared& s : shared) s.bundle->SetUnlockLevel(nullptr);
        OpenShopPage();
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(2);
        for (const Shared& s : shared) {
            SCOPED_TRACE(s.bundle->name() + " and " + s.alone->name());
            if (ownedFirst && s.alone->PurchasedAmount() == 0) {
                ASSERT_NO_FATAL_FAILURE(Buy(s.alone));
            }
            const bool owned = s.alone->PurchasedAmount() > 0;
            ASSERT_EQ(owned, ownedFirst);
            auto* card = dynamic_cast<UIButtonShopItemBundle*>(Card(s.bundle->name().c_str()));
            ASSERT_NE(card, nullptr);
            ASSERT_LT(s.line, card->items.size());
            EXPECT_EQ(card->items[s.line]->gameObject()->activeSelf(), !owned) << "the owned line's slot hides";
            const auto lastBought = [&s] { return std::any_cast<engine::DateTime>(s.alone->LastPurchasedTime()); };
            const engine::DateTime before = lastBought();
            const int logged = BundleLinesLogged(log);
            const int scanned = Logged(log, "[ShopManager] Y : ");
            ASSERT_NO_FATAL_FAILURE(Buy(s.bundle));
            EXPECT_EQ(s.bundle->PurchasedAmount(), 1);
            EXPECT_EQ(s.alone->PurchasedAmount(), 1) << "counted once, whichever came first";
            const auto* bundle = dynamic_cast<const DB_ShopBundle*>(s.bundle->Item());
            // Each line looks for its twin through every shop item, naming each one it reads.
            EXPECT_EQ(Logged(log, "[ShopManager] Y : ") - scanned,
                      static_cast<int>(bundle->ShopBundleItem().size()) * DB_ShopItem::CountEntities());
            EXPECT_TRUE(log.HasLine("[ShopManager] Y : " + s.alone->name()));
            EXPECT_EQ(BundleLinesLogged(log) - logged,
                      static_cast<int>(bundle->ShopBundleItem().size()) - (owned ? 1 : 0))
                << "every line granted but the owned one";
            if (owned) {
                EXPECT_EQ(lastBought(), before) << "an item at its limit is left as it was";
            }
            if (dynamic_cast<const DB_ShopNoAds*>(s.alone->Item()) != nullptr) {
                EXPECT_TRUE(DB_ShopNoAds::E_Default()->IsActive());
            }
        }
    }
};

TEST_F(BundleLinesSoldAlone, BoughtInTheBundleFirstTheLineCountsForItsItem) { Walk(false); }

TEST_F(BundleLinesSoldAlone, OwnedFirstTheLineHidesAndIsNotGrantedAgain) { Walk(true); }

TEST_F(ShopCards, APremiumCardsCardShowsItsTimeLeftOnceBought) {
    Boot();
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
    OpenShopPage();
    UIButtonShopItemBase* card = Card("Energy Card");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->txtBoostRemainingTime.get(), nullptr) << "the card template's time line";
    // Premium cards sit on the Cards tab.
    engine::Transform* tab = UIShopContentController::Find()->transform()->parent()->Find("ButtonTabCards");
    ASSERT_NE(tab, nullptr);
    Tap(tab->gameObject());
    h.Step(2);
    EXPECT_EQ(UIShopContentController::Find()->CurrentTab(), ::eShopTab::Cards);
    EXPECT_FALSE(card->txtBoostRemainingTime->enabled()) << "no card running yet";
    TapCard("Energy Card");
    ASSERT_TRUE(h.StepUntil([] { return DB_ShopStoreOrder::CountEntities() > 0; }, 60 * 10));
    h.StepSeconds(1.f);
    EXPECT_TRUE(card->txtBoostRemainingTime->enabled());
    EXPECT_EQ(card->txtBoostRemainingTime->text().rfind("Remaining Time:", 0), 0u)
        << card->txtBoostRemainingTime->text();
    // It reads the card's time left at every frame, after a jump of the clock and after someone
    // else wrote into it.
    const auto* premium = dynamic_cast<const DB_PremiumCard*>(Item("Energy Card")->Item());
    ASSERT_NE(premium, nullptr);
    const auto followsForFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            ASSERT_EQ(card->txtBoostRemainingTime->text(),
                      Vexa::Game::UI::Popups::Offers::RemainingTimeText(
                          Vexa::Game::Components::Shop::ShopActivations::PremiumCardTimeLeft(premium)))
                << "frame " << i;
        }
    };
    followsForFrames(150);
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
    followsForFrames(2);
    card->txtBoostRemainingTime->SetText("other");
    followsForFrames(1);
}

// The blessings card's card reads its own row's time while that runs; while only the blessings
// feature's card runs (bought in the blessings popup, the row left unset) it shows that card's time
// and leaves the row as it is; with neither running the line is hidden.
TEST_F(ShopCards, TheBlessingsCardsCardShowsWhicheverBlessingsCardRuns) {
    using Vexa::Game::Managers::Blessings::BlessingsManager;
    Boot();
    DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
    OpenShopPage();
    engine::Transform* tab = UIShopContentController::Find()->transform()->parent()->Find("ButtonTabCards");
    ASSERT_NE(tab, nullptr);
    Tap(tab->gameObject());
    h.Step(2);
    ASSERT_NO_FATAL_FAILURE(ReachTheBlessings());
    UIButtonShopItemBase* card = Card("Blessings Card");
    ASSERT_NE(card, nullptr);
    auto* row = dynamic_cast<DB_PremiumCard*>(Item("Blessings Card")->Item());
    ASSERT_TRUE(BlessingsManager::IsBlessingsPremiumCard(row));
    ASSERT_NE(BlessingsManager::CardSettings(), nullptr);
    const engine::DateTime now = engine::DateTime::Now();
    struct Case {
        const char* name;
        engine::DateTime rowEnd, blessingsEnd;
        bool shown;
        engine::DateTime shownEnd, rowEndAfter;
    };
    const engine::DateTime unset = engine::DateTime::MinValue;
    const engine::DateTime inTwoDays = now.AddDays(2), inFiveDays = now.AddDays(5);
    for (const Case& c : std::vector<Case>{
             {"neither runs", unset, unset, false, unset, unset},
             {"only the blessings card runs", unset, inTwoDays, true, inTwoDays, unset},
             {"both run", inFiveDays, inTwoDays, true, inFiveDays, inFiveDays},
             {"only the row runs", inFiveDays, unset, true, inFiveDays, inFiveDays},
         }) {
        SCOPED_TRACE(c.name);
        row->SetEndTime(c.rowEnd);
        BlessingsManager::CardSettings()->SetEndTime(c.blessingsEnd);
        h.Step(2);
        EXPECT_EQ(card->txtBoostRemainingTime->enabled(), c.shown);
        EXPECT_TRUE(card->txtBoostRemainingTime->transform()->parent()->gameObject()->activeSelf());
        EXPECT_EQ(row->EndTime(), c.rowEndAfter);
        if (c.shown) {
            EXPECT_EQ(card->txtBoostRemainingTime->text(),
                      Vexa::Game::UI::Popups::Offers::RemainingTimeText(c.shownEnd - engine::DateTime::Now()));
        }
    }
}

// A blessings card kept running in its own settings row while its premium card row is unset or
// ended gives the row its end time as the game starts (the blessings manager's start), and the
// shop's card shows that time; a row that runs later than the blessings card keeps its own.
TEST_F(ShopCards, ABlessingsCardRunningAloneLendsItsEndTimeToItsRowAtTheStart) {
    using Vexa::Game::Managers::Blessings::BlessingsManager;
    const auto row = [] { return dynamic_cast<DB_PremiumCard*>(Item("Blessings Card")->Item()); };
    const engine::DateTime unset = engine::DateTime::MinValue;
    struct Case {
        const char* name;
        double rowDays, blessingsDays;  // from now; 0 leaves it unset
        double rowDaysAfter;
    };
    for (const Case& c : std::vector<Case>{{"the row unset", 0, 2, 2},
                                           {"the row runs longer", 5, 2, 5},
                                           {"the blessings card not running", 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        h.Restart();
        Boot();
        DB_CloudSaveSettings::E_Default()->SetIsCloudSaveOn(false);
        const engine::DateTime now = Vexa::Game::Components::Shop::WholeSeconds(engine::DateTime::Now());
        const auto at = [&](double days) { return days == 0 ? unset : now.AddDays(days); };
        ASSERT_NE(row(), nullptr);
        ASSERT_NE(BlessingsManager::CardSettings(), nullptr);
        row()->SetEndTime(at(c.rowDays));
        BlessingsManager::CardSettings()->SetEndTime(at(c.blessingsDays));
        ASSERT_TRUE(Vexa::Core::Data::PlayerDataSo::SaveToFile());

        h.Restart();
        Boot();
        EXPECT_EQ(row()->EndTime(), at(c.rowDaysAfter));
        ASSERT_NO_FATAL_FAILURE(ReachTheBlessings());
        OpenShopPage();
        Tap(UIShopContentController::Find()->transform()->parent()->Find("ButtonTabCards")->gameObject());
        h.Step(2);
        UIButtonShopItemBase* card = Card("Blessings Card");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->txtBoostRemainingTime->enabled(), c.rowDaysAfter > 0);
        if (c.rowDaysAfter > 0) {
            EXPECT_EQ(card->txtBoostRemainingTime->text(),
                      Vexa::Game::UI::Popups::Offers::RemainingTimeText(at(c.rowDaysAfter) - engine::DateTime::Now()));
        }
    }
}

// The blessings card is sold on the Cards tab from the level load that reaches the blessings'
// unlock level, not before, though it has no unlock level of its own.
TEST_F(ShopCards, TheBlessingsCardIsSoldFromTheLevelTheBlessingsUnlockAt) {
    Open();
    DB_ShopItem* item = Item("Blessings Card");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(UIButtonShopItemBase::IsBlessingsShopItem(item));
    ASSERT_EQ(item->UnlockLevel(), nullptr);
    const int unlockAt = DB_BlessingsSettings::GetEntity(0)->UnlockActualLevel();
    ASSERT_GT(unlockAt, 1);
    TapPath(UIShopContentController::Find()->transform()->parent(), "ButtonTabCards");
    h.Step(2);
    for (int level : {0, unlockAt - 1, unlockAt}) {
        SCOPED_TRACE(level);
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(level);
        Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
        h.Step(2);
        const bool sold = level >= unlockAt;
        UIButtonShopItemBase* card = Card("Blessings Card");
        ASSERT_EQ(card != nullptr, sold);
        EXPECT_EQ(UIButtonShopItemBase::StateTextFor(item) == "Locked", !sold);
        if (card != nullptr) {
            EXPECT_TRUE(card->gameObject()->activeInHierarchy()) << "on the Cards tab";
            EXPECT_TRUE(Interactable(card));
        }
    }
    // The other cards of the tab do not wait for the blessings.
    EXPECT_NE(Card("Energy Card"), nullptr);
}

TEST_F(ShopCards, TheEnergyDotGoesAsSoonAsTheFreePackIsClaimedToItsLimit) {
    Open();
    // Past the first level the stages page shows its energy button with the dot.
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(1);
    ASSERT_NO_FATAL_FAILURE(OpenStagesPage());
    auto* dot = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Helpers::EnergyAlertDot>(true);
    ASSERT_NE(dot, nullptr);
    ASSERT_TRUE(dot->isActiveAndEnabled()) << "the stages page's energy button carries it";
    DB_ShopItem* pack = Item(dot->shopItemName.c_str());
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(dot->dotGO->activeSelf());

    // Play without energy: the energy popup's free pack, claimed to its limit, a show each.
    const int claims = pack->PurchaseLimit() + pack->FreePurchaseLimit();
    ASSERT_GT(claims, 0);
    auto* energy = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance();
    ASSERT_NE(energy, nullptr);
    auto* list = energy->gameObject()->GetComponent<Vexa::Game::UI::Screens::Shop::UIEnergyPackList>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < claims; ++i) {
        SetBalance(DB_Currency::E_Energy(), 0);
        ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 30));
        if (!energy->IsVisible()) {
            TapPath(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
            h.Step(30);
        }
        ASSERT_TRUE(energy->IsVisible());
        ASSERT_FALSE(list->Cards().empty());
        UIButtonShopItemBase* card = list->Cards()[0].get();
        ASSERT_EQ(card->ShopItemData(), pack);
        Tap(card->gameObject());
        ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
        h.Step(30);
        EXPECT_EQ(pack->PurchasedAmount(), i + 1);
        EXPECT_EQ(dot->dotGO->activeSelf(), i + 1 < claims) << "claim " << i + 1 << ", with no level load in between";
    }
}

TEST_F(ShopCards, AChestBoughtWithItsPriceLeavesTheFreeClaimsCooldownAlone) {
    Open();
    UnlockRareChest(500);
    auto* card = dynamic_cast<UIButtonShopItemGearChest*>(Card("Rare Chest"));
    ASSERT_NE(card, nullptr);
    h.Step(2);
    const auto closePopups = [&] {
        h.Step(30);
        auto* reveal = UIPopUpGearChestRewardsAnim::Instance();
        for (int i = 0; i < 20 && reveal->IsVisible(); ++i) {
            TapPath(reveal, "Container/Panel/ButtonNext");
            h.Step(30);
        }
        if (auto* popup = UIPopUpGearChestRewards::Instance(); popup != nullptr && popup->IsVisible())
            popup->Hide(false);
        h.Step(30);
    };
    ASSERT_TRUE(card->freeButtonContainer->activeSelf());
    Tap(card->btnFree->gameObject());
    closePopups();
    // Half a day on, a chest bought with Diamonds; the free claim still counts from its own time.
    engine::Clock::Advance(engine::TimeSpan::FromHours(12));
    h.Step(40);
    ASSERT_TRUE(card->purchaseButtonContainer->activeSelf());
    Tap(card->btnPurchase->gameObject());
    closePopups();
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 350);
    engine::Clock::Advance(engine::TimeSpan::FromHours(12) + engine::TimeSpan::FromMinutes(1));
    h.Step(40);
    EXPECT_TRUE(card->freeButtonContainer->activeSelf()) << "a day after the free claim, not after the purchase";
    EXPECT_TRUE(card->btnFree->IsInteractable());
}

TEST_F(ShopCards, ACopyOfABuiltCardKeepsItsCardAndCheckerAndBuysAsTheBuiltOne) {
    ScriptAds(false);
    Open();
    ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 60));
    engine::GameObject* original = UIShopContentController::Find()->GetShopItemGameObject("Free Diamond");
    ASSERT_NE(original, nullptr);
    engine::GameObject* copy = engine::Instantiate(original, original->transform()->parent());
    ASSERT_NE(copy, nullptr);
    const auto differences = engine::testing::CopyDifferences(original, copy);
    EXPECT_TRUE(differences.empty()) << "every designer value comes along: "
                                     << (differences.empty() ? "" : differences.front());
    auto* card = copy->GetComponent<UIButtonShopItemBase>();
    ASSERT_NE(card, nullptr) << "the copy keeps its card";
    ASSERT_NE(card->adChecker.get(), nullptr) << "and its rewarded-ad checker";
    EXPECT_EQ(card->adChecker->GetComponentInParent<UIButtonShopItemBase>(), card) << "the copy's own checker";
    EXPECT_NE(card->button.get(), Card("Free Diamond")->button.get());
    EXPECT_EQ(card->ShopItemData(), nullptr) << "the item is bound by the page, not copied";

    // Bound as the page binds a new card, the copy claims the item through its own button.
    DB_ShopItem* item = Item("Free Diamond");
    const int before = item->PurchasedAmount();
    card->SetItemData(item);
    h.Step(10);
    ASSERT_TRUE(card->button->IsInteractable());
    Tap(copy);
    ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
    h.Step(30);
    EXPECT_EQ(item->PurchasedAmount(), before + 1);
}

// A chest's chances scroll in a masked view: still while the popup fades in, from the top once it
// is up, vertical only, and still again as it hides.
TEST_F(ShopCards, TheChancePopupScrollsItsSectionsFromTheTopOnceItHasShown) {
    ASSERT_NO_FATAL_FAILURE(OpenChestInfo("Epic Chest"));
    auto* info = Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestInfo::Instance();
    ASSERT_TRUE(info->IsVisible());
    engine::ScrollRect* scroll = info->scrollRect.get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->enabled()) << "no scrolling while the popup fades in";
    h.StepSeconds(0.5f);
    EXPECT_TRUE(scroll->enabled());
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_TRUE(scroll->vertical());
    EXPECT_EQ(scroll->movementType(), engine::ScrollRect::MovementType::Clamped);
    ASSERT_NE(scroll->viewport()->GetComponent<engine::RectMask2D>(), nullptr) << "what scrolls out is clipped";
    EXPECT_EQ(scroll->content(), info->sectionsContainer.get());
    EXPECT_NEAR(High(info->sectionsContainer.get()).y, High(scroll->viewport()).y, 0.5f) << "from the top";
    ASSERT_FALSE(info->Sections().empty());
    EXPECT_LE(High(info->Sections().front()->transform()).y, High(scroll->viewport()).y + 0.5f);
    TapPath(info, "Container/Panel/ButtonClose");
    EXPECT_FALSE(scroll->enabled()) << "and none while it hides";
}

// The free diamonds' pointer glides to the Free Diamond card each time the page shows, just right
// of it; a tap on it claims the card as the card's own press does.
TEST_F(ShopCards, TheFreeGemPointerGlidesOntoTheFreeDiamondCardAndATapOnItClaimsTheCard) {
    ScriptAds(false);
    Open();
    ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 60));
    engine::Transform* pointer = UIShopContentController::Find()->offersPanel->Find("FreeGemPointer");
    ASSERT_NE(pointer, nullptr);
    engine::Transform* card = Card("Free Diamond")->transform();
    h.StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(glm::vec2(pointer->position()), glm::vec2(card->position())), 0.f, 1.f);
    EXPECT_GE(Low(pointer).x, High(card).x - 0.5f) << "the card stays the card's, its texts uncovered";
    EXPECT_NEAR(Centre(pointer).y, Centre(card).y, 1.f);
    const auto* finger = pointer->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(finger, nullptr);
    EXPECT_NE(finger->sprite(), nullptr) << "the pointer has no picture";

    DB_ShopItem* item = Item("Free Diamond");
    const int before = item->PurchasedAmount();
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    Tap(pointer->gameObject());
    ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
    h.Step(30);
    EXPECT_EQ(item->PurchasedAmount(), before + 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + item->Amount());
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

using Vexa::Game::UI::Components::Energy::UIButtonEnergyPackSimple;
using Vexa::Game::UI::Screens::OutOfEnergy::UIScreenOutOfEnergy;

TEST_F(ShopCards, TheOutOfEnergyScreenSellsItsPacksOnTheirOwnButtonsAndCloses) {
    Boot();
    SetBalance(DB_Currency::E_Energy(), 0);
    SetBalance(DB_Currency::E_Diamond(), 100);
    Vexa::Game::DebugOptions::Register();  // as vexa play does once the first scene is up
    ASSERT_TRUE(sdk::DebugPanel::Run("Show Out Of Energy"));
    h.Step(30);
    auto* screen = UIScreenOutOfEnergy::Instance();
    ASSERT_TRUE(screen != nullptr && screen->IsVisible());
    engine::Transform* small = screen->transform()->Find("Container/ButtonEnergyPack_Energy Small");
    ASSERT_NE(small, nullptr) << "one button a pack";
    auto* pack = small->gameObject()->GetComponent<UIButtonEnergyPackSimple>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->txtPrice->text(), "50");
    EXPECT_EQ(pack->txtAmount->text(), std::to_string(Item("Energy Small")->Amount()));
    EXPECT_EQ(screen->transform()->Find("Container/ButtonEnergyPack_Energy Card"), nullptr) << "no premium card";

    Tap(small->gameObject());
    h.Step(3);
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), Item("Energy Small")->Amount());
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 50);
    EXPECT_TRUE(log.Contains("[EnergyPackSimple] Starting purchase for: Energy Small"));
    // The pack's click line comes before its button's press starts the purchase.
    const auto& lines = log.Texts();
    const auto find = [&](const std::string& part) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    const auto click = find(
        "[EnergyPackSimple] OnPointerClick - Button: Left, IsActive: true, Interactable: true, VisibilityState: Shown");
    ASSERT_NE(click, lines.end());
    EXPECT_LT(click, find("[EnergyPackSimple] OnClickPurchase called! ShopItemData: Energy Small"));

    // With the Energy Card running, a pack reads the card's time left at every frame.
    using Vexa::Game::Components::Shop::ShopActivations;
    DB_PremiumCard* energyCard = ShopActivations::PremiumCardOfType(ePremiumCardType::Energy);
    ASSERT_NE(energyCard, nullptr);
    Vexa::Game::Managers::PremiumCard::PremiumCardManager::Instance()->ActivateFromPurchase(energyCard);
    for (int i = 0; i < 150; ++i) {
        h.Step();
        const engine::TimeSpan left = ShopActivations::PremiumCardTimeLeft(energyCard);
        ASSERT_EQ(pack->txtBoostRemainingTime->text(), fmt::format("Remaining Time:\n{0}d {1}h {2}m {3}s", left.Days(),
                                                                   left.Hours(), left.Minutes(), left.Seconds()))
            << "frame " << i;
    }

    TapPath(screen, "Container/ButtonClose");
    h.Step(30);
    EXPECT_FALSE(screen->IsVisible());
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

using Vexa::Game::Components::Shop::ShopIconCache;

using Box = Vexa::Testing::ScreenBox;
using Vexa::Testing::OnScreen;

// What a card shows of one widget: its text, or "<hidden>" while it is off.
std::string Shown(engine::GameObject* card, const char* path) {
    engine::Transform* t = card->transform()->Find(path);
    if (t == nullptr) return "<missing>";
    if (!t->gameObject()->activeInHierarchy()) return "<hidden>";
    const auto* text = t->gameObject()->GetComponent<engine::Text>();
    if (text == nullptr) text = t->gameObject()->GetComponentInChildren<engine::Text>(false);
    return text != nullptr ? text->text() : std::string();
}

// Every shown part of a card lies on the card, and no two of its shown texts cover each other.
void ExpectPartsOnTheCard(engine::GameObject* card) {
    SCOPED_TRACE(card->name());
    const Box face = OnScreen(card->transform());
    std::vector<std::pair<engine::Text*, Box>> texts;
    for (engine::Text* text : card->GetComponentsInChildren<engine::Text>(false)) {
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        const Box box = OnScreen(text->transform());
        EXPECT_TRUE(box.Inside(face)) << text->gameObject()->name() << " \"" << text->text() << "\" leaves its card";
        for (const auto& [other, otherBox] : texts)
            EXPECT_FALSE(box.Overlaps(otherBox)) << "\"" << text->text() << "\" over \"" << other->text() << "\"";
        texts.emplace_back(text, box);
    }
    for (engine::Image* image : card->GetComponentsInChildren<engine::Image>(false)) {
        if (image->isActiveAndEnabled() && image->gameObject() != card && image->gameObject()->name() != "Container") {
            EXPECT_TRUE(OnScreen(image->transform()).Inside(face)) << image->gameObject()->name() << " leaves its card";
        }
    }
}

// Each card as the player reads it: its amount with the reward's icon, the subtitle, the discount,
// the paid purchases left, the price (the currency's icon beside it, never over it) or the free
// area, and the badge while it can be taken for free; every part on the card, none over another.
TEST_F(ShopCards, EachCardShowsItsAmountSubtitleDiscountAndPriceOnItsTile) {
    Open();
    struct Case {
        const char* item;
        const char* amount;
        const char* subtitle;
        const char* discount;
        const char* price;  // <hidden> when the free area shows instead
        bool currencyIcon;  // beside a shown price
        bool badge;
        const char* limit;
    };
    const Case cases[] = {
        {"Diamond Handful", "80", "", "<hidden>", "$0.99", false, false, "<hidden>"},
        {"Diamond Vault", "1200", "", "-35%", "$9.99", false, false, "<hidden>"},
        {"Energy Small", "10", "", "<hidden>", "50", true, false, "<hidden>"},
        {"Energy Large", "30", "", "-20%", "120", true, false, "<hidden>"},
        {"Free Diamond", "5", "Watch an ad for free Diamonds", "<hidden>", "FREE", true, true, "3/3"},
        {"Cash Ad Pack", "500", "Watch three ads for Cash", "<hidden>", "0/3", true, true, "2/2"},
        {"Gold Sampler", "20", "Two free a day, then three for Diamonds", "<hidden>", "<hidden>", false, true,
         "<hidden>"},
        {"Gold Pile", "100", "", "<hidden>", "80", true, false, "<hidden>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto* card = Card(c.item);
        ASSERT_NE(card, nullptr);
        engine::GameObject* object = card->gameObject();
        DragIntoView(object);
        EXPECT_EQ(Shown(object, "Name"), c.item);
        EXPECT_EQ(Shown(object, "SubTitle"), c.subtitle);
        EXPECT_EQ(Shown(object, "Amount"), c.amount);
        ASSERT_NE(card->imgAmountIcon.get(), nullptr) << "the card has no amount";
        EXPECT_EQ(card->imgAmountIcon->sprite(), ShopIconCache::GetRewardItemIcon(Item(c.item)));
        EXPECT_NE(card->imgAmountIcon->sprite(), nullptr) << "the reward's icon beside the amount";
        EXPECT_EQ(Shown(object, "Discount"), c.discount);
        EXPECT_EQ(Shown(object, "Price"), c.price);
        EXPECT_EQ(Shown(object, "Free"), std::string(c.price) == "<hidden>" ? "FREE" : "<hidden>");
        EXPECT_TRUE(card->priceButton->activeSelf()) << "the price button stays while the price or the free area shows";
        EXPECT_EQ(Shown(object, "Limit"), c.limit);
        EXPECT_EQ(card->alert->IsVisible(), c.badge) << "the free badge";
        EXPECT_EQ(Shown(object, "Time"), "<hidden>") << "not sold out";
        EXPECT_EQ(card->imgCurrencyIcon->gameObject()->activeInHierarchy(), c.currencyIcon);
        if (c.currencyIcon) {
            const Box icon = OnScreen(card->imgCurrencyIcon->transform());
            const Box text = OnScreen(card->txtPrice->transform());
            EXPECT_LE(icon.high.x, text.low.x + 0.5f) << "the currency's icon stands left of the price, not over it";
            EXPECT_EQ(card->imgCurrencyIcon->sprite(), ShopIconCache::GetCurrencyIcon(Item(c.item)->PriceCurrency()));
        }
        // Placed as built: the tile at its size, on the screen.
        const Box face = OnScreen(object->transform());
        EXPECT_NEAR(face.size().x, 330.f, 1.f);
        EXPECT_NEAR(face.size().y, 270.f, 1.f);
        EXPECT_TRUE(face.Inside({{0.f, 0.f}, {1080.f, 1920.f}}));
        ExpectPartsOnTheCard(object);
    }
    // A bundle's wide card: its lines in a row, the best-value ribbon, the discount and the price.
    auto* bundle = Card("Starter Bundle");
    ASSERT_NE(bundle, nullptr);
    DragIntoView(bundle->gameObject());
    EXPECT_EQ(Shown(bundle->gameObject(), "Discount"), "-60%");
    EXPECT_EQ(Shown(bundle->gameObject(), "Price"), "$1.99");
    EXPECT_EQ(Shown(bundle->gameObject(), "Limit"), "1/1");
    EXPECT_EQ(Shown(bundle->gameObject(), "BestValue"), "BEST VALUE");
    ExpectPartsOnTheCard(bundle->gameObject());
}

// A card sold out for its cycle trades its price for the refill countdown and the bar of the time
// left; at the refill its price comes back.
TEST_F(ShopCards, ASoldOutCardShowsItsRefillCountdownAndBarInThePricesPlace) {
    ScriptAds(false);
    Open();
    DB_ShopItem* item = Item("Free Diamond");
    const int capacity = item->PurchaseLimit() + item->FreePurchaseLimit();
    for (int i = 0; i < capacity; ++i) {
        ASSERT_TRUE(h.StepUntil([] { return AdManager::Instance()->IsRewardedAdReady(); }, 60 * 60));
        h.Step(40);
        TapCard("Free Diamond");
        ASSERT_TRUE(h.StepUntil([] { return !ShopManager::Instance()->HasPendingPurchase(); }, 60 * 10));
        h.Step(40);
    }
    ASSERT_EQ(item->PurchasedAmount(), capacity);
    auto* card = Card("Free Diamond");
    ASSERT_NE(card, nullptr);
    engine::GameObject* object = card->gameObject();
    h.Step(2);
    EXPECT_EQ(Shown(object, "Price"), "<hidden>");
    EXPECT_EQ(Shown(object, "Free"), "<hidden>");
    EXPECT_EQ(Shown(object, "PriceButton"), "<hidden>");
    EXPECT_EQ(Shown(object, "Amount"), "<hidden>");
    const std::string countdown = Shown(object, "Time");
    EXPECT_EQ(countdown.rfind("23H 59M ", 0), 0u) << countdown;
    auto* bar = card->timeSlider.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->maxValue(), item->RePurchaseTimeLimit() * 3600.f);
    EXPECT_GT(bar->value(), bar->maxValue() * 0.99f) << "the whole period is still to go";
    EXPECT_FALSE(bar->IsInteractable());
    EXPECT_FALSE(card->button->IsInteractable());
    ExpectPartsOnTheCard(object);
    // The countdown reads the refill's time left at every frame, and after a jump of the clock.
    for (int i = 0; i < 150; ++i) {
        h.Step();
        ASSERT_EQ(Shown(object, "Time"),
                  UIButtonShopItemBase::FormatRefillTime(UIButtonShopItemBase::RefillRemaining(item)))
            << "frame " << i;
    }
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
    h.Step();
    EXPECT_EQ(Shown(object, "Time").rfind("22H 2", 0), 0u) << Shown(object, "Time");
}

// The energy popup lists its packs on the same cards, side by side under its message and inside
// its panel.
TEST_F(ShopCards, TheEnergyPopupShowsItsPacksOnFullCardsInsideItsPanel) {
    Open();
    Vexa::Game::UI::Screens::Shop::UIEnergyPackList* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayWithoutEnergy(list));
    ASSERT_EQ(list->Cards().size(), 3u);
    engine::Transform* panel = list->transform()->Find("Container/Panel");
    const Box inside = OnScreen(panel);
    const Box message = OnScreen(panel->Find("Message"));
    std::vector<Box> placed;
    for (const auto& ref : list->Cards()) {
        UIButtonShopItemBase* card = ref.get();
        ASSERT_NE(card, nullptr);
        const std::string name = card->ShopItemData()->name();
        SCOPED_TRACE(name);
        EXPECT_EQ(Shown(card->gameObject(), "Amount"), std::to_string(card->ShopItemData()->Amount()));
        EXPECT_EQ(Shown(card->gameObject(), "Name"), name);
        const Box box = OnScreen(card->transform());
        EXPECT_TRUE(box.Inside(inside)) << "on the panel";
        EXPECT_FALSE(box.Overlaps(message)) << "under the message";
        for (const Box& other : placed) EXPECT_FALSE(box.Overlaps(other));
        placed.push_back(box);
        ExpectPartsOnTheCard(card->gameObject());
    }
    EXPECT_EQ(Shown(list->Cards()[1]->gameObject(), "Amount"), "10") << "Energy Small gives ten";
}

// The energy popup lays its packs out by the section's layout type: three or two columns while
// it has that grid's template, else (any other type, or the grid's template missing) its list,
// and without a list template straight into its container. A show made again leaves one layout.
TEST_F(ShopCards, TheEnergyPopupLaysItsPacksOutByTheSectionsLayoutType) {
    using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid;
    using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupVertical;
    using Vexa::Game::UI::Screens::Shop::UIEnergyPackList;
    enum class Lays { Columns3, Columns2, List, Container };
    struct Case {
        const char* what;
        ::eShopLayoutType type;
        std::string UIEnergyPackList::*dropped;
        Lays lays;
    };
    const Case cases[] = {
        {"three columns", ::eShopLayoutType::Grid3X, nullptr, Lays::Columns3},
        {"two columns", ::eShopLayoutType::Grid2X, nullptr, Lays::Columns2},
        {"a list", ::eShopLayoutType::Vertical, nullptr, Lays::List},
        {"sideways, as a list", ::eShopLayoutType::Horizontal, nullptr, Lays::List},
        {"three columns without their template", ::eShopLayoutType::Grid3X, &UIEnergyPackList::gridLayout3XPrefab,
         Lays::List},
        {"two columns without their template", ::eShopLayoutType::Grid2X, &UIEnergyPackList::gridLayout2XPrefab,
         Lays::List},
        {"a list without its template", ::eShopLayoutType::Vertical, &UIEnergyPackList::listLayoutPrefab,
         Lays::Container},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        DB_Shop::E_EnergyPacks()->SetLayoutType(c.type);
        auto* popup = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance();
        ASSERT_NE(popup, nullptr);
        auto* shown = popup->gameObject()->GetComponent<UIEnergyPackList>();
        ASSERT_NE(shown, nullptr);
        if (c.dropped != nullptr) (shown->*c.dropped).clear();
        UIEnergyPackList* list = nullptr;
        for (int show = 0; show < 2; ++show) {
            if (popup->IsVisible()) popup->Hide(false);
            h.Step(30);
            ASSERT_NO_FATAL_FAILURE(PlayWithoutEnergy(list));
        }
        ASSERT_EQ(list->Cards().size(), 3u);
        engine::Transform* container = list->energyItemsContainer.get();
        engine::GameObject* layout = list->Layout();
        EXPECT_EQ(layout == nullptr, c.lays == Lays::Container);
        engine::Transform* parent = layout != nullptr ? layout->transform() : container;
        for (const auto& card : list->Cards()) EXPECT_EQ(card->transform()->parent(), parent);
        EXPECT_EQ(container->childCount(), c.lays == Lays::Container ? 3 : 1) << "one build, after two shows";
        if (layout == nullptr) continue;
        auto* grid = layout->GetComponent<UILayoutGroupGrid>();
        EXPECT_EQ(layout->GetComponent<UILayoutGroupVertical>() != nullptr, c.lays == Lays::List);
        ASSERT_EQ(grid != nullptr, c.lays == Lays::Columns3 || c.lays == Lays::Columns2);
        if (grid != nullptr) {
            EXPECT_EQ(grid->constraintCount(), c.lays == Lays::Columns3 ? 3 : 2);
        }
    }
}

// The shop page opened on a section shows the section's tab and brings its heading into the scroll
// view; opened on none it shows the Offers tab from the top. Every section's heading is walked,
// each opened from the stages page, the way a screen sends the player there.
TEST_F(ShopCards, TheShopPageOpenedOnASectionShowsItsTabAndItsHeading) {
    using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop;
    using Vexa::Game::UI::Screens::Shop::UIShopTabController;
    Open();
    UIShopContentController* content = UIShopContentController::Find();
    UIShopTabController* tabs = UIShopTabController::Find();
    ASSERT_NE(tabs, nullptr);
    engine::Transform* viewport = content->ScrollRect()->viewport();
    const auto open = [&](const DB_Shop* section) {
        ASSERT_NO_FATAL_FAILURE(OpenStagesPage());
        ASSERT_TRUE(UIPageShop::OpenShopPage(section));
        h.Step(60);
    };
    // From the top of each tab some headings lie below the view.
    std::vector<std::string> belowTheView;
    for (::eShopTab tab : {::eShopTab::Offers, ::eShopTab::Cards}) {
        tabs->SelectTab(tab, false, false);
        h.Step(2);
        content->ResetContentContainerPosition();
        h.Step(2);
        for (const auto& section : content->Sections())
            if (section.Tab == tab && section.CategoryLabel && section.CategoryLabel->activeInHierarchy() &&
                !OnScreen(section.CategoryLabel->transform()).Inside(OnScreen(viewport)))
                belowTheView.push_back(section.CategoryName);
    }
    ASSERT_FALSE(belowTheView.empty()) << "the Offers tab is longer than its view";

    int walked = 0;
    for (const auto& section : content->Sections()) {
        if (!section.CategoryLabel || !section.CategoryLabel->activeSelf()) continue;
        SCOPED_TRACE(section.CategoryName);
        const DB_Shop* category = DB_Shop::GetEntity(std::string_view(section.CategoryName));
        ASSERT_NE(category, nullptr);
        ASSERT_NO_FATAL_FAILURE(open(category));
        EXPECT_EQ(content->CurrentTab(), category->ShopTab());
        EXPECT_EQ(tabs->CurrentTab(), category->ShopTab());
        EXPECT_TRUE(OnScreen(section.CategoryLabel->transform()).Inside(OnScreen(viewport)))
            << "the heading is in view";
        ++walked;
    }
    EXPECT_EQ(walked, static_cast<int>(content->Sections().size()));

    // Without a section: the Offers tab, at its top.
    ASSERT_NO_FATAL_FAILURE(open(DB_Shop::GetEntity(std::string_view("Premium Cards"))));
    ASSERT_EQ(content->CurrentTab(), ::eShopTab::Cards);
    ASSERT_NO_FATAL_FAILURE(open(nullptr));
    EXPECT_EQ(content->CurrentTab(), ::eShopTab::Offers);
    EXPECT_EQ(tabs->CurrentTab(), ::eShopTab::Offers);
    for (const std::string& name : belowTheView) {
        for (const auto& section : content->Sections()) {
            if (section.CategoryName == name && section.Tab == ::eShopTab::Offers) {
                EXPECT_FALSE(OnScreen(section.CategoryLabel->transform()).Inside(OnScreen(viewport))) << name;
            }
        }
    }
}

// The energy popup's two ways to list less: a pack without its button template, and no
// "Energy Packs" section at all. Each is named in the log as the popup opens on Play.
TEST_F(ShopCards, TheEnergyPopupNamesAPackWithoutTemplateAndAMissingSection) {
    struct Case {
        const char* what;
        std::size_t cards;
        std::string line;
    };
    const Case cases[] = {
        {"Energy Small without its template", 2u, "UIPopUpEnergy: Prefab is null for shop item Energy Small"},
        {"no Energy Packs section", 0u, "[UIPopUpEnergy] UIPopUpEnergy: Energy Packs category not found in database."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        if (c.cards == 0u) {
            DB_Shop::E_EnergyPacks()->Setname("Energy Packs (gone)");
        } else {
            Item("Energy Small")->SetPrefab(nullptr);
        }
        log.Clear();
        Vexa::Game::UI::Screens::Shop::UIEnergyPackList* list = nullptr;
        ASSERT_NO_FATAL_FAILURE(PlayWithoutEnergy(list));
        EXPECT_EQ(list->Cards().size(), c.cards);
        EXPECT_EQ(log.Occurrences(c.line), 1) << c.line;
    }
}

// The chance list as the player reads it: each entry's tile at its slot's size over its chance,
// the section's title and chance above its entries, nothing over anything else, every entry
// inside the list's width, and the sections one under the other.
TEST_F(ShopCards, TheChancePopupsEntriesShowTheirTilesAndChancesInsideTheList) {
    ASSERT_NO_FATAL_FAILURE(OpenChestInfo("Epic Chest"));
    h.StepSeconds(0.5f);
    auto* info = Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestInfo::Instance();
    ASSERT_TRUE(info->IsVisible());
    const Box list = OnScreen(info->scrollRect->viewport());
    const Box panel = OnScreen(info->transform()->Find("Container/Panel"));
    EXPECT_TRUE(list.Inside(panel));
    ASSERT_GE(info->Sections().size(), 2u);
    float previousBottom = 1e9f;
    int entries = 0;
    for (const auto& sectionRef : info->Sections()) {
        auto* section = sectionRef.get();
        ASSERT_NE(section, nullptr);
        SCOPED_TRACE(section->txtTitle->parsedText());
        const Box sectionBox = OnScreen(section->transform());
        EXPECT_LE(sectionBox.high.y, previousBottom + 0.5f) << "below the section before";
        previousBottom = sectionBox.low.y;
        const Box title = OnScreen(section->txtTitle->transform()),
                  chance = OnScreen(section->txtProbability->transform());
        EXPECT_TRUE(title.Inside(sectionBox));
        EXPECT_TRUE(chance.Inside(sectionBox));
        EXPECT_FALSE(title.Overlaps(chance));
        std::vector<Box> tiles;
        for (const auto& entryRef : section->Entries()) {
            auto* entry = entryRef.get();
            if (entry == nullptr || !entry->gameObject()->activeSelf()) continue;
            ++entries;
            const Box cell = OnScreen(entry->transform());
            engine::Transform* frame = entry->itemFrameRoot->Find("ItemFrame");
            ASSERT_NE(frame, nullptr);
            const Box tile = OnScreen(frame), percent = OnScreen(entry->txtPercent->transform());
            EXPECT_GE(tile.size().x, 100.f) << "a tile big enough to read";
            EXPECT_NEAR(tile.size().x, OnScreen(entry->itemFrameRoot.get()).size().x, 0.5f)
                << "the tile fills its slot";
            EXPECT_TRUE(tile.Inside(cell));
            EXPECT_TRUE(percent.Inside(cell));
            EXPECT_FALSE(tile.Overlaps(percent)) << "the chance under the tile";
            EXPECT_FALSE(tile.Overlaps(title) || tile.Overlaps(chance));
            EXPECT_TRUE(cell.Inside(sectionBox));
            EXPECT_GE(cell.low.x, list.low.x - 0.5f);
            EXPECT_LE(cell.high.x, list.high.x + 0.5f);
            for (const Box& other : tiles) EXPECT_FALSE(cell.Overlaps(other));
            tiles.push_back(cell);
        }
    }
    EXPECT_GT(entries, 20);
}

}  // namespace
}  // namespace shoptest
