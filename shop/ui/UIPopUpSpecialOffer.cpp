#include "shop/ui/UIPopUpSpecialOffer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopItemDisplayHelper.h"
#include "shop/ShopManager.h"
#include "shop/SpecialOfferRules.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

namespace {

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

DB_SpecialOfferSettings* UIPopUpSpecialOffer::Settings() {
    if (DB_SpecialOfferSettings* row = DB_SpecialOfferSettings::E_Default()) return row;
    return DB_SpecialOfferSettings::CountEntities() > 0 ? DB_SpecialOfferSettings::GetEntity(0) : nullptr;
}

std::string UIPopUpSpecialOffer::FormatCountdown(float seconds) {
    const auto total = static_cast<long long>(std::max(0.f, std::floor(seconds)));
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (h >= 1) return fmt::format("{0}:{1:02}:{2:02}", h, m, s);
    return fmt::format("{0}:{1:02}", m, s);
}

void UIPopUpSpecialOffer::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    wasShowBegun = false;
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) {
        Core::Utilities::LogSystem::LogError(this, "No special offer settings row exists; the table data must provide one.");
        return;
    }
    SpecialOfferRules::RefreshLifecycle(settings);
    if (!SpecialOfferRules::IsOfferButtonAllowed(settings)) return;
    SpecialOfferRules::BeginOfferWindowOnFirstOpen(settings);
    Core::Data::PlayerDataSo::SaveToFile();
    wasShowBegun = true;
    Initialize();
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpSpecialOffer::Initialize() {
    DB_SpecialOfferSettings* settings = Settings();
    queue = SpecialOfferRules::GetOrderedQueue(settings);
    Put(txtEndTime, FormatCountdown(SpecialOfferRules::CountdownRemainingSeconds(settings)));
    DB_ShopItem* head = queue.empty() ? nullptr : queue.front();
    Put(txtHead, head ? head->name() : std::string());
    Put(txtHeadPrice, head ? ShopItemDisplayHelper::OfferPriceText(head) : std::string());
    int bought = 0, total = 0;
    SpecialOfferRules::GetOfferPurchaseProgress(settings, bought, total);
    Put(txtProgress, fmt::format("{0}/{1}", bought, total));
}

void UIPopUpSpecialOffer::OnClickPurchaseHead() {
    if (queue.empty()) return;
    if (ShopManager* shop = ShopManager::Instance())
        shop->DOPurchase(queue.front(), gameObject(), {}, {}, "special_offer_popup");
}

void UIPopUpSpecialOffer::OnPurchased(DB_ShopItem* item) {
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr || item == nullptr) return;
    const bool inSection = std::find(queue.begin(), queue.end(), item) != queue.end();
    if (!inSection) return;
    SpecialOfferRules::MarkPurchasedInOfferCycle(settings, item);
    Core::Data::PlayerDataSo::SaveToFile();
    if (IsVisible()) Initialize();
}

void UIPopUpSpecialOffer::OnEnable() {
    UIPopup::OnEnable();
    if (subscribed) return;
    if (auto* button = buttonPurchase.get())
        clickSubscription = button->ClickedEvent().Subscribe([this] { OnClickPurchaseHead(); });
    purchasedSubscription = ShopManager::ActionShopItemPurchased().Subscribe([this](DB_ShopItem* item) { OnPurchased(item); });
    subscribed = true;
}

void UIPopUpSpecialOffer::OnDisable() {
    if (subscribed) {
        if (auto* button = buttonPurchase.get()) button->ClickedEvent().Unsubscribe(clickSubscription);
        ShopManager::ActionShopItemPurchased().Unsubscribe(purchasedSubscription);
        subscribed = false;
    }
    UIPopup::OnDisable();
}

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
