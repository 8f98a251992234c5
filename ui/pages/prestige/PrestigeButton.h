// The prestige entry of the stages page: the pending currency a prestige would pay, the level
// interval and the levels played since the last prestige, a fill that turns to the ready colour
// once a prestige is possible, the locked or unlocked look, and a red dot counting the prestige
// stat levels the player can buy now. It stores nothing; the page handles the press.
#pragma once
#include <glm/glm.hpp>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::Game::UI::Components::Upgrade {
class UIPrestigeButtonUpgradeProperty;
}

namespace Vexa::Game::UI::Popups::Prestige {

class UIPopUpPrestige;

class PrestigeButton : public engine::Cloneable<PrestigeButton> {
public:
    void RefreshAll();
    void RefreshPendingCurrency();
    void RefreshLevelInterval();
    void RefreshPrestigeLevelProgress();
    void RefreshProgressFill(bool _resetReadyState);
    void PlayOnUpgradeAnimation();

    // The stages page's press: the prestige popup while prestige is unlocked, else the toast.
    static void OnClickBtnPrestige();

    bool WasReadyForUpgrade() const { return wasReadyForUpgrade; }

    engine::Ref<engine::Text> txtPendingCurrency;
    engine::Ref<engine::Text> txtLevelInterval;
    engine::Ref<engine::Text> txtPrestigeLevelProgress;
    engine::Ref<engine::Image> imgProgressFill;
    engine::Ref<Vexa::UI::Core::Components::UISlider> sliderProgress;
    engine::Ref<engine::Text> DotText;
    engine::Ref<engine::GameObject> dotGO;
    engine::Ref<UIPopUpPrestige> popupPrestige;
    engine::Ref<engine::GameObject> unlockedContent, lockedContent;
    glm::vec4 initColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 readyForUpgradeColor{0.f, 1.f, 0.f, 1.f};
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnUpgrade, fbShowFillBar, fbOnReadyForUpgrade,
        fbOnNotReadyForUpgrade;

    bool operator==(const PrestigeButton&) const = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshLockedUnlockedContent();
    void UpdateDotText();
    static bool IsButtonAffordable(Components::Upgrade::UIPrestigeButtonUpgradeProperty* _button);
    void SubscribeToEvents();
    void UnsubscribeFromEvents();

    engine::Transient<bool> wasReadyForUpgrade{false};
    engine::Transient<bool> subscribed{false};
    engine::ScopedSubscription levelStartListening, levelLoadListening;
    engine::ScopedSubscription progressSub, pendingSub, statSub, tierSub, levelUpSub, addSub, spendSub;
};

}  // namespace Vexa::Game::UI::Popups::Prestige
