// The game's on/off switch: a selectable that toggles on click (animated) and on submit
// (instant). Its look is a fading mark or, for Switch, two players that animate towards on and
// towards off; an optional text reads "ON" or "OFF". In a group at most one toggle is on.
#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UISelectable.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::UI::Core::Components {

class UIToggleGroup;

class UIToggle : public engine::Cloneable<UIToggle, Element::UISelectable>,
                 public engine::IPointerClickHandler,
                 public engine::ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1, Switch = 2 };
    using ToggleEvent = engine::Event<bool>;

    void SetValue(bool _value, bool _instant, bool _sendCallback) { Set(_value, _instant, _sendCallback); }
    // Animates to the value and raises nothing.
    void SetIsOnWithoutNotify(bool value) { Set(value, false, false); }
    bool isOn() const { return m_IsOn; }
    UIToggleGroup* group() const { return m_Group.get(); }
    void SetGroup(UIToggleGroup* value);

    virtual void OnPointerClick(engine::PointerEventData& eventData) override;
    virtual void OnSubmit(engine::BaseEventData& eventData) override;
    virtual void Rebuild(int) {}
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}

    // Authored values.
    ToggleTransition toggleTransition = ToggleTransition::Switch;
    engine::Ref<engine::Graphic> graphic;  // the mark of None and Fade
    engine::Transient<ToggleEvent> onValueChanged;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbOn;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbOff;
    engine::Ref<engine::Text> toggleText;
    // Before the object is created; afterwards use SetGroup.
    void SetInitialGroup(UIToggleGroup* value);
    void SetInitialIsOn(bool value) { m_IsOn = value; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDidApplyAnimationProperties() override;

    bool operator==(const UIToggle&) const = default;

private:
    friend class UIToggleGroup;
    void Set(bool value, bool _instant, bool sendCallback);
    void PlayEffect(bool _instant);
    void UpdateToggleText();
    void SetToggleGroup(UIToggleGroup* newGroup, bool setMemberValue);
    void InternalToggle(bool _instant);

    engine::Ref<UIToggleGroup> m_Group;
    bool m_IsOn = false;
};

}  // namespace Vexa::UI::Core::Components
