// What the smooth row and column share: the layout of the plain row or column, except that along
// the main axis each child only gets a target, and every frame moves a share of the way there.
// The first layout after an enable places the children at once.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/framework/layout/UILayoutGroupHorizontalOrVertical.h"

namespace Vexa::Core::UI::Components::Layout::Group {

class UILayoutGroupSmoothBase : public UILayoutGroupHorizontalOrVertical {
public:
    float lerpSpeed() const { return m_LerpSpeed; }
    void SetLerpSpeed(float value) { m_LerpSpeed = std::max(0.1f, value); }

    // Motion state: some child still moving, a main-axis layout applied since the enable.
    bool needsUpdate() const { return m_NeedsUpdate; }
    bool isInitialized() const { return m_IsInitialized; }
    bool HasTargetPosition(const engine::RectTransform* child) const;

    void Update() override;

    bool operator==(const UILayoutGroupSmoothBase&) const = default;

protected:
    explicit UILayoutGroupSmoothBase(int mainAxis);

    void OnEnable() override;
    void OnDisable() override;

    // The main-axis pass: targets, and the positions at once when the group has just been enabled.
    void SetMainAxisSmooth();
    void CalculateTargetPositions(bool isFirstCall);
    void SetChildPositionDirect(engine::RectTransform* child, float targetPos);
    void SetTargetPosition(engine::RectTransform* child, float target);

    float m_LerpSpeed = 10.f;
    // In the order first seen; distance from the start edge before the pivot shift.
    engine::Transient<std::vector<std::pair<engine::Ref<engine::RectTransform>, float>>> m_TargetPositions;
    engine::Transient<bool> m_NeedsUpdate;
    engine::Transient<bool> m_IsInitialized;

private:
    float MainScale(const engine::RectTransform* child) const { return ChildScale(child, _mainAxis); }
    void ResetMotion();

    int _mainAxis;
};

}  // namespace Vexa::Core::UI::Components::Layout::Group
