// Base of the game's layout groups: collects the children that take part in a layout, keeps the
// layout totals the group reports to its parent, and places children for the derived groups.
// Which notifications ask for a rebuild is up to its LayoutBuildSettings.
#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/DrivenRectTransformTracker.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/layout/LayoutBuildSettings.h"

namespace engine {
class RectTransform;
}

namespace Vexa::Core::UI::Components::Layout::Group {

// Inner margins of a group, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Nine positions numbered row by row from the upper left.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class UILayoutGroup : public engine::UIBehaviour, public engine::ILayoutElement, public engine::ILayoutGroup {
public:
    // Layout input: the base collects the children; derived groups add their totals.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;

    // Authored values; a change asks for a rebuild, the same value does not.
    const RectOffset& padding() const { return m_Padding; }
    void SetPadding(const RectOffset& value) { SetProperty(m_Padding, value); }
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor value) { SetProperty(m_ChildAlignment, value); }

    engine::RectTransform* rectTransform();
    const std::vector<engine::Ref<engine::RectTransform>>& rectChildren() const { return m_RectChildren; }
    // No parent, or a parent without a layout group.
    bool isRootLayoutGroup() const;
    const engine::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    Layout::LayoutBuildSettings LayoutBuildSettings;

    bool operator==(const UILayoutGroup&) const = default;

protected:
    UILayoutGroup() = default;

    // Notifications.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDidApplyAnimationProperties() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    // Asks the canvas for a layout pass; during a pass, one frame later.
    void SetDirty();
    template <typename T>
    void SetProperty(T& current, const T& newValue) {
        if (current == newValue) return;
        current = newValue;
        SetDirty();
    }

    float GetTotalMinSize(int axis) const { return m_TotalMinSize[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_TotalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
    void SetChildAlongAxis(engine::RectTransform* rect, int axis, float pos);
    void SetChildAlongAxisWithScale(engine::RectTransform* rect, int axis, float pos, float scaleFactor);
    void SetChildAlongAxis(engine::RectTransform* rect, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(engine::RectTransform* rect, int axis, float pos, float size, float scaleFactor);

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    engine::Transient<engine::Ref<engine::RectTransform>> m_Rect;
    engine::Transient<engine::DrivenRectTransformTracker> m_Tracker;
    engine::Transient<glm::vec2> m_TotalMinSize{0.f};
    engine::Transient<glm::vec2> m_TotalPreferredSize{0.f};
    engine::Transient<glm::vec2> m_TotalFlexibleSize{0.f};
    engine::Transient<std::vector<engine::Ref<engine::RectTransform>>> m_RectChildren;
    engine::Transient<std::optional<tasks::CancellationTokenSource>> cts;  // nothing in the game creates it

private:
    engine::Routine DelayedSetDirty(engine::Ref<engine::RectTransform> rect);
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
