// The game's button: a press on an active, interactable, shown button plays the click sound and
// haptic, starts the click animation, then raises the click event. A hidden button (for
// example while its popup's hide animation runs) cannot be pressed.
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
