// One of the six equipped-gear slots around the character: its frame shows what the gear manager
// has worn in the slot type.
#pragma once
#include "data/gear/eGearSlotType.h"
#include "platform/engine/Behaviour.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearEquippedSlotView final : public engine::Behaviour {
public:
    eGearSlotType SlotType() const { return slotType; }
    UIGearItemFrame* ItemFrame() const { return itemFrame; }
    void SetClickHandler(UIGearItemFrame::RowClickHandler _handler);
    void Refresh();

    eGearSlotType slotType = eGearSlotType::Weapon;
    UIGearItemFrame* itemFrame = nullptr;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
