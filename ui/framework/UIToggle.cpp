/*
 * Holds an on/off state and keeps it in agreement with an optional group. Clicks, submits and the
 * setters go through Set, which stores the state, lets the group react, then plays the effect,
 * updates the text and notifies. Enabling registers the toggle with its group and disabling
 * unregisters it, so the group only deals with registered toggles.
 */
#include "ui/framework/UIToggle.h"

#include <cmath>

#include "animation/ZelvoPlayer.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "ui/framework/UIToggleGroup.h"

namespace Vexa::UI::Core::Components {

// Only stores the group; registration follows in OnEnable.
void UIToggle::SetInitialGroup(UIToggleGroup* value) { m_Group = value; }

void UIToggle::SetGroup(UIToggleGroup* value) {
    SetToggleGroup(value, true);
    PlayEffect(false);
}

void UIToggle::Set(bool value, bool _instant, bool sendCallback) {
    if (m_IsOn == value) return;
    // Stored before the group is told, so that when the others are switched off in turn, the group
    // already finds this one on and lets them go off.
    m_IsOn = value;
    UIToggleGroup* g = m_Group.get();
    // While either side is inactive the group has no say, and the state changes freely.
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (m_IsOn) {
            g->NotifyToggleOn(this, sendCallback);
        } else if (!g->AnyTogglesOn() && !g->allowSwitchOff()) {
            // The group keeps one on: this toggle stays on and reports true.
            m_IsOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(_instant || !engine::Application::isPlaying());
    UpdateToggleText();
    if (sendCallback) onValueChanged.Invoke(m_IsOn);
}

void UIToggle::PlayEffect(bool _instant) {
    const float alpha = m_IsOn ? 1.f : 0.f;
    switch (toggleTransition) {
        case ToggleTransition::Fade:
            if (graphic) graphic->CrossFadeAlpha(alpha, 0.1f, true);  // fades even when instant
            break;
        case ToggleTransition::Switch: {
            Qd::Zelvo::Runtime::ZelvoPlayer* player = m_IsOn ? FbOn.get() : FbOff.get();
            if (!player) break;
            if (_instant) player->SkipToTheEnd(Qd::Qd_PlayDirection::Forward);
            else player->PlayAnimation();
            break;
        }
        default:
            if (graphic) graphic->CrossFadeAlpha(alpha, 0.f, true);
            break;
    }
}

void UIToggle::UpdateToggleText() {
    if (toggleText) toggleText->SetText(m_IsOn ? "ON" : "OFF");
}

// Leaves the stored group and joins the new one. With setMemberValue false, m_Group is kept, which
// is how a disabled toggle finds its group again when enabled.
void UIToggle::SetToggleGroup(UIToggleGroup* newGroup, bool setMemberValue) {
    if (UIToggleGroup* current = m_Group.get()) current->UnregisterToggle(this);
    if (setMemberValue) m_Group = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        // Registration has to come first, because NotifyToggleOn throws for a toggle that isn't in
        // the list.
        newGroup->RegisterToggle(this);
        // A toggle that joins while on wins over the current one, which is switched off with its
        // event.
        if (m_IsOn) newGroup->NotifyToggleOn(this, true);
    }
}

void UIToggle::InternalToggle(bool _instant) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!m_IsOn, _instant, true);
}

void UIToggle::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    InternalToggle(false);
}

void UIToggle::OnSubmit(engine::BaseEventData&) { InternalToggle(true); }

void UIToggle::OnEnable() {
    UISelectable::OnEnable();
    Init();
    SetToggleGroup(m_Group.get(), false);
    UpdateToggleText();
}

void UIToggle::OnDisable() {
    UISelectable::OnDisable();
    SetToggleGroup(nullptr, false);  // unregistered; the group stays set
}

void UIToggle::OnDestroy() {
    // Lets the group turn on another registered toggle if it needs one on and has none.
    if (UIToggleGroup* g = m_Group.get()) g->EnsureValidState();
    UISelectable::OnDestroy();
}

void UIToggle::OnDidApplyAnimationProperties() {
    if (graphic) {
        const bool on = std::abs(graphic->crossFadeColor().a) > 1e-6f;
        if (m_IsOn != on) {
            m_IsOn = on;
            Set(!on, false, true);
        }
    }
    UISelectable::OnDidApplyAnimationProperties();
}

}  // namespace Vexa::UI::Core::Components
