// The opened chests' rewards as a grid of item frames: one slot per reward, the grid and the
// popup's banner and close button sized to the rows the rewards take.
#pragma once
#include <string>
#include <vector>

#include "game/meta/gear/GearManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
}
namespace Vexa::Core::UI::Components::Layout::Group {
class UILayoutGroupGrid;
}
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {
class UIGearItemFrame;
}

namespace Vexa::Game::UI::Popups::GearChest {

// One reward in a gear frame: gear stones with their shortened amount, a gear piece with its
// rarity.
class UIGearChestRewardSlot : public engine::Behaviour {
public:
    static constexpr float ItemFrameBaseSize = 225.f;
    static constexpr float ItemDisplayScale = 0.7f;
    static constexpr float SlotDisplaySize = ItemFrameBaseSize * ItemDisplayScale;

    void SetReward(const ::Vexa::Game::Components::Gear::GearChestOpenReward* reward, bool animate);
    void Clear();
    Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame* ItemFrame() const {
        return spawnedItemFrame.get();
    }

    engine::Ref<engine::RectTransform> itemFrameRoot;
    std::string itemFramePrefab;  // the registered template of the gear frame

private:
    Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame* EnsureFrame();

    engine::Ref<Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame> spawnedItemFrame;
};

class UIGearChestRewardList : public engine::Behaviour {
public:
    void SetRewards(const std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>* rewards, bool animate);
    void Clear();
    const std::vector<engine::Ref<UIGearChestRewardSlot>>& Slots() const { return _slots; }

    engine::Ref<engine::RectTransform> container;
    std::string slotPrefab;  // the registered template of a slot
    engine::Ref<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid> gridLayout;
    engine::Ref<engine::RectTransform> rewardsArea, banner, closeButtonArea;

private:
    std::vector<engine::Ref<UIGearChestRewardSlot>> _slots;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
