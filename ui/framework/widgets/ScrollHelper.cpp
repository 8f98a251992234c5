/*
 * Moves the content of the scroll view found on Awake, and locks that view during the show
 * animation. Enabling puts the content at the top and subscribes to the player's completion, which
 * turns the view on again.
 */
#include "ui/framework/widgets/ScrollHelper.h"

#include "animation/ZelvoPlayer.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Shared {

void ScrollHelper::Awake() { _scrollRect = GetComponent<engine::ScrollRect>(); }

void ScrollHelper::OnEnable() {
    // Without a player no completion would ever turn the scroll view back on, so it is not turned
    // off either.
    if (!animationPlayer) return;
    if (ScrollTopOnEnable) ScrollToTop();
    if (const auto& events = animationPlayer->SharedPlayerEvents())
        _hook = events->AddOnCompletePlayingScoped([this] { OnAnimationComplete(); });
}

// The handler captures this, so it is dropped when the component is disabled.
void ScrollHelper::OnDisable() { _hook.Reset(); }

void ScrollHelper::ScrollToTop() {
    if (!_scrollRect) return;
    _scrollRect->SetEnabled(false);
    if (engine::RectTransform* content = _scrollRect->content())
        content->SetAnchoredPosition({content->anchoredPosition().x, 0.f});
}

void ScrollHelper::OnAnimationComplete() {
    if (_scrollRect) _scrollRect->SetEnabled(true);
}

void ScrollHelper::SetPosition(glm::vec2 position) {
    if (_scrollRect && _scrollRect->content()) _scrollRect->content()->SetAnchoredPosition(position);
}

void ScrollHelper::ScrollToTargetObject(engine::RectTransform* targetObject) {
    engine::RectTransform* content = _scrollRect ? _scrollRect->content() : nullptr;
    // Without the marker there is nowhere to scroll to either.
    if (!content || !targetObject || !scrollTargetReference) {
        engine::Debug::LogError("Scroll Rect, Content, or Target Object is not assigned!");
        return;
    }
    // Both points are taken into the content's own space so that their difference is the distance
    // to move. A target at y -300 and a marker at y -100 move the content by +200.
    const glm::vec3 target = content->InverseTransformPoint(targetObject->position());
    const glm::vec3 marker = content->InverseTransformPoint(scrollTargetReference->position());
    content->SetAnchoredPosition(content->anchoredPosition() + glm::vec2(marker - target));
    engine::Debug::Log("Scrolled to target object: " + targetObject->gameObject()->name());
}

}  // namespace Vexa::Game::UI::Shared
