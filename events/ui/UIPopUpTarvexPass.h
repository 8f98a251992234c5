// The season pass popup: title, header, the season's countdown, the experience bar and level,
// the rewards tab with one row per tier, the quests tab, and the premium block whose button opens
// the premium popup. It reads the manager when shown and after each claim.
#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIPopup.h"

class DB_TarvexPassDefinition;
class DB_TarvexPassTier;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::Game::Managers::TarvexPass {
class TarvexPassManager;
}
namespace Vexa::Game::UI::Components::TarvexPass {
class UITarvexPassRewardList;
}

namespace Vexa::Game::UI::Popups::TarvexPass {

class UIPopUpTarvexPass : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpTarvexPass> {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { Refresh(); }
    void Refresh();
    void RefreshPremiumBlock(Managers::TarvexPass::TarvexPassManager* manager, DB_TarvexPassDefinition* definition);
    void UpdateTimer();
    void SetTab(bool quests);
    void ShowRewardsTab() { SetTab(false); }
    void ShowQuestsTab() { SetTab(true); }
    void HandleFreeClaim(DB_TarvexPassTier* tier);
    void HandlePremiumClaim(DB_TarvexPassTier* tier);
    void HandleActivateClicked();

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> xpBarFill;
    engine::Ref<engine::Image> headerImage;
    engine::Ref<UIButton> rewardsTabButton;
    engine::Ref<UIButton> questsTabButton;
    engine::Ref<engine::GameObject> rewardsPanel;
    engine::Ref<engine::GameObject> questsPanel;
    engine::Ref<UIButton> activateButton;
    engine::Ref<engine::Text> activatePriceText;
    engine::Ref<engine::GameObject> activateButtonRoot;
    engine::Ref<engine::GameObject> premiumActiveRoot;
    engine::Ref<Components::TarvexPass::UITarvexPassRewardList> rewardList;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::ScopedSubscription activateSub, rewardsSub, questsSub;
    Vexa::UI::Core::Components::CountdownText countdown;
};

}  // namespace Vexa::Game::UI::Popups::TarvexPass
