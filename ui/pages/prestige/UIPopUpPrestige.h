// The prestige screen: prestige level, tier with its stars and progress, the Prestige balance and
// the pending currency, the levels played toward the next prestige, and the prestige button that
// opens the confirmation. Its body holds the stat rows placed in the scene. On close after
// upgrades the squad's first character shows the names of the upgraded stats.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}

namespace Vexa::Game::UI::Popups::Prestige {

class UIPopUpPrestige : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpPrestige> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { RefreshAll(); }
    void RefreshAll();
    void OnPrestigeButtonClicked();
    const std::vector<std::string>& UpgradedPropertyNames() const { return upgradedPropertyNamesDuringSession; }

    engine::Ref<engine::Text> txtPrestigeLevel;
    engine::Ref<engine::Text> txtCurrentTierLabel, txtNextTierLabel;
    engine::Ref<engine::Image> imgTierProgressFill;
    engine::Ref<engine::Text> txtTierProgress;
    engine::Ref<engine::Text> txtTierDescription;
    engine::Ref<engine::Text> tierProgress;
    std::vector<engine::Ref<engine::GameObject>> imgCurrentTierStars, imgNextTierStars;
    std::vector<engine::Ref<engine::GameObject>> imgTierProgressBoxes;
    engine::Ref<engine::Text> txtMainCurrency;
    engine::Ref<engine::Text> txtPendingCurrency;
    engine::Ref<engine::GameObject> pendingCurrencyContainer;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnPrestige;
    engine::Ref<engine::Text> txtPrestigeButtonLabel;
    engine::Ref<engine::Text> txtPrestigeButtonCurrency;
    engine::Ref<engine::Text> txtPrestigeInfo;
    engine::Ref<engine::Text> txtLevelsProgress;
    engine::Ref<Vexa::UI::Core::Components::UISlider> sliderLevelsProgress;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnShowStart() override;
    void OnHideComplete() override;

private:
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void RefreshPrestigeLevel();
    void RefreshTierDisplay(bool _snapFill);
    void RefreshCurrencyDisplay();
    void RefreshPrestigeButton();
    void RefreshPrestigeDamageLabelVisibility();
    void UpdateTierProgressBoxes(int _currentUpgrades, int _requiredCount, bool _hasNextTier);
    void UpdateTierProgressFill(bool _snap);
    engine::Routine SmoothUpdateFillAmount(float _targetFillAmount);
    void StopSmoothFill();

    engine::Coroutine progressFillCoroutine{};
    std::vector<std::string> upgradedPropertyNamesDuringSession;
    engine::ScopedSubscription statSub, levelUpSub, tierUpSub, pendingSub, addSub, spendSub;
};

// The static information popup; its content is authored in the scene.
class UIPopUpPrestigeInfo : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpPrestigeInfo> {
public:
    void Initialize() override {}
    void RefreshContent() {}
    void OnCloseButtonClicked() { Hide(true); }

protected:
    void OnShowStart() override {
        UIPopup::OnShowStart();
        Initialize();
    }
};

}  // namespace Vexa::Game::UI::Popups::Prestige

namespace Vexa::Game::Helpers {

// Makes the first stat's second level affordable for the prestige tutorial.
class PrestigeTutorialCurrencyHelper : public engine::Behaviour {
public:
    void SetPrestigeCurrencyToMinimumCost();
};

}  // namespace Vexa::Game::Helpers
