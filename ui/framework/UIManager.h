// Top-layer UI references that the tutorial, the skill cards and the reward animations read
// directly, and the full-screen raycast blocker. Every reference is scene content.
#pragma once
#include <memory>

#include "core/SingletonManager.h"
#include "platform/engine/Ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI {
class UIElementBasic;
}

namespace Vexa::Game::Managers {

class UIManager final : public Core::Managers::SingletonManager<UIManager> {
public:
    // Out of line, so the framework's top-layer hooks filled beside it link with the class.
    ~UIManager() override;

    // The blocker; both do nothing when it is not set.
    void EnableBlockRaycasts();
    void DisableBlockRaycasts();

    engine::Transform* TopLayerCanvas() const { return topLayerCanvas.get(); }
    float FakeElementsAlphaTransitionDuration() const { return fakeElementsAlphaTransitionDuration; }

    using Group = engine::Ref<engine::CanvasGroup>;
    using Object = engine::Ref<engine::GameObject>;
    using Player = engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer>;

    engine::Ref<engine::Transform> topLayerCanvas;
    engine::Ref<Vexa::Game::UI::UIElementBasic> background;
    Group fakePlayerEquippmentBar, fakeEraUpgradesButton, fakeSkillsButton, fakeFundsButton, fakeEventButton,
        fakeGearButton, fakeShopButton, fakePrestigeButton;
    float fakeElementsAlphaTransitionDuration = 0.2f;
    Object realEraUpgradesButton, realPrestigeButton, realSkillsButton, realFundsButton, realEventButton,
        realGearButton, realShopButton;
    Group blockRaycastsCanvasGroup;
    Player fbSquezeEraUpgradeBtn, fbSquezePrestigeBtn, fbSquezeSkillsBtn, fbSquezeFundsBtn, fbSquezeEventBtn,
        fbSquezeGearBtn, fbSquezeShopBtn;
    Object tutorialMainPlayButton, tutorialMainCenter, tutorialMainHeader, tutorialMainFooter,
        tutorialMainPaginationButtons, tutorialEraOfferPopup, tutorialEraOfferButton;
    engine::Ref<engine::RectTransform> tutorialEraUpgradeButtonRect;
    Group tutorialMainContainerCanvasGroup;
};

}  // namespace Vexa::Game::Managers
