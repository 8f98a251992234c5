/*
 * Passes the click handler on to the item frame and, on Refresh, gives the frame the stack worn in
 * this slot type, or null without a gear manager.
 */
#include "ui/pages/gear/UIGearEquippedSlotView.h"

#include "game/meta/gear/GearManager.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

void UIGearEquippedSlotView::SetClickHandler(UIGearItemFrame::RowClickHandler _handler) {
    if (itemFrame) itemFrame->SetClickHandler(std::move(_handler));
}

void UIGearEquippedSlotView::Refresh() {
    if (!itemFrame) return;
    const Managers::GearManager* gear = Managers::GearManager::Instance();
    itemFrame->Setup(gear ? gear->GetEquipped(slotType) : nullptr, false);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
