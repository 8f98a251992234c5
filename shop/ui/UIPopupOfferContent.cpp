/*
 * Fills the item-specific part of the offer popup. Initialize stores the offer first, because the
 * text setup reaches the item through it. Icon and title are common to both kinds of content; a
 * single item adds its subtitle, while a bundle spawns a row of reward frames, one for each line
 * that has a usable template.
 */
#include "shop/ui/UIPopupOfferContent.h"

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_ShopOfferPopupBundleItemPrefab.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopIconCache.h"
#include "shop/ui/ShopTemplates.h"

namespace Vexa::Game::Components::Shop::BundleOffer::UI::Popup {

using Core::Utilities::LogSystem;

// Looked up through the offer on each call, so it is null both without an offer and for an offer
// without an item.
DB_ShopItem* UIPopupOfferContent::itemEntity() const { return offerEntity != nullptr ? offerEntity->Item() : nullptr; }

void UIPopupOfferContent::Initialize(DB_ShopOffer* _offer) {
    offerEntity = _offer;
    // A virtual call: for a single item it runs the override, which adds the description to the
    // base's icon and title.
    SetupTexts();
}

void UIPopupOfferContent::SetupTexts() {
    const DB_ShopItem* item = itemEntity();
    if (item == nullptr) return;
    if (engine::Image* icon = imgOfferIcon.get()) icon->SetSprite(ShopIconCache::GetShopItemIcon(item));
    if (engine::Text* title = txtTitle.get()) title->SetText(item->name());
}

void UIPopupOfferSingleContent::SetupTexts() {
    UIPopupOfferContent::SetupTexts();
    // The item is checked again because the base method returns silently when there is none.
    if (engine::Text* description = txtDescription.get(); description != nullptr && itemEntity() != nullptr)
        description->SetText(itemEntity()->SubTitle());
}

void UIFrameBundleOfferItem::Initialize(DB_ShopBundleItem* _line) {
    if (_line == nullptr) return;
    if (engine::Image* icon = imgIcon.get()) icon->SetSprite(ShopIconCache::GetBundleItemIcon(_line));
    if (engine::Text* amount = txtAmount.get())
        amount->SetText(Core::Utilities::IntExtensions::GetPrettyValue(_line->Amount()));
}

void UIPopupOfferBundleContent::Initialize(DB_ShopOffer* _offer) {
    offerEntity = _offer;
    SetupTexts();
    const DB_ShopItem* item = itemEntity();
    // The cast gives null for a missing entity as well as for one of another type. Icon and title
    // are already set by then; only the reward frames are left out.
    bundleEntity = item != nullptr ? dynamic_cast<DB_ShopBundle*>(item->Item()) : nullptr;
    if (bundleEntity == nullptr) {
        LogSystem::LogError("UIPopupOfferBundleContent", "Offer item is not a bundle.");
        return;
    }
    CreateRewards();
}

// Needs a non-null bundleEntity, which Initialize checks before calling. Frames from an earlier
// call are destroyed first, so repeating it does not double the row.
void UIPopupOfferBundleContent::CreateRewards() {
    for (const auto& ref : spawnedRewardItems)
        if (UIFrameBundleOfferItem* frame = ref.get()) engine::Destroy(frame->gameObject());
    spawnedRewardItems.clear();
    if (!rewardContainer) return;
    for (DB_ShopBundleItem* line : bundleEntity->ShopBundleItem()) {
        const DB_ShopOfferPopupBundleItemPrefab* row = line->OfferPopupItemPrefab();
        if (row == nullptr) continue;
        engine::GameObject* object = Vexa::Game::UI::Screens::Shop::InstantiateRowTemplate(
            DB_ShopOfferPopupBundleItemPrefab::_Prefab(), row->RowIndex(), rewardContainer.get());
        auto* frame = object != nullptr ? object->GetComponent<UIFrameBundleOfferItem>() : nullptr;
        if (frame == nullptr) continue;
        // The lines side by side, left to right.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(object->transform()))
            rect->SetAnchoredPosition({110.f + 170.f * static_cast<float>(spawnedRewardItems.size()), 80.f});
        frame->Initialize(line);
        // Added only after placing, since the list's size serves as the frame's index: the frames
        // stand at x 110, 280, 450. Skipped lines are not added and so leave no gap.
        spawnedRewardItems.emplace_back(frame);
    }
}

}  // namespace Vexa::Game::Components::Shop::BundleOffer::UI::Popup
