// The run-screen button that cycles the runner-boost step ("x1", "x1.5", "x2") of the active
// runner-boost source; hidden while no source is active or while a skill claim is pending.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Screens::Game {

class UIButtonVIPRunnerBoost
    : public engine::Cloneable<UIButtonVIPRunnerBoost, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void SetSuppressedUntilSkillClaim(bool suppressed);
    bool SuppressedUntilSkillClaim() const { return suppressUntilSkillClaim; }
    void RefreshVisibilityAndLabel();
    void HandleClicked();

    engine::Ref<engine::Text> labelStep;
    engine::Ref<engine::GameObject> root;
    bool suppressUntilSkillClaim = false;

    void Awake() override;
    void OnDestroy() override;

    bool operator==(const UIButtonVIPRunnerBoost&) const = default;

private:
    engine::ScopedSubscription _clickSubscription;
};

}  // namespace Vexa::Game::UI::Screens::Game
