// A scroll view: dragging moves the content inside the viewport. Clamped and elastic movement
// keep the content covering the viewport (elastic has no spring-back headless: it clamps);
// unrestricted movement does not. There is no inertia. Normalized positions are 0 at the
// left / bottom end and 1 at the right / top end of the scrollable range.
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/Rect.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Cloneable<ScrollRect, UIBehaviour>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    bool operator==(const ScrollRect&) const = default;
    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The viewport, or this object's rect when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    enum class MovementType { Unrestricted, Elastic, Clamped };
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }

    glm::vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(const glm::vec2& v);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

    glm::vec2 velocity() const { return _velocity; }
    void SetVelocity(const glm::vec2& v) { _velocity = v; }
    void StopMovement() { _velocity = glm::vec2(0.f); }
    bool isDragging() const { return _dragging; }

    // Raised with the normalized position whenever the content moved.
    Transient<Event<glm::vec2>> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    // Content bounds in the viewport's local space.
    Rect ContentBounds() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    void MoveContent(const glm::vec2& viewportDelta);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    MovementType _movementType = MovementType::Elastic;
    bool _horizontal = true;
    bool _vertical = true;
    Transient<glm::vec2> _velocity{0.f};
    Transient<bool> _dragging{false};
    Transient<glm::vec2> _lastPointerLocal{0.f};
};

}  // namespace engine
