// The game's button: a press on an active, interactable, shown button plays the click sound and
// haptic, starts the click animation, then raises the click event. A hidden button, or one on a
// screen or popup whose hide has begun (its fade still drawn), cannot be pressed.
#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UISelectable.h"

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::UI::Core::Components::Button {

class UIButton : public engine::Cloneable<UIButton, Element::UISelectable>,
                 public engine::IPointerClickHandler,
                 public engine::ISubmitHandler {
public:
    using ButtonClickedEvent = engine::Event<>;

    // Listeners run inside the press, in the order they were added.
    ButtonClickedEvent& ClickedEvent() { return OnClickedEvent; }

    virtual void Press();
    // Active, interactable and shown, and not on a screen or popup that has begun to hide: what
    // every press asks first.
    bool CanBePressed() const;
    // The primary pointer button presses; the others are ignored.
    void OnPointerClick(engine::PointerEventData& _eventData) override;
    // Presses, then shows the pressed look for the colour block's fade duration.
    void OnSubmit(engine::BaseEventData& _eventData) override;

    engine::Transient<ButtonClickedEvent> OnClickedEvent;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbClick;

    bool operator==(const UIButton&) const = default;

private:
    engine::Routine OnFinishSubmit();
};

}  // namespace Vexa::UI::Core::Components::Button
