// The summary of opened chests: one line per reward.
#pragma once
#include <string>
#include <vector>

#include "game/meta/gear/GearManager.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Popups::GearChest {

class UIPopUpGearChestRewards : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGearChestRewards> {
public:
    void Initialize() override;
    void ShowRewards(const std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>& _rewards, bool _animate);
    const std::vector<std::string>& Lines() const { return lines; }
    static std::string DescribeReward(const ::Vexa::Game::Components::Gear::GearChestOpenReward& _reward);

    engine::Ref<engine::Text> rewardList;

private:
    std::vector<std::string> lines;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
