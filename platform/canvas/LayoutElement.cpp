/*
 * Passes each layout setting with its new value to Set, and queues the rebuilds that a changed
 * setting calls for.
 */
#include "platform/canvas/LayoutElement.h"

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"

namespace engine {

void LayoutElement::SetIgnoreLayout(bool v) { Set(_ignoreLayout, v); }
void LayoutElement::SetMinWidth(float v) { Set(_minWidth, v); }
void LayoutElement::SetMinHeight(float v) { Set(_minHeight, v); }
void LayoutElement::SetPreferredWidth(float v) { Set(_preferredWidth, v); }
void LayoutElement::SetPreferredHeight(float v) { Set(_preferredHeight, v); }
void LayoutElement::SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
void LayoutElement::SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
void LayoutElement::SetLayoutPriority(int v) { Set(_layoutPriority, v); }

void LayoutElement::SetDirty() {
    if (!gameObject()) return;
    // The parent comes first, since its layout may share out space by these values. The cast gives
    // null for no parent or one without a RectTransform, and then only the own rect is marked.
    if (auto* parent = dynamic_cast<RectTransform*>(transform()->parent()))
        LayoutRebuilder::MarkLayoutForRebuild(parent);
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine
