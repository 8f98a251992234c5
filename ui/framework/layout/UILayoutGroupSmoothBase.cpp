/*
 * Splits the main-axis layout in two: a layout pass stores a target for each child, and Update
 * then moves the children a share of the remaining way per frame. m_IsInitialized decides whether
 * a pass may glide or has to place at once, and m_NeedsUpdate gates Update. Enabling and disabling
 * both clear this state, so the first pass afterwards places directly. Targets are stored without
 * the pivot shift, which ordinary placement adds when it writes the position.
 */
#include "ui/framework/layout/UILayoutGroupSmoothBase.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/LayoutUtility.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Vexa::Core::UI::Components::Layout::Group {

using engine::RectTransform;

UILayoutGroupSmoothBase::UILayoutGroupSmoothBase(int mainAxis) : _mainAxis(mainAxis) {
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_ChildControlWidth = true;
    m_ChildControlHeight = true;
}

bool UILayoutGroupSmoothBase::HasTargetPosition(const RectTransform* child) const {
    return std::any_of(m_TargetPositions.begin(), m_TargetPositions.end(),
                       [&](const auto& entry) { return entry.first.get() == child; });
}

// Updates in place, so a child holds at most one entry however often layout runs.
void UILayoutGroupSmoothBase::SetTargetPosition(RectTransform* child, float target) {
    for (auto& entry : m_TargetPositions) {
        if (entry.first.get() == child) {
            entry.second = target;
            return;
        }
    }
    m_TargetPositions.emplace_back(engine::Ref<RectTransform>(child), target);
}

void UILayoutGroupSmoothBase::ResetMotion() {
    m_TargetPositions.clear();
    m_NeedsUpdate = false;
    m_IsInitialized = false;
}

void UILayoutGroupSmoothBase::OnEnable() {
    UILayoutGroupHorizontalOrVertical::OnEnable();
    ResetMotion();
}

void UILayoutGroupSmoothBase::OnDisable() {
    UILayoutGroupHorizontalOrVertical::OnDisable();
    ResetMotion();
}

void UILayoutGroupSmoothBase::SetMainAxisSmooth() {
    const bool wasInitialized = m_IsInitialized;
    const bool running = engine::Application::isPlaying();
    if (UsesFitItems(_mainAxis)) {
        for (auto [child, target] : FitItemsTargets(_mainAxis)) {
            SetTargetPosition(child, target);
            // Only a running group that has been laid out before glides; the first pass and a
            // stopped application place directly.
            if (wasInitialized && running) {
                m_NeedsUpdate = true;
            } else {
                glm::vec2 anchored = child->anchoredPosition();
                anchored[_mainAxis] = _mainAxis == 0 ? target : -target;
                child->SetAnchoredPosition(anchored);
            }
        }
    } else {
        CalculateTargetPositions(!wasInitialized);
    }
    // Set even when there were no children, so those added later glide in from where they stand.
    m_IsInitialized = true;
}

void UILayoutGroupSmoothBase::CalculateTargetPositions(bool isFirstCall) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const int axis = _mainAxis;
    const float size = self->rect().size()[axis];
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool childForceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool running = engine::Application::isPlaying();

    auto [pos, itemFlexibleMultiplier, minMaxLerp] = GetMainAxisSpread(axis, size, combinedPadding);

    std::vector<RectTransform*> children;
    for (const auto& ref : m_RectChildren)
        if (RectTransform* child = ref.get()) children.push_back(child);
    if (m_ReverseArrangement) std::reverse(children.begin(), children.end());

    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        float target;
        if (controlSize) {
            // The size is applied at once and before any positioning, because the pivot shift in
            // SetChildPositionDirect and Update reads it back from sizeDelta.
            glm::vec2 sizeDelta = child->sizeDelta();
            sizeDelta[axis] = childSize;
            child->SetSizeDelta(sizeDelta);
            target = pos;
        } else {
            target = pos + alignmentOnAxis * (childSize - child->sizeDelta()[axis]);
        }
        SetTargetPosition(child, target);
        if (isFirstCall || !running) SetChildPositionDirect(child, target);
        else m_NeedsUpdate = true;
        pos += m_Spacing + MainScale(child) * childSize;
    }
}

// Anchors go to the top-left corner, so positions count from there. Target 30, width 100, scale 1
// and pivot x 0.5 give x = 80; in a column, height 40 and pivot y 0.5 give y = -50.
void UILayoutGroupSmoothBase::SetChildPositionDirect(RectTransform* child, float targetPos) {
    if (!engine::IsLive(child)) return;
    child->SetAnchorMin({0.f, 1.f});
    child->SetAnchorMax({0.f, 1.f});
    const float scale = MainScale(child);
    glm::vec2 anchored = child->anchoredPosition();
    if (_mainAxis == 0) anchored.x = targetPos + scale * child->sizeDelta().x * child->pivot().x;
    else anchored.y = -targetPos - scale * child->sizeDelta().y * (1.f - child->pivot().y);
    child->SetAnchoredPosition(anchored);
}

void UILayoutGroupSmoothBase::Update() {
    if (!engine::Application::isPlaying() || !m_NeedsUpdate || m_TargetPositions.empty()) return;
    const bool fitItems = UsesFitItems(_mainAxis);
    // At speed 10 and a frame of 0.016 s each child covers 0.16 of what is left; a long frame is
    // capped at 1 and lands on the goal instead of passing it.
    const float t = std::clamp(m_LerpSpeed * engine::Time::deltaTime(), 0.f, 1.f);
    bool allArrived = true;
    // Copy: moving a child may run code that changes the map.
    const auto entries = m_TargetPositions;
    for (const auto& [ref, target] : entries) {
        RectTransform* child = ref.get();
        // A skipped child does not hold allArrived back, and its target stays stored.
        if (!child || !child->gameObject()->activeInHierarchy()) continue;
        // Rebuilt each frame from the current size, scale and pivot, so the stored target still
        // holds when those change during a glide. Fit-items targets are used without the pivot
        // shift, as in SetMainAxisSmooth.
        float goal = _mainAxis == 0 ? target : -target;
        if (!fitItems) {
            const float scale = MainScale(child);
            if (_mainAxis == 0) goal += scale * child->sizeDelta().x * child->pivot().x;
            else goal -= scale * child->sizeDelta().y * (1.f - child->pivot().y);
            child->SetAnchorMin({0.f, 1.f});
            child->SetAnchorMax({0.f, 1.f});
        }
        glm::vec2 anchored = child->anchoredPosition();
        const float next = anchored[_mainAxis] + (goal - anchored[_mainAxis]) * t;
        anchored[_mainAxis] = next;
        child->SetAnchoredPosition(anchored);
        // Each step shrinks with the distance, so the goal is approached rather than hit exactly;
        // within 0.01 counts as arrived, and a later layout pass can start the motion again.
        if (std::fabs(next - goal) > 0.01f) allArrived = false;
    }
    if (allArrived) m_NeedsUpdate = false;
}

}  // namespace Vexa::Core::UI::Components::Layout::Group
