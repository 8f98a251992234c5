// Two sliders over one range: a projected value and the current value.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UISlider.h"

namespace Vexa::UI::Core::Components {

class UISliderGroup : public engine::Cloneable<UISliderGroup, Element::UIElement> {
public:
    void SetMaxValue(float _maxValue);
    void SetMinValue(float _minValue);
    void SetProjectValue(float _value);
    void SetValue(float _value);

    engine::Ref<UISlider> projectSlider;
    engine::Ref<UISlider> valueSlider;

    bool operator==(const UISliderGroup&) const = default;
};

}  // namespace Vexa::UI::Core::Components
