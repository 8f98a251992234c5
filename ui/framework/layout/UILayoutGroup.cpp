/*
 * Gathers the children that take part, stores totals per axis and turns offsets from the upper
 * left corner into anchored positions. A pass starts with CalculateLayoutInputHorizontal, which
 * refills m_RectChildren and empties m_Tracker; derived groups then store totals with
 * SetLayoutInputForAxis and place children with the SetChildAlongAxis functions, which fill the
 * tracker again. Notifications and property setters lead to SetDirty, which only asks for such a
 * pass. Axis 0 is horizontal, axis 1 vertical.
 */
#include "ui/framework/layout/UILayoutGroup.h"

#include <string>

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Core::UI::Components::Layout::Group {

using engine::DrivenTransformProperties;
using engine::RectTransform;

engine::RectTransform* UILayoutGroup::rectTransform() {
    if (!m_Rect) m_Rect = engine::Ref<RectTransform>(UIBehaviour::rectTransform());
    return m_Rect.get();
}

// Looks at the direct parent only: a group with a plain object between it and an outer group
// counts as a root.
bool UILayoutGroup::isRootLayoutGroup() const {
    const engine::Transform* parent = transform() ? transform()->parent() : nullptr;
    if (!parent || !parent->gameObject()) return true;
    return parent->gameObject()->GetComponent<engine::ILayoutGroup>() == nullptr;
}

void UILayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    RectTransform* self = rectTransform();
    if (self) {
        for (int i = 0; i < self->childCount(); ++i) {
            auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
            if (!child || !child->gameObject()->activeInHierarchy()) continue;
            // One ignorer that answers false is enough to keep the child: with two, one true and
            // one false, it is included. It is left out only when all of them ignore.
            const auto ignorers = child->gameObject()->GetComponents<engine::ILayoutIgnorer>();
            bool include = ignorers.empty();
            for (const engine::ILayoutIgnorer* ignorer : ignorers) {
                if (!ignorer->ignoreLayout()) {
                    include = true;
                    break;
                }
            }
            if (include) m_RectChildren.emplace_back(child);
        }
    }
    // Drops the claims of the previous pass, so a child that has left the group is no longer
    // tracked; placement adds the current ones.
    m_Tracker.Clear();
}

void UILayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

// The enum counts row by row, so the remainder gives the column and the quotient the row:
// MiddleRight is 5, giving 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down.
float UILayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int alignment = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

float UILayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    RectTransform* self = rectTransform();
    const float available = self ? self->rect().size()[axis] : 0.f;
    // The alignment decides how much of the surplus goes before the content: 500 wide, padding 10
    // on each side and 300 of content leave 180, so centred children start at 10 + 90 = 100. When
    // the content overflows, the surplus is negative and centring spreads the overflow over both
    // sides.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void UILayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.f);
}

void UILayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.f);
}

void UILayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!engine::IsLive(rect)) return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors | (axis == 0 ? DrivenTransformProperties::AnchoredPositionX
                                                                  : DrivenTransformProperties::AnchoredPositionY));
    // With both anchors on the parent's upper left corner, sizeDelta is the child's size and the
    // anchored position an offset from that corner.
    rect->SetAnchorMin({0.f, 1.f});
    rect->SetAnchorMax({0.f, 1.f});
    glm::vec2 anchored = rect->anchoredPosition();
    const glm::vec2 sizeDelta = rect->sizeDelta();
    const glm::vec2 pivot = rect->pivot();
    anchored[axis] =
        axis == 0 ? pos + sizeDelta.x * pivot.x * scaleFactor : -pos - sizeDelta.y * (1.f - pivot.y) * scaleFactor;
    rect->SetAnchoredPosition(anchored);
}

void UILayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                               float scaleFactor) {
    if (!engine::IsLive(rect)) return;
    m_Tracker.Add(
        this, rect,
        DrivenTransformProperties::Anchors |
            (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                       : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
    rect->SetAnchorMin({0.f, 1.f});
    rect->SetAnchorMax({0.f, 1.f});
    glm::vec2 sizeDelta = rect->sizeDelta();
    sizeDelta[axis] = size;
    rect->SetSizeDelta(sizeDelta);
    glm::vec2 anchored = rect->anchoredPosition();
    const glm::vec2 pivot = rect->pivot();
    // Positions run down from the top while anchored y runs up, hence the minus: pos 20, size 100,
    // pivot 0.5 and scale 1 give x = 70, or y = -70.
    anchored[axis] = axis == 0 ? pos + size * pivot.x * scaleFactor : -pos - size * (1.f - pivot.y) * scaleFactor;
    rect->SetAnchoredPosition(anchored);
}

void UILayoutGroup::SetDirty() {
    if (!IsActive()) return;
    // During a pass the request is put off; the routine holds a Ref, as the rect may be destroyed
    // before it resumes.
    if (engine::CanvasUpdateRegistry::IsRebuildingLayout())
        StartCoroutine(DelayedSetDirty(engine::Ref<RectTransform>(rectTransform())));
    else engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

engine::Routine UILayoutGroup::DelayedSetDirty(engine::Ref<RectTransform> rect) {
    co_yield nullptr;
    engine::LayoutRebuilder::MarkLayoutForRebuild(rect.get());
}

void UILayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    if (LayoutBuildSettings.OnEnable) SetDirty();
}

void UILayoutGroup::OnDisable() {
    m_Tracker.Clear();
    if (LayoutBuildSettings.OnDisable) SetDirty();
    UIBehaviour::OnDisable();
    if (LayoutBuildSettings.OnUpdate) CancelAndDispose(cts);
}

void UILayoutGroup::OnDestroy() {
    UIBehaviour::OnDestroy();
    // OnDisable may already have released the source; CancelAndDispose resets it, so a second call
    // does nothing.
    CancelAndDispose(cts);
}

void UILayoutGroup::OnDidApplyAnimationProperties() {
    engine::Debug::Log("OnDidApplyAnimationProperties called for " + name(), gameObject());
    if (LayoutBuildSettings.OnDidApplyAnimationProperties) SetDirty();
}

void UILayoutGroup::OnRectTransformDimensionsChange() {
    UIBehaviour::OnRectTransformDimensionsChange();
    if (isRootLayoutGroup() && LayoutBuildSettings.OnRectTransformDimensionsChange) SetDirty();
}

void UILayoutGroup::OnTransformChildrenChanged() {
    if (LayoutBuildSettings.OnTransformChildrenChanged) SetDirty();
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
