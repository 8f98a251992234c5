// One tier of the event pass popup: the threshold in the middle, the free reward on one side and
// the premium reward on the other. Either claim button claims every claimable tier of its lane.
#pragma once
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Currency;
class DB_EventPassTier;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Components::EventPass {

// The widget references are public so that whoever builds the row can wire them, while the claim
// callback and the click subscriptions stay private. The engine and data types are only declared
// ahead, since the class needs no more than pointers and Refs to them.
class UIEventPassRewardRow : public engine::Behaviour {
public:
    using ClaimCallback = std::function<void(bool premiumTrack)>;
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    // The callback is taken by value, so the row can keep its own copy after the caller's lambda
    // is gone; whatever that lambda captures must still outlive its use.
    void Bind(DB_EventPassTier* tier, int tierIndex, bool premiumActive, ClaimCallback claimCallback);
    static void SetCurrencySide(engine::Image* icon, engine::Text* amountText, DB_Currency* currency, int amount);
    static void SetActiveSafe(engine::GameObject* object, bool active);
    static void SetDim(engine::CanvasGroup* group, bool locked);
    void HandleFreeClaimClicked();
    void HandlePremiumClaimClicked();

    // UIFundRewardRow::SetDim writes the same 0.45 as a literal, so changing one of them makes
    // locked lanes look different in the two popups.
    static constexpr float kLockedAlpha = 0.45f;

    engine::Ref<engine::Image> freeIcon;
    engine::Ref<engine::Text> freeAmountText;
    engine::Ref<engine::GameObject> freeClaimedMark;
    engine::Ref<engine::GameObject> freeClaimableFx;
    engine::Ref<engine::GameObject> freeLock;
    engine::Ref<engine::CanvasGroup> freeDim;
    engine::Ref<UIButton> freeButton;
    engine::Ref<engine::Text> thresholdText;
    engine::Ref<engine::Image> thresholdIcon;
    engine::Ref<engine::Image> premiumIcon;
    engine::Ref<engine::Text> premiumAmountText;
    engine::Ref<engine::GameObject> premiumLock;
    engine::Ref<engine::GameObject> premiumClaimedMark;
    engine::Ref<engine::GameObject> premiumClaimableFx;
    engine::Ref<engine::CanvasGroup> premiumDim;
    engine::Ref<UIButton> premiumButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Empty until a callback is stored. Calling an empty std::function throws, so it has to be
    // tested before use.
    ClaimCallback onClaimClicked;
    // One handle per claim button, so that either click can be dropped without touching the other.
    engine::ScopedSubscription freeSubscription, premiumSubscription;
};

}  // namespace Vexa::Game::UI::Components::EventPass
