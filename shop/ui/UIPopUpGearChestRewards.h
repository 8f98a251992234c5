// The summary of opened chests: every reward in its slot of the reward grid.
#pragma once
#include <string>
#include <vector>

#include "game/meta/gear/GearManager.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace Vexa::Game::UI::Popups::GearChest {

class UIGearChestRewardList;

class UIPopUpGearChestRewards : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGearChestRewards> {
public:
    void Initialize() override;
    void ShowRewards(const std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>& _rewards, bool _animate);
    static std::string DescribeReward(const ::Vexa::Game::Components::Gear::GearChestOpenReward& _reward);

    engine::Ref<UIGearChestRewardList> rewardList;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
