// The game's slider and progress bar: a value between a minimum and a maximum shown by a fill and
// an optional handle, draggable, with a value-changed event; a selectable, so also an element
// with visibility and show and hide animations. Mostly used as a display.
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/DrivenRectTransformTracker.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UISelectable.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components {

class UISlider : public engine::Cloneable<UISlider, Element::UISelectable>,
                 public engine::IDragHandler,
                 public engine::IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    using SliderEvent = engine::Event<float>;

    // The value, rounded with whole numbers; writing it notifies on a change.
    virtual float value() const;
    virtual void SetValue(float input) { Set(input, true); }
    virtual void SetValueWithoutNotify(float input) { Set(input, false); }
    // 0 when minimum and maximum are about equal, else where the value lies between them.
    float normalizedValue() const;
    void SetNormalizedValue(float input);

    // Properties; a change of range or rounding re-applies the value with notification.
    float minValue() const { return m_MinValue; }
    void SetMinValue(float v);
    float maxValue() const { return m_MaxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction v);
    // With includeRectLayouts, the slider's rect layout turns with a change of axis or reversal.
    void SetDirection(Direction direction, bool includeRectLayouts);
    engine::RectTransform* fillRect() const { return m_FillRect.get(); }
    void SetFillRect(engine::RectTransform* rect);
    engine::RectTransform* handleRect() const { return m_HandleRect.get(); }
    void SetHandleRect(engine::RectTransform* rect);
    SliderEvent& onValueChanged() { return m_OnValueChanged; }
    float stepSize() const { return m_WholeNumbers ? 1.f : (m_MaxValue - m_MinValue) * 0.1f; }
    Axis axis() const;
    bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    const engine::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    // Canvas element hooks; nothing to do.
    virtual void Rebuild(int) {}
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;
    Element::UISelectable* FindSelectableOnLeft() override;
    Element::UISelectable* FindSelectableOnRight() override;
    Element::UISelectable* FindSelectableOnUp() override;
    Element::UISelectable* FindSelectableOnDown() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;

    bool operator==(const UISlider&) const = default;

protected:
    virtual void Set(float input, bool sendCallback);
    float ClampValue(float input) const;
    void UpdateCachedReferences();
    void UpdateVisuals();

    engine::Ref<engine::RectTransform> m_FillRect;
    engine::Ref<engine::RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
    engine::Transient<SliderEvent> m_OnValueChanged;
    engine::Transient<bool> m_DelayedUpdateVisuals;

private:
    bool MayDrag(const engine::PointerEventData& eventData) const;
    void UpdateDrag(const engine::PointerEventData& eventData, const engine::Camera* cam);

    engine::Transient<engine::Ref<engine::Image>> m_FillImage;
    engine::Transient<engine::Ref<engine::Transform>> m_FillTransform;
    engine::Transient<engine::Ref<engine::RectTransform>> m_FillContainerRect;
    engine::Transient<engine::Ref<engine::Transform>> m_HandleTransform;
    engine::Transient<engine::Ref<engine::RectTransform>> m_HandleContainerRect;
    engine::Transient<glm::vec2> m_Offset{0.f};
    engine::Transient<engine::DrivenRectTransformTracker> m_Tracker;
};

}  // namespace Vexa::UI::Core::Components
