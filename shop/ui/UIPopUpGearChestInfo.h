// A chest's drop chances by section, opened by the info button of its shop card.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_GearChest;

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Popups::GearChest {

class UIPopUpGearChestInfo final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGearChestInfo> {
public:
    void Initialize() override;
    void ShowChest(DB_GearChest* _chest);
    // One line per section ("Common 60,00%"), in the popup's order.
    const std::vector<std::string>& SectionLines() const { return sectionLines; }

    engine::Ref<engine::Text> txtHeader, txtSections;

private:
    DB_GearChest* activeChest = nullptr;
    std::vector<std::string> sectionLines;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
