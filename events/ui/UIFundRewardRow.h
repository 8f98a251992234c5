// One tier of a fund in the funds popup: its threshold, its free reward and its premium rewards,
// each lane claimed, claimable or locked. A click on either lane's button asks the popup to
// claim that whole lane.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "data/events/eFundType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Currency;
class DB_FundTier;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Funds {

// UIFundRewardList makes its rows by instantiating a template, hence the Cloneable base.
// References may be left unset: the drawing code tests each widget before it uses it.
class UIFundRewardRow : public engine::Cloneable<UIFundRewardRow> {
public:
    using ClaimCallback = std::function<void(bool premiumTrack)>;

    // The widgets of one premium reward. A slot without a root is skipped entirely, as the root is
    // what hides or shows it.
    struct RewardSlotView {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> amountText;
        engine::Ref<engine::GameObject> lockRoot, claimedMark, claimableFx;
        engine::Ref<engine::CanvasGroup> dim;

        // Needed by the row's own comparison, since comparing two vectors compares their elements.
        bool operator==(const RewardSlotView&) const = default;
    };

    void Bind(eFundType fundType, const DB_FundTier* tier, int tierIndex, bool premiumActive,
              ClaimCallback claimCallback);

    // Static, because UIPopUpFunds draws its instant rewards with it and has no row at hand.
    static void SetCurrencySide(engine::Image* icon, engine::Text* amountText, const DB_Currency* currency,
                                std::int64_t amount);
    static void SetDim(engine::CanvasGroup* dim, bool locked);
    static void SetActiveSafe(engine::GameObject* go, bool active);

    // Free lane.
    engine::Ref<engine::Image> freeIcon;
    engine::Ref<engine::Text> freeAmountText;
    engine::Ref<engine::GameObject> freeClaimedMark, freeClaimableFx, freeLock;
    engine::Ref<engine::CanvasGroup> freeDim;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> freeButton;
    // Tier.
    engine::Ref<engine::Image> thresholdIcon;
    engine::Ref<engine::Text> thresholdText;
    // Premium lane.
    std::vector<RewardSlotView> premiumSlots;
    // One button serves all premium slots.
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> premiumButton;

    // A defaulted comparison covers every member, so adding one that cannot be compared deletes
    // this operator.
    bool operator==(const UIFundRewardRow&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The two lock flags are separate because showLock also covers an inactive premium track,
    // while dimLocked does not.
    void SetPremiumSide(const DB_FundTier* tier, bool claimed, bool claimable, bool showLock, bool dimLocked);
    void HandleFreeClaimClicked();
    void HandlePremiumClaimClicked();

    // Two std::function objects cannot be compared, so a bare one here would delete the defaulted
    // operator==.
    engine::Transient<ClaimCallback> onClaimClicked;
    // Filled in OnEnable and reset in OnDisable.
    engine::ScopedSubscription _freeSubscription, _premiumSubscription;
};

}  // namespace Vexa::Game::UI::Funds
