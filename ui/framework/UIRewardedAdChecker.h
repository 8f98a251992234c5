// Two helpers that sit on buttons. The rewarded-ad checker is an overlay shown while no rewarded
// ad is available and hidden while one is ready, keeping its button interactable only while it is
// hidden (and the owner's gate allows). The skip-it helper shows the SkipIt icon on a button while
// the player holds SkipIt, and plays a particle burst on a click that SkipIt can pay.
#pragma once
#include <functional>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Image;
class ParticleImage;
class Sprite;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI {

class UIRewardedAdChecker
    : public engine::Cloneable<UIRewardedAdChecker, Vexa::UI::Core::Components::Element::UIElement> {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Hide(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void RefreshParentButtonState();

    UIButton* TargetButton() const { return targetButton.get(); }
    void SetTargetButton(UIButton* _button) { targetButton = _button; }
    const std::function<bool()>& CanEnableParentButton() const { return canEnableParentButton; }
    void SetCanEnableParentButton(std::function<bool()> _gate) { canEnableParentButton = std::move(_gate); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UIRewardedAdChecker&) const = default;

private:
    UIButton* ResolveButton();
    void ApplyParentButtonInteractable(bool _adReady);
    void Join();
    void Leave();

    engine::Transient<engine::Ref<UIButton>> button;  // the resolved target
    engine::Ref<UIButton> targetButton;
    engine::Transient<std::function<bool()>> canEnableParentButton;
    engine::Transient<bool> joined{false};
    engine::ScopedSubscription _loaded, _hidden, _loadFailed, _displayFailed;
};

class UISkipItHelper : public engine::Behaviour {
public:
    void OnClick();

    engine::Ref<engine::Image> targetImage;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> targetButton;
    engine::Ref<engine::ParticleImage> clickParticles;
    const engine::Sprite* imgDefault = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DOUpdate();

    engine::Coroutine loop;
    const engine::Sprite* lastSet = nullptr;
    engine::ScopedSubscription _clickSubscription;
};

}  // namespace Vexa::Game::UI
