// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"

namespace Vexa::UI::Core::Components {

class UIToggle;

class UIToggleGroup : public engine::Cloneable<UIToggleGroup, Element::UIElement> {
public:
    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    void RegisterToggle(UIToggle* toggle);
    void UnregisterToggle(UIToggle* toggle);
    // Switches every other toggle off; throws std::invalid_argument for a toggle not registered.
    void NotifyToggleOn(UIToggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<UIToggle*> ActiveToggles() const;
    UIToggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none may be off and none is, and leaves one on at most.
    void EnsureValidState();
    const std::vector<engine::Ref<UIToggle>>& toggles() const { return m_Toggles; }

    void Start() override;
    void OnEnable() override;

    bool operator==(const UIToggleGroup&) const = default;

private:
    void ValidateToggleIsInGroup(UIToggle* toggle) const;

    bool m_AllowSwitchOff = false;
    // Joined by the toggles as they are enabled: a copy holds its own.
    engine::Transient<std::vector<engine::Ref<UIToggle>>> m_Toggles;
};

}  // namespace Vexa::UI::Core::Components
