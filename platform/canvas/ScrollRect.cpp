/*
 * Moves a scroll view's content, by drag or by normalized position, and reports the result as an
 * event. Both ways measure the content's bounds in the viewport's space, work out a delta there
 * and hand it to MoveContent, which does the moving. A drag needs OnBeginDrag to succeed first,
 * since it records the pointer position that the next OnDrag subtracts. Ending the drag or
 * disabling the component clears the drag flag and the velocity.
 */
#include "platform/canvas/ScrollRect.h"

#include <algorithm>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const Camera* EventCamera(const UIBehaviour* b) {
    auto* canvas = b->gameObject()->GetComponentInParent<Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    return rectTransform();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* content = _content.get();
    RectTransform* view = viewport();
    if (!content || !view) return Rect{};
    // Starts inside out so that the first corner sets both ends. Taking the minimum and maximum of
    // the corners gives an upright box even when the content is rotated against the viewport.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : content->GetWorldCorners()) {
        const glm::vec2 p(view->InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

float ScrollRect::NormalizedPosition(int axis) const {
    RectTransform* view = viewport();
    if (!_content.get() || !view) return 0;
    const Rect bounds = ContentBounds();
    const Rect viewRect = view->rect();
    const float range = bounds.size()[axis] - viewRect.size()[axis];
    // Nothing to scroll, and dividing by the range would be meaningless: the answer is 1 when the
    // content starts below the viewport's minimum edge, else 0.
    if (range <= 0) return viewRect.min()[axis] > bounds.min()[axis] ? 1.f : 0.f;
    // With a viewport from 0 to 100 and content from -50 to 250, the range is 200 and the position
    // is 50 / 200 = 0.25.
    return (viewRect.min()[axis] - bounds.min()[axis]) / range;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& v) {
    // The axes move one after the other, so listeners may be called twice, the first time with the
    // old y.
    SetNormalizedPosition(0, v.x);
    SetNormalizedPosition(1, v.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* view = viewport();
    if (!_content.get() || !view) return;
    value = std::clamp(value, 0.f, 1.f);
    const Rect bounds = ContentBounds();
    const Rect viewRect = view->rect();
    const float range = bounds.size()[axis] - viewRect.size()[axis];
    // The inverse of NormalizedPosition: 0.25 of a range of 200 puts the content's minimum 50
    // below the viewport's. Content smaller than the viewport has its range raised to 0, which
    // lines up the minimum edges for any value.
    const float wantedMin = viewRect.min()[axis] - value * std::max(range, 0.f);
    glm::vec2 delta(0.f);
    delta[axis] = wantedMin - bounds.min()[axis];
    MoveContent(delta);
}

void ScrollRect::MoveContent(const glm::vec2& viewportDelta) {
    RectTransform* content = _content.get();
    RectTransform* view = viewport();
    // A zero delta stops here, so dragging against a limit raises no event.
    if (!content || !view || viewportDelta == glm::vec2(0.f)) return;
    const glm::vec3 worldDelta = view->TransformVector(glm::vec3(viewportDelta, 0.f));
    content->SetPosition(content->position() + worldDelta);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled()) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, EventCamera(this),
                                                                  local))
        return;
    // Kept in the viewport's space, which stays put while the content moves, so the content's own
    // movement does not disturb the next delta.
    _lastPointerLocal = local;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !isActiveAndEnabled()) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, EventCamera(this),
                                                                  local))
        return;
    glm::vec2 delta = local - _lastPointerLocal;
    _lastPointerLocal = local;
    if (!_horizontal) delta.x = 0;
    if (!_vertical) delta.y = 0;
    // Clamp so the content keeps covering the viewport (or stays inside it when smaller).
    const Rect bounds = ContentBounds();
    // The viewport cannot be null here, because the conversion above returns false for a null
    // rect.
    const Rect viewRect = viewport()->rect();
    for (int axis = 0; axis < 2 && _movementType != MovementType::Unrestricted; ++axis) {
        // The two limits swap roles with the content's size, hence min and max. In a viewport from
        // 0 to 100, content 300 wide may start between -200 and 0, and content 60 wide between 0
        // and 40.
        const float lo = std::min(viewRect.min()[axis], viewRect.max()[axis] - bounds.size()[axis]);
        const float hi = std::max(viewRect.min()[axis], viewRect.max()[axis] - bounds.size()[axis]);
        const float newMin = std::clamp(bounds.min()[axis] + delta[axis], lo, hi);
        delta[axis] = newMin - bounds.min()[axis];
    }
    const float dt = Time::unscaledDeltaTime();
    // Taken from the clamped delta, so it drops to zero at a limit. A frame without elapsed time
    // gives zero instead of a division by zero.
    _velocity = dt > 0 ? delta / dt : glm::vec2(0.f);
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    StopMovement();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    StopMovement();
}

}  // namespace engine
