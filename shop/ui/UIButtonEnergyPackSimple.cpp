/*
 * Draws one shop item as a compact card and starts its purchase on a click. Assigning an item,
 * Start and the purchase callback run the full refresh, while each frame redoes only the two parts
 * that depend on time: the boost time and the refill wait. Within the full refresh the refill step
 * must follow the price and free steps, because it hides their containers while the item is sold
 * out.
 */
#include "shop/ui/UIButtonEnergyPackSimple.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/shop/DB_ShopItem.h"
#include "shop/ShopActivations.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopIconCache.h"
#include "shop/ShopManager.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ui/UIButtonShopItem.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"

namespace Vexa::Game::UI::Components::Energy {

using Game::Components::Shop::ShopIconCache;
using Game::Components::Shop::ShopPurchasePhaseHelper;
using Game::UI::Screens::Shop::UIButtonShopItemBase;
using Vexa::Core::Utilities::LogSystem;
using Vexa::UI::Core::Components::CountdownText;

namespace {

// The item must not be null. A missing currency on either side gives false, so an item without a
// price currency falls through to the plain number price.
bool Is(const DB_ShopItem* item, DB_Currency* currency) {
    return item->PriceCurrency() != nullptr && currency != nullptr && item->PriceCurrency()->Equals(currency);
}

// Writes only a changed value, because the per-frame refresh comes through here; an unset
// reference is skipped.
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get(); t != nullptr && t->text() != value) t->SetText(value);
}

// Compares the object's own flag, not its parents' state, so a card under an inactive parent does
// not cause a write on every call.
void Activate(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) o->SetActive(active);
}

std::string RowName(const DB_ShopItem* item) { return item != nullptr ? item->name() : std::string("NULL"); }

}  // namespace

void UIButtonEnergyPackSimple::SetItemData(DB_ShopItem* _item) {
    shopItem = _item;
    UpdateUI();
}

void UIButtonEnergyPackSimple::UpdateUI() {
    // Without an item the widgets keep whatever they last showed. The helpers below rely on this
    // check and read shopItem directly.
    if (shopItem == nullptr) return;
    UpdatePriceUI();
    UpdateFreeUI();
    Put(txtAmount, fmt::format("{0}", shopItem->Amount()));
    if (engine::Image* icon = imgIcon.get()) icon->SetSprite(ShopIconCache::GetShopItemIcon(shopItem));
    UpdateAdChecker();
    UpdatePurchaseLimitUI();
    UpdateRepurchaseTimeUI();
    UpdateBoostRemainingTimeUI();
}

void UIButtonEnergyPackSimple::UpdatePriceUI() {
    const auto* store = Vexa::Core::Managers::InAppPurchaseManager::Instance();
    // The store check applies to all currencies, not just real money, so until the store is
    // initialized the label keeps its earlier text.
    if (txtPrice.get() == nullptr || store == nullptr || !store->IsInitialized()) return;
    engine::Image* icon = imgCurrencyIcon.get();
    // An earlier real-money item may have switched the icon off, so it is switched on before the
    // currency is examined.
    if (icon != nullptr) icon->gameObject()->SetActive(true);
    if (Is(shopItem, DB_Currency::E_RealMoney())) {
        // Stays empty when the item has no product or the store has no text for it; the table
        // price is then shown instead.
        std::string price;
        if (shopItem->IAPProduct() != nullptr)
            if (const auto text = store->GetLocalizedPriceString(shopItem->IAPProduct())) price = *text;
        Put(txtPrice, price.empty() ? fmt::format("{0}", shopItem->Price()) : price);
        if (icon != nullptr) icon->gameObject()->SetActive(false);
        return;
    }
    if (icon != nullptr) icon->SetSprite(ShopIconCache::GetCurrencyIcon(shopItem->PriceCurrency()));
    // An ad price of 3 with 1 paid reads "1/3"; an ad price of 1, or any ad price in the free
    // phase, reads "FREE". Other currencies get their number even in the free phase, when
    // UpdateFreeUI hides its container.
    if (Is(shopItem, DB_Currency::E_AdWatch()) && !ShopPurchasePhaseHelper::IsInFreePurchasePhase(shopItem) &&
        shopItem->Price() >= 2)
        Put(txtPrice, fmt::format("{0}/{1}", shopItem->AmountPaid(), shopItem->Price()));
    else if (Is(shopItem, DB_Currency::E_AdWatch())) Put(txtPrice, "FREE");
    else Put(txtPrice, fmt::format("{0}", shopItem->Price()));
}

void UIButtonEnergyPackSimple::UpdateFreeUI() {
    if (!priceContainer && !freeContainer) return;
    // Real money is settled before the table price is looked at, so a row with price 0 still shows
    // the store's price rather than the free label.
    if (Is(shopItem, DB_Currency::E_RealMoney())) {
        Activate(priceContainer, true);
        Activate(freeContainer, false);
        return;
    }
    const bool freePhase = ShopPurchasePhaseHelper::IsInFreePurchasePhase(shopItem);
    // Price 5 outside the free phase shows only the price; price 5 inside it, or price 0 at any
    // time, shows only the free label.
    Activate(priceContainer, shopItem->Price() > 0 && !freePhase);
    Activate(freeContainer, freePhase || shopItem->Price() == 0);
}

void UIButtonEnergyPackSimple::UpdateAdChecker() {
    Vexa::Game::UI::UIRewardedAdChecker* checker = adChecker.get();
    if (checker == nullptr) return;
    bool active = false;
    // The checker is needed only when the next purchase costs an ad: past the free phase, with a
    // price of at least 1, and with paid purchases left. A limit below 1 means unlimited.
    if (Is(shopItem, DB_Currency::E_AdWatch()))
        active = shopItem->Price() >= 1 && !ShopPurchasePhaseHelper::IsInFreePurchasePhase(shopItem) &&
                 (shopItem->PurchaseLimit() < 1 || !shopItem->PurchaseLimitReached());
    if (checker->gameObject()->activeSelf() != active) checker->gameObject()->SetActive(active);
}

void UIButtonEnergyPackSimple::UpdatePurchaseLimitUI() {
    if (!purchaseLimitContainer) return;
    const bool shown = ShopPurchasePhaseHelper::ShouldShowPurchaseLimitContainer(shopItem);
    Activate(purchaseLimitContainer, shown);
    if (shown)
        Put(txtPurchaseLimit, fmt::format("{0}/{1}", ShopPurchasePhaseHelper::GetPaidPurchasesRemainingForUI(shopItem),
                                          shopItem->PurchaseLimit()));
}

// Sorts the item into one of three states: no refill cycle, purchases left in the cycle, or sold
// out. Only the sold-out state goes on to the remaining time.
void UIButtonEnergyPackSimple::UpdateRepurchaseTimeUI() {
    const int capacity = ShopPurchasePhaseHelper::GetTotalCyclePurchaseCapacity(shopItem);
    if (capacity == 0 || shopItem->RePurchaseTimeLimit() == 0.f) {
        Activate(repurchaseTimeContainer, false);
        return;
    }
    // With a capacity of 3, a count of 2 ends here with the wait hidden and the limit text
    // redrawn; a count of 3 goes on to the refill time.
    if (shopItem->PurchasedAmount() < capacity) {
        Activate(repurchaseTimeContainer, false);
        UpdatePurchaseLimitUI();
        return;
    }
    const engine::TimeSpan remaining = UIButtonShopItemBase::RefillRemaining(shopItem);
    auto* b = button.get();
    if (remaining > engine::TimeSpan()) {
        Activate(repurchaseTimeContainer, true);
        // The wait takes the place of both price labels. Whatever ends the wait has to bring them
        // back, as the code after this block does through UpdateFreeUI.
        Activate(priceContainer, false);
        Activate(freeContainer, false);
        // Total hours, so a refill a day or more away keeps its days.
        if (engine::Text* text = txtRepurchaseTime.get())
            refillCountdown.ShowKeyed(text, CountdownText::KeyOf(remaining),
                                      [&] { return UIButtonShopItemBase::FormatRefillTime(remaining); });
        if (b != nullptr) b->SetInteractable(false);
        return;
    }
    Activate(repurchaseTimeContainer, false);
    // The wait has run out although the count still stands at capacity, so the card is reopened
    // and the parts hidden or outdated during the wait are rebuilt. This repeats every frame until
    // the count changes.
    if (b != nullptr) b->SetInteractable(true);
    UpdatePriceUI();
    UpdateAdChecker();
    UpdateFreeUI();
    UpdatePurchaseLimitUI();
}

void UIButtonEnergyPackSimple::UpdateBoostRemainingTimeUI() {
    engine::Text* text = txtBoostRemainingTime.get();
    if (text == nullptr) return;
    using Game::Components::Shop::ShopActivations;
    const engine::TimeSpan left =
        ShopActivations::PremiumCardTimeLeft(ShopActivations::PremiumCardOfType(ePremiumCardType::Energy));
    const bool active = left > engine::TimeSpan();
    // Only the text component is switched, so its object stays active when no boost is running.
    if (text->enabled() != active) text->SetEnabled(active);
    if (!active) return;
    boostCountdown.ShowKeyed(text, CountdownText::KeyOf(left), [&] {
        // The parts add up to the whole time, so 26 hours left reads "1d 2h 0m 0s".
        return fmt::format("Remaining Time:\n{0}d {1}h {2}m {3}s", left.Days(), left.Hours(), left.Minutes(),
                           left.Seconds());
    });
}

void UIButtonEnergyPackSimple::OnClickPurchase() {
    LogSystem::Log(this, "[EnergyPackSimple] OnClickPurchase called! ShopItemData: " + RowName(shopItem));
    if (shopItem == nullptr) {
        LogSystem::LogWarning(this, "UIButtonEnergyPackSimple: ShopItemData is not assigned.");
        return;
    }
    LogSystem::Log(this, "[EnergyPackSimple] Starting purchase for: " + shopItem->name());
    auto* shop = Game::Components::Shop::ShopManager::Instance();
    if (shop == nullptr) return;
    // The purchase can finish after this card is gone. The callback therefore holds a Ref and
    // redraws only if it still resolves, where a captured this could dangle.
    engine::Ref<UIButtonEnergyPackSimple> self(this);
    shop->DOPurchase(
        shopItem, gameObject(),
        [self] {
            if (auto* b = self.get()) b->UpdateUI();
        },
        {}, "energy_pack_btn");
}

namespace {

const char* PointerButtonName(engine::PointerEventData::InputButton _button) {
    switch (_button) {
        case engine::PointerEventData::InputButton::Left: return "Left";
        case engine::PointerEventData::InputButton::Right: return "Right";
        case engine::PointerEventData::InputButton::Middle: return "Middle";
    }
    // Reached only for a value outside the three enumerators; the name is used just for the log.
    return "Left";
}

}  // namespace

// Only logs. The purchase comes from the button's clicked event, subscribed in Awake, so starting
// one here as well could buy twice on a single click.
void UIButtonEnergyPackSimple::OnPointerClick(engine::PointerEventData& _eventData) {
    auto* b = button.get();
    LogSystem::Log(
        this, fmt::format("[EnergyPackSimple] OnPointerClick - Button: {0}, IsActive: {1}, "
                          "Interactable: {2}, VisibilityState: {3}",
                          PointerButtonName(_eventData.button), b != nullptr && b->isActiveAndEnabled(),
                          b != nullptr && b->IsInteractable(), b != nullptr && b->IsVisible() ? "Shown" : "Hidden"));
}

void UIButtonEnergyPackSimple::Awake() {
    LogSystem::Log(this, "[EnergyPackSimple] Awake - Adding listener. ShopItemRef: " + RowName(shopItem));
    // Held from Awake until OnDestroy, so disabling the card does not drop it. The Active check
    // prevents a second handler, which would start two purchases per click.
    if (auto* b = button.get(); b != nullptr && !clickSubscription.Active())
        clickSubscription = b->ClickedEvent().SubscribeScoped([this] { OnClickPurchase(); });
}

void UIButtonEnergyPackSimple::Start() {
    auto* b = button.get();
    LogSystem::Log(this,
                   fmt::format("[EnergyPackSimple] Start - ShopItemData: {0}, Interactable: {1}, VisibilityState: {2}",
                               RowName(shopItem), b != nullptr && b->IsInteractable(),
                               b != nullptr && b->IsVisible() ? "Shown" : "Hidden"));
    if (b != nullptr && !b->IsVisible()) b->Show(false);
    // Redraws even if SetItemData has already run; with no item assigned yet it does nothing, and
    // SetItemData draws the card later.
    UpdateUI();
}

void UIButtonEnergyPackSimple::Update() {
    if (shopItem == nullptr) return;
    UpdateBoostRemainingTimeUI();
    UpdateRepurchaseTimeUI();
}

void UIButtonEnergyPackSimple::OnDestroy() { clickSubscription.Reset(); }

}  // namespace Vexa::Game::UI::Components::Energy
