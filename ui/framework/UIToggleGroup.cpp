/*
 * Keeps a list of registered toggles and enforces that at most one is on, and at least one unless
 * switching off is allowed. It works together with the toggles' Set: a toggle turning on calls
 * NotifyToggleOn, which switches the others off, and each of those asks the group in turn whether
 * it may stay off.
 */
#include "ui/framework/UIToggleGroup.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "ui/framework/UIToggle.h"

namespace Vexa::UI::Core::Components {

void UIToggleGroup::RegisterToggle(UIToggle* toggle) {
    // Repeated registration is harmless. List order matters, since the first entry is the one
    // EnsureValidState falls back on.
    if (std::find(m_Toggles.begin(), m_Toggles.end(), toggle) == m_Toggles.end()) m_Toggles.emplace_back(toggle);
}

void UIToggleGroup::UnregisterToggle(UIToggle* toggle) {
    auto it = std::find(m_Toggles.begin(), m_Toggles.end(), toggle);
    if (it != m_Toggles.end()) m_Toggles.erase(it);
}

void UIToggleGroup::ValidateToggleIsInGroup(UIToggle* toggle) const {
    if (!toggle || std::find(m_Toggles.begin(), m_Toggles.end(), toggle) == m_Toggles.end())
        throw std::invalid_argument(fmt::format("Toggle {0} is not part of ToggleGroup {1}",
                                                toggle ? toggle->name() : std::string("null"), name()));
}

// The toggle must be registered and already on; otherwise the last one switched off here would
// find none on and turn itself back on.
void UIToggleGroup::NotifyToggleOn(UIToggle* toggle, bool sendCallback) {
    ValidateToggleIsInGroup(toggle);
    const auto snapshot = m_Toggles;  // switching one off may change the list
    for (const auto& ref : snapshot) {
        UIToggle* other = ref.get();
        if (!other || other == toggle) continue;
        other->Set(false, false, sendCallback);
    }
}

bool UIToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const auto& t) { return t && t->isOn(); });
}

std::vector<UIToggle*> UIToggleGroup::ActiveToggles() const {
    std::vector<UIToggle*> on;
    for (const auto& t : m_Toggles)
        if (t && t->isOn()) on.push_back(t.get());
    return on;
}

UIToggle* UIToggleGroup::GetFirstActiveToggle() const {
    const auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void UIToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = m_AllowSwitchOff;
    // Lifted for the loop, or the last active toggle would refuse to go off.
    m_AllowSwitchOff = true;
    const auto snapshot = m_Toggles;
    for (const auto& t : snapshot)
        if (t) t->Set(false, false, sendCallback);
    m_AllowSwitchOff = old;
}

void UIToggleGroup::EnsureValidState() {
    if (!m_AllowSwitchOff && !AnyTogglesOn() && !m_Toggles.empty() && m_Toggles.front()) {
        UIToggle* first = m_Toggles.front().get();
        first->Set(true, false, true);
        // Set skips the group while the group or toggle is inactive, so the others are told here
        // as well.
        NotifyToggleOn(first, true);
    }
    const auto on = ActiveToggles();
    if (on.size() <= 1) return;
    // The earliest registered toggle wins: with the second and third on, the third goes off. The
    // list of active toggles is a local copy, so changes made by listeners don't disturb the loop.
    for (UIToggle* t : on)
        if (t != on.front()) t->Set(false, false, true);
}

void UIToggleGroup::Start() {
    EnsureValidState();
    UIElement::Start();
}

void UIToggleGroup::OnEnable() {
    EnsureValidState();
    UIElement::OnEnable();
}

}  // namespace Vexa::UI::Core::Components
