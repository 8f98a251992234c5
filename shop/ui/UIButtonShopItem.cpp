/*
 * Draws shop item cards and turns their presses into purchases, with a plain card as the base and
 * a gear chest card that adds free, rewarded ad and key or price buttons. Binding an item stores
 * its pointer and runs one full redraw; after that the frame updates touch just the running
 * countdowns and the button states. Several steps use the active flags of the containers as shared
 * state, so the order of the redraw matters. Purchases go through ShopManager, and the chest card
 * redraws from its callback and events. The static text functions give an item's price and state
 * in words without needing a card.
 */
#include "shop/ui/UIButtonShopItem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/gear/DB_GearChest.h"
#include "data/events/DB_PremiumCard.h"
#include "events/blessings/BlessingsManager.h"
#include "shop/ShopActivations.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopItem.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/meta/gear/GearChestShop.h"
#include "game/meta/gear/GearRules.h"
#include "game/boot/WalletManager.h"
#include "data/core/DB_CurrencyBalance.h"
#include "services/ads/AdManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/canvas/DefaultUISprite.h"
#include "platform/sdk/AdMediation.h"
#include "game/meta/gear/GearManager.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopIconCache.h"
#include "shop/ShopManager.h"
#include "shop/ShopItemDisplayHelper.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "shop/ui/UIPopUpGearChestInfo.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElementKinds.h"
#include "ui/framework/UIRewardedAdChecker.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::UI::Screens::Shop {

using Components::Shop::eGearChestPurchaseChannel;
using Components::Shop::ShopIconCache;
using Components::Shop::ShopManager;
using Components::Shop::ShopPurchasePhaseHelper;
using Core::Utilities::LogSystem;
using Vexa::Game::UI::UIRewardedAdChecker;
using Vexa::UI::Core::Components::CountdownText;
using Gear = Components::Gear::GearChestShopPhaseHelper;

namespace {

// A missing currency on either side counts as no match, so callers can ask about an item that has
// no price currency without testing for it first.
bool Is(const DB_ShopItem* item, DB_Currency* currency) {
    return item->PriceCurrency() != nullptr && currency != nullptr && item->PriceCurrency()->Equals(currency);
}

// This gates more than store prices: the price line of an ordinary card and the ad checker also
// wait for it.
bool StoreReady() {
    const auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance();
    return store != nullptr && store->IsInitialized();
}

// Writes only on a change, because many of these calls repeat with the same value. A layout that
// leaves the text out is simply skipped.
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get(); t != nullptr && t->text() != value) t->SetText(value);
}

// A null sprite is a valid value here and clears the picture when the image still holds one.
void PutIcon(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite) {
    if (engine::Image* i = image.get(); i != nullptr && i->sprite() != sprite) i->SetSprite(sprite);
}

// Compares the object's own flag, not whether it is visible on screen, so a child under a hidden
// parent still gets the right state for when the parent is shown.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

// The checker is on screen and has found no ready ad.
bool CheckerBlocks(const UIRewardedAdChecker* checker) {
    return checker != nullptr && checker->gameObject()->activeInHierarchy() && checker->IsVisible();
}

// Position of an era among the eras of its timeline, by row index; -1 when not found.
int EraPosition(const DB_Era* era) {
    // The era must not be null. Sorting by row gives a position without gaps: if a timeline owns
    // rows 4, 7 and 9, the era in row 7 has position 1. That position, not the row index, is what
    // the unlock rule compares with the player's progress.
    const auto eras = DB_Era::FindEntities([era](DB_Era* e) { return e->Timeline() == era->Timeline(); },
                                           [](DB_Era* a, DB_Era* b) { return a->RowIndex() < b->RowIndex(); });
    const auto it = std::find(eras.begin(), eras.end(), era);
    return it == eras.end() ? -1 : static_cast<int>(it - eras.begin());
}

// The resolver's own result is ignored because the pointer stays null when it sets nothing. Null
// is therefore the test for an item that is not a gear chest.
DB_GearChest* ChestOf(const DB_ShopItem* item) {
    DB_GearChest* chest = nullptr;
    Components::Gear::GearChestShopItemResolver::TryGetGearChest(item, chest);
    return chest;
}

}  // namespace

// Binding and refresh.

void UIButtonShopItemBase::SetItemData(DB_ShopItem* _item) {
    // The item is kept as a plain pointer and not owned. Binding null logs an error in UpdateUI
    // and changes nothing on the card, which keeps its last look.
    shopItemData = _item;
    UpdateUI();
    UpdateUnlockLevelState();
}

// The order counts. The refill step hides the price, free and amount parts of a sold-out item, so
// it must follow the steps that show them. The ad checker is switched before ApplyInteractable,
// which reads whether that checker is active.
void UIButtonShopItemBase::UpdateUI() {
    if (shopItemData == nullptr) {
        LogSystem::LogError(this, "ShopItemData is null in UIButtonShopItemBase");
        return;
    }
    UpdatePriceUI();
    UpdateFreeUI();
    UpdateDiscountUI();
    UpdatePurchaseLimitUI();
    UpdateAmountUI();
    UpdateName();
    UpdateRepurchaseTimeUI();
    UpdateBoostRemainingTimeUI();
    PutIcon(imgItemIcon, ShopIconCache::GetShopItemIcon(shopItemData));
    UpdateAdChecker();
    ApplyInteractable();
}

void UIButtonShopItemBase::UpdatePriceUI() {
    // Until the store has started the price keeps what the card shows.
    if (!StoreReady()) return;
    DB_Currency* currency = shopItemData->PriceCurrency();
    engine::Image* icon = imgCurrencyIcon.get();
    // A card can be bound again, so the icon is turned back on here in case an earlier store item
    // had hidden it.
    if (currency != nullptr && icon != nullptr) SetShown(icon->gameObject(), true);
    if (Is(shopItemData, DB_Currency::E_RealMoney())) {
        if (icon != nullptr) SetShown(icon->gameObject(), false);
        // insert reports true only the first time a name goes in, so a redraw does not repeat the
        // warning for the same item.
        if (shopItemData->IAPProduct() == nullptr && LoggedMissingIapProductItems().insert(shopItemData->name()).second)
            LogSystem::LogWarning(shopItemData->name(), "IAP Product is null for " + shopItemData->name());
    } else if (currency != nullptr) {
        PutIcon(imgCurrencyIcon, ShopIconCache::GetCurrencyIcon(currency));
    }
    Put(txtPrice, CardPriceTextFor(shopItemData));
}

// Text for the card face, where the currency is shown by its icon and so is not named. An ad item
// priced at 3 with 1 ad watched gives "1/3"; a price of 1 or less gives "FREE", since a count
// would say nothing.
std::string UIButtonShopItemBase::CardPriceTextFor(const DB_ShopItem* item) {
    if (item == nullptr) return {};
    if (Is(item, DB_Currency::E_AdWatch())) {
        if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) || item->Price() < 2) return "FREE";
        return fmt::format("{0}/{1}", item->AmountPaid(), item->Price());
    }
    if (Is(item, DB_Currency::E_RealMoney()) && StoreReady() && item->IAPProduct() != nullptr) {
        const auto price =
            Vexa::Core::Managers::InAppPurchaseManager::Instance()->GetLocalizedPriceString(item->IAPProduct());
        // An absent or empty store string falls through to the plain number below, so the price
        // line is not left blank.
        if (price && !price->empty()) return *price;
    }
    return fmt::format("{0}", item->Price());
}

std::set<std::string>& UIButtonShopItemBase::LoggedMissingIapProductItems() {
    // Created on the first call and kept for the whole run, so all cards share one record of what
    // was logged.
    static std::set<std::string> logged;
    return logged;
}

void UIButtonShopItemBase::UpdateFreeUI() {
    if (shopItemData->PriceCurrency() == nullptr) return;
    // Real money items show the price side whatever their number. For others, a price of 5 shows
    // the free side during the free phase and the price side after it, and a price of 0 shows the
    // free side throughout.
    const bool free = ShopPurchasePhaseHelper::IsInFreePurchasePhase(shopItemData);
    const bool realMoney = Is(shopItemData, DB_Currency::E_RealMoney());
    const bool priceShown = realMoney || (shopItemData->Price() > 0 && !free);
    const bool freeShown = !realMoney && (free || shopItemData->Price() == 0);
    SetShown(priceContainer.get(), priceShown);
    SetShown(freeContainer.get(), freeShown);
    // Must come after both containers are set, because it derives the button from their flags.
    RefreshPriceButton();
}

// The frame around the price has no rule of its own: it shows while either the price or the free
// container does. A container absent from the layout counts as hidden.
void UIButtonShopItemBase::RefreshPriceButton() {
    const auto shown = [](const engine::Ref<engine::GameObject>& o) { return o.get() != nullptr && o->activeSelf(); };
    SetShown(priceButton.get(), shown(priceContainer) || shown(freeContainer));
}

void UIButtonShopItemBase::UpdateDiscountUI() {
    // The value is printed as it stands, without rounding, so 12.5 reads "-12.5%". Zero hides the
    // label, though its text is still written.
    const float percent = shopItemData->DiscountPercent();
    SetShown(discountContainer.get(), percent > 0.f);
    Put(txtDiscount, fmt::format("-{0}%", percent));
}

void UIButtonShopItemBase::UpdatePurchaseLimitUI() {
    // The alert badge further down is handled in the same step, so a layout without this container
    // leaves its badge untouched as well.
    if (purchaseLimitContainer.get() == nullptr) return;
    SetShown(purchaseLimitContainer.get(), ShopPurchasePhaseHelper::ShouldShowPurchaseLimitContainer(shopItemData));
    Put(txtPurchaseLimit, fmt::format("{0}/{1}", ShopPurchasePhaseHelper::GetPaidPurchasesRemainingForUI(shopItemData),
                                      shopItemData->PurchaseLimit()));
    auto* badge = alert.get();
    if (badge == nullptr || !badge->gameObject()->activeInHierarchy()) return;
    const DB_Currency* currency = shopItemData->PriceCurrency();
    // The badge marks something the player can take without paying: a zero price outside the
    // store, an ad item, or a free phase. Reaching the purchase limit switches it off in all three
    // cases.
    const bool wanted =
        currency != nullptr && !shopItemData->PurchaseLimitReached() &&
        ((!Is(shopItemData, DB_Currency::E_RealMoney()) && shopItemData->Price() == 0) ||
         Is(shopItemData, DB_Currency::E_AdWatch()) || ShopPurchasePhaseHelper::IsInFreePurchasePhase(shopItemData));
    // Show and Hide are called only when the state differs, since this step runs again with each
    // redraw.
    if (wanted && !badge->IsVisible()) badge->Show(true);
    else if (!wanted && badge->IsVisible()) badge->Hide(false);
}

void UIButtonShopItemBase::UpdateAmountUI() {
    // A single piece needs no count, so the label starts at 2.
    SetShown(amountContainer.get(), shopItemData->Amount() > 1);
    Put(txtAmount, fmt::format("{0}", shopItemData->Amount()));
    PutIcon(imgAmountIcon, ShopIconCache::GetRewardItemIcon(shopItemData));
}

void UIButtonShopItemBase::UpdateName() {
    Put(txtName, Components::Shop::ShopItemDisplayHelper::ResolveDisplayName(shopItemData));
    Put(txtSubTitle, shopItemData->SubTitle());
}

// Sold out for its cycle: the countdown and its bar take the price's place until the refill.
void UIButtonShopItemBase::UpdateRepurchaseTimeUI() {
    // Without a time container the card has nothing to put in the price's place, so the price
    // stays visible even when the item is sold out.
    if (timeContainer.get() == nullptr) return;
    const int capacity = ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(shopItemData);
    // Either value at zero means the item has no refill cycle, and a countdown would have no end
    // to count to.
    if (capacity == 0 || shopItemData->RePurchaseTimeLimit() == 0.f) {
        SetShown(timeContainer.get(), false);
        return;
    }
    if (shopItemData->PurchasedAmount() < capacity) {
        // Purchases are still left in this cycle, so the remaining count is brought up to date
        // instead of a countdown.
        UpdatePurchaseLimitUI();
        SetShown(timeContainer.get(), false);
        return;
    }
    const engine::TimeSpan remaining = RefillRemaining(shopItemData);
    // The cycle is used up but its wait is over. The parts hidden during the countdown have to be
    // drawn again here, because the frame update calls this method and not the full UpdateUI.
    if (remaining <= engine::TimeSpan()) {
        SetShown(timeContainer.get(), false);
        UpdatePriceUI();
        UpdateFreeUI();
        UpdateAmountUI();
        UpdatePurchaseLimitUI();
        return;
    }
    SetShown(timeContainer.get(), true);
    SetShown(priceContainer.get(), false);
    // The button is hidden directly, since clearing the two containers does not by itself run
    // RefreshPriceButton.
    SetShown(priceButton.get(), false);
    SetShown(freeContainer.get(), false);
    SetShown(amountContainer.get(), false);
    if (engine::Text* text = txtTime.get())
        refillCountdown.ShowKeyed(text, CountdownText::KeyOf(remaining), [&] { return FormatRefillTime(remaining); });
    UpdateTimeSlider(remaining, shopItemData->RePurchaseTimeLimit());
}

// The bar runs from full to empty in seconds. With a 2 hour limit the top is 7200, so 1 hour 30
// minutes left sets 5400, three quarters of the bar. The range is set before the value so that the
// value lands in the new range.
void UIButtonShopItemBase::UpdateTimeSlider(engine::TimeSpan _remaining, float _totalHours) {
    auto* slider = timeSlider.get();
    if (slider == nullptr) return;
    const float most = _totalHours * 3600.f;
    slider->SetMinValue(0.f);
    slider->SetMaxValue(most);
    // The quiet setter keeps listeners of the slider from taking the countdown for player input.
    // The clamp covers a remaining time longer than the limit.
    slider->SetValueWithoutNotify(std::clamp(static_cast<float>(_remaining.TotalSeconds()), 0.f, most));
    slider->SetInteractable(false);
}

void UIButtonShopItemBase::UpdateBoostRemainingTimeUI() {
    engine::Text* text = txtBoostRemainingTime.get();
    if (text == nullptr) return;
    // The card the item sells, and whether it is the blessings card, are looked up once an item.
    if (boostCardItem != shopItemData) {
        boostCardItem = shopItemData;
        // The cast gives null for an item that sells something other than a premium card. This
        // method runs each frame, which is why the result is kept until the bound item changes.
        boostCard = shopItemData != nullptr ? dynamic_cast<DB_PremiumCard*>(shopItemData->Item()) : nullptr;
        boostCardIsBlessings = IsBlessingsShopItem(shopItemData);
    }
    engine::TimeSpan left = Components::Shop::ShopActivations::PremiumCardTimeLeft(boostCard);
    if (boostCardIsBlessings) {
        // For the blessings card the holder of the text is switched on even with no time left; the
        // text itself is what turns on and off below.
        if (engine::Transform* parent = text->transform()->parent(); parent != nullptr)
            if (!parent->gameObject()->activeSelf()) parent->gameObject()->SetActive(true);
        // A blessings card bought in the blessings popup may run in its own settings row alone.
        using Blessings = ::Vexa::Game::Managers::Blessings::BlessingsManager;
        // The second source is asked only when the first has no time left, so a running shop
        // activation takes precedence.
        if (left <= engine::TimeSpan() && Blessings::IsCardActive()) left = Blessings::CardRemainingTime();
    }
    const bool active = left > engine::TimeSpan();
    if (text->enabled() != active) text->SetEnabled(active);
    if (!active) return;
    boostCountdown.ShowKeyed(text, CountdownText::KeyOf(left), [&] { return Popups::Offers::RemainingTimeText(left); });
}

// An ad is needed only for an ad-priced item outside its free phase with a price above zero. Until
// the store is ready the answer is no, in step with the price line.
bool UIButtonShopItemBase::WantsAdChecker(const DB_ShopItem* item) {
    if (item == nullptr || !Is(item, DB_Currency::E_AdWatch()) || !StoreReady()) return false;
    return !ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) && item->Price() > 0;
}

void UIButtonShopItemBase::UpdateAdChecker() {
    UIRewardedAdChecker* checker = adChecker.get();
    if (checker == nullptr) return;
    // An empty callback means the checker is not wired yet, so the wiring happens once however
    // often the card is redrawn. The callback holds a Ref and tests it, because the checker may
    // call it after the card is gone.
    if (!checker->CanEnableParentButton()) {
        engine::Ref<UIButtonShopItemBase> self(this);
        checker->SetTargetButton(button.get());
        checker->SetCanEnableParentButton([self] { return self && self->CanPress(); });
    }
    // During a refill no ad could be spent on the item, so the checker stays off until the wait
    // ends.
    const bool wanted = WantsAdChecker(shopItemData) && RefillRemaining(shopItemData) <= engine::TimeSpan();
    if (checker->gameObject()->activeSelf() != wanted) checker->gameObject()->SetActive(wanted);
}

// The card's own press rule: bound, unlocked and not waiting for a refill. The ad checker is given
// this same rule, so both sides agree on when the button may be enabled.
bool UIButtonShopItemBase::CanPress() const {
    return shopItemData != nullptr && IsUnlockedForCurrentProgress(shopItemData) &&
           RefillRemaining(shopItemData) <= engine::TimeSpan();
}

void UIButtonShopItemBase::ApplyInteractable() {
    // Ad availability is added here and not in CanPress, because the checker calls CanPress itself
    // and would otherwise be asking about its own state.
    if (auto* b = button.get()) b->SetInteractable(CanPress() && !CheckerBlocks(adChecker.get()));
}

std::string UIButtonShopItemBase::PriceText() const { return PriceTextFor(shopItemData); }
std::string UIButtonShopItemBase::StateText() const { return StateTextFor(shopItemData); }

// Unlike the card face, this text stands alone, so an ordinary price carries its currency's row
// name: 50 in a currency named X reads "50 X". Gear chests are handed to their own rule first,
// since their price comes from the chest and not from the shop item.
std::string UIButtonShopItemBase::PriceTextFor(const DB_ShopItem* item) {
    if (ChestOf(item) != nullptr) return UIButtonShopItemGearChest::ChestPriceText(item);
    if (item == nullptr) return {};
    if (Is(item, DB_Currency::E_AdWatch())) {
        // Before the store is ready an ad item shows its bare price, without the watched count or
        // the free wording.
        if (!StoreReady()) return fmt::format("{0}", item->Price());
        if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) || item->Price() < 2) return "FREE";
        return fmt::format("{0}/{1}", item->AmountPaid(), item->Price());
    }
    if (Is(item, DB_Currency::E_RealMoney())) {
        if (StoreReady() && item->IAPProduct() != nullptr) {
            const auto price =
                Vexa::Core::Managers::InAppPurchaseManager::Instance()->GetLocalizedPriceString(item->IAPProduct());
            if (price && !price->empty()) return *price;
        }
        return fmt::format("{0}", item->Price());
    }
    // Reached by the remaining currencies and by items with no currency. The latter must have a
    // free phase to read "FREE"; a zero price alone prints "0".
    if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) ||
        (item->PriceCurrency() != nullptr && item->Price() == 0))
        return "FREE";
    const std::string currency = item->PriceCurrency() != nullptr ? " " + item->PriceCurrency()->name() : std::string();
    return fmt::format("{0}", item->Price()) + currency;
}

// The first match wins, so the order sets what the player is told. A locked item reads "Locked"
// even if it is sold out, and an item waiting for a refill shows the time instead of "Sold out".
std::string UIButtonShopItemBase::StateTextFor(const DB_ShopItem* item) {
    if (ChestOf(item) != nullptr) return UIButtonShopItemGearChest::ChestStateText(item);
    if (item == nullptr) return {};
    if (!IsUnlockedForCurrentProgress(item)) return "Locked";
    const engine::TimeSpan refill = RefillRemaining(item);
    if (refill > engine::TimeSpan()) return "Refills in " + FormatRefillTime(refill);
    if (ShopPurchasePhaseHelper::IsBlockedByActivePurchaseLimit(item)) return "Sold out";
    // In the free phase the purchases made so far are counted against the free limit: with a limit
    // of 3 and 1 taken, this gives "Free 2/3".
    if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item))
        return fmt::format("Free {0}/{1}", item->FreePurchaseLimit() - item->PurchasedAmount(),
                           item->FreePurchaseLimit());
    if (ShopPurchasePhaseHelper::ShouldShowPurchaseLimitContainer(item))
        return fmt::format("{0}/{1}", ShopPurchasePhaseHelper::GetPaidPurchasesRemainingForUI(item),
                           item->PurchaseLimit());
    return "Available";
}

// Zero means there is nothing to wait for, and the result is not negative. With a capacity of 3,
// three purchases made, a 4 hour limit and the last purchase at 10:00:00, the refill is due at
// 14:00:00, so at 13:30:00 this returns 30 minutes.
engine::TimeSpan UIButtonShopItemBase::RefillRemaining(const DB_ShopItem* _item) {
    if (_item == nullptr) return {};
    const int capacity = ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(_item);
    // An item with purchases left in its cycle has no wait, whatever its last purchase time says.
    if (capacity == 0 || _item->RePurchaseTimeLimit() == 0.f || _item->PurchasedAmount() < capacity) return {};
    const engine::DateTime refill = Components::Shop::WholeSeconds(Components::Shop::LastPurchasedTimeOf(_item))
                                        .AddHours(_item->RePurchaseTimeLimit());
    const engine::TimeSpan left = refill - engine::DateTime::Now();
    return left > engine::TimeSpan() ? left : engine::TimeSpan();
}

std::string UIButtonShopItemBase::FormatRefillTime(engine::TimeSpan _remaining) {
    // Total hours are used so that whole days are not lost: 1 day, 2 hours, 5 minutes and 9
    // seconds reads "26H 5M 9S".
    const auto hours = static_cast<long long>(std::floor(_remaining.TotalHours()));
    return fmt::format("{0}H {1}M {2}S", hours, _remaining.Minutes(), _remaining.Seconds());
}

// Unlock rule.

bool UIButtonShopItemBase::IsBlessingsShopItem(const DB_ShopItem* _item) {
    return _item != nullptr && ::Vexa::Game::Managers::Blessings::BlessingsManager::IsBlessingsPremiumCard(
                                   dynamic_cast<const DB_PremiumCard*>(_item->Item()));
}

bool UIButtonShopItemBase::IsUnlockedForCurrentProgress(const DB_ShopItem* _item) {
    if (_item == nullptr) return false;
    // The blessings card is sold from the moment the blessings are.
    if (IsBlessingsShopItem(_item)) return ::Vexa::Game::Managers::Blessings::BlessingsManager::IsFeatureUnlocked();
    // An item with no unlock level is open from the start.
    if (_item->UnlockLevel() == nullptr) return true;
    return IsUnlockLevelReached(_item->UnlockLevel());
}

// Compares timeline, then era, then level, and the first difference decides. For a player at era
// 2, level 4 of the same timeline, an item set to era 2, level 4 is open, level 5 is locked, and
// era 3 is locked at any level.
bool UIButtonShopItemBase::IsUnlockLevelReached(const DB_LevelPrefab* _level) {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const DB_Era* era = _level != nullptr ? _level->Era() : nullptr;
    // Incomplete data opens the item rather than locking it for good. The failed lookups of the
    // era and the level below follow the same rule.
    if (progress == nullptr || era == nullptr || era->Timeline() == nullptr) return true;
    const int timeline = era->Timeline()->RowIndex();
    // Timelines are compared by row index, while eras and levels are compared by their place
    // within their parent.
    if (timeline != progress->CurrentTimelineIndex()) return timeline < progress->CurrentTimelineIndex();
    const int position = EraPosition(era);
    if (position == -1 || position < progress->CurrentEraIndex()) return true;
    if (position > progress->CurrentEraIndex()) return false;
    const auto levels = era->LevelPrefab();
    const auto it = std::find(levels.begin(), levels.end(), _level);
    if (it == levels.end()) return true;
    // Equality counts as reached: the item opens on arriving at its level, not after finishing it.
    return static_cast<int>(it - levels.begin()) <= progress->CurrentLevelIndex();
}

void UIButtonShopItemBase::UpdateUnlockLevelState() {
    if (shopItemData == nullptr) return;
    // The lock shows only through the button's interactable state; this step changes no other part
    // of the card.
    ApplyInteractable();
}

// Press.

void UIButtonShopItemBase::Purchase() {
    if (shopItemData == nullptr) {
        LogSystem::LogWarning(this,
                              "UIButtonShopItemBase: ShopItemData is not assigned on " + gameObject()->name() + ".");
        return;
    }
    // With no ShopManager the press does nothing. The card's object is passed along with the item,
    // and the two empty callbacks mean the card asks for no notice of the outcome.
    if (ShopManager* shop = ShopManager::Instance()) shop->DOPurchase(shopItemData, gameObject(), {}, {}, "shop_btn");
}

void UIButtonShopItemBase::OnEnable() {
    // The test for an active subscription keeps a second enable from adding another handler, which
    // would buy twice on one press. The handler holds this card directly, so the subscription has
    // to end in OnDisable.
    if (auto* b = button.get(); b != nullptr && !clickSubscription.Active())
        clickSubscription = b->ClickedEvent().SubscribeScoped([this] { Purchase(); });
    // Purchases and time may have moved on while the card was disabled, so it is redrawn in full.
    if (shopItemData != nullptr) UpdateUI();
}

void UIButtonShopItemBase::OnDisable() { clickSubscription.Reset(); }

void UIButtonShopItemBase::Update() {
    if (shopItemData == nullptr) return;
    UpdateBoostRemainingTimeUI();
    const int capacity = ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(shopItemData);
    // The refill part runs only while the countdown is on screen and the cycle is used up. In the
    // frame where the wait ends, UpdateRepurchaseTimeUI hides the countdown and ApplyInteractable
    // then enables the button, after which this block no longer runs.
    if (timeContainer.get() != nullptr && timeContainer->activeSelf() && capacity > 0 &&
        shopItemData->RePurchaseTimeLimit() != 0.f && shopItemData->PurchasedAmount() >= capacity) {
        UpdateRepurchaseTimeUI();
        ApplyInteractable();
    }
}

// Gear chest card.

namespace {

using Components::Gear::GearChestDropConfig;
using Components::Gear::GearChestShopDbAccess;
using Vexa::UI::Core::Components::Button::UIButton;

// The free claim is there now.
bool FreeNow(const DB_ShopItem* item, const DB_GearChest* chest) { return Gear::IsFreeAvailable(item, chest); }
// The ad button shows: no free claim, and the ad allowance is set up.
bool RewardedShown(const DB_ShopItem* item, const DB_GearChest* chest) {
    return !FreeNow(item, chest) && GearChestShopDbAccess::IsRewardedAdConfigValid(chest);
}
// Two separate conditions: ads left in the allowance, and no block on watching one at this moment.
bool AdsLeft(const DB_ShopItem* item, const DB_GearChest* chest) {
    return Gear::HasRewardedAdsRemaining(item, chest) && !Gear::IsRewardedAdBlocked(item, chest);
}

}  // namespace

// One sprite shared by all chest cards, fetched by MakeRaycastTarget the first time a button needs
// it.
const engine::Sprite* UIButtonShopItemGearChest::s_DefaultButtonSprite = nullptr;

void UIButtonShopItemGearChest::SetItemData(DB_ShopItem* _item) {
    // Resolved before the redraw, which takes its content from this field. UpdateUI looks the
    // chest up only when the field is null, so without this line a card bound again would keep
    // showing the previous chest.
    gearChest = ChestOf(_item);
    shopItemData = _item;
    UpdateUI();
    UpdateUnlockLevelState();
    BindFooter();
}

// Picks the cheapest way for the player: the free claim, then a rewarded ad, then keys, then the
// fallback price. A chest with a free claim and ads left therefore uses the claim and keeps the
// ads.
void UIButtonShopItemGearChest::Purchase() {
    if (shopItemData == nullptr) {
        LogSystem::LogError(LOG_KEY, "Shop item data is missing on gear chest button.");
        return;
    }
    if (gearChest == nullptr) gearChest = ChestOf(shopItemData);
    DB_GearChest* chest = gearChest;
    if (chest == nullptr) return;
    // Has to run before AdsLeft, so that the choice below is made on the count after a possible
    // reset.
    Gear::TryResetRewardedAdCounter(shopItemData, chest);
    eGearChestPurchaseChannel channel = eGearChestPurchaseChannel::Fallback;
    if (FreeNow(shopItemData, chest)) channel = eGearChestPurchaseChannel::Free;
    else if (AdsLeft(shopItemData, chest)) channel = eGearChestPurchaseChannel::RewardedAd;
    else if (GearChestDropConfig::ShouldUseKeyPurchase(chest)) channel = eGearChestPurchaseChannel::Key;
    TryPurchase(channel);
}

void UIButtonShopItemGearChest::TryPurchase(eGearChestPurchaseChannel channel) {
    if (shopItemData == nullptr) {
        LogSystem::LogError(LOG_KEY, "Shop item data is missing on gear chest button.");
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) {
        LogSystem::LogError(LOG_KEY, "ShopManager.Instance is null.");
        return;
    }
    // The channel's number is the index into this list, so the names must stay in the order of the
    // enum and grow with it.
    static constexpr const char* names[] = {"Free", "RewardedAd", "Key", "Fallback"};
    LogSystem::Log(
        LOG_KEY, fmt::format("Purchase requested: {0} / {1}", shopItemData->name(), names[static_cast<int>(channel)]));
    // The purchase may finish after the card is destroyed, for example once an ad has closed. The
    // callback therefore goes through a Ref and does nothing when the card is gone.
    engine::Ref<UIButtonShopItemGearChest> self(this);
    shop->DOPurchaseGearChest(
        shopItemData, channel, gameObject(),
        [self] {
            if (auto* card = self.get()) card->UpdateUI();
        },
        {}, "shop_gear_chest");
}

// A chest is bought through its footer buttons, so the plain price parts stay hidden whatever the
// item's own price is.
void UIButtonShopItemGearChest::UpdateFreeUI() {
    SetShown(priceContainer.get(), false);
    SetShown(freeContainer.get(), false);
    SetShown(priceButton.get(), false);
}

// Replacing the base step also leaves out its badge rule; UpdateGearChestUi drives the badge from
// the free claim instead.
void UIButtonShopItemGearChest::UpdatePurchaseLimitUI() { SetShown(purchaseLimitContainer.get(), false); }

void UIButtonShopItemGearChest::UpdateUI() {
    SetShown(amountContainer.get(), false);
    SetShown(discountContainer.get(), false);
    SetShown(timeContainer.get(), false);
    // The base pass comes first, so that the chest pass has the last word on the badge and the
    // footer.
    UIButtonShopItemBase::UpdateUI();
    if (shopItemData != nullptr && gearChest == nullptr) gearChest = ChestOf(shopItemData);
    UpdateGearChestUi();
}

// The chest, its lines and the footer: free while the cooldown allows, else the rewarded ad (when
// configured) beside the keys or the fallback price.
void UIButtonShopItemGearChest::UpdateGearChestUi() {
    DB_GearChest* chest = gearChest;
    // A layout without its own chest area uses the ordinary icon container in its place.
    engine::GameObject* area = chestAreaContainer ? chestAreaContainer.get() : itemIconContainer.get();
    SetShown(area, chest != nullptr);
    if (auto* sunburst = imgSunburst.get()) SetShown(sunburst->gameObject(), chest != nullptr);
    if (shopItemData == nullptr || chest == nullptr) return;
    // Called with each redraw but cheap to repeat, since flags skip what is already subscribed. It
    // also catches a wallet manager that did not exist when the card was enabled.
    SubscribeUpdates();

    Put(txtName, Components::Shop::ShopItemDisplayHelper::ResolveDisplayName(shopItemData));
    Put(txtDescription, GearChestDropConfig::BuildContentsDescriptionRichText(chest, shopItemData->SubTitle()));
    Put(txtPity, GearChestDropConfig::BuildPityBannerRichText(chest));
    // The banner is shown only for chests that guarantee something after a number of opens; zero
    // means no guarantee.
    SetShown(pityBannerContainer.get(), chest->GuaranteeEveryOpens() > 0);
    if (engine::Image* image = imgChest.get()) {
        // The chest's own picture wins over the shop item's. If neither exists the image is
        // switched off below.
        const engine::Sprite* icon =
            chest->Icon() != nullptr ? chest->Icon() : ShopIconCache::GetShopItemIcon(shopItemData);
        PutIcon(imgChest, icon);
        image->SetPreserveAspect(true);
        if (image->enabled() != (icon != nullptr)) image->SetEnabled(icon != nullptr);
    }

    // Comes before the ad count is read for the badge and the button, so that both show the count
    // after a possible reset.
    Gear::TryResetRewardedAdCounter(shopItemData, chest);
    const bool free = FreeNow(shopItemData, chest);
    const bool rewardedShown = RewardedShown(shopItemData, chest);
    SetShown(footerButtonsContainer.get(), true);
    // A free claim stands alone: it hides both the ad and the purchase button. Once it is used,
    // the purchase button returns, with the ad button beside it if ads are set up for the chest.
    SetShown(freeButtonContainer.get(), free);
    SetShown(rewardedButtonContainer.get(), rewardedShown);
    SetShown(purchaseButtonContainer.get(), !free);
    const auto showButton = [](const engine::Ref<engine::GameObject>& container, const engine::Ref<UIButton>& face) {
        UIButton* b = face.get();
        // Buttons in a hidden container are left alone; they are prepared in the redraw that shows
        // their container.
        if (b == nullptr || container.get() == nullptr || !container->activeSelf()) return;
        MakeRaycastTarget(b);
        if (!b->IsVisible()) b->Show(false);
    };
    showButton(freeButtonContainer, btnFree);
    showButton(rewardedButtonContainer, btnRewarded);
    showButton(purchaseButtonContainer, btnPurchase);

    // The keys one press opens out of those held, or the fallback price, each beside its currency.
    const bool keys = GearChestDropConfig::ShouldUseKeyPurchase(chest);
    // Both the text and the icon are needed, as a number without its currency would be unclear.
    // Opening 1 with 5 keys held reads "1/5"; a fallback price reads as the plain number.
    if (txtPurchasePrice && imgPurchaseCurrency) {
        DB_Currency* currency = keys ? GearChestShopDbAccess::GetKeyCurrency(chest)
                                     : GearChestShopDbAccess::GetFallbackPriceCurrency(chest);
        if (keys)
            Put(txtPurchasePrice, fmt::format("{0}/{1}", GearChestDropConfig::ResolveKeyOpenCount(chest),
                                              GearChestShopDbAccess::GetKeyBalance(chest)));
        else Put(txtPurchasePrice, fmt::format("{0}", GearChestShopDbAccess::GetFallbackPrice(chest)));
        const engine::Sprite* icon = currency != nullptr ? ShopIconCache::GetCurrencyIcon(currency) : nullptr;
        PutIcon(imgPurchaseCurrency, icon);
        SetShown(imgPurchaseCurrency->gameObject(), icon != nullptr);
    }

    if (rewardedBadgeContainer && txtRewardedBadge) {
        // A daily limit of zero hides the badge, since there is no allowance to count down.
        SetShown(rewardedBadgeContainer.get(), rewardedShown && Gear::GetRewardedAdDailyLimit(chest) > 0);
        Put(txtRewardedBadge, fmt::format("{0}", Gear::GetRewardedAdsRemaining(shopItemData, chest)));
    }

    // The footer's own badge is preferred; a layout without one falls back to the badge of the
    // base card.
    if (Vexa::UI::Core::Components::Alert::UIAlert* badge = freeAlert ? freeAlert.get() : alert.get()) {
        if (free && !badge->IsVisible()) badge->Show(true);
        else if (!free && badge->IsVisible()) badge->Hide(false);
    }
    UpdateFooterInteractable();
}

// Sets only whether the footer buttons can be pressed, not which of them are shown. It runs each
// frame as well as on wallet and ad events, so it writes no texts.
void UIButtonShopItemGearChest::UpdateFooterInteractable() {
    DB_GearChest* chest = gearChest;
    if (shopItemData == nullptr || chest == nullptr) return;
    const bool unlocked = IsUnlockedForCurrentProgress(shopItemData);
    const bool free = FreeNow(shopItemData, chest);
    bool affordable = false;
    if (GearChestDropConfig::ShouldUseKeyPurchase(chest)) {
        affordable = GearChestDropConfig::ResolveKeyOpenCount(chest) > 0;
    } else if (DB_Currency* currency = GearChestShopDbAccess::GetFallbackPriceCurrency(chest)) {
        const int price = GearChestShopDbAccess::GetFallbackPrice(chest);
        const auto* wallet = Game::Managers::WalletManager::Instance();
        const DB_CurrencyBalance* balance = wallet != nullptr ? wallet->GetBalance(currency) : nullptr;
        // A price of 500 needs a balance of at least 500. A price of zero, a missing wallet or a
        // missing balance leaves the button off.
        affordable = price > 0 && balance != nullptr && balance->Amount() >= price;
    }
    if (auto* b = btnFree.get()) b->SetInteractable(unlocked && free);
    if (auto* b = btnRewarded.get()) {
        const auto* ads = Vexa::Core::Managers::AdManager::Instance();
        // Without an ad manager this condition is passed, leaving the decision to the allowance,
        // the unlock and the checker.
        const bool ready = ads == nullptr || ads->IsRewardedAdReady();
        b->SetInteractable(unlocked && RewardedShown(shopItemData, chest) && AdsLeft(shopItemData, chest) &&
                           !CheckerBlocks(rewardedAdChecker.get()) && ready);
    }
    // The paid button stays off while a free claim is there, so the player cannot spend keys or
    // currency by mistake.
    if (auto* b = btnPurchase.get()) b->SetInteractable(unlocked && !free && affordable);
}

// The button must not be null. Faces that already have a sprite, or whose graphic is not an image,
// keep their look.
void UIButtonShopItemGearChest::MakeRaycastTarget(UIButton* _button) {
    auto* face = dynamic_cast<engine::Image*>(_button->targetGraphic());
    if (face == nullptr || face->sprite() != nullptr) return;
    if (s_DefaultButtonSprite == nullptr) s_DefaultButtonSprite = engine::DefaultUISprite();
    face->SetSprite(s_DefaultButtonSprite);
    // Sliced drawing stretches the middle of the sprite and keeps its corners in shape at any
    // button size.
    face->SetType(engine::Image::Type::Sliced);
}

void UIButtonShopItemGearChest::SubscribeUpdates() {
    engine::Ref<UIButtonShopItemGearChest> self(this);
    const auto refresh = [self] {
        // Goes through a Ref because the events may outlive the card. It refreshes only the button
        // states; the key count text changes with the next UpdateUI.
        if (auto* card = self.get()) card->UpdateFooterInteractable();
    };
    // The wallet and the ads have separate flags because the wallet manager can be absent. Its
    // flag is set only after subscribing, so a later call tries again without subscribing to the
    // ads twice.
    if (!walletUpdatesSubscribed)
        if (auto* wallet = Game::Managers::WalletManager::Instance()) {
            walletSubscriptions[0] =
                wallet->ActionBalanceSet.SubscribeScoped([refresh](DB_CurrencyBalance*) { refresh(); });
            walletSubscriptions[1] =
                wallet->ActionBalanceSpend.SubscribeScoped([refresh](DB_CurrencyBalance*) { refresh(); });
            walletSubscriptions[2] = wallet->ActionBalanceAdd.SubscribeScoped(
                [refresh](DB_CurrencyBalance*, engine::GameObject*, int, bool) { refresh(); });
            walletUpdatesSubscribed = true;
        }
    if (!rewardedAdUpdatesSubscribed) {
        auto& ads = sdk::AdMediation::Rewarded();
        // A change in either direction matters: a loaded ad can enable the button, and a closed or
        // failed one can disable it.
        rewardedAdSubscriptions[0] =
            ads.Loaded.SubscribeScoped([refresh](const std::string&, const sdk::AdInfo&) { refresh(); });
        rewardedAdSubscriptions[1] =
            ads.Hidden.SubscribeScoped([refresh](const std::string&, const sdk::AdInfo&) { refresh(); });
        rewardedAdSubscriptions[2] =
            ads.LoadFailed.SubscribeScoped([refresh](const std::string&, const sdk::AdError&) { refresh(); });
        rewardedAdSubscriptions[3] = ads.DisplayFailed.SubscribeScoped(
            [refresh](const std::string&, const sdk::AdError&, const sdk::AdInfo&) { refresh(); });
        rewardedAdUpdatesSubscribed = true;
    }
}

void UIButtonShopItemGearChest::UnsubscribeUpdates() {
    for (engine::ScopedSubscription& s : walletSubscriptions) s.Reset();
    // The flags must be cleared together with the handles. Otherwise the next SubscribeUpdates
    // would skip its work and the card would stop following the balances and ads.
    walletUpdatesSubscribed = false;
    for (engine::ScopedSubscription& s : rewardedAdSubscriptions) s.Reset();
    rewardedAdUpdatesSubscribed = false;
}

void UIButtonShopItemGearChest::BindFooter() {
    // Binding happens both on enable and when an item is set, so old handlers are dropped first;
    // otherwise one press would start two purchases.
    UnbindFooter();
    engine::Ref<UIButtonShopItemGearChest> self(this);
    const auto bind = [&](const engine::Ref<UIButton>& ref, std::function<void()> press) {
        // Buttons absent from the layout are skipped. The list owns the subscriptions and keeps
        // them alive.
        if (auto* b = ref.get()) footerBindings.push_back(b->ClickedEvent().SubscribeScoped(std::move(press)));
    };
    bind(btnFree, [self] {
        if (auto* c = self.get()) c->TryPurchase(eGearChestPurchaseChannel::Free);
    });
    bind(btnRewarded, [self] {
        if (auto* c = self.get()) c->TryPurchase(eGearChestPurchaseChannel::RewardedAd);
    });
    bind(btnPurchase, [self] {
        auto* c = self.get();
        if (c == nullptr) return;
        // Keys or the fallback price is decided at the press and not at binding, so the choice
        // matches the chest's state at that moment.
        DB_GearChest* chest = c->gearChest != nullptr ? c->gearChest : ChestOf(c->shopItemData);
        const bool keys = chest != nullptr && GearChestDropConfig::ShouldUseKeyPurchase(chest);
        c->TryPurchase(keys ? eGearChestPurchaseChannel::Key : eGearChestPurchaseChannel::Fallback);
    });
    bind(btnInfo, [self] {
        if (auto* c = self.get()) c->OnClickBtnInfo();
    });
    if (UIRewardedAdChecker* checker = rewardedAdChecker.get()) {
        checker->SetTargetButton(btnRewarded.get());
        // The checker asks only whether the chest exists and has ads left. The unlock and the free
        // claim are applied by UpdateFooterInteractable, which runs again each frame.
        checker->SetCanEnableParentButton([self] {
            auto* c = self.get();
            DB_GearChest* chest = c != nullptr ? static_cast<DB_GearChest*>(c->gearChest) : nullptr;
            return chest != nullptr && AdsLeft(c->shopItemData, chest);
        });
        UpdateUnlockLevelState();
        // Comes after the target and the callback are set, since the refresh depends on both.
        checker->RefreshParentButtonState();
    }
}

// Clearing the list destroys the scoped subscriptions, and that is what detaches the handlers.
void UIButtonShopItemGearChest::UnbindFooter() { footerBindings.clear(); }

void UIButtonShopItemGearChest::OnEnable() {
    UIButtonShopItemBase::OnEnable();
    BindFooter();
    SubscribeUpdates();
    engine::Ref<UIButtonShopItemGearChest> self(this);
    // The event reports purchases of all items, so the card compares the item with its own before
    // redrawing.
    purchasedSubscription = ShopManager::ActionShopItemPurchased().SubscribeScoped([self](DB_ShopItem* item) {
        if (auto* card = self.get(); card != nullptr && item != nullptr && item == card->shopItemData) card->UpdateUI();
    });
    // A chest can also be opened from elsewhere, which changes the guarantee line and the keys
    // held, so cards of the same chest redraw. Without a GearManager at this point the card does
    // without the event until it is enabled again.
    if (auto* gear = Game::Managers::GearManager::Instance())
        chestOpenedSubscription = gear->ActionChestOpened.SubscribeScoped([self](DB_GearChest* chest, int) {
            if (auto* card = self.get(); card != nullptr && chest != nullptr && chest == card->gearChest)
                card->UpdateUI();
        });
}

void UIButtonShopItemGearChest::OnDisable() {
    // Undoes what OnEnable set up, the chest's own parts first and the base card last.
    UnsubscribeUpdates();
    purchasedSubscription.Reset();
    chestOpenedSubscription.Reset();
    UnbindFooter();
    UIButtonShopItemBase::OnDisable();
}

// After the frame's updates: the channels' buttons follow the balances, the ads and the clock.
void UIButtonShopItemGearChest::LateUpdate() {
    if (shopItemData != nullptr && gearChest != nullptr) UpdateFooterInteractable();
}

void UIButtonShopItemGearChest::OnClickBtnInfo() {
    DB_GearChest* chest = gearChest;
    if (chest == nullptr) return;
    if (auto* popup = Popups::GearChest::UIPopUpGearChestInfo::Instance()) popup->ShowChest(chest);
}

// The wording for a chest outside a card, in the order free, keys, fallback price. Ads are left to
// the state text. Opening 1 with 5 keys held gives "1/5"; a fallback price of 500 is followed by
// its currency's row name.
std::string UIButtonShopItemGearChest::ChestPriceText(const DB_ShopItem* shopItemData) {
    DB_GearChest* chest = ChestOf(shopItemData);
    if (chest == nullptr) return {};
    if (Gear::IsFreeAvailable(shopItemData, chest)) return "FREE";
    if (Components::Gear::GearChestDropConfig::ShouldUseKeyPurchase(chest)) {
        const std::int64_t keys = Components::Gear::GearChestShopDbAccess::GetKeyBalance(chest);
        return fmt::format("{0}/{1}", Components::Gear::GearChestDropConfig::ResolveKeyOpenCount(chest), keys);
    }
    const std::string currency = chest->FallbackPriceCurrency() ? " " + chest->FallbackPriceCurrency()->name() : "";
    return fmt::format("{0}", chest->FallbackPrice()) + currency;
}

// The lock comes before the free claim, so a chest not yet reached does not advertise one. With
// ads set up and 3 left it reads "Ads 3", and at none left it still reads "Ads 0" rather than
// "Available".
std::string UIButtonShopItemGearChest::ChestStateText(const DB_ShopItem* shopItemData) {
    DB_GearChest* chest = ChestOf(shopItemData);
    if (chest == nullptr) return {};
    if (!IsUnlockedForCurrentProgress(shopItemData)) return "Locked";
    if (Gear::IsFreeAvailable(shopItemData, chest)) return "Free";
    if (Components::Gear::GearChestShopDbAccess::IsRewardedAdConfigValid(chest))
        return fmt::format("Ads {0}", Gear::GetRewardedAdsRemaining(shopItemData, chest));
    return "Available";
}

}  // namespace Vexa::Game::UI::Screens::Shop
