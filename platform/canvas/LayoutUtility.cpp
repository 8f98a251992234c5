/*
 * Answers what minimum, preferred or flexible size a rect asks for along one axis. The size
 * getters hand a small reader for one property to GetLayoutProperty, which scans the object's
 * layout elements and settles on one value. Nothing is stored, so each call reads the elements'
 * present values.
 */
#include "platform/canvas/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    // A missing rect or object gives 0, not defaultValue.
    if (!rect || !rect->gameObject()) return 0;
    float best = defaultValue;
    // Starts at the lowest int, so a first value of ordinary priority replaces the default even
    // when it is smaller.
    int bestPriority = std::numeric_limits<int>::min();
    for (ILayoutElement* e : rect->gameObject()->GetComponents<ILayoutElement>()) {
        if (auto* b = dynamic_cast<Behaviour*>(e); b && !b->isActiveAndEnabled()) continue;
        const float value = property(*e);
        if (value < 0) continue;
        const int priority = e->layoutPriority();
        // Values 40 and 60 at priority 1 and 30 at priority 2 give 30. If the last were -1, it
        // would be skipped above and 60 would win.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

// Axis 0 is the width; any other value reads the height.
float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred = axis == 0 ? GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                                      : GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The two sizes may come from different elements: a minimum of 80 with a preferred 50 gives
    // 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
