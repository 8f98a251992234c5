/*
 * Shows the rewards of opened chests and picks which popup does it. The hook hands each request to
 * TryShow, which starts the one-by-one reveal when animation is wanted and that popup exists, and
 * otherwise goes straight to the summary grid. The reveal opens the same summary itself once its
 * last reward is passed.
 */
#include "shop/ui/UIPopUpGearChestRewards.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "platform/canvas/Text.h"
#include "platform/engine/HookSlot.h"
#include "shop/ShopScreenHooks.h"
#include "shop/ui/GearChestRewardPopupHelper.h"
#include "shop/ui/UIGearChestRewardList.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "data/gear/DB_GearChest.h"

namespace Vexa::Game::UI::Popups::GearChest {

namespace {

// The rewards and the shop show opened chests' rewards here.
VEXA_LINKED_HOOK const bool kChestRewardsHook = (
    ::Vexa::Game::Components::Shop::Screens::ShowGearChestRewards() =
        [](const GearChestRewardPopupHelper::Rewards& rewards, DB_GearChest* chest, bool animate) {
            return GearChestRewardPopupHelper::TryShow(rewards, chest, animate);
        },
    true);

// The cast value is checked against the six names, so a rarity outside 0 to 5 reads "Base" and
// never indexes past the table.
const char* RarityName(eGearRarity rarity) {
    static constexpr const char* names[] = {"Base", "Common", "Rare", "Epic", "Legendary", "Mythic"};
    const int index = static_cast<int>(rarity);
    return index >= 0 && index < 6 ? names[index] : "Base";
}

}  // namespace

// The stone flag is tested before the gear pointer. A stone reward with amount 3 gives "Gear Stone
// x3" when no currency row is found, and amount 1 gives the bare name. A reward with neither stone
// nor gear gives an empty string.
std::string UIPopUpGearChestRewards::DescribeReward(const Components::Gear::GearChestOpenReward& _reward) {
    if (_reward.IsGearStone) {
        const DB_Currency* stone = DB_Currency::E_GearStone();
        const std::string name = stone != nullptr ? stone->name() : std::string("Gear Stone");
        return _reward.Amount >= 2 ? fmt::format("{0} x{1}", name, _reward.Amount) : name;
    }
    if (_reward.Gear != nullptr) {
        const std::string name =
            _reward.Gear->DisplayName().empty() ? _reward.Gear->name() : _reward.Gear->DisplayName();
        return name + " " + RarityName(_reward.Rarity);
    }
    return {};
}

void UIPopUpGearChestRewards::Initialize() {
    if (UIGearChestRewardList* list = rewardList.get()) list->Clear();
}

void UIPopUpGearChestRewards::ShowRewards(const std::vector<Components::Gear::GearChestOpenReward>& _rewards,
                                          bool _animate) {
    // An empty batch leaves both the list and the popup's visibility as they were.
    if (_rewards.empty()) return;
    if (UIGearChestRewardList* list = rewardList.get()) list->SetRewards(&_rewards, _animate);
    Show(true);
}

// True means a popup was handed the rewards; false means there were none, or no popup instance to
// show them. Without a chest the reveal uses the Rare images.
bool GearChestRewardPopupHelper::TryShow(const Rewards& _rewards, DB_GearChest* _chest, bool _animate) {
    if (_rewards.empty()) return false;
    const eGearChestType type = _chest != nullptr ? _chest->ChestType() : eGearChestType::Rare;
    if (auto* reveal = UIPopUpGearChestRewardsAnim::Instance(); _animate && reveal != nullptr) {
        reveal->ShowRevealSequence(_rewards, &_rewards, type, true);
        return true;
    }
    return ShowSummary(_rewards, _animate);
}

bool GearChestRewardPopupHelper::ShowSummary(const Rewards& _rewards, bool _animate) {
    if (auto* popup = UIPopUpGearChestRewards::Instance()) {
        popup->ShowRewards(_rewards, _animate);
        return true;
    }
    Core::Utilities::LogSystem::LogWarning(LOG_KEY, "UIPopUpGearChestRewards instance not found.");
    return false;
}

}  // namespace Vexa::Game::UI::Popups::GearChest
