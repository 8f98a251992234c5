// After chests are opened: the rewards go to the reveal popup or, failing that, the summary.
#pragma once
#include <vector>

#include "game/meta/gear/GearManager.h"

class DB_GearChest;

namespace Vexa::Game::UI::Popups::GearChest {

class GearChestRewardPopupHelper {
public:
    static constexpr const char* LOG_KEY = "GearChestRewardPopup";
    using Rewards = std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>;

    static bool TryShow(const Rewards& _rewards, DB_GearChest* _chest, bool _animate);
    static bool ShowSummary(const Rewards& _rewards, bool _animate);
};

}  // namespace Vexa::Game::UI::Popups::GearChest
