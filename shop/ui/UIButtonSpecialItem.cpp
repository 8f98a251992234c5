/*
 * Fills one offer row and passes its press on to the shop. SetItemData writes the price and the
 * reward slots, and SetQueueSlotUnlocked separately decides which face shows and whether a press
 * counts. A press goes from the click subscription, held only while the row is enabled, through
 * OnClickRow to ShopManager. A row starts out not purchasable, so it ignores presses until
 * SetQueueSlotUnlocked has been called with true.
 */
#include "shop/ui/UIButtonSpecialItem.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ui/UIPopUpSpecialOffer.h"

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

namespace {

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// Amounts with thousands separated by commas.
std::string Grouped(std::int64_t value) {
    // The sign is taken off first so that it isn't counted as a digit: -100 stays "-100" and gets
    // no comma.
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer skip the loop.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return value < 0 ? "-" + digits : digits;
}

void Fill(const engine::Ref<engine::Image>& icon, const engine::Ref<engine::Text>& amount, const engine::Sprite* sprite,
          const std::string& text) {
    // A slot without a sprite hides its icon object, while its amount text is still written.
    if (engine::Image* i = icon.get()) {
        i->SetSprite(sprite);
        i->gameObject()->SetActive(sprite != nullptr);
    }
    Put(amount, text);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The item must not be null; a missing currency on either side counts as no match.
bool PricedIn(const DB_ShopItem* item, DB_Currency* currency) {
    return currency != nullptr && item->PriceCurrency() != nullptr && item->PriceCurrency()->Equals(currency);
}

}  // namespace

std::string UIButtonSpecialItem::PriceText(const DB_ShopItem* item) {
    if (item == nullptr) return {};
    if (item->Price() == 0) return "Free";
    using Core::Managers::InAppPurchaseManager;
    InAppPurchaseManager* store = InAppPurchaseManager::Instance();
    // Until the store has started, ad and store items alike fall through to the bare price number
    // at the end.
    if (store != nullptr && store->IsInitialized() && item->PriceCurrency() != nullptr) {
        if (PricedIn(item, DB_Currency::E_AdWatch())) {
            // A price of 1 means a single ad, so a counter would say nothing; with a price of 3
            // and one paid the row reads "1/3".
            if (ShopPurchasePhaseHelper::IsInFreePurchasePhase(item) || item->Price() < 2) return "FREE";
            return fmt::format("{0}/{1}", item->AmountPaid(), item->Price());
        }
        if (PricedIn(item, DB_Currency::E_RealMoney())) {
            // A missing product is only logged, and an empty or absent store price is passed over;
            // both end at the plain number.
            if (item->IAPProduct() == nullptr) {
                Core::Utilities::LogSystem::Log(item->name(), "IAP Product is null for " + item->name());
            } else if (const auto price = store->GetLocalizedPriceString(item->IAPProduct());
                       price && !price->empty()) {
                return *price;
            }
        }
    }
    return std::to_string(item->Price());
}

void UIButtonSpecialItem::SetItemData(DB_ShopItem* item) {
    shopItemData = item;
    // The locked and unlocked faces have their own price text; both get the same string, so
    // switching faces needs no new price.
    if (txtPrice || txtPriceUnlocked) {
        const std::string price = PriceText(item);
        Put(txtPrice, price);
        Put(txtPriceUnlocked, price);
    }
    RefreshSlots();
}

void UIButtonSpecialItem::RefreshSlots() {
    DB_ShopItem* item = shopItemData;
    // Clears icons and amounts as well as hiding the containers, so a row bound to nothing keeps
    // no trace of its last item.
    if (item == nullptr || item->Item() == nullptr) {
        Fill(slot1Icon, slot1AmountText, nullptr, "");
        Fill(slot2Icon, slot2AmountText, nullptr, "");
        SetShown(slot1Container, false);
        SetShown(slot2Container, false);
        return;
    }
    SetShown(slot1Container, true);
    auto* bundle = dynamic_cast<DB_ShopBundle*>(item->Item());
    // Not a bundle: the item itself is the single reward and takes the first slot.
    if (bundle == nullptr) {
        SetShown(slot2Container, false);
        const engine::Sprite* icon = item->DefaultIcon();
        // The item's own icon wins; the currency's icon is used only when there is none and the
        // reward is a currency.
        if (icon == nullptr)
            if (auto* currency = dynamic_cast<DB_Currency*>(item->Item())) icon = currency->DefaultIcon();
        Fill(slot1Icon, slot1AmountText, icon, Grouped(item->Amount()));
        return;
    }
    const std::vector<DB_ShopBundleItem*> lines = bundle->ShopBundleItem();
    // Same icon choice as for a single item, made for each bundle line.
    const auto line = [](const DB_ShopBundleItem* l, const engine::Ref<engine::Image>& icon,
                         const engine::Ref<engine::Text>& amount) {
        const engine::Sprite* sprite = l->DefaultIcon();
        if (sprite == nullptr)
            if (auto* currency = dynamic_cast<DB_Currency*>(l->ShopItem())) sprite = currency->DefaultIcon();
        Fill(icon, amount, sprite, Grouped(l->Amount()));
    };
    if (lines.empty()) {
        Fill(slot1Icon, slot1AmountText, nullptr, "");
        SetShown(slot2Container, false);
        return;
    }
    // Lines past the second have no slot and are not shown.
    line(lines[0], slot1Icon, slot1AmountText);
    if (lines.size() > 1) {
        line(lines[1], slot2Icon, slot2AmountText);
        SetShown(slot2Container, true);
    } else {
        Fill(slot2Icon, slot2AmountText, nullptr, "");
        SetShown(slot2Container, false);
    }
}

// Sets both the look and the flag that OnClickRow tests, so the face shown and the effect of a
// press always agree.
void UIButtonSpecialItem::SetQueueSlotUnlocked(bool isPurchasableHead) {
    isPurchasableHeadRow = isPurchasableHead;
    SetShown(unlockedContent, isPurchasableHead);
    SetShown(lockedContent, !isPurchasableHead);
}

void UIButtonSpecialItem::OnClickRow() {
    if (shopItemData == nullptr || !isPurchasableHeadRow) return;
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) {
        Core::Utilities::LogSystem::LogError(this, "ShopManager.Instance is null.");
        return;
    }
    // Inside the popup its ConfirmWindowOpen must return true before the purchase starts; a row
    // with no such parent goes straight on.
    if (auto* popup = gameObject()->GetComponentInParent<UIPopUpSpecialOffer>();
        popup != nullptr && !popup->ConfirmWindowOpen())
        return;
    shop->DOPurchase(shopItemData, gameObject(), {}, {}, "special_offer_popup");
}

void UIButtonSpecialItem::OnEnable() {
    Cloneable::OnEnable();
    // One live subscription at most, since a second would start two purchases from one press.
    if (clickSubscription.Active()) return;
    clickSubscription = ClickedEvent().SubscribeScoped([this] { OnClickRow(); });
}

void UIButtonSpecialItem::OnDisable() {
    clickSubscription.Reset();
    Cloneable::OnDisable();
}

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
