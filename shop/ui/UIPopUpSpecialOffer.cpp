/*
 * Runs the special offer popup: a queue of shop items of which only the first is unlocked, with a
 * countdown and a purchase progress bar. Show checks the settings and the offer window, builds the
 * rows and only then lets the base popup appear. A purchase of the head item is marked and saved,
 * after which the head row is removed in place or, if the rows don't fit the new queue, the list
 * is rebuilt. Work that must wait for a later frame is left in flags that Update consumes, and
 * Update also eases the slider and refreshes the header.
 */
#include "shop/ui/UIPopUpSpecialOffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopItemPrefab.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "shop/ShopManager.h"
#include "shop/ShopScreenHooks.h"
#include "shop/SpecialOfferRules.h"
#include "shop/ui/ShopTemplates.h"
#include "shop/ui/UIButtonSpecialItem.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

namespace {

// The offer scheduler leaves its state as it was when this popup's show did not begin.
VEXA_LINKED_HOOK const bool kSpecialOfferHook = (
    ::Vexa::Game::Components::Shop::Screens::SpecialOfferNotBegun() =
        [](const ::Vexa::UI::Core::Components::Element::UIElement* popup) {
            // The cast gives null for a null pointer or another popup type, so the answer is true
            // only for this popup with a show that stopped early.
            const auto* special = dynamic_cast<const UIPopUpSpecialOffer*>(popup);
            return special != nullptr && !special->WasShowBegun();
        },
    true);

// The list's vertical scroll position; a list no taller than the view rests at its top, where
// the scroll view has no range to move it in.
void SetListScroll(engine::ScrollRect* scroll, float value) {
    engine::RectTransform* content = scroll->content();
    const engine::RectTransform* view = scroll->viewport();
    if (content != nullptr && view != nullptr && content->rect().height <= view->rect().height) {
        content->SetAnchoredPosition({content->anchoredPosition().x, 0.f});
        return;
    }
    scroll->SetVerticalNormalizedPosition(value);
}

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// Null for an empty reference as well as for a row object without the component, so callers need
// one test.
UIButtonSpecialItem* RowOf(const engine::Ref<engine::GameObject>& row) {
    return row ? row->GetComponent<UIButtonSpecialItem>() : nullptr;
}

}  // namespace

// The override wins over the default table row. The result can still be null, which callers have
// to handle.
DB_SpecialOfferSettings* UIPopUpSpecialOffer::Settings() const {
    if (settingsOverride != nullptr) return settingsOverride;
    return DB_SpecialOfferSettings::E_Default();
}

engine::Transform* UIPopUpSpecialOffer::ListRoot() const {
    if (listRoot) return listRoot.get();
    return contentContainer ? contentContainer.get() : nullptr;
}

// Rounds down and floors at zero: 3725.9 seconds gives "1:02:05", 125 gives "2:05" and a negative
// value "0:00". Hours don't wrap into days, so 90000 seconds gives "25:00:00".
std::string UIPopUpSpecialOffer::FormatCountdown(float seconds) {
    const auto total = static_cast<long long>(std::max(0.f, std::floor(seconds)));
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (h >= 1) return fmt::format("{0}:{1:02}:{2:02}", h, m, s);
    return fmt::format("{0}:{1:02}", m, s);
}

std::vector<DB_ShopItem*> UIPopUpSpecialOffer::Queue() const { return SpecialOfferRules::GetOrderedQueue(Settings()); }

// The lifecycle is refreshed first so the answer fits the current time. Missing settings count as
// open; a closed window hides the popup without feedbacks and returns false.
bool UIPopUpSpecialOffer::ConfirmWindowOpen() {
    DB_SpecialOfferSettings* settings = Settings();
    SpecialOfferRules::RefreshLifecycle(settings);
    if (settings == nullptr || SpecialOfferRules::IsInActiveOfferAt(settings, engine::DateTime::UtcNow())) return true;
    Core::Utilities::LogSystem::Log(this, "The special offer ended before the purchase.");
    Hide(false);
    return false;
}

void UIPopUpSpecialOffer::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // Cleared before the checks, so each early return below leaves it false for the hook that asks
    // whether the show began.
    wasShowBegun = false;
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) {
        Core::Utilities::LogSystem::LogError(this,
                                             "No special offer settings row exists; add one to the table data or "
                                             "assign settingsOverride.");
        return;
    }
    if (!settings->Enabled()) return;
    SpecialOfferRules::RefreshLifecycle(settings);
    // The window is begun and saved before the permission check, so that check already sees the
    // started window.
    SpecialOfferRules::BeginOfferWindowOnFirstOpen(settings);
    Core::Data::PlayerDataSo::SaveToFile();
    if (!SpecialOfferRules::IsOfferButtonAllowed(settings)) return;
    // Must be set before RebuildList, whose header refresh uses it to put the slider at its value
    // at once instead of easing from an old one.
    offerSliderSnapToTarget = true;
    RebuildList();
    wasShowBegun = true;
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpSpecialOffer::NameRows() {
    for (std::size_t i = 0; i < spawnedRows.size(); ++i)
        if (spawnedRows[i]) spawnedRows[i]->SetName("Row" + std::to_string(i + 1));
}

// Only index 0 is unlocked, so items can be bought just in queue order.
void UIPopUpSpecialOffer::ApplyRowLocks() {
    for (std::size_t i = 0; i < spawnedRows.size(); ++i)
        if (UIButtonSpecialItem* row = RowOf(spawnedRows[i])) row->SetQueueSlotUnlocked(i == 0);
}

void UIPopUpSpecialOffer::RebuildList() {
    // Work pending for the old rows is dropped, as those rows are about to be destroyed.
    lockRefreshDue = false;
    scrollRestoreDue = false;
    engine::Transform* root = ListRoot();
    if (root == nullptr) {
        Core::Utilities::LogSystem::LogError(
            this, "List root and contentContainer are null; assign listRoot in the inspector.");
        return;
    }
    for (auto it = spawnedRows.rbegin(); it != spawnedRows.rend(); ++it)
        if (engine::GameObject* row = it->get()) engine::DestroyImmediate(row);
    spawnedRows.clear();
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) return;
    const std::vector<DB_ShopItem*> queue = SpecialOfferRules::GetOrderedQueue(settings);
    // OnPurchased compares a bought item with this name to tell whether the head was bought.
    lastBuiltHeadName = queue.empty() ? std::string() : queue.front()->name();
    if (engine::GameObject* empty = emptyStateRoot.get()) empty->SetActive(queue.empty());
    for (DB_ShopItem* item : queue) {
        const DB_ShopItemPrefab* prefab = item->Prefab();
        if (prefab == nullptr) continue;
        engine::GameObject* object = Vexa::Game::UI::Screens::Shop::InstantiateRowTemplate(DB_ShopItemPrefab::_Prefab(),
                                                                                           prefab->RowIndex(), root);
        if (object == nullptr) continue;
        spawnedRows.emplace_back(object);
        if (auto* row = object->GetComponent<UIButtonSpecialItem>()) {
            row->SetItemData(item);
            // The row is already stored here, so size 1 means the first row spawned; items skipped
            // above for want of a prefab or object don't use up the unlocked place.
            row->SetQueueSlotUnlocked(spawnedRows.size() == 1);
        } else {
            Core::Utilities::LogSystem::LogError(this, "Shop item prefab for '" + item->name() +
                                                           "' must have UIButtonSpecialItem on the root for the "
                                                           "special-offer popup.");
        }
    }
    NameRows();
    lockRefreshDue = !queue.empty();
    RefreshOfferHeaderUi();
    // The layout is rebuilt before scrolling because SetListScroll compares the heights of content
    // and view, which the new rows may have changed. Position 1 is the top.
    if (engine::ScrollRect* scroll = scrollRect.get(); scroll != nullptr && resetScrollToTopAfterRebuild) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(root))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        SetListScroll(scroll, 1.f);
    }
}

void UIPopUpSpecialOffer::RefreshOfferHeaderUi() {
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) {
        Put(offerEndTimeText, "");
        offerSliderTargetNormalized = 0.f;
        if (auto* slider = offerSlider.get()) slider->SetValueWithoutNotify(0.f);
        Put(offerSliderText, "");
        return;
    }
    SpecialOfferRules::RefreshLifecycle(settings);
    double left = 0;
    const engine::DateTime now = engine::DateTime::UtcNow();
    // Time left stays 0 when the offer isn't allowed, has no end time set (MinValue) or is past
    // its end; the countdown then shows empty text, not "0:00".
    if (SpecialOfferRules::IsOfferButtonAllowed(settings) && settings->OfferEndTime() != engine::DateTime::MinValue &&
        now < settings->OfferEndTime())
        left = (settings->OfferEndTime() - now).TotalSeconds();
    using Vexa::UI::Core::Components::CountdownText;
    const bool running = left > 0;
    endTimeCountdown.ShowKeyed(offerEndTimeText.get(),
                               CountdownText::KeyOf(engine::TimeSpan::FromSeconds(left), running),
                               [&] { return running ? FormatCountdown(static_cast<float>(left)) : std::string(); });
    int bought = 0, total = 0;
    SpecialOfferRules::GetOfferPurchaseProgress(settings, bought, total);
    Put(offerSliderText, total < 1 ? std::string() : fmt::format("{0}/{1}", bought, total));
    // With 3 of 4 bought the text is "3/4" and the target 0.75. A total below 1 gives an empty
    // text and target 0, which also avoids dividing by zero.
    offerSliderTargetNormalized =
        total < 1 ? 0.f : std::clamp(static_cast<float>(bought) / static_cast<float>(total), 0.f, 1.f);
    if (offerSliderSnapToTarget)
        if (auto* slider = offerSlider.get()) {
            slider->SetValueWithoutNotify(offerSliderTargetNormalized);
            // Cleared only once a slider has taken the value; later refreshes just move the target
            // and Update eases towards it.
            offerSliderSnapToTarget = false;
        }
}

void UIPopUpSpecialOffer::Update() {
    if (!engine::Application::isPlaying() || !IsVisible()) return;
    if (lockRefreshDue) {
        // One frame after a build the rows take their locks again.
        lockRefreshDue = false;
        ApplyRowLocks();
    }
    // Deferred from TryRemoveHeadAndResyncRows, to put the list back where the player had scrolled
    // it before the head row went.
    if (scrollRestoreDue) {
        scrollRestoreDue = false;
        if (auto* root = dynamic_cast<engine::RectTransform*>(ListRoot()))
            engine::LayoutRebuilder::MarkLayoutForRebuild(root);
        if (engine::ScrollRect* scroll = scrollRect.get()) SetListScroll(scroll, scrollRestorePosition);
    }
    if (auto* slider = offerSlider.get()) {
        const float value = slider->value(), target = offerSliderTargetNormalized;
        // The tolerance scales with the larger value, about 0.000001 near 1. The tiny second bound
        // keeps it above zero when both values are 0, so equal values count as arrived.
        const float tolerance =
            std::max(1e-6f * std::max(std::abs(value), std::abs(target)), 8.f * std::numeric_limits<float>::min());
        if (std::abs(target - value) >= tolerance) {
            // Exponential easing covers the same share of the distance whatever the frame rate: at
            // speed 5, one frame of 0.1 s covers about 39%, as do two of 0.05 s. The lower bound
            // on the speed keeps the slider moving even if it is set to zero or less.
            const float step = std::clamp(
                1.f - std::exp(-std::max(offerSliderLerpSpeed, 1e-4f) * engine::Time::deltaTime()), 0.f, 1.f);
            slider->SetValueWithoutNotify(value + (target - value) * step);
        }
    }
    // The countdown and progress need no update each frame, so they are refreshed every 32nd one.
    if (engine::Time::frameCount() % 32 == 0) RefreshOfferHeaderUi();
}

bool UIPopUpSpecialOffer::TryRemoveHeadAndResyncRows(const std::vector<DB_ShopItem*>& newQueue) {
    // Fits only when exactly one row has to go, such as four rows for a queue of three. Both
    // checks come before any change, so on false the caller can still rebuild from an untouched
    // list.
    if (spawnedRows.empty() || spawnedRows.size() != newQueue.size() + 1) return false;
    // The loop below uses each row's component without a null test and relies on this check.
    if (!std::all_of(spawnedRows.begin(), spawnedRows.end(), [](const auto& row) { return RowOf(row) != nullptr; }))
        return false;
    lockRefreshDue = false;
    scrollRestoreDue = false;
    const engine::ScrollRect* scroll = scrollRect.get();
    // Read before the head is destroyed, since the shorter list changes what a normalized position
    // means.
    const float scrolledTo = scroll != nullptr ? scroll->verticalNormalizedPosition() : 1.f;
    if (engine::GameObject* head = spawnedRows.front().get()) {
        head->SetActive(false);
        engine::DestroyImmediate(head);
    }
    spawnedRows.erase(spawnedRows.begin());
    lastBuiltHeadName = newQueue.empty() ? std::string() : newQueue.front()->name();
    if (engine::GameObject* empty = emptyStateRoot.get()) empty->SetActive(newQueue.empty());
    for (std::size_t i = 0; i < spawnedRows.size(); ++i) {
        UIButtonSpecialItem* row = RowOf(spawnedRows[i]);
        // Rows are bound again by index, so each one matches the new queue whatever it showed
        // before.
        row->SetItemData(newQueue[i]);
        row->SetQueueSlotUnlocked(i == 0);
    }
    NameRows();
    lockRefreshDue = !newQueue.empty();
    RefreshOfferHeaderUi();
    scrollRestoreDue = true;
    scrollRestorePosition = std::clamp(scrolledTo, 0.f, 1.f);
    return true;
}

void UIPopUpSpecialOffer::OnPurchased(DB_ShopItem* item) {
    DB_SpecialOfferSettings* settings = Settings();
    if (!IsVisible() || settings == nullptr || item == nullptr) return;
    if (item->Shop() == nullptr || settings->SourceShop() == nullptr || !item->Shop()->Equals(settings->SourceShop()))
        return;
    // Buying an item that isn't the head leaves the rows alone and only refreshes the header. The
    // same holds for a repeated event, once another item has become the head.
    if (lastBuiltHeadName.empty() || lastBuiltHeadName != item->name()) {
        RefreshOfferHeaderUi();
        return;
    }
    // Marked before the queue is read again, so the new order is worked out with this purchase
    // recorded.
    SpecialOfferRules::MarkPurchasedInOfferCycle(settings, item);
    Core::Data::PlayerDataSo::SaveToFile();
    if (!TryRemoveHeadAndResyncRows(SpecialOfferRules::GetOrderedQueue(settings))) RebuildList();
}

void UIPopUpSpecialOffer::OnEnable() {
    UIPopup::OnEnable();
    // Keeps a repeated enable from subscribing twice and handling one purchase two times.
    if (purchasedSubscription.Active()) return;
    purchasedSubscription =
        ShopManager::ActionShopItemPurchased().SubscribeScoped([this](DB_ShopItem* item) { OnPurchased(item); });
}

void UIPopUpSpecialOffer::OnDisable() {
    // The handler captures this, so it is released here, and the flags are cleared so no postponed
    // row work carries over to the next enable.
    purchasedSubscription.Reset();
    lockRefreshDue = false;
    scrollRestoreDue = false;
    UIPopup::OnDisable();
}

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
