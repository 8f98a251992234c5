/*
 * Fills a grid of reward slots and resizes the panel around it. SetRewards first grows the slot
 * pool to the number of rewards, then gives each slot its reward or clears it, and last passes the
 * count to the layout helper. Slots stay in the pool once made, so a shorter list costs no rebuild
 * and a longer one creates just the missing slots. Clearing the list takes the same path with no
 * rewards, which brings the panel back to its one-row size.
 */
#include "events/ui/UIEventRewardList.h"

#include <algorithm>
#include <cmath>

#include "core/IntExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_EventReward.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"

namespace Vexa::Game::UI::Popups {

using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid;

// Computes every size from the base values passed in, not from the current ones, so repeated calls
// with the same count give the same result. Null targets are skipped one by one.
void UIRewardGridLayoutUtility::Refresh(int rewardCount, UILayoutGroupGrid* gridLayout,
                                        engine::RectTransform* rewardsArea, engine::RectTransform* banner,
                                        engine::RectTransform* closeButtonArea, float baseAreaHeight,
                                        float rowHeightStep, float bannerExtraHeight, float baseCloseButtonY,
                                        int maxColumns) {
    // The column count is a divisor below, so zero or a negative value is raised to one.
    maxColumns = std::max(1, maxColumns);
    if (gridLayout != nullptr) {
        gridLayout->SetConstraint(UILayoutGroupGrid::Constraint::FixedColumnCount);
        gridLayout->SetConstraintCount(maxColumns);
    }
    // Division rounded up, with an empty list counted as one reward: 0 and 5 rewards in 5 columns
    // give one row, 7 give (7 + 4) / 5 = 2.
    const int rows = (std::max(1, rewardCount) + maxColumns - 1) / maxColumns;
    // With the base 200 and step 170 used by SetRewards, two rows give 370 and three give 540.
    const float areaHeight = baseAreaHeight + static_cast<float>(rows - 1) * rowHeightStep;
    if (rewardsArea != nullptr) rewardsArea->SetSizeDelta({rewardsArea->sizeDelta().x, areaHeight});
    if (banner != nullptr) banner->SetSizeDelta({banner->sizeDelta().x, areaHeight + bannerExtraHeight});
    // For two rows at base position 267 the result is 267 - (370 - 200) / 2 = 182.
    if (closeButtonArea != nullptr)
        closeButtonArea->SetAnchoredPosition(
            {closeButtonArea->anchoredPosition().x, baseCloseButtonY - (areaHeight - baseAreaHeight) / 2.f});
    // Runs last so that the rebuild sees the new column count and area size. The cast gives null
    // when the transform is not a RectTransform, and the rebuild is then skipped.
    if (gridLayout != nullptr)
        if (auto* rect = dynamic_cast<engine::RectTransform*>(gridLayout->transform()))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace Vexa::Game::UI::Popups

namespace Vexa::Game::UI::Popups::GameEvent {

using Vexa::UI::Core::Components::Element::UIElement;

// Looks the component up on first use and keeps it in the public Ref, so a reference wired
// beforehand wins. A failed lookup is tried again on the next call.
UIElement* UIEventRewardSlot::Element() {
    if (!uiElement) uiElement = gameObject()->GetComponent<UIElement>();
    return uiElement.get();
}

// A reward without a currency is treated like no reward. The object is activated before its
// element is shown, because Clear leaves it inactive.
void UIEventRewardSlot::SetReward(const DB_EventReward* reward, bool animate) {
    if (reward == nullptr || reward->Currency() == nullptr) return Clear();
    gameObject()->SetActive(true);
    if (icon) {
        icon->SetSprite(reward->Currency()->DefaultIcon());
        icon->SetEnabled(reward->Currency()->DefaultIcon() != nullptr);
    }
    if (amountText) amountText->SetText(::Vexa::Core::Utilities::IntExtensions::GetPrettyValue(reward->Amount()));
    if (UIElement* element = Element()) element->Show(animate);
}

// Also drops the sprite and text, so a reused slot does not carry the previous reward. The hide is
// not animated, as the object is switched off right after it.
void UIEventRewardSlot::Clear() {
    if (icon) {
        icon->SetSprite(nullptr);
        icon->SetEnabled(false);
    }
    if (amountText) amountText->SetText("");
    if (UIElement* element = Element()) element->Hide(false);
    gameObject()->SetActive(false);
}

void UIEventRewardList::SetRewards(const std::vector<DB_EventReward*>* rewards, bool animate) {
    // Without a container or a slot factory nothing changes, the panel size included.
    if (!container || !slotPrefab) return;
    const std::size_t count = rewards != nullptr ? rewards->size() : 0;
    while (_slots.size() < count) {
        UIEventRewardSlot* slot = slotPrefab(container.get());
        // A null slot is not stored, so the pool would never reach the count and the loop would
        // not end without this return.
        if (slot == nullptr) return;
        _slots.push_back(slot);
    }
    // A null entry inside the list clears its slot but still counts towards the rows below.
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (i < count) _slots[i]->SetReward((*rewards)[i], animate);
        else _slots[i]->Clear();
    // Takes the reward count and not the pool size, so the panel shrinks when slots are merely
    // cleared.
    UIRewardGridLayoutUtility::Refresh(static_cast<int>(count), gridLayout.get(), rewardsArea.get(), banner.get(),
                                       closeButtonArea.get(), 200.f, 170.f, 46.94f, 267.f, 5);
}

}  // namespace Vexa::Game::UI::Popups::GameEvent
