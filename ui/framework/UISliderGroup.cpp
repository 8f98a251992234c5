/*
 * Passes a range to both sliders and each value to its own, skipping a slider that isn't set.
 */
#include "ui/framework/UISliderGroup.h"

namespace Vexa::UI::Core::Components {

void UISliderGroup::SetMaxValue(float _maxValue) {
    if (projectSlider) projectSlider->SetMaxValue(_maxValue);
    if (valueSlider) valueSlider->SetMaxValue(_maxValue);
}

void UISliderGroup::SetMinValue(float _minValue) {
    if (projectSlider) projectSlider->SetMinValue(_minValue);
    if (valueSlider) valueSlider->SetMinValue(_minValue);
}

void UISliderGroup::SetProjectValue(float _value) {
    if (projectSlider) projectSlider->SetValue(_value);
}

// The range has to be set first: with a maximum of 1, setting 5 stores 1, and raising the maximum
// to 10 later doesn't bring the 5 back.
void UISliderGroup::SetValue(float _value) {
    if (valueSlider) valueSlider->SetValue(_value);
}

}  // namespace Vexa::UI::Core::Components
