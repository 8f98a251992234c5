// The season pass's premium popup: the summed premium rewards of the whole season and the
// purchase of the premium lane; once bought it shows the owned mark instead.
#pragma once
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::Game::Managers::TarvexPass {
class TarvexPassManager;
}

namespace Vexa::Game::UI::Popups::TarvexPass {

class UIPopUpTarvexPassPremium : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpTarvexPassPremium> {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;
    static constexpr const char* PURCHASE_SOURCE = "tarvex_pass_premium_popup";

    struct RewardSlotView {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> amountText;
    };

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { Refresh(); }
    void Refresh();
    void FillRewards(Managers::TarvexPass::TarvexPassManager* manager);
    void HandlePurchaseClicked();

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> subtitleText;
    std::vector<RewardSlotView> rewardSlots;
    engine::Ref<UIButton> purchaseButton;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> ownedRoot;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::ScopedSubscription purchaseSub;
};

}  // namespace Vexa::Game::UI::Popups::TarvexPass
