/*
 * Shows the rewards of opened chests as reusable slots in a grid. SetRewards grows the slot pool
 * to the reward count, hands each slot its reward, clears the surplus slots and then refreshes the
 * grid, banner and close button for that count. Each slot builds its gear frame on first use and
 * picks a display by the reward's kind and amount. A slot that has nothing to show hides itself.
 */
#include "shop/ui/UIGearChestRewardList.h"

#include <algorithm>
#include <cmath>

#include "core/IntExtensions.h"
#include "events/ui/UIEventRewardList.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "shop/ShopIconCache.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace Vexa::Game::UI::Popups::GearChest {

using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame;

UIGearItemFrame* UIGearChestRewardSlot::EnsureFrame() {
    engine::RectTransform* root = itemFrameRoot.get();
    // Checked even when a frame already exists, so a slot without its root or template ends up
    // hidden by SetReward.
    if (root == nullptr || itemFramePrefab.empty()) return nullptr;
    if (!spawnedItemFrame) {
        engine::GameObject* object = engine::Instantiate(itemFramePrefab, root);
        if (object == nullptr) return nullptr;
        object->SetName("ItemFrame");
        spawnedItemFrame = object->GetComponent<UIGearItemFrame>();
    }
    UIGearItemFrame* frame = spawnedItemFrame.get();
    if (frame == nullptr) return nullptr;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(frame->transform())) {
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.f, 0.f});
        // Size and scale are fixed rather than taken from the root: 225 units at a scale of 0.7
        // appear as 157.5, which is SlotDisplaySize.
        rect->SetSizeDelta({ItemFrameBaseSize, ItemFrameBaseSize});
        rect->SetLocalScale(glm::vec3(ItemDisplayScale));
    }
    return frame;
}

void UIGearChestRewardSlot::SetReward(const ::Vexa::Game::Components::Gear::GearChestOpenReward* reward,
                                      bool /*animate*/) {
    // An amount of zero or less is treated like a missing reward.
    if (reward == nullptr || reward->Amount <= 0) return Clear();
    UIGearItemFrame* frame = EnsureFrame();
    if (frame == nullptr) return Clear();
    gameObject()->SetActive(true);
    if (reward->IsGearStone) {
        frame->SetupStaticIconDisplay(
            ::Vexa::Game::Components::Shop::ShopIconCache::GetCurrencyIcon(DB_Currency::E_GearStone()),
            eGearRarity::Base, Core::Utilities::IntExtensions::GetPrettyValue(reward->Amount), true);
    } else if (reward->Gear != nullptr && reward->Amount > 1) {
        // This case has to come before the plain gear case, which would match it too: an amount of
        // 3 takes the static icon here, an amount of 1 goes on to the merge display.
        frame->SetupStaticIconDisplay(reward->Gear->DefaultIcon(), reward->Rarity, "", true);
    } else if (reward->Gear != nullptr) {
        frame->SetupMergeDisplay(reward->Gear, reward->Rarity, true, false);
    } else {
        // Neither stones nor a piece, so the activation above is undone.
        Clear();
    }
}

void UIGearChestRewardSlot::Clear() {
    if (UIGearItemFrame* frame = spawnedItemFrame.get()) frame->SetupEmpty();
    gameObject()->SetActive(false);
}

void UIGearChestRewardList::SetRewards(const std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>* rewards,
                                       bool animate) {
    engine::RectTransform* root = container.get();
    if (root == nullptr || slotPrefab.empty()) return;
    // A null list counts as empty: the existing slots are cleared and the layout is still
    // refreshed, for zero rewards.
    const std::size_t n = rewards != nullptr ? rewards->size() : 0;
    while (_slots.size() < n) {
        engine::GameObject* object = engine::Instantiate(slotPrefab, root);
        auto* slot = object != nullptr ? object->GetComponent<UIGearChestRewardSlot>() : nullptr;
        // Stops on a failed instantiation, since the pool would not grow and the loop would not
        // end.
        if (slot == nullptr) break;
        object->SetName("Slot" + std::to_string(_slots.size() + 1));
        _slots.emplace_back(slot);
    }
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (UIGearChestRewardSlot* slot = _slots[i].get()) {
            if (i < n) slot->SetReward(&(*rewards)[i], animate);
            else slot->Clear();
        }
    // Runs after the slots have been switched on or off, and takes the reward count rather than
    // the pool size, which may be larger.
    UIRewardGridLayoutUtility::Refresh(static_cast<int>(n), gridLayout.get(), rewardsArea.get(), banner.get(),
                                       closeButtonArea.get(), 207.5f, 177.5f, 46.94f, 267.f, 5);
}

void UIGearChestRewardList::Clear() {
    // Hides the slots but keeps them in the pool for the next SetRewards.
    for (const auto& ref : _slots)
        if (UIGearChestRewardSlot* slot = ref.get()) slot->Clear();
}

}  // namespace Vexa::Game::UI::Popups::GearChest
