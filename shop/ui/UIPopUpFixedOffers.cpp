/*
 * Drives the popups that sell fixed offers and the hub buttons that open them. A popup's
 * Initialize fills its texts and slots from the data rows before it is shown, while enabling and
 * disabling a fixed-offer popup binds and releases its price click and events. Purchases go
 * through ShopManager with a success callback that can hide the popup. The pet and VIP popups also
 * refresh their remaining time on each Update while visible. Hub buttons show or hide themselves
 * by unlock state and look up their popup only when clicked.
 */
#include "shop/ui/UIPopUpFixedOffers.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "data/skills/DB_PetSettings.h"
#include "data/world/DB_Era.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "game/boot/GameManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopItemDisplayHelper.h"
#include "shop/ShopManager.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Popups::Offers {

using Components::Shop::ShopItemDisplayHelper;
using Components::Shop::ShopManager;
using Managers::OfferPopup::OfferPopupManager;

using Vexa::UI::Core::Components::CountdownText;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// Shared core.

void FixedOfferPopupCore::Bind(Vexa::UI::Core::Components::Element::UIElement* popup) {
    // A repeated Bind is ignored, otherwise one click on the price button could start two
    // purchases.
    if (bound) return;
    owner = popup;
    if (auto* button = priceButton.get())
        clickSubscription = button->ClickedEvent().SubscribeScoped([this] { Purchase(shopItem); });
    // The flag is read only here, so a change to it takes effect at the next Unbind and Bind.
    if (hideOnPurchased) {
        purchasedSubscription = ShopManager::ActionShopItemPurchased().SubscribeScoped([this](DB_ShopItem* bought) {
            // The list is read when the event fires, so it may be filled after Bind. Rows are
            // matched with Equals rather than by address, null entries are skipped, and an empty
            // list matches nothing.
            const bool mine = std::any_of(watchedItems.begin(), watchedItems.end(), [bought](DB_ShopItem* item) {
                return item != nullptr && item->Equals(bought);
            });
            // The success callback in Purchase may already have hidden the popup for the same
            // purchase, so only a visible one is hidden.
            if (mine && owner != nullptr && owner->IsVisible()) owner->Hide(true);
        });
    }
    bound = true;
}

void FixedOfferPopupCore::Unbind() {
    if (!bound) return;
    // Both handlers capture this, so they are dropped here and cannot run while the popup is
    // disabled.
    clickSubscription.Reset();
    purchasedSubscription.Reset();
    bound = false;
}

void FixedOfferPopupCore::RefreshPrice() { Put(priceText, ShopItemDisplayHelper::OfferPriceText(shopItem)); }

void FixedOfferPopupCore::Purchase(DB_ShopItem* item) {
    ShopManager* shop = ShopManager::Instance();
    if (item == nullptr || shop == nullptr) return;
    auto* popup = owner;
    // The purchase may finish after the popup is gone, so the callback captures a Ref and a copy
    // of the flag instead of this. If the Ref then gives null, nothing is hidden.
    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> self(popup);
    const bool hide = hideOnSuccess;
    shop->DOPurchase(
        item, popup != nullptr ? popup->gameObject() : nullptr,
        [self, hide] {
            if (auto* p = self.get(); p != nullptr && hide && p->IsVisible()) p->Hide(true);
        },
        {}, source);
}

// Slots and times.

void OfferSlot::Clear() {
    if (auto* i = image.get()) {
        i->SetSprite(nullptr);
        i->SetEnabled(false);
    }
    Put(amount, "");
}

void OfferSlot::Fill(const engine::Sprite* sprite, const std::string& text) {
    if (auto* i = image.get()) {
        i->SetSprite(sprite);
        // A null sprite switches the picture off instead of leaving an enabled image with nothing
        // to draw; the amount is still written.
        i->SetEnabled(sprite != nullptr);
    }
    Put(amount, text);
}

std::string RemainingTimeText(engine::TimeSpan left) {
    // Each field is the part left over from the larger one, without zero padding: 90061 seconds
    // read as 1d 1h 1m 1s.
    return fmt::format("Remaining Time:{0}d {1}h {2}m {3}s", left.Days(), left.Hours(), left.Minutes(), left.Seconds());
}

namespace {

// "0.#"-style: at most that many decimals, no trailing zeros.
std::string UpTo(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // Text without a decimal point must not be stripped, or 10 would turn into 1.
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    // Stripping 3.0 leaves "3.", so the bare point goes as well; 1.50 stops earlier, at 1.5.
    if (text.back() == '.') text.pop_back();
    // A small negative value such as -0.04 at one decimal is formatted as -0.0 and stripped to -0,
    // which is shown as 0.
    return text == "-0" ? "0" : text;
}

// The text is made again only when the whole second it shows changes.
void ShowRemaining(const engine::Ref<engine::GameObject>& container, const engine::Ref<engine::Text>& text,
                   CountdownText& countdown, bool active, engine::TimeSpan left) {
    if (auto* t = text.get()) {
        t->SetEnabled(active);
        if (active) countdown.ShowKeyed(t, CountdownText::KeyOf(left), [&] { return RemainingTimeText(left); });
    }
    if (auto* c = container.get()) c->SetActive(active);
}

// A bundle line may point at the reward row itself or at a shop item that wraps it; one level of
// wrapping is opened. The result is null when neither is an R. The line itself must not be null.
template <typename R>
R* RewardOf(const DB_ShopBundleItem* line) {
    if (auto* row = dynamic_cast<R*>(line->ShopItem())) return row;
    if (auto* item = dynamic_cast<DB_ShopItem*>(line->ShopItem())) return dynamic_cast<R*>(item->Item());
    return nullptr;
}

// Writes all digits, so 12000 stays 12000; the era popup uses GetPrettyValue instead.
std::string Plain(std::int64_t amount) { return std::to_string(amount); }

}  // namespace

// One-plus-one: every bundle line, or the item itself, in the four slots.

void UIPopUpOnePlusOne::Initialize() {
    // This override replaces the base Initialize, so the price has to be refreshed here.
    offer.RefreshPrice();
    // Cleared before the early return and before filling, so no picture from a previous, longer
    // offer stays behind.
    for (OfferSlot& slot : slots) slot.Clear();
    DB_ShopItem* item = offer.shopItem;
    if (item == nullptr) return;
    std::vector<std::pair<const engine::Sprite*, std::string>> entries;
    // A bundle without lines takes the other branch and is shown as a single entry.
    if (auto* bundle = dynamic_cast<DB_ShopBundle*>(item->Item());
        bundle != nullptr && !bundle->ShopBundleItem().empty()) {
        for (DB_ShopBundleItem* line : bundle->ShopBundleItem())
            entries.emplace_back(line->DefaultIcon(), Plain(line->Amount()));
    } else {
        const engine::Sprite* icon = nullptr;
        // The icon comes from the currency, else from the wrapped shop item, else from the item
        // itself. With nothing behind the item it stays null, and Fill then shows the amount
        // alone.
        if (auto* currency = dynamic_cast<DB_Currency*>(item->Item())) icon = currency->DefaultIcon();
        else if (auto* inner = dynamic_cast<DB_ShopItem*>(item->Item())) icon = inner->DefaultIcon();
        else if (item->Item() != nullptr) icon = item->DefaultIcon();
        entries.emplace_back(icon, Plain(item->Amount()));
    }
    if (entries.size() > static_cast<std::size_t>(SlotCount))
        engine::Debug::LogWarning(
            fmt::format("UIPopUpOnePlusOne: Shop item '{0}' has {1} reward entries; only the first {2} are shown.",
                        item->name(), entries.size(), SlotCount));
    // Stops at whichever ends first: six entries fill four slots, two entries leave the last two
    // cleared.
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(SlotCount); ++i)
        slots[i].Fill(entries[i].first, entries[i].second);
}

// Pet offer.

DB_PetSettings* UIPopUpPetOffer::ResolvePet(const DB_ShopItem* item) {
    // Gives null for a null item, an item that is not a bundle, or a bundle without a pet. With
    // several pets the first in line order wins.
    auto* bundle = item != nullptr ? dynamic_cast<DB_ShopBundle*>(item->Item()) : nullptr;
    if (bundle == nullptr) return nullptr;
    for (DB_ShopBundleItem* line : bundle->ShopBundleItem())
        if (DB_PetSettings* pet = RewardOf<DB_PetSettings>(line)) return pet;
    return nullptr;
}

void UIPopUpPetOffer::Initialize() {
    offer.RefreshPrice();
    DB_ShopItem* item = offer.shopItem;
    DB_PetSettings* pet = ResolvePet(item);
    // Dividing by 24.0 keeps the fraction: 36 hours read as 1.5 Days and 48 as 2 Days. Without a
    // pet the text is emptied.
    Put(petDurationText, pet != nullptr ? "Duration: " + UpTo(pet->CooldownHour() / 24.0, 1) + " Days" : std::string());
    for (OfferSlot& slot : slots) slot.Clear();
    std::vector<std::pair<const engine::Sprite*, std::string>> entries;
    if (auto* bundle = item != nullptr ? dynamic_cast<DB_ShopBundle*>(item->Item()) : nullptr)
        for (DB_ShopBundleItem* line : bundle->ShopBundleItem())
            if (DB_Currency* currency = RewardOf<DB_Currency>(line))
                entries.emplace_back(currency->DefaultIcon(), Plain(line->Amount()));
    // Entries exist only when the item was non-null, so reading its name below needs no check of
    // its own.
    if (entries.size() > static_cast<std::size_t>(SlotCount))
        engine::Debug::LogWarning(
            fmt::format("UIPopUpPetOffer: Shop item '{0}' has {1} currency rows; only the first {2} are shown.",
                        item->name(), entries.size(), SlotCount));
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(SlotCount); ++i)
        slots[i].Fill(entries[i].first, entries[i].second);
    RefreshRemainingTime();
}

void UIPopUpPetOffer::RefreshRemainingTime() {
    DB_PetSettings* pet = ResolvePet(offer.shopItem);
    DB_PetSettings* active = Managers::PetManager::GetActivePet();
    // Another pet being active does not count: the time is hidden unless the active pet is the one
    // this offer grants.
    const bool mine = pet != nullptr && active != nullptr && active->Equals(pet);
    engine::TimeSpan left;
    if (mine) {
        left = pet->PetActiveEndTime() - engine::DateTime::Now();
        // The end time can pass while the pet is still reported as active, so the rest is held at
        // zero rather than shown as negative.
        if (left < engine::TimeSpan()) left = engine::TimeSpan();
    }
    ShowRemaining(remainingContainer, remainingText, remainingCountdown, mine, left);
}

void UIPopUpPetOffer::OnEnable() {
    UIPopUpFixedOffer::OnEnable();
    // An entitlement change shows or hides the time at once; a hidden popup skips it because
    // Initialize refreshes at the next show.
    entitlementSubscription = Managers::PetManager::OnPetEntitlementChanged().SubscribeScoped([this] {
        if (IsVisible()) RefreshRemainingTime();
    });
}

void UIPopUpPetOffer::OnDisable() {
    entitlementSubscription.Reset();
    UIPopUpFixedOffer::OnDisable();
}

void UIPopUpPetOffer::Update() {
    if (IsVisible()) RefreshRemainingTime();
}

// VIP: two items, the long one on its own button, and the rewards of the settings row.

void UIPopUpVIPOffer::Initialize() {
    Put(txtTitle, TITLE_TEXT);
    // Both buttons use StorePriceText, so the short and long prices have the same form;
    // RefreshPrice would give the short one the offer form.
    Put(offer.priceText, ShopItemDisplayHelper::StorePriceText(offer.shopItem));
    Put(txtPriceLong, ShopItemDisplayHelper::StorePriceText(longDurationShopItem));
    // GetEntity(0) is read only when a row exists; without one the prices and the remaining time
    // are still updated.
    if (DB_VIPOfferSettings::CountEntities() > 0) {
        const DB_VIPOfferSettings* vip = DB_VIPOfferSettings::GetEntity(0);
        // Trailing zeros are dropped, so 1.50 reads x1.5 and 2.00 reads x2.
        Put(txtMoveSpeedMultiplier, "x" + UpTo(vip->MoveSpeedMultiplier(), 2));
        Put(txtFireRateMultiplier, "x" + UpTo(vip->FireRateMultiplier(), 2));
        Put(txtGoldReward, fmt::format("{0} GOLD", vip->GoldRewardAmount()));
        Put(txtBonusWeaponCount, fmt::format("+{0}", vip->BonusWeaponCount()));
        Put(txtDurationShort, fmt::format("Duration: {0} Days", vip->ShortDurationDays()));
        Put(txtDurationLong, fmt::format("Duration: {0} Days", vip->LongDurationDays()));
    }
    RefreshRemainingTime();
}

void UIPopUpVIPOffer::RefreshRemainingTime() {
    const auto* vip = Managers::VIPOfferManager::TryGetInstance();
    // A missing manager counts as inactive, and RemainingTime is asked for only while the offer
    // runs.
    const bool active = vip != nullptr && vip->IsOfferActive();
    ShowRemaining(remainingContainer, remainingText, remainingCountdown, active,
                  active ? vip->RemainingTime() : engine::TimeSpan());
}

void UIPopUpVIPOffer::OnEnable() {
    UIPopUpFixedOffer::OnEnable();
    // The events belong to the manager object, so none are subscribed when it does not exist yet;
    // Update still keeps the time current.
    if (auto* vip = Managers::VIPOfferManager::TryGetInstance()) {
        // One handler serves both events because it reads the current state again rather than
        // relying on which event fired.
        const auto refresh = [this] {
            if (IsVisible()) RefreshRemainingTime();
        };
        activatedSubscription = vip->OnVIPOfferActivated.SubscribeScoped(refresh);
        expiredSubscription = vip->OnVIPOfferExpired.SubscribeScoped(refresh);
    }
}

void UIPopUpVIPOffer::OnDisable() {
    activatedSubscription.Reset();
    expiredSubscription.Reset();
    UIPopUpFixedOffer::OnDisable();
}

void UIPopUpVIPOffer::Update() {
    if (IsVisible()) RefreshRemainingTime();
}

// Era offer.

DB_Era* UIPopUpEraOffer::GetCurrentEra() { return Vexa::Core::Data::ProgressEra(); }

void UIPopUpEraOffer::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // Runs before the base Show so the popup appears with the current era's texts and price
    // already in place.
    Initialize();
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpEraOffer::Initialize() {
    // Forget the last era's offer first: a refresh that stops early must not sell it.
    currentEra = nullptr;
    offerItem = nullptr;
    shopBundle = nullptr;
    const auto* game = Managers::GameManager::TryGetInstance();
    // The era and its offer come from data rows, so nothing is looked up until the game has
    // finished initializing.
    if (game == nullptr || game->InitState != Managers::GameManager::eInitState::Initialized) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Database not ready.");
        return;
    }
    currentEra = GetCurrentEra();
    if (currentEra == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Current era is null.");
        return;
    }
    offerItem = currentEra->EraOfferBundle();
    if (offerItem == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: No offer bundle assigned for era: " + currentEra->name());
        return;
    }
    shopBundle = dynamic_cast<DB_ShopBundle*>(offerItem->Item());
    if (shopBundle == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Offer item is not a bundle for era: " + currentEra->name());
        return;
    }
    Put(txtHeader, currentEra->name() + " Era");
    Put(txtPrice, ShopItemDisplayHelper::OfferPriceText(offerItem));
    const std::string oldPrice = ShopItemDisplayHelper::OldPriceText(offerItem);
    // An empty old price means there is no discount to show, so the container is hidden instead.
    if (!oldPrice.empty()) {
        Put(txtOldPrice, oldPrice);
        Put(txtDiscount, fmt::format("{0}%", offerItem->DiscountPercent()));
        if (auto* c = discountContainer.get()) c->SetActive(true);
    } else if (auto* c = discountContainer.get()) {
        c->SetActive(false);
    }
    for (DB_ShopBundleItem* line : shopBundle->ShopBundleItem()) {
        // Only lines that point directly at a currency are read here; unlike RewardOf, a wrapping
        // shop item is not opened.
        const auto* currency = dynamic_cast<const DB_Currency*>(line->ShopItem());
        if (currency == nullptr) continue;
        const std::string amount = Core::Utilities::IntExtensions::GetPrettyValue(line->Amount());
        // Other currencies are ignored by these two texts but can still appear in the slots. If a
        // currency occurs on two lines, the later amount replaces the earlier one.
        if (currency->Equals(DB_Currency::E_Cash())) Put(txtInfoMoney, amount);
        else if (currency->Equals(DB_Currency::E_Diamond())) Put(txtInfoGem, amount);
    }
    Put(txtExplanation, "This offer is only available for the " + currentEra->name() + " Era");
    Put(txt_Info, "This offer is only available for " + currentEra->name() + " Era");
    slot1.Clear();
    slot2.Clear();
    const std::vector<DB_ShopBundleItem*> lines = shopBundle->ShopBundleItem();
    OfferSlot* slots[] = {&slot1, &slot2};
    // The first two lines in bundle order are shown, whatever their kind; a single line leaves
    // slot2 cleared.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        slots[i]->Fill(lines[i]->DefaultIcon(), Core::Utilities::IntExtensions::GetPrettyValue(lines[i]->Amount()));
}

void UIPopUpEraOffer::OnClickButtonPurchase() {
    // Null when the last Initialize found no ready game, no era or no offer for it.
    if (offerItem == nullptr) {
        engine::Debug::LogWarning("UIPopUpEraOffer: Cannot purchase, offer item is null.");
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) return;
    // The result may arrive after this popup is destroyed, so the callback holds a Ref and not
    // this.
    engine::Ref<UIPopUpEraOffer> self(this);
    shop->DOPurchase(
        offerItem, gameObject(),
        [self] {
            if (auto* p = self.get()) p->Hide(false);
        },
        {}, "era_offer_popup");
}

// Hub buttons.

bool OfferHubButtonBase::ShouldShow() const { return OfferPopupManager::IsUnlockedForHubAccess(popupType); }

void OfferHubButtonBase::RefreshVisibility() {
    const bool visible = ShouldShow();
    // Show and Hide are called only when the state really changes, so repeated refreshes do not
    // start them again.
    if (visible && !IsVisible()) Show(false);
    else if (!visible && IsVisible()) Hide(false);
}

void OfferHubButtonBase::OnEnable() {
    UIButton::OnEnable();
    // Outside play mode nothing is subscribed and the visibility is left alone. The flag keeps a
    // repeated enable from adding a second click handler.
    if (subscribed || !engine::Application::isPlaying()) return;
    clickSubscription = ClickedEvent().SubscribeScoped([this] {
        // The popup is looked up at each click, so it need not exist when the button is enabled; a
        // null popup makes the click do nothing.
        if (UIElement* target = Popup()) target->Show(true);
    });
    // The offer may become unlocked as levels load, so each load checks again. Without the event
    // row or the manager, the refresh at the end of this method still runs.
    if (DB_EventBus::E_OnLevelLoad() != nullptr && Core::Managers::EventManager::HasInstance())
        levelLoadListening = Core::Managers::EventManager::Listen(
            DB_EventBus::E_OnLevelLoad(), [this](const Core::EventPayload*) { RefreshVisibility(); });
    // Set before the refresh, which may call Show, so that a nested OnEnable would return at the
    // check above.
    subscribed = true;
    RefreshVisibility();
}

void OfferHubButtonBase::OnDisable() {
    if (subscribed) {
        clickSubscription.Reset();
        levelLoadListening.Reset();
        subscribed = false;
    }
    UIButton::OnDisable();
}

bool NoAdsButton::ShouldShow() const {
    const DB_ShopNoAds* noAds = DB_ShopNoAds::E_Default();
    // Owning no-ads overrides the unlock state. A missing row counts as not owned, which leaves
    // the decision to the base rule.
    return !(noAds != nullptr && noAds->IsActive()) && OfferHubButtonBase::ShouldShow();
}

void NoAdsButton::OnEnable() {
    // The base flag does not cover this subscription, so its own Active state guards against a
    // second one. The handler ignores which item was bought, because ShouldShow reads the
    // ownership again.
    if (!purchasedSubscription.Active() && engine::Application::isPlaying())
        purchasedSubscription =
            ShopManager::ActionShopItemPurchased().SubscribeScoped([this](DB_ShopItem*) { RefreshVisibility(); });
    OfferHubButtonBase::OnEnable();
}

void NoAdsButton::OnDisable() {
    purchasedSubscription.Reset();
    OfferHubButtonBase::OnDisable();
}

}  // namespace Vexa::Game::UI::Popups::Offers
