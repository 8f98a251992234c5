/*
 * Turns the safe rectangle, the authored fractions and the banner height, all in pixels at first,
 * into anchors between 0 and 1.
 */
#include "ui/framework/UISafeArea.h"

#include <algorithm>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Screen.h"

namespace Vexa::UI::Core::Components {

void UISafeArea::SetBannerHeight(float height) {
    _bannerHeight = height;
    Apply();
}

void UISafeArea::Apply() {
    engine::RectTransform* rect = rectTransform();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The anchors are divided by both sizes, so a zero one must stop here.
    if (!rect || w <= 0 || h <= 0) return;
    const engine::Rect safe = engine::Screen::safeArea();
    float xFrom = 0, xTo = w, yFrom = 0, yTo = h;
    if (horizontal) {
        xFrom = std::max(safe.x, horizontalRange.x * w);
        xTo = std::min(safe.x + safe.width, horizontalRange.y * w);
    }
    if (vertical) {
        // The tighter limit wins: with h 2000, safe.y 60, a banner of 150 and a range start of
        // 0.05, yFrom is max(210, 100) = 210, an anchor of 0.105.
        yFrom = std::max(safe.y + _bannerHeight, verticalRange.x * h);
        yTo = std::min(safe.y + safe.height, verticalRange.y * h);
    }
    rect->SetAnchorMin({xFrom / w, yFrom / h});
    rect->SetAnchorMax({xTo / w, yTo / h});
}

}  // namespace Vexa::UI::Core::Components
