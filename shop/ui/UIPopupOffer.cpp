/*
 * Puts timed shop offers on screen. Start and end events, each carrying its offer under the
 * payload key "offer", make and remove a button for that offer. A click on the button hands the
 * offer to the popup, which rebuilds its content and prices before it appears and passes a
 * purchase on to ShopManager. Times left are worked out from the offer's saved end time, and a
 * loop that lives between the controller's enable and disable refreshes the buttons about once a
 * second. Hooks set during static initialization let other shop code query and open the popup.
 */
#include "shop/ui/UIPopupOffer.h"

#include <any>
#include <optional>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "core/TimeExtensions.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopOffer.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/tasks/FrameAwaitables.h"
#include "services/iap/InAppPurchaseManager.h"
#include "shop/ShopItemDisplayHelper.h"
#include "shop/ShopManager.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ShopScreenHooks.h"
#include "ui/framework/UIButton.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopOfferPopupPrefab.h"
#include "platform/canvas/RectTransform.h"
#include "shop/ui/ShopTemplates.h"
#include "shop/ui/UIPopupOfferContent.h"

namespace Vexa::Game::Components::Shop::BundleOffer::UI {

using Core::Utilities::LogSystem;
using Vexa::Core::Managers::InAppPurchaseManager;

namespace {

// The offer managers show this popup for a timed offer and wait while it is visible.
VEXA_LINKED_HOOK const bool kOfferPopupHooks = [] {
    namespace Hooks = ::Vexa::Game::Components::Shop::Screens;
    // Three answers instead of a bool, so a caller can tell a popup that is merely hidden from one
    // that has no instance to show.
    Hooks::OfferPopupVisible() = [] {
        const auto* popup = Popup::UIPopupOffer::Instance();
        if (popup == nullptr) return Hooks::PopupState::Missing;
        return popup->IsVisible() ? Hooks::PopupState::Visible : Hooks::PopupState::Hidden;
    };
    // False means there was no popup to take the offer; true means only that Show was called, not
    // that the popup has finished appearing.
    Hooks::ShowOfferPopup() = [](DB_ShopOffer* offer) {
        auto* popup = Popup::UIPopupOffer::Instance();
        if (popup == nullptr) return false;
        popup->Show(offer);
        return true;
    };
    // The value itself carries nothing: the lambda runs for its two assignments, and the constant
    // gives static initialization a reason to run it.
    return true;
}();

// An unassigned text reference is skipped, so a layout may leave out texts it does not use.
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// The offer's end time as saved; none when the row holds no time.
std::optional<engine::DateTime> EndOf(const DB_ShopOffer* offer) {
    // The any is kept in a local because the cast below returns a pointer into it. The pointer
    // form of any_cast gives null for an empty any or another type, where the value form would
    // throw.
    const std::any end = offer->NextEndTime();
    const auto* time = std::any_cast<engine::DateTime>(&end);
    if (time == nullptr) return std::nullopt;
    return *time;
}

// Never negative: an offer that ended five seconds ago gives zero, and so does one without a saved
// time. The end goes through WholeSeconds here and in Ended, so the countdown reaches zero at the
// moment Ended turns true.
engine::TimeSpan Remaining(const DB_ShopOffer* offer) {
    const std::optional<engine::DateTime> end = EndOf(offer);
    if (!end) return {};
    const engine::TimeSpan left = WholeSeconds(*end) - engine::DateTime::Now();
    return left > engine::TimeSpan() ? left : engine::TimeSpan();
}

// The offer loop waits while the popup stands open, so an offer past its end may still be active.
bool Ended(const DB_ShopOffer* offer) {
    const std::optional<engine::DateTime> end = EndOf(offer);
    // An end equal to MinValue counts as no end set, so such an offer is not reported as ended,
    // although Remaining gives zero for it.
    return end && *end > engine::DateTime::MinValue && WholeSeconds(*end) <= engine::DateTime::Now();
}

// The payload entry must hold exactly a DB_ShopOffer*; any other type, even a pointer to const,
// comes back as null. The cast yields a pointer to the stored pointer, hence the extra
// dereference. Callers treat null as an error and log it.
DB_ShopOffer* OfferOf(const Core::EventPayload* payload) {
    if (payload == nullptr) return nullptr;
    const auto it = payload->find("offer");
    if (it == payload->end()) return nullptr;
    if (const auto* offer = std::any_cast<DB_ShopOffer*>(&it->second)) return *offer;
    return nullptr;
}

}  // namespace

// Popup.

namespace Popup {

void UIPopupOffer::Show(DB_ShopOffer* offer) {
    // Set before Initialize, which takes the item, price and content template from this field.
    offerEntity = offer;
    Initialize();
    engine::Ref<UIPopupOffer> self(this);
    // The content is shown from the completion callback, after the popup's own show. The callback
    // holds a Ref and checks both popup and content, as either may be gone by the time it runs.
    UIPopup::Show(true, {}, [self] {
        UIPopupOffer* popup = self.get();
        if (UIPopupOfferContent* shown = popup != nullptr ? popup->content.get() : nullptr) shown->Show(true);
    });
}

// Can run again for each offer shown, so it replaces whatever the previous offer left. With no
// offer it returns early and leaves the popup as it was.
void UIPopupOffer::Initialize() {
    if (offerEntity == nullptr) return;
    const DB_ShopItem* item = offerEntity->Item();
    // The old content goes first, and the field is cleared, so contents do not pile up in the
    // holder and an offer without a template row ends with null content. Title and price are still
    // filled in that case.
    if (UIPopupOfferContent* old = content.get()) engine::Destroy(old->gameObject());
    content = nullptr;
    LogSystem::Log(this, " Bundle Offer Popup Initialize " + (item ? item->name() : std::string()));
    if (const DB_ShopOfferPopupPrefab* row = offerEntity->PopupPrefab(); row != nullptr && contentHolder) {
        engine::GameObject* object = Vexa::Game::UI::Screens::Shop::InstantiateRowTemplate(
            DB_ShopOfferPopupPrefab::_Prefab(), row->RowIndex(), contentHolder.get());
        if (object != nullptr) {
            // The item's inner entity decides which component is looked up on the template: a
            // bundle needs UIPopupOfferBundleContent, anything else UIPopupOfferSingleContent. The
            // cast brings both branches to the base type.
            const bool bundle = item != nullptr && dynamic_cast<const DB_ShopBundle*>(item->Item()) != nullptr;
            UIPopupOfferContent* made =
                bundle ? static_cast<UIPopupOfferContent*>(object->GetComponent<UIPopupOfferBundleContent>())
                       : object->GetComponent<UIPopupOfferSingleContent>();
            if (made != nullptr) {
                content = made;
                made->Initialize(offerEntity);
            }
        }
    }
    Put(txtTitle, item ? item->name() : std::string());
    if (engine::Text* duration = txtOfferDuration.get()) {
        // A duration of zero or less marks an offer without an end, so its time label is hidden
        // rather than showing a zero countdown.
        duration->gameObject()->SetActive(offerEntity->Duration() > 0.f);
        if (offerEntity->Duration() > 0.f)
            duration->SetText("Offer Ends In : " +
                              Core::Utilities::TimeExtensions::GetPrettyTime(Remaining(offerEntity)));
    }
    SetupPrice(item);
}

// The store's price; without one, the item's price after a dollar sign, the old price and discount
// left as they are. With a discount, the old price and the percent show; without, they hide.
void UIPopupOffer::SetupPrice(const DB_ShopItem* item) {
    if (item == nullptr) return;
    InAppPurchaseManager* store = InAppPurchaseManager::Instance();
    const std::optional<std::string> storePrice = store != nullptr && item->IAPProduct() != nullptr
                                                      ? store->GetLocalizedPriceString(item->IAPProduct())
                                                      : std::nullopt;
    // An empty store string is treated like a missing one. In the format below the dollar sign is
    // literal and {0} is the price, so 4.99 reads "$4.99".
    if (!storePrice || storePrice->empty()) {
        Put(txtPrice, fmt::format("${0}", item->Price()));
        return;
    }
    Put(txtPrice, *storePrice);
    const bool discounted = item->DiscountPercent() > 0.f;
    for (const engine::Ref<engine::Text>& text : {txtOldPrice, txtDiscount})
        if (engine::Text* t = text.get()) t->gameObject()->SetActive(discounted);
    if (engine::GameObject* badge = labelDiscount.get()) badge->SetActive(discounted);
    if (!discounted) return;
    Put(txtOldPrice, ShopItemDisplayHelper::OldPriceText(item));
    Put(txtDiscount, fmt::format("{0}%", item->DiscountPercent()));
}

void UIPopupOffer::OnClickButtonPurchase() {
    if (offerEntity == nullptr || offerEntity->Item() == nullptr) return;
    // A timed offer that ran out while the popup stood open is no longer sold: the popup closes.
    if (offerEntity->Duration() > 0.f && (!offerEntity->IsActive() || Ended(offerEntity))) {
        LogSystem::Log(this, "Offer ended before the purchase: " + offerEntity->Item()->name());
        Hide(false);
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (shop == nullptr) return;
    // The grant flies from the offer's icon; a bought offer closes at once.
    engine::GameObject* sender = gameObject();
    // Without content or an icon, the popup's own object stays the sender.
    if (const UIPopupOfferContent* shown = content.get(); shown != nullptr && shown->imgOfferIcon)
        sender = shown->imgOfferIcon->gameObject();
    // The purchase may finish after the popup was closed or destroyed, so the callback holds a Ref
    // and hides only a popup that still exists and is visible.
    engine::Ref<UIPopupOffer> self(this);
    shop->DOPurchase(
        offerEntity->Item(), sender,
        [self] {
            if (auto* p = self.get(); p != nullptr && p->IsVisible()) p->Hide(false);
        },
        {}, "offer_popup");
}

void UIPopupOffer::OnEnable() {
    UIPopup::OnEnable();
    // The Active check keeps a single subscription, so one press cannot start two purchases.
    // OnDisable resets it, which lets the next enable subscribe again.
    if (auto* button = buttonPurchase.get(); button != nullptr && !purchaseSubscription.Active())
        purchaseSubscription = button->ClickedEvent().SubscribeScoped([this] { OnClickButtonPurchase(); });
}

void UIPopupOffer::OnDisable() {
    purchaseSubscription.Reset();
    UIPopup::OnDisable();
}

}  // namespace Popup

// Buttons.

void UIButtonOffer::Show(DB_ShopOffer* offer) {
    // Stored even when null, so a button that loses its offer also stops updating its time and
    // opening the popup.
    offerEntity = offer;
    if (offer == nullptr) {
        LogSystem::LogError(this, "Offer entity is null.");
        return;
    }
    if (engine::Text* time = txtTime.get()) time->gameObject()->SetActive(offer->Duration() > 0.f);
    UpdateTime();
    auto* button = GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
    if (button != nullptr && !clickBound) {
        engine::Ref<UIButtonOffer> self(this);
        // Bound once for the button's life. The handler reads the offer at click time, so a later
        // Show with another offer needs no new subscription.
        button->ClickedEvent().Subscribe([self] {
            if (auto* b = self.get()) b->ShowOfferPopup();
        });
        clickBound = true;
    }
    if (button != nullptr) button->Show(true);
}

// Called from Show and from the controller's loop; the null check covers a button that has no
// offer yet.
void UIButtonOffer::UpdateTime() {
    if (offerEntity == nullptr) return;
    const bool timed = offerEntity->Duration() > 0.f;
    if (engine::GameObject* container = timeContainer.get()) container->SetActive(timed);
    if (!timed) return;
    Put(txtTime, Core::Utilities::TimeExtensions::GetPrettyTime(Remaining(offerEntity)));
}

void UIButtonOffer::ShowOfferPopup() {
    if (offerEntity == nullptr) {
        LogSystem::LogError(this, "Offer entity is null.");
        return;
    }
    if (auto* popup = Popup::UIPopupOffer::Instance()) popup->Show(offerEntity);
}

void UIOfferButtonController::OnEnable() {
    // If the start event is not available yet, listening stays false and the next enable tries
    // again. Once set, the flag prevents a second pair of listeners, which would make two buttons
    // per offer.
    if (!listening && DB_EventBus::E_OnShopOfferStart() != nullptr) {
        startListening = Core::Managers::EventManager::Listen(DB_EventBus::E_OnShopOfferStart(),
                                                              [this](const Core::EventPayload* p) { OnOfferStart(p); });
        endListening = Core::Managers::EventManager::Listen(DB_EventBus::E_OnShopOfferEnd(),
                                                            [this](const Core::EventPayload* p) { OnOfferEnd(p); });
        listening = true;
        LogSystem::Log(this, "UIOfferButtonController enabled and event listeners started.");
    }
    // Any earlier loop is cancelled before its source is replaced, so only one loop keeps updating
    // the times.
    if (cts) cts->Cancel();
    cts.emplace();
    DOUpdateTimes(cts->Token()).Forget();
}

void UIOfferButtonController::OnDisable() {
    if (listening) {
        startListening.Reset();
        endListening.Reset();
        listening = false;
        LogSystem::Log(this, "UIOfferButtonController disabled and event listeners stopped.");
    }
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
}

// Repeating the teardown is harmless: after a disable the flag is false and the source empty, so
// nothing is left to do. The listeners capture this directly and must not outlive the controller.
void UIOfferButtonController::OnDestroy() { OnDisable(); }

void UIOfferButtonController::OnOfferStart(const Core::EventPayload* payload) {
    DB_ShopOffer* offer = OfferOf(payload);
    if (offer == nullptr) {
        LogSystem::LogError(this, "Offer entity is null.");
        return;
    }
    if (!container) return;
    engine::GameObject* object = Vexa::Game::UI::Screens::Shop::InstantiateRowTemplate(
        DB_ShopOffer::_ButtonPrefab(), offer->RowIndex(), container.get());
    UIButtonOffer* button = object != nullptr ? object->GetComponent<UIButtonOffer>() : nullptr;
    if (button == nullptr) {
        // A template without the button component is of no use here, so its instance is removed
        // instead of staying in the container.
        if (object != nullptr) engine::Destroy(object);
        return;
    }
    const std::string name = offer->Item() ? offer->Item()->name() : offer->name();
    object->SetName("ButtonOffer_" + name);
    // Added before PlaceButtons, which derives each position from the index in this list.
    offerButtons.emplace_back(button);
    PlaceButtons();
    button->Show(offer);
}

// Side by side from the container's left. A button that goes leaves no gap, so the next one
// made never lands on a button still there.
void UIOfferButtonController::PlaceButtons() {
    // Dead references go first, since the loop below dereferences each entry unchecked and a dead
    // one would also leave a gap. The buttons then stand at x 110, 330, 550 and so on, all at y
    // 55.
    std::erase_if(offerButtons, [](const engine::Ref<UIButtonOffer>& ref) { return ref.get() == nullptr; });
    for (std::size_t i = 0; i < offerButtons.size(); ++i)
        if (auto* rect = dynamic_cast<engine::RectTransform*>(offerButtons[i]->transform()))
            rect->SetAnchoredPosition({110.f + 220.f * static_cast<float>(i), 55.f});
}

void UIOfferButtonController::OnOfferEnd(const Core::EventPayload* payload) {
    DB_ShopOffer* offer = OfferOf(payload);
    if (offer == nullptr) {
        LogSystem::LogError(this, "Offer entity is null.");
        return;
    }
    LogSystem::Log(this, "Offer ended: " + (offer->Item() ? offer->Item()->name() : std::string()));
    for (auto it = offerButtons.begin(); it != offerButtons.end(); ++it) {
        UIButtonOffer* button = it->get();
        if (button != nullptr && button->OfferEntity() == offer) {
            // The object is fetched before the erase, which invalidates the iterator; for the same
            // reason the loop returns right after. With buttons at 110, 330 and 550, removing the
            // second moves the third to 330.
            engine::GameObject* object = button->gameObject();
            offerButtons.erase(it);
            engine::Destroy(object);
            PlaceButtons();
            return;
        }
    }
    LogSystem::LogError(this, "Offer button not found for the given offer.");
}

// Updates first and waits afterwards, so times are right as soon as the controller is enabled.
// Unscaled time keeps the countdown running when the game's time scale is zero. Cancelling during
// the wait throws OperationCanceled, caught here as the normal way out.
tasks::Task<> UIOfferButtonController::DOUpdateTimes(tasks::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            for (const auto& ref : offerButtons)
                if (UIButtonOffer* button = ref.get()) button->UpdateTime();
            co_await tasks::Delay(1000, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update, token);
        }
    } catch (const tasks::OperationCanceled&) {}
}

}  // namespace Vexa::Game::Components::Shop::BundleOffer::UI
