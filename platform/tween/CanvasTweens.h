// Tween shortcuts on canvas elements: fades, colours, fill amounts, anchored positions and sizes.
// Each targets its element (for Kill(target)) and dies with it.
#pragma once
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

namespace tween {

// Alpha of a canvas group, or of a graphic's colour (images and texts are graphics).
Tween DOFade(engine::CanvasGroup* group, float endValue, float duration);
Tween DOFade(engine::Graphic* graphic, float endValue, float duration);
Tween DOColor(engine::Graphic* graphic, glm::vec4 endValue, float duration);
Tween DOFillAmount(engine::Image* image, float endValue, float duration);

Tween DOAnchorPos(engine::RectTransform* rect, glm::vec2 endValue, float duration);
Tween DOAnchorPosX(engine::RectTransform* rect, float endValue, float duration);
Tween DOAnchorPosY(engine::RectTransform* rect, float endValue, float duration);
Tween DOSizeDelta(engine::RectTransform* rect, glm::vec2 endValue, float duration);

// The value of any slider-like control with value() and SetValue(float).
template <typename TSlider>
Tween DOValue(TSlider* slider, float endValue, float duration) {
    return detail::MakePropertyTween<float>(
        slider, [](const TSlider& s) { return static_cast<float>(s.value()); },
        [](TSlider& s, float v) { s.SetValue(v); }, endValue, duration);
}

}  // namespace tween
