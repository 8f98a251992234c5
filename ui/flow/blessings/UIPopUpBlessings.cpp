/*
 * Runs the blessings popup from opening to closing. Each opening subscribes to the manager,
 * rebuilds the cards from the enabled blessings and redraws everything; manager events then redraw
 * through RefreshAll until the popup is disabled. Between those redraws, Update moves just the two
 * countdown texts while the popup is visible. Buying the blessings card is guarded by
 * purchaseInFlight, which is held from the tap until a purchase callback arrives.
 */
#include "ui/flow/blessings/UIPopUpBlessings.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopItem.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "events/blessings/BlessingsManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "services/iap/InAppPurchaseManager.h"
#include "ui/flow/blessings/UIBlessingCard.h"
#include "events/common/EventScreenHooks.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Popups::Blessings {

using Managers::Blessings::BlessingsManager;
using Vexa::UI::Core::Components::CountdownText;

namespace {

// The blessings' debug option opens this popup.
VEXA_LINKED_HOOK const bool kBlessingsHook = (
    ::Vexa::Game::LiveOps::EventScreens::ShowBlessingsPopup() =
        [] {
            // Looked up when the hook runs, because the hook itself is installed during static
            // initialization, when no popup needs to exist yet.
            if (auto* popup = UIPopUpBlessings::Instance()) popup->Show(true);
        },
    true);

}  // namespace

void UIPopUpBlessings::Init() {
    UIPopup::Init();
    // Bound once here and not dropped in OnDisable, unlike the manager subscriptions, which each
    // opening makes anew.
    if (btnPurchaseCard)
        _purchaseSub = btnPurchaseCard->OnClickedEvent.SubscribeScoped([this] { HandlePurchaseCard(); });
}

void UIPopUpBlessings::SubscribeManager() {
    // Opening again without a disable in between must not replace live subscriptions, so the flag
    // turns the repeat into a no-op.
    if (_managerSubscribed) return;
    BlessingsManager* manager = BlessingsManager::Instance();
    if (manager == nullptr) return;
    _changedSub = manager->OnBlessingsChanged.SubscribeScoped([this] { RefreshAll(); });
    _cardChangedSub = manager->OnCardChanged.SubscribeScoped([this] { RefreshAll(); });
    _managerSubscribed = true;
}

void UIPopUpBlessings::UnsubscribeManager() {
    if (!_managerSubscribed) return;
    _changedSub.Reset();
    _cardChangedSub.Reset();
    _managerSubscribed = false;
}

void UIPopUpBlessings::OnDisable() {
    UnsubscribeManager();
    UIPopup::OnDisable();
}

void UIPopUpBlessings::OnShowStart() {
    UIPopup::OnShowStart();
    LogScreenShown("UIPopUpBlessings");
    Initialize();
}

void UIPopUpBlessings::Initialize() {
    SubscribeManager();
    // Cards draw themselves once in Setup, then again in RefreshAll after cooldowns and card
    // expiry have been brought up to date.
    SpawnCards();
    RefreshAll();
}

void UIPopUpBlessings::ClearSpawnedCards() {
    // The references go before the objects, so the list holds no entry for a destroyed card.
    spawnedCards.clear();
    if (!cardsContainer) return;
    // Runs backwards because DestroyImmediate removes the child at once and shifts the later
    // indices. It takes every child of the container, not only those that SpawnCards made.
    for (int i = cardsContainer->childCount() - 1; i >= 0; --i)
        if (engine::Transform* child = cardsContainer->GetChild(i)) engine::DestroyImmediate(child->gameObject());
}

void UIPopUpBlessings::SpawnCards() {
    ClearSpawnedCards();
    // Checked after clearing, so a missing template or container leaves an empty list rather than
    // old cards.
    if (cardPrefab.empty() || !cardsContainer) return;
    for (DB_Blessings* blessing : BlessingsManager::GetEnabledBlessings()) {
        engine::GameObject* copy = engine::Instantiate(cardPrefab, cardsContainer.get());
        if (copy == nullptr) continue;
        copy->SetActive(true);
        auto* card = copy->GetComponent<UIBlessingCard>();
        if (card == nullptr) continue;
        card->Setup(blessing);
        spawnedCards.emplace_back(card);
    }
}

void UIPopUpBlessings::RefreshAll() {
    // Cooldowns and card expiry are settled first, since the cards, footer and card section drawn
    // below all read them.
    BlessingsManager::RefreshAllCooldowns();
    if (BlessingsManager* manager = BlessingsManager::TryGetInstance()) manager->CheckAndDeactivateExpiredCard();
    for (const auto& card : spawnedCards)
        if (card) card->Refresh();
    RefreshFooter();
    RefreshCardSection();
}

void UIPopUpBlessings::RefreshFooter() {
    UpdateRefreshCountdown();
    if (txtDiscount) {
        // Stays at 0 unless the card is active and has settings. The setting is already in
        // percent, so 25 prints as "25%", unlike the fractions in UIBlessingCard::FormatValue.
        float percent = 0.f;
        if (BlessingsManager::IsCardActive())
            if (const DB_BlessingsCardSettings* card = BlessingsManager::CardSettings())
                percent = card->DiscountPercent();
        txtDiscount->SetText(fmt::format("Discounts: {0:.0f}%", percent));
    }
}

void UIPopUpBlessings::RefreshCardSection() {
    const DB_BlessingsCardSettings* card = BlessingsManager::CardSettings();
    const DB_BlessingsSettings* settings = BlessingsManager::Settings();
    const bool active = BlessingsManager::IsCardActive();
    // Depends on the offer being enabled and not on the card being inactive, so this container and
    // the active one can show together.
    if (cardPurchaseContainer) cardPurchaseContainer->SetActive(card != nullptr && card->Enabled());
    if (cardActiveContainer) cardActiveContainer->SetActive(active);
    if (card != nullptr && txtCardDuration)
        txtCardDuration->SetText(fmt::format("Activate for: {0} Days!", card->DurationDays()));
    if (card != nullptr && settings != nullptr && txtCardXpBonus) {
        // Negative settings count as 0. A base of 10 with a bonus of 5 shows 10 on the left of the
        // arrow and 15 on the right.
        const int base = std::max(settings->BaseXPFill(), 0);
        txtCardXpBonus->SetText(fmt::format("XP Fill: {0} \u2192 {1}", base, base + std::max(card->XPFillBonus(), 0)));
    }
    if (card != nullptr && txtCardDiscountBonus)
        txtCardDiscountBonus->SetText(fmt::format("{0:.0f}%", active ? card->DiscountPercent() : 0.f));
    UpdateCardPrice();
    UpdateCardRemaining();
    // Needs a shop item and no purchase under way; RefreshAll comes back here once the purchase
    // ends and opens the button again.
    if (btnPurchaseCard) btnPurchaseCard->SetInteractable(!purchaseInFlight && CardShopItem() != nullptr);
}

void UIPopUpBlessings::UpdateRefreshCountdown() {
    if (!txtRefreshCountdown) return;
    // The slowest blessing decides: with 30 and 90 seconds left the text shows 00:01:30, and it
    // reads ready only when none is still waiting.
    engine::TimeSpan longest = engine::TimeSpan::Zero;
    for (DB_Blessings* blessing : BlessingsManager::GetEnabledBlessings())
        longest = std::max(longest, BlessingsManager::GetRefreshRemaining(blessing));
    // The text reads the whole seconds only, or that the refresh is ready.
    const bool ready = longest <= engine::TimeSpan::Zero;
    // The ready flag is part of the key because 0.4 seconds left and ready both have 0 whole
    // seconds, yet their texts differ.
    refreshCountdown.ShowKeyed(txtRefreshCountdown.get(), CountdownText::KeyOf(longest, ready ? 1 : 0), [&] {
        return ready ? std::string("Refresh: Ready") : "Refresh: " + FormatHms(longest);
    });
}

void UIPopUpBlessings::UpdateCardRemaining() {
    if (!txtCardRemaining) return;
    const bool active = BlessingsManager::IsCardActive();
    const engine::TimeSpan remaining = active ? BlessingsManager::CardRemainingTime() : engine::TimeSpan::Zero;
    // The active flag likewise keeps an active card with under a second left, shown as 00:00:00,
    // apart from an inactive one, whose text is empty.
    cardCountdown.ShowKeyed(txtCardRemaining.get(), CountdownText::KeyOf(remaining, active ? 1 : 0),
                            [&] { return active ? FormatHms(remaining) : std::string(); });
}

void UIPopUpBlessings::UpdateCardPrice() {
    if (!txtCardPrice) return;
    // The shop item's product is preferred, and the one in the card settings is used when the item
    // is missing or has none.
    const DB_ShopItem* item = CardShopItem();
    const DB_InAppPurchaseCatalog* product = item != nullptr ? item->IAPProduct() : nullptr;
    if (product == nullptr)
        if (const DB_BlessingsCardSettings* card = BlessingsManager::CardSettings()) product = card->IAPProduct();
    // A localized price is asked for only once the store has initialized. Until then, or if it
    // returns nothing or an empty text, the fallback below applies.
    if (product != nullptr)
        if (auto* store = Core::Managers::InAppPurchaseManager::Instance();
            store != nullptr && store->InitStatus() == Core::Managers::InAppPurchaseManager::eInitStatus::Success)
            if (auto text = store->GetLocalizedPriceString(product); text && !text->empty()) {
                txtCardPrice->SetText(*text);
                return;
            }
    // Falls back to the item's plain price, or to an empty text without an item, so no earlier
    // price stays on display.
    txtCardPrice->SetText(item != nullptr ? fmt::format("{0}", item->Price()) : std::string());
}

std::string UIPopUpBlessings::FormatHms(engine::TimeSpan duration) {
    // The cast drops the fraction of a second. 93784 seconds become "1d 02:03:04", and 3725 become
    // "01:02:05"; the day part appears from 86400 seconds on.
    const std::int64_t total = static_cast<std::int64_t>(duration.TotalSeconds());
    const std::int64_t days = total / 86400;
    const std::int64_t hours = (total / 3600) % 24, minutes = (total / 60) % 60, seconds = total % 60;
    if (days >= 1) return fmt::format("{0}d {1:02}:{2:02}:{3:02}", days, hours, minutes, seconds);
    return fmt::format("{0:02}:{1:02}:{2:02}", total / 3600, minutes, seconds);
}

void UIPopUpBlessings::HandlePurchaseCard() {
    BlessingsManager* manager = BlessingsManager::TryGetInstance();
    if (purchaseInFlight || manager == nullptr) return;
    purchaseInFlight = true;
    // The popup may be gone before the purchase ends, so the callback holds a checked reference
    // instead of this.
    engine::Ref<UIPopUpBlessings> self(this);
    auto done = [self] {
        if (!self) return;
        self->purchaseInFlight = false;
        self->RefreshAll();
    };
    // The same callback is given for both outcomes, so either one releases the flag and redraws.
    manager->PurchaseCard(CardShopItem(), done, done);
}

void UIPopUpBlessings::Update() {
    // Only texts move here. Expired cards and cooldowns are applied in RefreshAll, not on each
    // frame.
    if (!IsVisible()) return;
    UpdateRefreshCountdown();
    UpdateCardRemaining();
}

}  // namespace Vexa::Game::UI::Popups::Blessings
