// The main screen's season pass button: shown while the feature is on, with the season's
// countdown and a badge while something can be claimed; its press opens the season pass popup.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Ref.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIButton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Components::TarvexPass {

class TarvexPassButton : public engine::Cloneable<TarvexPassButton, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void RefreshVisibility();
    void OpenPopup();
    void HandleLevelLoad(const ::Vexa::Core::EventPayload* eventData);

    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> claimableBadge;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool operator==(const TarvexPassButton&) const = default;

private:
    engine::ScopedSubscription levelLoadListening, clickSub;
    engine::Transient<Vexa::UI::Core::Components::CountdownText> countdown;
};

}  // namespace Vexa::Game::UI::Components::TarvexPass
