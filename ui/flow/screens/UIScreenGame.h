// The HUD of a run: the level label and the widgets gameplay fills during a run (the rarity bar,
// the skill card strip, the cleaning-zone bar, the fly-to anchors). The evolver slider and the
// equipment bar are shared with the main screen: they sit under this screen's centre from its
// show to its hide and under the main screen's centre otherwise.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

class DB_CurrencyBalance;
class SkillCardContainer;

namespace engine {
class Transform;
}
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::Game::UI::Components {
class UIRarityBar;
}
namespace Vexa::Game::UI::Labels {
class UILabelLevel;
}

namespace Vexa::Game::UI::Screens::Game {

class UIButtonVIPRunnerBoost;

class UIScreenGame : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenGame> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Hide(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;

    // Shared widgets.
    void ReparentToMainScreen();
    void ReparentPlayerEquipmentBarTo(engine::Transform* anchor);
    void SetVipRunnerBoostSuppressedUntilSkillClaim(bool suppressed);
    // The evolver slider and the equipment bar faded out, the skill cards hidden; a zone's exit
    // brings them back.
    void HideHudWidgets();
    // The widget a currency's particles land on, or null.
    engine::Transform* CurrencyTarget(const DB_CurrencyBalance* balance) const;

    // Buttons bound in the scene.
    void OnClickBtnSettings();
    void OnClickBtnCompleteLevel();
    void OnClickBtnFailLevel();

    Vexa::UI::Core::Components::Element::UIElement* WaterJetEvolverSliderWaterJet() const {
        return waterJetEvolverSliderWaterJet.get();
    }
    Vexa::UI::Core::Components::UISlider* CleaningZoneXPBar() const { return cleaningZoneXPBar.get(); }
    Components::UIRarityBar* RarityBar() const { return rarityBar.get(); }
    ::SkillCardContainer* SkillCardContainer() const { return skillCardContainer.get(); }
    engine::Transform* PlayerEquipmentBar() const { return playerEquipmentBar.get(); }
    engine::Transform* Center() const { return center.get(); }

    // Scene references.
    engine::Ref<Labels::UILabelLevel> levelLabel;
    engine::Ref<Vexa::UI::Core::Components::Element::UIElement> waterJetEvolverSliderWaterJet;
    engine::Ref<engine::Transform> fakeWaterJetEvolverSlider;
    engine::Ref<Vexa::UI::Core::Components::UISlider> cleaningZoneXPBar;
    engine::Ref<Components::UIRarityBar> rarityBar;
    engine::Ref<::SkillCardContainer> skillCardContainer;
    engine::Ref<engine::Transform> playerEquipmentBar;
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Transform> cleaningZoneXPBarTracker, waterJetEvolverSliderTracker;
    engine::Ref<engine::Transform> resourceCash, resourceGem, resourceWater, resourceGold;
    engine::Ref<UIButtonVIPRunnerBoost> vipRunnerBoostButton;

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleOnEnterCleaningZone();
    void HandleOnExitCleaningZone();
    void HandleOnReachedFinishLine();
    void SetSharedWidgetsAlpha(float alpha);
    void HandleRunnerBoostSourceChanged();
    void SubscribeRunnerBoostSources();

    engine::ScopedSubscription _enterCleaning, _enterRail, _exitCleaning, _exitRail, _finishLine;
    // The boost button follows the VIP offer and the game-speed buff while a run is up.
    engine::ScopedSubscription _vipActivated, _vipExpired, _vipStepChanged, _gameSpeedBoostChanged;
};

}  // namespace Vexa::Game::UI::Screens::Game
