/*
 * Keeps one clamped number and shows it by moving anchors inside parent rects. Drags, navigation
 * moves and the value setters end in Set, which clamps, stores, redraws and then optionally
 * notifies; UpdateVisuals turns the normalized value into anchors or a fill amount.
 * UpdateCachedReferences has to run before UpdateVisuals whenever the fill or handle rect changes,
 * because drawing and dragging both rely on the cached parent rects. An animation that writes the
 * value directly bypasses Set, so OnDidApplyAnimationProperties catches up afterwards.
 */
#include "ui/framework/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/engine/GameObject.h"

namespace Vexa::UI::Core::Components {

namespace {

// The tolerance grows with the operands: around 100 it is about 1e-4. The tiny second term is an
// absolute floor, without which two zeros would not compare as equal under the strict less-than.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.175494e-38f * 8);
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Children without a rect transform are skipped, so the recursive flips below don't descend into
// them.
std::vector<engine::RectTransform*> RectChildren(engine::RectTransform* rect) {
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* child = dynamic_cast<engine::RectTransform*>(rect->GetChild(i))) children.push_back(child);
    return children;
}

// Mirrors a rect layout along one axis, children first (their positions flip with it).
void FlipLayoutOnAxis(engine::RectTransform* rect, int axis, bool keepPositioning) {
    for (engine::RectTransform* child : RectChildren(rect)) FlipLayoutOnAxis(child, axis, false);
    glm::vec2 pivot = rect->pivot();
    // The pivot mirrors around the middle, so 0.25 becomes 0.75.
    pivot[axis] = 1.f - pivot[axis];
    rect->SetPivot(pivot);
    // The root call passes true and keeps its own position and anchors; the recursion passes
    // false, so descendants are moved as well.
    if (keepPositioning) return;
    glm::vec2 position = rect->anchoredPosition();
    position[axis] = -position[axis];
    rect->SetAnchoredPosition(position);
    glm::vec2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax();
    // Saved because anchorMin is overwritten before anchorMax is derived from it. Anchors 0.1 to
    // 0.3 become 0.7 to 0.9, which keeps the minimum below the maximum.
    const float oldMin = anchorMin[axis];
    anchorMin[axis] = 1.f - anchorMax[axis];
    anchorMax[axis] = 1.f - oldMin;
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
}

glm::vec2 Swap(glm::vec2 v) { return {v.y, v.x}; }

// Swaps a rect layout's axes, children first.
void FlipLayoutAxes(engine::RectTransform* rect, bool keepPositioning) {
    for (engine::RectTransform* child : RectChildren(rect)) FlipLayoutAxes(child, false);
    rect->SetPivot(Swap(rect->pivot()));
    // Width and height trade places even for the root, unlike its position and anchors, which
    // keepPositioning protects.
    rect->SetSizeDelta(Swap(rect->sizeDelta()));
    if (keepPositioning) return;
    rect->SetAnchoredPosition(Swap(rect->anchoredPosition()));
    rect->SetAnchorMin(Swap(rect->anchorMin()));
    rect->SetAnchorMax(Swap(rect->anchorMax()));
}

}  // namespace

// Value ------------------------------------------------------------------------------------------

float UISlider::value() const { return m_WholeNumbers ? std::nearbyint(m_Value) : m_Value; }

float UISlider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (Approximately(m_MinValue, m_MaxValue)) return 0.f;
    // Rounding can carry the value past a fractional bound: with a range of 0 to 2.7 and whole
    // numbers, a value of 3 is still drawn as 1.
    return Clamp01((value() - m_MinValue) / (m_MaxValue - m_MinValue));
}

// Input outside 0 to 1 is clamped first. With a range of 10 to 30, 0.25 gives 15, which SetValue
// then clamps, rounds and reports.
void UISlider::SetNormalizedValue(float input) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * Clamp01(input)); }

float UISlider::ClampValue(float input) const {
    // A maximum below the minimum (a staged slider with no marks) must not invert the bounds.
    float v = std::clamp(input, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
    if (m_WholeNumbers) v = std::nearbyint(v);  // halves go to the even neighbour
    return v;
}

void UISlider::Set(float input, bool sendCallback) {
    const float v = ClampValue(input);
    // The comparison is made after clamping, so pushing further against a bound neither redraws
    // nor notifies.
    if (m_Value == v) return;
    m_Value = v;
    // Value and visuals are both up to date before listeners run, so a handler that reads the
    // slider sees the new state.
    UpdateVisuals();
    if (sendCallback) m_OnValueChanged.Invoke(v);
}

void UISlider::SetMinValue(float v) {
    if (!UISetPropertyUtility::SetStruct(m_MinValue, v)) return;
    // Listeners hear of a range change only if the value itself had to move to fit.
    Set(m_Value, true);
    // Needed even though Set redraws, because Set returns early when the value still fits. Raising
    // the maximum from 10 to 20 leaves a value of 5 alone but moves its normalized position from
    // 0.5 to 0.25.
    UpdateVisuals();
}

void UISlider::SetMaxValue(float v) {
    if (!UISetPropertyUtility::SetStruct(m_MaxValue, v)) return;
    Set(m_Value, true);
    UpdateVisuals();
}

void UISlider::SetWholeNumbers(bool v) {
    if (!UISetPropertyUtility::SetStruct(m_WholeNumbers, v)) return;
    // Switching rounding on stores the rounded value, so 2.6 becomes 3 and stays 3 when rounding
    // is switched off again.
    Set(m_Value, true);
    UpdateVisuals();
}

void UISlider::SetDirection(Direction v) {
    if (UISetPropertyUtility::SetStruct(m_Direction, v)) UpdateVisuals();
}

UISlider::Axis UISlider::axis() const {
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                          : Axis::Vertical;
}

void UISlider::SetDirection(Direction newDirection, bool includeRectLayouts) {
    // Axis and reversal are read before the direction changes, since both are computed from
    // m_Direction.
    const Axis oldAxis = axis();
    const bool oldReverse = reverseValue();
    SetDirection(newDirection);
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!includeRectLayouts || !rect) return;
    // The axis swap comes first and the mirroring then works on the new axis. From LeftToRight to
    // TopToBottom both steps run: the layout is turned, then mirrored vertically.
    if (axis() != oldAxis) FlipLayoutAxes(rect, true);
    if (reverseValue() != oldReverse) FlipLayoutOnAxis(rect, static_cast<int>(axis()), true);
}

void UISlider::SetFillRect(engine::RectTransform* rect) {
    engine::Ref<engine::RectTransform> next(rect);
    if (!UISetPropertyUtility::SetClass(m_FillRect, next)) return;
    // Refreshes the cached parent and image before drawing. If the slider's own rect was passed,
    // this call drops it again.
    UpdateCachedReferences();
    UpdateVisuals();
}

void UISlider::SetHandleRect(engine::RectTransform* rect) {
    engine::Ref<engine::RectTransform> next(rect);
    if (!UISetPropertyUtility::SetClass(m_HandleRect, next)) return;
    UpdateCachedReferences();
    UpdateVisuals();
}

// Visuals ----------------------------------------------------------------------------------------

void UISlider::UpdateCachedReferences() {
    engine::Transform* own = transform();
    // The slider's own rect is refused, because UpdateVisuals would then drive the anchors of the
    // slider itself.
    if (m_FillRect && m_FillRect.get() != own) {
        m_FillTransform = engine::Ref<engine::Transform>(m_FillRect.get());
        m_FillImage = m_FillRect->gameObject()->GetComponent<engine::Image>();
        // Stays null when the parent has no rect transform, and UpdateVisuals then leaves the fill
        // alone.
        m_FillContainerRect = dynamic_cast<engine::RectTransform*>(m_FillRect->parent());
    } else {
        m_FillRect.reset();
        m_FillContainerRect.reset();
        m_FillImage.reset();
    }
    if (m_HandleRect && m_HandleRect.get() != own) {
        m_HandleTransform = engine::Ref<engine::Transform>(m_HandleRect.get());
        m_HandleContainerRect = dynamic_cast<engine::RectTransform*>(m_HandleRect->parent());
    } else {
        m_HandleRect.reset();
        m_HandleContainerRect.reset();
    }
}

void UISlider::UpdateVisuals() {
    // The driven rects are registered afresh on each redraw, so a fill or handle that has been
    // replaced doesn't stay registered.
    m_Tracker.Clear();
    const float n = normalizedValue();
    const int a = static_cast<int>(axis());
    if (m_FillContainerRect && m_FillRect) {
        m_Tracker.Add(this, m_FillRect.get(), engine::DrivenTransformProperties::Anchors);
        glm::vec2 anchorMin(0.f), anchorMax(1.f);
        // A Filled image shows the value through its fill amount, so its anchors keep spanning the
        // whole container. Other fills are sized by anchors: at 0.25 they cover 0 to 0.25 along
        // the axis, or 0.75 to 1 when reversed.
        if (m_FillImage && m_FillImage->type() == engine::Image::Type::Filled) m_FillImage->SetFillAmount(n);
        else if (reverseValue()) anchorMin[a] = 1.f - n;
        else anchorMax[a] = n;
        m_FillRect->SetAnchorMin(anchorMin);
        m_FillRect->SetAnchorMax(anchorMax);
    }
    if (m_HandleContainerRect && m_HandleRect) {
        m_Tracker.Add(this, m_HandleRect.get(), engine::DrivenTransformProperties::Anchors);
        glm::vec2 anchorMin(0.f), anchorMax(1.f);
        // Equal anchors pin the handle to one point on the slider's axis, while on the other axis
        // it spans the container from 0 to 1.
        anchorMin[a] = anchorMax[a] = reverseValue() ? 1.f - n : n;
        m_HandleRect->SetAnchorMin(anchorMin);
        m_HandleRect->SetAnchorMax(anchorMax);
    }
}

// Lifecycle --------------------------------------------------------------------------------------

void UISlider::OnEnable() {
    UISelectable::OnEnable();
    UpdateCachedReferences();
    // Brings a stored value that is out of range back into it without raising the event. Set does
    // nothing for a value that already fits, hence the separate redraw after it.
    Set(m_Value, false);
    UpdateVisuals();
}

void UISlider::OnDisable() {
    m_Tracker.Clear();
    UISelectable::OnDisable();
}

void UISlider::Update() {
    // Nothing put off to the next frame: off the update pass until enabled again (whatever puts
    // visuals off wakes it with WakeForUpdate).
    if (!m_DelayedUpdateVisuals) return RestFromUpdate();
    // Cleared before the work, so a request made during the redraw is kept for the next update.
    m_DelayedUpdateVisuals = false;
    Set(m_Value, false);
    UpdateVisuals();
}

void UISlider::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

// The animation has already overwritten m_Value, so the previous value can only be recovered from
// what was last drawn: the fill amount, the fill's anchor or, without a fill, the handle's anchor.
// That has to be read before UpdateVisuals replaces it. With neither part present, old and new are
// equal and no event is raised.
void UISlider::OnDidApplyAnimationProperties() {
    m_Value = ClampValue(m_Value);
    float oldNormalized = normalizedValue();
    const int a = static_cast<int>(axis());
    if (m_FillContainerRect && m_FillRect) {
        if (m_FillImage && m_FillImage->type() == engine::Image::Type::Filled)
            oldNormalized = m_FillImage->fillAmount();
        else oldNormalized = reverseValue() ? 1.f - m_FillRect->anchorMin()[a] : m_FillRect->anchorMax()[a];
    } else if (m_HandleContainerRect && m_HandleRect) {
        oldNormalized = reverseValue() ? 1.f - m_HandleRect->anchorMin()[a] : m_HandleRect->anchorMin()[a];
    }
    UpdateVisuals();
    if (oldNormalized != normalizedValue()) m_OnValueChanged.Invoke(m_Value);
    UISelectable::OnDidApplyAnimationProperties();
}

// Dragging ---------------------------------------------------------------------------------------

bool UISlider::MayDrag(const engine::PointerEventData& eventData) const {
    return isActiveAndEnabled() && IsInteractable() && eventData.button == engine::PointerEventData::InputButton::Left;
}

void UISlider::UpdateDrag(const engine::PointerEventData& eventData, const engine::Camera* cam) {
    // The handle's container is preferred as the track; a slider without a handle drags along the
    // fill's container.
    engine::RectTransform* track = m_HandleContainerRect ? m_HandleContainerRect.get() : m_FillContainerRect.get();
    const int a = static_cast<int>(axis());
    // A track with no length along the axis would make the division below meaningless.
    if (!track || track->rect().size()[a] <= 0) return;
    glm::vec2 position;
    if (!Element::UIMultipleDisplayUtilities::GetRelativeMousePositionForDrag(eventData, position)) return;
    glm::vec2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(track, position, cam, local)) return;
    // Shifts the point so that it is measured from the corner of the track's rect instead of from
    // its pivot.
    local -= track->rect().position();
    // On a track 200 long, a pointer 60 from its start with a grab offset of 10 gives (60 - 10) /
    // 200 = 0.25, or 0.75 once reversed. Pointers beyond the ends clamp to 0 or 1.
    const float t = Clamp01((local - m_Offset)[a] / track->rect().size()[a]);
    SetNormalizedValue(reverseValue() ? 1.f - t : t);
}

void UISlider::OnPointerDown(engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UISelectable::OnPointerDown(eventData);
    // An offset left from an earlier press would shift this one.
    m_Offset = glm::vec2(0.f);
    const engine::Camera* cam = eventData.enterEventCamera();
    // Pressing the handle only records where it was grabbed, so the value doesn't jump and later
    // drags subtract that offset. Pressing elsewhere moves the value to the pointer at once.
    if (m_HandleContainerRect && m_HandleRect &&
        engine::RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.get(),
                                                                   eventData.pointerPressRaycast.screenPosition, cam)) {
        glm::vec2 local;
        if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                m_HandleRect.get(), eventData.pointerPressRaycast.screenPosition, cam, local))
            m_Offset = local;
    } else {
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void UISlider::OnDrag(engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

// Without the threshold, the drag follows the pointer from its first small movement.
void UISlider::OnInitializePotentialDrag(engine::PointerEventData& eventData) { eventData.useDragThreshold = false; }

// Navigation -------------------------------------------------------------------------------------

void UISlider::OnMove(engine::AxisEventData& eventData) {
    if (!IsActive() || !IsInteractable()) {
        UISelectable::OnMove(eventData);
        return;
    }
    const bool horizontal = axis() == Axis::Horizontal;
    // A tenth of the range, or 1 with whole numbers: a range of 0 to 50 moves by 5.
    const float step = stepSize();
    bool handled = false;
    switch (eventData.moveDir) {
        case engine::MoveDirection::Left:
            if (horizontal && !FindSelectableOnLeft()) {
                // A reversed slider grows towards the left, so the sign of the step flips.
                Set(reverseValue() ? value() + step : value() - step, true);
                handled = true;
            }
            break;
        case engine::MoveDirection::Right:
            if (horizontal && !FindSelectableOnRight()) {
                Set(reverseValue() ? value() - step : value() + step, true);
                handled = true;
            }
            break;
        case engine::MoveDirection::Up:
            if (!horizontal && !FindSelectableOnUp()) {
                Set(reverseValue() ? value() - step : value() + step, true);
                handled = true;
            }
            break;
        case engine::MoveDirection::Down:
            if (!horizontal && !FindSelectableOnDown()) {
                Set(reverseValue() ? value() + step : value() - step, true);
                handled = true;
            }
            break;
        default: break;
    }
    if (!handled) UISelectable::OnMove(eventData);
}

// Under automatic navigation the slider reports no neighbour along its own axis, which is what
// lets OnMove use that direction for the value. In other modes a neighbour found by the base class
// takes precedence.
Element::UISelectable* UISlider::FindSelectableOnLeft() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Automatic && axis() == Axis::Horizontal) return nullptr;
    return UISelectable::FindSelectableOnLeft();
}
Element::UISelectable* UISlider::FindSelectableOnRight() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Automatic && axis() == Axis::Horizontal) return nullptr;
    return UISelectable::FindSelectableOnRight();
}
// The same rule for vertical sliders; a horizontal one still passes up and down on to its
// neighbours.
Element::UISelectable* UISlider::FindSelectableOnUp() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Automatic && axis() == Axis::Vertical) return nullptr;
    return UISelectable::FindSelectableOnUp();
}
Element::UISelectable* UISlider::FindSelectableOnDown() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Automatic && axis() == Axis::Vertical) return nullptr;
    return UISelectable::FindSelectableOnDown();
}

}  // namespace Vexa::UI::Core::Components
