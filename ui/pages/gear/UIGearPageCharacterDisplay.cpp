/*
 * Fits a character preview to its anchor rectangle and keeps its pose and gear current. Awake
 * finds the references and records each animator's resting pose; OnEnable and SetVisible(true)
 * then restore those poses, lay the character out and apply its gear. LateUpdate repeats only the
 * layout, and only when the anchor's size has changed since lastAnchorSize.
 */
#include "ui/pages/gear/UIGearPageCharacterDisplay.h"

#include <algorithm>
#include <cmath>

#include "game/runner/CharacterGearVisualManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/animator/Animator.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

namespace {

float SquaredDistance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void UIGearPageCharacterDisplay::Awake() {
    // References set beforehand win; otherwise the object itself is the character root and its
    // parent's rectangle the anchor. Without a RectTransform parent there is no anchor, and the
    // layout is skipped.
    if (!characterRoot) characterRoot = gameObject();
    if (!anchorRect && transform()->parent()) anchorRect = dynamic_cast<engine::RectTransform*>(transform()->parent());
    if (!gearVisualManager)
        gearVisualManager =
            gameObject()->GetComponentInChildren<Vexa::Game::Components::Characters::CharacterGearVisualManager>(true);
    CacheRestPoses();
}

void UIGearPageCharacterDisplay::OnEnable() {
    ResetPreviewAnimators();
    RefreshLayout(true);
    ApplyGear();
}

void UIGearPageCharacterDisplay::LateUpdate() {
    if (!anchorRect || !characterRoot) return;
    // The limit is on the squared distance, so 1e-10 stands for a change of 0.00001 units. The
    // refresh is forced because the comparison is already done.
    if (SquaredDistance(AnchorSize(), lastAnchorSize) >= 1e-10f) RefreshLayout(true);
}

void UIGearPageCharacterDisplay::CacheRestPoses() {
    previewAnimatorPoses.clear();
    for (engine::Animator* animator : gameObject()->GetComponentsInChildren<engine::Animator>(true))
        previewAnimatorPoses.push_back(
            {animator, animator->transform()->localPosition(), animator->transform()->localRotation()});
}

void UIGearPageCharacterDisplay::ResetPreviewAnimators() {
    // Covers a call made before Awake, or animators added after an empty first search.
    if (previewAnimatorPoses.empty()) CacheRestPoses();
    for (const PreviewAnimatorPose& pose : previewAnimatorPoses) {
        // The list holds plain pointers, and an animator may have been destroyed since it was
        // recorded.
        if (!engine::IsLive(pose.Animator)) continue;
        pose.Animator->transform()->SetLocalPosition(pose.LocalPosition);
        pose.Animator->transform()->SetLocalRotation(pose.LocalRotation);
        pose.Animator->Rebind();
        // A step of zero time evaluates the rebound animator at once without advancing it.
        pose.Animator->Update(0.f);
    }
}

void UIGearPageCharacterDisplay::ApplyGear() {
    if (gearVisualManager) gearVisualManager->ApplyForCharacter();
}

// Reads anchorRect unchecked, so callers test it first.
glm::vec2 UIGearPageCharacterDisplay::AnchorSize() const {
    const auto r = anchorRect->rect();
    return {std::fabs(r.width), std::fabs(r.height)};
}

void UIGearPageCharacterDisplay::RefreshLayout(bool _force) {
    if (!anchorRect || !characterRoot) return;
    const glm::vec2 size = AnchorSize();
    if (!_force && SquaredDistance(size, lastAnchorSize) < 1e-10f) return;
    // The floor of 1 keeps a zero or negative reference from reaching the division.
    const float reference = std::max(1.f, useWidthForScale ? referenceAnchorWidth : referenceAnchorHeight);
    const float factor = (useWidthForScale ? size.x : size.y) / reference;
    engine::Transform* root = characterRoot->transform();
    // Scale and offset share one factor, so the character keeps its place relative to the anchor.
    // With a reference width of 400 and an anchor 200 wide, the factor is 0.5 and both are halved;
    // the rotation does not depend on size.
    root->SetLocalScale(glm::vec3(factor * referenceCharacterScale));
    root->SetLocalPosition(factor * referenceLocalPosition);
    root->SetLocalEulerAngles(referenceLocalEulerAngles);
    lastAnchorSize = size;
}

void UIGearPageCharacterDisplay::SetVisible(bool _isVisible) {
    // The fallback serves a call that comes before Awake has set the root.
    engine::GameObject* target = characterRoot ? characterRoot : gameObject();
    if (_isVisible) {
        // Activated first, so the animators are reset on an active object.
        target->SetActive(true);
        ResetPreviewAnimators();
        RefreshLayout(true);
        ApplyGear();
        return;
    }
    if (target->activeSelf()) {
        // The pose is restored while the object is still active; one already hidden is left alone.
        ResetPreviewAnimators();
        target->SetActive(false);
    }
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
