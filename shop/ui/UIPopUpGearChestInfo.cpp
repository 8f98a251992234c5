#include "shop/ui/UIPopUpGearChestInfo.h"

#include "data/gear/DB_GearChest.h"
#include "game/meta/gear/GearChestShop.h"
#include "platform/canvas/Text.h"

namespace Vexa::Game::UI::Popups::GearChest {

using Components::Gear::GearChestDropTableBuilder;

void UIPopUpGearChestInfo::Initialize() {
    sectionLines.clear();
    std::string all;
    for (const auto& section : GearChestDropTableBuilder::BuildSections(activeChest)) {
        sectionLines.push_back(section.Title + " " + GearChestDropTableBuilder::FormatPercent(section.SectionProbabilityPercent));
        all += (all.empty() ? "" : "\n") + sectionLines.back();
    }
    if (engine::Text* text = txtSections.get()) text->SetText(all);
    if (engine::Text* header = txtHeader.get())
        header->SetText(activeChest == nullptr ? std::string()
                                               : (activeChest->DisplayName().empty() ? activeChest->name()
                                                                                     : activeChest->DisplayName()));
}

void UIPopUpGearChestInfo::ShowChest(DB_GearChest* _chest) {
    activeChest = _chest;
    Initialize();
    Show(true);
}

}  // namespace Vexa::Game::UI::Popups::GearChest
