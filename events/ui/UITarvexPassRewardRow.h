// One tier of the season pass popup: the free reward with its Gold cost, the tier number and
// threshold, and the tier's premium rewards, each lane with its own claim button.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_TarvexPassTier;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::Game::Managers::TarvexPass {
class TarvexPassManager;
}

namespace Vexa::Game::UI::Components::TarvexPass {

// A reusable view of a tier: it keeps no claim state of its own, so what it shows is as fresh as
// the last Bind. After a claim it has to be bound again to show the change.
class UITarvexPassRewardRow : public engine::Behaviour {
public:
    using TierHandler = std::function<void(DB_TarvexPassTier*)>;
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;
    using Manager = Managers::TarvexPass::TarvexPassManager;

    void Bind(DB_TarvexPassTier* tier, TierHandler freeHandler, TierHandler premiumHandler);
    // The lane methods read the tier without a null check; Bind calls them only after its own.
    void BindFree(Manager* manager, DB_TarvexPassTier* tier, bool reached);
    void BindThreshold(DB_TarvexPassTier* tier);
    void BindPremium(Manager* manager, DB_TarvexPassTier* tier, bool reached);
    void HandleFreeClicked();
    void HandlePremiumClicked();
    DB_TarvexPassTier* BoundTier() const { return boundTier; }

    // The widget references are optional: binding skips one that is unset and still fills the
    // others.
    engine::Ref<engine::Image> imgFreeIcon;
    engine::Ref<engine::Text> txtFreeAmount;
    engine::Ref<engine::Text> txtFreeCost;
    engine::Ref<UIButton> btnFreeClaim;
    engine::Ref<engine::GameObject> freeClaimedRoot;
    engine::Ref<engine::GameObject> freeLockedRoot;
    engine::Ref<engine::Text> txtTierIndex;
    engine::Ref<engine::Text> txtThreshold;
    std::vector<engine::Ref<engine::Image>> premiumIcons;
    // Paired with premiumIcons by index; entries past the last icon are not written.
    std::vector<engine::Ref<engine::Text>> premiumAmounts;
    engine::Ref<UIButton> btnPremiumClaim;
    engine::Ref<engine::GameObject> premiumClaimedRoot;
    engine::Ref<engine::GameObject> premiumLockedRoot;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Not owned. Null before the first Bind and after a Bind with no tier, and the click methods
    // then do nothing.
    DB_TarvexPassTier* boundTier = nullptr;
    TierHandler freeHandler, premiumHandler;
    // Held as members so that the subscriptions outlast Awake; OnDestroy resets them.
    engine::ScopedSubscription freeSubscription, premiumSubscription;
};

}  // namespace Vexa::Game::UI::Components::TarvexPass
