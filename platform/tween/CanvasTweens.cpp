#include "platform/tween/CanvasTweens.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"

namespace tween {

using engine::CanvasGroup;
using engine::Graphic;
using engine::Image;
using engine::RectTransform;

Tween DOFade(CanvasGroup* group, float end, float d) {
    return detail::MakePropertyTween<float>(
        group, [](const CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, end, d);
}

Tween DOFade(Graphic* graphic, float end, float d) {
    return detail::MakePropertyTween<float>(
        graphic, [](const Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            glm::vec4 c = g.color();
            c.a = a;
            g.SetColor(c);
        },
        end, d);
}

Tween DOColor(Graphic* graphic, glm::vec4 end, float d) {
    return detail::MakePropertyTween<glm::vec4>(
        graphic, [](const Graphic& g) { return g.color(); }, [](Graphic& g, glm::vec4 c) { g.SetColor(c); }, end, d);
}

Tween DOFillAmount(Image* image, float end, float d) {
    return detail::MakePropertyTween<float>(
        image, [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, end, d);
}

Tween DOAnchorPos(RectTransform* rect, glm::vec2 end, float d) {
    return detail::MakePropertyTween<glm::vec2>(
        rect, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); }, end, d);
}

Tween DOAnchorPosX(RectTransform* rect, float end, float d) {
    return detail::MakePropertyTween<float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) {
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        },
        end, d);
}

Tween DOAnchorPosY(RectTransform* rect, float end, float d) {
    return detail::MakePropertyTween<float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        },
        end, d);
}

Tween DOSizeDelta(RectTransform* rect, glm::vec2 end, float d) {
    return detail::MakePropertyTween<glm::vec2>(
        rect, [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); }, end, d);
}

}  // namespace tween
