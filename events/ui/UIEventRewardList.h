// The reward grid of the event popup and the event success screen: one slot per reward, slots
// made from the template on demand and kept (cleared) when the list shrinks.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class DB_EventReward;

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Element {
class UIElement;
}
namespace Vexa::Core::UI::Components::Layout::Group {
class UILayoutGroupGrid;
}

namespace Vexa::Game::UI::Popups {

// Sizes a reward grid for a number of rewards: a fixed column count, the area grows by a row step
// per extra row, the banner follows the area and the close-button area moves down by half the growth.
struct UIRewardGridLayoutUtility {
    static constexpr int DefaultMaxColumns = 5;
    static void Refresh(int rewardCount, Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid* gridLayout,
                        engine::RectTransform* rewardsArea, engine::RectTransform* banner,
                        engine::RectTransform* closeButtonArea, float baseAreaHeight, float rowHeightStep,
                        float bannerExtraHeight, float baseCloseButtonY, int maxColumns);
};

}  // namespace Vexa::Game::UI::Popups

namespace Vexa::Game::UI::Popups::GameEvent {

class UIEventRewardSlot : public engine::Behaviour {
public:
    void SetReward(const DB_EventReward* reward, bool animate);
    void Clear();

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amountText;
    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> uiElement;

private:
    Vexa::UI::Core::Components::Element::UIElement* Element();
};

class UIEventRewardList : public engine::Behaviour {
public:
    void SetRewards(const std::vector<DB_EventReward*>* rewards, bool animate);
    void Clear() { SetRewards(nullptr, false); }
    const std::vector<UIEventRewardSlot*>& Slots() const { return _slots; }

    engine::Ref<engine::Transform> container;
    // Builds one slot under the container.
    std::function<UIEventRewardSlot*(engine::Transform*)> slotPrefab;
    engine::Ref<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid> gridLayout;
    engine::Ref<engine::RectTransform> rewardsArea;
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::RectTransform> closeButtonArea;

private:
    std::vector<UIEventRewardSlot*> _slots;
};

}  // namespace Vexa::Game::UI::Popups::GameEvent
